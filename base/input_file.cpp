/*
 * Decides whether two names mean one file, and asks the user before an output replaces the tool's
 * own input.
 */
#include "base/input_file.h"

#include <filesystem>
#include <system_error>

#include "base/format.h"

namespace tarve {

bool SameFile(const std::string& strA, const std::string& strB) {
  // An empty name matches nothing, so data that came from no file never cause a question.
  if (strA.empty() || strB.empty()) return false;
  std::error_code ec;
  const std::filesystem::path a(strA), b(strB);
  if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec)) {
    bool bSame = std::filesystem::equivalent(a, b, ec);
    if (!ec) return bSame;
  }
  ec.clear();
  // weakly_canonical also accepts a path whose last parts do not exist yet, such as a new output.
  auto canonicalA = std::filesystem::weakly_canonical(std::filesystem::absolute(a, ec), ec);
  if (ec) return strA == strB;
  auto canonicalB = std::filesystem::weakly_canonical(std::filesystem::absolute(b, ec), ec);
  if (ec) return strA == strB;
  return canonicalA == canonicalB;
}

bool MayOverwriteInput(CPrompts& prompts, const SInputFile& input, const std::string& strPath) {
  if (!SameFile(input.strPath, strPath)) return true;
  return prompts.AskYesNo(Format(input.pszQuestion, strPath.c_str()), EIcon::Warning);
}

}  // namespace tarve
