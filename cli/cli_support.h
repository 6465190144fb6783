// What every tarve-cli command shares: the log on stdout and the prompts on stderr.
#pragma once

#include <string>

#include "base/prompts.h"

namespace tarve::cli {

// Prints every log line on stdout, with its time prefix or without (--no-time).
void InstallStdoutLog(bool bWithTime);

// Message boxes go to stderr; file choosers answer with the names given on the command
// line, in order; questions are answered No unless --yes was given.
class CCliPrompts : public CRecordingPrompts {
 public:
  void MessageBox(const std::string& strText, EIcon eIcon) override;
  bool AskYesNo(const std::string& strText, EIcon eIcon) override;
  bool HadError() const { return mbHadError; }
  void SetAlwaysYes(bool bYes) { mbAlwaysYes = bYes; }

 private:
  bool mbHadError = false;
  bool mbAlwaysYes = false;
};

// The path of the running executable (for TARVE.ini beside it).
std::string ExecutablePath();

}  // namespace tarve::cli
