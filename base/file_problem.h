// Why a file cannot be read, in words for a message that names the file.
#pragma once

#include <string>

namespace tarve {

// The reason a file cannot be read or gives nothing: "the file does not exist", "it is a
// directory", "the file cannot be read (<reason of the system>)" or "the file is empty".
// Empty text when the file can be opened and read and holds at least one byte.
std::string FileProblem(const std::string& strPath);

}  // namespace tarve
