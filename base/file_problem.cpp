/*
 * Finds the reason by trying: it asks for the file's status, then opens the file and reads one
 * byte.
 */
#include "base/file_problem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace tarve {

std::string FileProblem(const std::string& strPath) {
  std::error_code error;
  // With an error_code this overload reports failure without throwing; other status errors fall
  // through to fopen, whose errno gives the reason.
  const auto status = std::filesystem::status(strPath, error);
  if (status.type() == std::filesystem::file_type::not_found) return "the file does not exist";
  if (status.type() == std::filesystem::file_type::directory) return "it is a directory";
  std::FILE* pFile = std::fopen(strPath.c_str(), "rb");
  if (!pFile) return std::string("the file cannot be read (") + std::strerror(errno) + ")";
  char c = 0;
  const size_t uGot = std::fread(&c, 1, 1, pFile);
  // errno is saved before fclose, which may change it.
  const int iError = std::ferror(pFile) ? errno : 0;
  std::fclose(pFile);
  if (iError != 0) return std::string("the file cannot be read (") + std::strerror(iError) + ")";
  if (uGot == 0) return "the file is empty";
  return {};
}

}  // namespace tarve
