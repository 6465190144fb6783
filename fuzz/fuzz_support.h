// What every fuzz target shares: a scratch folder of its own for the files a reader reads, a
// check that stops the run with the input's story, and the plain readers the targets compare
// the system's readers against. The plain readers take the definitions word for word (split
// the text at line feeds, ask strtod), with no speed in mind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarve::fuzz {

// A folder made once for this process (under TMPDIR or /tmp) and removed at its exit.
const std::string& ScratchFolder();

// Writes the bytes to strName in the scratch folder, replacing what was there; returns the path.
std::string WriteScratchFile(const std::string& strName, const uint8_t* pData, size_t uSize);
std::string WriteScratchFile(const std::string& strName, std::string_view text);

// The repository's samples/ folder (where the seed files and a network's sample traces are).
std::string SamplesFolder();

// Prints the failed property and aborts, so that libFuzzer keeps the input as a crash.
[[noreturn]] void Fail(const char* pszWhat, const std::string& strDetail = {});

#define FUZZ_CHECK(condition, detail)                                      \
  do {                                                                     \
    if (!(condition)) ::tarve::fuzz::Fail(#condition, (detail));           \
  } while (false)

// The lines of a text: split at every line feed; a carriage return just before a line feed
// (or at the very end) is not part of its line; nothing after a final line feed is a line.
std::vector<std::string> PlainLines(std::string_view text);

// strtod in the "C" locale over the line up to its first NUL byte; 0 when it reads nothing.
// bRead says whether it read a number.
double PlainLeadingNumber(const std::string& strLine, bool* pbRead = nullptr);

// The text stops at its first NUL, as a C string would.
std::string UpToNul(const std::string& str);

// The same double bit for bit (NaNs with their payloads, the sign of zero).
bool SameBits(double a, double b);

// A short printable account of a text, for failure reports.
std::string Quoted(std::string_view text, size_t uMax = 200);

// Takes the input's bytes in order; 0 once they are used up.
struct SBytes {
  const uint8_t* p;
  size_t uLeft;
  uint8_t Next() {
    if (uLeft == 0) return 0;
    --uLeft;
    return *p++;
  }
  // Eight bytes, the first one lowest.
  uint64_t Next64() {
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(Next()) << (8 * i);
    return u;
  }
};

}  // namespace tarve::fuzz
