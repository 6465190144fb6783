// The file a tool read its data from (a loaded trace, an envelope points file): an output of
// the tool that would replace it is written only after the user has said Yes.
#pragma once

#include <string>

#include "base/prompts.h"

namespace tarve {

// True when both names lead to the same file. Two existing files are compared by identity
// (links and different spellings of one path included); otherwise the normalised absolute
// paths are compared.
bool SameFile(const std::string& strA, const std::string& strB);

struct SInputFile {
  std::string strPath;              // empty when the data were not read from a file
  const char* pszQuestion = "";     // the question to ask, a format with the path ("%s")
};

// True when strPath may be written: it is not the input file, or the user answered Yes to
// the input's question (warning icon).
bool MayOverwriteInput(CPrompts& prompts, const SInputFile& input, const std::string& strPath);

}  // namespace tarve
