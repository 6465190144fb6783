#include "cli/cli_support.h"

#include <cstdio>
#include <filesystem>
#include <mutex>

#include "base/log.h"

namespace tarve::cli {

void InstallStdoutLog(bool bWithTime) {
  static std::mutex mutex;
  SetLogSink([bWithTime](const SLogEntry& entry) {
    std::lock_guard lock(mutex);
    std::string strLine = (bWithTime ? entry.strPrefix : std::string()) + entry.strText + "\n";
    std::fwrite(strLine.data(), 1, strLine.size(), stdout);
  });
}

void CCliPrompts::MessageBox(const std::string& strText, EIcon eIcon) {
  CRecordingPrompts::MessageBox(strText, eIcon);
  if (eIcon == EIcon::Error || eIcon == EIcon::Warning) mbHadError = true;
  std::fflush(stdout);
  std::fprintf(stderr, "%s%s\n", eIcon == EIcon::Information || eIcon == EIcon::None ? "" : "tarve-cli: ",
               strText.c_str());
}

bool CCliPrompts::AskYesNo(const std::string& strText, EIcon eIcon) {
  CRecordingPrompts::AskYesNo(strText, eIcon);
  std::fprintf(stderr, "%s %s\n", strText.c_str(), mbAlwaysYes ? "[yes]" : "[no: give --yes to answer yes]");
  return mbAlwaysYes;
}

std::string ExecutablePath() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string("tarve-cli") : path.string();
}

}  // namespace tarve::cli
