/*
 * Gives the fuzz targets their scratch files, their reference text readers and their way of
 * failing. WriteScratchFile asks ScratchFolder for the folder, which is made on the first request
 * and shared from then on, so a path holds its bytes only until the next write under that name.
 * Any file step that fails ends in Fail, as a failed FUZZ_CHECK does. The text helpers work in
 * memory and keep nothing between calls.
 */
#include "fuzz/fuzz_support.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace tarve::fuzz {

namespace {

struct SScratch {
  std::string strFolder;
  SScratch() {
    const char* pszTmp = std::getenv("TMPDIR");
    std::string strTemplate = std::string(pszTmp && *pszTmp ? pszTmp : "/tmp") + "/tarve_fuzz_XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable, NUL-terminated copy.
    std::vector<char> buffer(strTemplate.begin(), strTemplate.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) Fail("mkdtemp", strTemplate);
    strFolder = std::string(buffer.data()) + "/";
  }
  ~SScratch() {
    // With an error_code, a failed removal is not thrown out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(strFolder, error);
  }
};

}  // namespace

const std::string& ScratchFolder() {
  static SScratch scratch;
  return scratch.strFolder;
}

std::string WriteScratchFile(const std::string& strName, const uint8_t* pData, size_t uSize) {
  const std::string strPath = ScratchFolder() + strName;
  std::FILE* pFile = std::fopen(strPath.c_str(), "wb");
  if (pFile == nullptr) Fail("the scratch file opens", strPath);
  if (uSize > 0 && std::fwrite(pData, 1, uSize, pFile) != uSize) Fail("the scratch file is written", strPath);
  // Buffered bytes may reach the disk only here, so a full disk can first show at the close.
  if (std::fclose(pFile) != 0) Fail("the scratch file closes", strPath);
  return strPath;
}

std::string WriteScratchFile(const std::string& strName, std::string_view text) {
  return WriteScratchFile(strName, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string SamplesFolder() { return std::string(TARVE_SOURCE_DIR) + "/samples/"; }

void Fail(const char* pszWhat, const std::string& strDetail) {
  std::fprintf(stderr, "\nproperty failed: %s\n%s\n", pszWhat, strDetail.c_str());
  std::fflush(stderr);
  // abort runs no static destructors, so the scratch folder and its last files stay behind after a
  // failure.
  std::abort();
}

std::vector<std::string> PlainLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t uBegin = 0;
  while (uBegin < text.size()) {
    size_t uEnd = text.find('\n', uBegin);
    const bool bLast = uEnd == std::string_view::npos;
    if (bLast) uEnd = text.size();
    std::string strLine(text.substr(uBegin, uEnd - uBegin));
    // Drops one carriage return at most: "a\r\r\n\nb" gives "a\r", "" and "b".
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    lines.push_back(std::move(strLine));
    if (bLast) break;
    uBegin = uEnd + 1;
  }
  return lines;
}

std::string UpToNul(const std::string& str) { return std::string(str.c_str()); }

double PlainLeadingNumber(const std::string& strLine, bool* pbRead) {
  const std::string strText = UpToNul(strLine);
  char* pszEnd = nullptr;
  const double dValue = std::strtod(strText.c_str(), &pszEnd);
  if (pbRead) *pbRead = pszEnd != strText.c_str();
  return dValue;
}

// Comparing with == would reject equal NaNs and accept 0.0 for -0.0.
bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

std::string Quoted(std::string_view text, size_t uMax) {
  std::string strOut = "\"";
  for (size_t i = 0; i < text.size() && i < uMax; ++i) {
    // Unsigned, so that byte 0x80 prints as \x80 and is not sign-extended to ffffff80.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
      strOut += static_cast<char>(c);
    } else {
      char acHex[8];
      std::snprintf(acHex, sizeof acHex, "\\x%02x", c);
      strOut += acHex;
    }
  }
  if (text.size() > uMax) strOut += "...";
  return strOut + "\"";
}

}  // namespace tarve::fuzz
