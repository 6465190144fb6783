/*
 * Lays out help text as a name column followed by a description wrapped to the remaining width.
 * The subcommand and option overrides pass their texts to Entry, which pads the name and lets
 * WrapText continue under the description column; the description and footer overrides wrap from
 * column zero.
 */
#include "cli/help_format.h"

namespace tarve::cli {

std::string WrapText(const std::string& strText, size_t uFirst, size_t uIndent, size_t uWidth) {
  std::string strOut;
  size_t uColumn = uFirst;
  size_t uStart = 0;
  bool bFirstLine = true;
  // The test includes the end of the text, so an empty text still gives one line, and a final line
  // feed gives an extra empty one.
  while (uStart <= strText.size()) {
    size_t uEnd = strText.find('\n', uStart);
    if (uEnd == std::string::npos) uEnd = strText.size();
    std::string strLine = strText.substr(uStart, uEnd - uStart);
    uStart = uEnd + 1;
    if (!bFirstLine) {
      strOut += std::string(uIndent, ' ');
      uColumn = uIndent;
    }
    bFirstLine = false;
    // Greedy: the longest piece that fits, broken at its last blank.
    while (uColumn + strLine.size() > uWidth) {
      const size_t uRoom = uWidth > uColumn ? uWidth - uColumn : 0;
      // The search includes position uRoom itself, since the blank there is not printed: "aaa bbb
      // ccc" in 7 columns breaks at index 7 and keeps "aaa bbb" whole.
      size_t uBreak = strLine.rfind(' ', uRoom);
      if (uBreak == std::string::npos || uBreak == 0) {
        // No usable blank within the room: the overlong word runs on to the next blank, or to the
        // end of the line if there is none.
        uBreak = strLine.find(' ', uRoom);
        if (uBreak == std::string::npos) break;
      }
      strOut += strLine.substr(0, uBreak);
      strOut += '\n';
      strOut += std::string(uIndent, ' ');
      uColumn = uIndent;
      // Drops the blanks at the break so that the continuation starts exactly at the indent.
      strLine.erase(0, strLine.find_first_not_of(' ', uBreak));
    }
    strOut += strLine;
    strOut += '\n';
    if (uEnd == strText.size()) break;
  }
  return strOut;
}

std::string CHelpFormatter::Entry(const std::string& strName, const std::string& strDescription) const {
  const size_t uColumn = get_column_width();
  std::string strOut = "  " + strName;
  if (strDescription.empty()) return strOut + "\n";
  // A name that reaches the description column would leave no blank before the text, so the
  // description moves to the next line.
  if (strOut.size() >= uColumn) {
    strOut += "\n" + std::string(uColumn, ' ');
  } else {
    strOut += std::string(uColumn - strOut.size(), ' ');
  }
  return strOut + WrapText(strDescription, uColumn, uColumn, HELP_COLUMNS);
}

std::string CHelpFormatter::make_subcommand(const CLI::App* pSub) const {
  return Entry(pSub->get_display_name(true), pSub->get_description());
}

std::string CHelpFormatter::make_option(const CLI::Option* pOption, bool bPositional) const {
  return Entry(make_option_name(pOption, bPositional) + make_option_opts(pOption), make_option_desc(pOption));
}

std::string CHelpFormatter::make_description(const CLI::App* pApp) const {
  std::string strText = CLI::Formatter::make_description(pApp);
  if (strText.empty()) return strText;
  strText.pop_back();  // its own line feed
  return WrapText(strText, 0, 0, HELP_COLUMNS);
}

std::string CHelpFormatter::make_footer(const CLI::App* pApp) const {
  std::string strText = pApp->get_footer();
  if (strText.empty()) return strText;
  const bool bEndsLine = strText.back() == '\n';
  // WrapText would turn this line feed into an extra line, so it is removed here and added back
  // afterwards.
  if (bEndsLine) strText.pop_back();
  return WrapText(strText, 0, 0, HELP_COLUMNS) + (bEndsLine ? "\n" : "");
}

}  // namespace tarve::cli
