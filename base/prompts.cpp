/*
 * Turns icons and chooser filters into text, and implements prompts that need no user.
 * CRecordingPrompts stores each message, question or chooser call first and then takes any reply
 * from a queue, so cancelled choosers and questions answered No are recorded too.
 */
#include "base/prompts.h"

namespace tarve {

const char* IconName(EIcon eIcon) {
  switch (eIcon) {
    case EIcon::Error: return "error";
    case EIcon::Warning: return "warning";
    case EIcon::Information: return "information";
    case EIcon::None: break;
  }
  return "none";
}

std::string ConvertFilter(const std::string& strFilter) {
  // Pieces separated by '|': description, patterns, description, patterns, ... then "||".
  std::vector<std::string> pieces;
  std::string strPiece;
  for (char c : strFilter) {
    if (c == '|') {
      pieces.push_back(strPiece);
      strPiece.clear();
    } else {
      strPiece += c;
    }
  }
  // Keeps the last piece of a filter that lacks the closing bars. With them, "A|*.a||" gives "A",
  // "*.a" and an empty piece, which has no partner and is skipped below.
  if (!strPiece.empty()) pieces.push_back(strPiece);
  std::string strOut;
  for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
    // An empty description marks the end of the list; pairs after it are ignored.
    if (pieces[i].empty()) break;
    std::string strPatterns;
    std::string strOne;
    auto Flush = [&] {
      // Doubled or trailing separators leave nothing to add.
      if (strOne.empty()) return;
      if (strOne == "*.*") strOne = "*";
      if (!strPatterns.empty()) strPatterns += ' ';
      strPatterns += strOne;
      strOne.clear();
    };
    for (char c : pieces[i + 1]) {
      if (c == ';' || c == ' ') Flush();
      else strOne += c;
    }
    Flush();
    std::string strText = pieces[i];
    // The description usually repeats its patterns in parentheses: replace them by Qt's list.
    size_t uOpen = strText.rfind('(');
    // The search runs from the end, so "Data (old) (*.dat)" keeps "(old)" and loses only the final
    // group.
    if (uOpen != std::string::npos && strText.back() == ')') strText.erase(uOpen);
    while (!strText.empty() && strText.back() == ' ') strText.pop_back();
    if (!strOut.empty()) strOut += ";;";
    strOut += strText + " (" + strPatterns + ")";
  }
  return strOut;
}

void CRecordingPrompts::MessageBox(const std::string& strText, EIcon eIcon) {
  mRecords.push_back({SPromptRecord::EKind::Message, strText, eIcon});
}

bool CRecordingPrompts::AskYesNo(const std::string& strText, EIcon eIcon) {
  mRecords.push_back({SPromptRecord::EKind::Question, strText, eIcon});
  // The position advances and the queue is not shortened, so each answer serves one question.
  return muNextAnswer < mAnswers.size() ? mAnswers[muNextAnswer++] : false;
}

// Open and save choosers draw from this one queue, so files must be queued in the order of the
// calls. A queued nullopt cancels one chooser, and the next still gets its own entry.
std::optional<std::string> CRecordingPrompts::NextFile() {
  return muNextFile < mFiles.size() ? mFiles[muNextFile++] : std::nullopt;
}

std::optional<std::string> CRecordingPrompts::OpenFile(const std::string& strFilter, const std::string&) {
  mRecords.push_back({SPromptRecord::EKind::Open, strFilter, EIcon::None});
  return NextFile();
}

std::optional<std::string> CRecordingPrompts::SaveFile(const std::string& strFilter, const std::string&,
                                                       const std::string&) {
  mRecords.push_back({SPromptRecord::EKind::Save, strFilter, EIcon::None});
  return NextFile();
}

std::vector<std::string> CRecordingPrompts::Messages() const {
  std::vector<std::string> out;
  for (const auto& record : mRecords)
    if (record.eKind == SPromptRecord::EKind::Message) out.push_back(record.strText);
  return out;
}

}  // namespace tarve
