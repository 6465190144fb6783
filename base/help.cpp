/*
 * Finds the manual anchor for a window title and prepares the text and arguments that open it in a
 * browser. HelpCommandLine substitutes the address into the whole template, while HelpCommandArgs
 * first passes the template through SplitCommandLine and substitutes word by word. ManualLocation
 * supplies the path that HelpNotStartedMessage shows. The functions share no changing state, so
 * they can be called in any order.
 */
#include "base/help.h"

namespace tarve {
namespace {

struct SHelpTopic {
  const char* pszWindow;
  const char* pszAnchor;
};

// Titles match byte for byte: the trailing blank in "Reduce Segments " counts, and a title without
// it finds nothing.
constexpr SHelpTopic kTopics[] = {
    {"Network Parameters", "Manual.htm#NetPar"},
    {"IntServ Reservation equations", "Manual.htm#ResEqu"},
    {"Traffic load confirmation", "Manual.htm#LoaRea"},
    {"Traffic information", "Manual.htm#LoaInf"},
    {"Leaky bucket shaped traffic generation", "Manual.htm#GenLBS"},
    {"Traffic reduction", "Manual.htm#DlgRed"},
    {"Generate the histogram of the loaded traffic", "Manual.htm#DlgHst"},
    {"Sigma(rho) utilities", "Manual.htm#SigRho"},
    {"IntServ Optimal Reservation", "Manual.htm#ResvIS"},
    {"Envelope Points", "Manual.htm#ReaEnP"},
    {"Sigma'(rho) utilities", "Manual.htm#SigRhP"},
    {"Optimal Reservation utilities", "Manual.htm#OptRes"},
    {"Backup reservation", "Manual.htm#BacRes"},
    {"Optimal Shaper Reservation", "Manual.htm#OptSha"},
    {"Reduce Segments ", "Manual.htm#RedSeg"},
    {"Buffer optimisation in the nodes", "Manual.htm#BufOpt"},
    {"Workload definition", "Manual.htm#WrkDef"},
    {"Evaluate Tests", "Manual.htm#AdmTes"},
    {"Schedubality Admission Test Simulations", "Manual.htm#AdmSim"},
    {"Generate Envelope Function", "Manual.htm#EnvFun"},
    {"Network simulation", "Manual.htm#NetSim"},
    {"Generate Traffic Aggregate", "Manual.htm#ComAgg"},
    {"DiffServ EF delay utilities", "Manual.htm#EFDiff"},
    {"DiffServ Delay Equation", "Manual.htm#DifEqu"},
    {"Synthetic aggregate generation", "Manual.htm#SynAgg"},
};

}  // namespace

std::optional<std::string> HelpAnchor(const std::string& strWindowTitle) {
  for (const auto& topic : kTopics)
    if (strWindowTitle == topic.pszWindow) return std::string(topic.pszAnchor);
  return std::nullopt;
}

std::string HelpCommandLine(const std::string& strBrowserTemplate, const std::string& strAddress) {
  std::string strOut = strBrowserTemplate;
  size_t uAt = strOut.find("%s");
  if (uAt != std::string::npos) strOut.replace(uAt, 2, strAddress);
  return strOut;
}

std::vector<std::string> HelpCommandArgs(const std::string& strBrowserTemplate, const std::string& strAddress) {
  // Splitting comes first so that blanks or quotes in the address are never parsed: "viewer -n %s"
  // with "/a b.htm" gives three words, the last being "/a b.htm".
  std::vector<std::string> words = SplitCommandLine(strBrowserTemplate);
  for (auto& strWord : words) {
    // Only the first "%s" of each word is replaced, but several words may each hold one.
    size_t uAt = strWord.find("%s");
    if (uAt != std::string::npos) strWord.replace(uAt, 2, strAddress);
  }
  return words;
}

std::string ManualLocation(const std::string& strUrlHtml) {
  const std::string strFileScheme = "file://";
  // Dropping the seven characters of the scheme keeps the slash that starts the path. No separator
  // is added later, so the address must end in one.
  std::string strLocation = strUrlHtml.compare(0, strFileScheme.size(), strFileScheme) == 0
                                ? strUrlHtml.substr(strFileScheme.size())
                                : strUrlHtml;
  return strLocation + "Manual.htm";
}

std::string HelpNotStartedMessage(const std::string& strCommandLine, const std::string& strUrlHtml) {
  return "The help browser could not be started:\n" + strCommandLine + "\nThe manual is " + ManualLocation(strUrlHtml);
}

std::vector<std::string> SplitCommandLine(const std::string& strCommandLine) {
  std::vector<std::string> words;
  std::string strWord;
  // Kept apart from strWord because a quoted empty argument is still a word: a "" b gives three
  // words, the middle one empty.
  bool bInWord = false;
  char cQuote = 0;
  for (size_t i = 0; i < strCommandLine.size(); ++i) {
    char c = strCommandLine[i];
    if (cQuote) {
      // Inside double quotes a backslash escapes only a double quote or another backslash and
      // otherwise stays in the word. Inside single quotes it is always literal.
      if (c == cQuote) cQuote = 0;
      else if (c == '\\' && cQuote == '"' && i + 1 < strCommandLine.size() &&
               (strCommandLine[i + 1] == '"' || strCommandLine[i + 1] == '\\'))
        strWord += strCommandLine[++i];
      else strWord += c;
    } else if (c == '"' || c == '\'') {
      cQuote = c;
      bInWord = true;
    } else if (c == ' ' || c == '\t') {
      if (bInWord) words.push_back(strWord);
      strWord.clear();
      bInWord = false;
    } else if (c == '\\' && i + 1 < strCommandLine.size()) {
      strWord += strCommandLine[++i];
      bInWord = true;
    } else {
      strWord += c;
      bInWord = true;
    }
  }
  // No blank follows the last word, so it is stored here, even when its quote was never closed.
  if (bInWord) words.push_back(strWord);
  return words;
}

}  // namespace tarve
