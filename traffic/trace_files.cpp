/*
 * Reads number files line by line and converts, measures and writes the samples. The readers of
 * values share one path: ForEachLine cuts the file into lines, a callback skips those that start
 * with "#", and ParseLeadingNumber turns the others into doubles. A callback returns false once it
 * has enough, which counts as success; a failed open or read is what makes a reader fail. The
 * conversions work in place and keep no record of it, so applying one twice changes the samples
 * twice.
 */
#include "traffic/trace_files.h"

#include <algorithm>
#include <cctype>
#include <cassert>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/file_problem.h"
#include "base/format.h"
#include "base/numbers.h"

namespace tarve {
namespace {

// Files are read in blocks of this size; a line that spans blocks is gathered in a carry
// buffer, so a line of any length is one line.
constexpr size_t BLOCK_SIZE = size_t(1) << 20;

// unique_ptr calls this only for a non-null pointer, so a failed fopen never reaches fclose, and
// every return path closes the file.
struct SFileCloser {
  void operator()(std::FILE* pFile) const { std::fclose(pFile); }
};
using FilePtr = std::unique_ptr<std::FILE, SFileCloser>;

// Calls onLine(std::string_view) for every line of the file (without its line feed and
// without a carriage return before it) until onLine returns false or the file ends.
// False if the file cannot be opened or a read fails.
template <typename F>
bool ForEachLine(const std::string& strPath, F&& onLine) {
  FilePtr pFile(std::fopen(strPath.c_str(), "rb"));
  if (!pFile) return false;
  std::setvbuf(pFile.get(), nullptr, _IONBF, 0);
  // Left uninitialised: a short file touches only the first pages of the block.
  const std::unique_ptr<char[]> block = std::make_unique_for_overwrite<char[]>(BLOCK_SIZE);
  std::string strCarry;
  bool bCarry = false;  // strCarry holds the start of a line
  auto emit = [&onLine](const char* pBegin, const char* pEnd) {
    // At most one carriage return goes, and only at the end: "12\r" gives "12". Lines that crossed
    // a block come here whole, so a CR LF pair split between two blocks is handled too.
    if (pEnd > pBegin && pEnd[-1] == '\r') --pEnd;
    return onLine(std::string_view(pBegin, static_cast<size_t>(pEnd - pBegin)));
  };
  for (;;) {
    size_t uGot = std::fread(block.get(), 1, BLOCK_SIZE, pFile.get());
    // 0 means end of file or error; ferror after the loop tells which.
    if (uGot == 0) break;
    const char* p = block.get();
    const char* pEnd = p + uGot;
    if (bCarry) {
      const char* pLf = static_cast<const char*>(std::memchr(p, '\n', uGot));
      if (!pLf) {
        strCarry.append(p, pEnd);
        continue;
      }
      strCarry.append(p, pLf);
      bCarry = false;
      if (!emit(strCarry.data(), strCarry.data() + strCarry.size())) return true;
      strCarry.clear();
      p = pLf + 1;
    }
    while (p < pEnd) {
      const char* pLf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(pEnd - p)));
      if (!pLf) {
        strCarry.assign(p, pEnd);
        bCarry = true;
        break;
      }
      if (!emit(p, pLf)) return true;
      p = pLf + 1;
    }
  }
  // Tested before the leftover is passed on, so a line cut short by a read error is never taken as
  // a sample.
  if (std::ferror(pFile.get())) return false;
  if (bCarry) emit(strCarry.data(), strCarry.data() + strCarry.size());  // last line without line feed
  return true;
}

bool IsStrtodBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

double SlowLeadingNumber(std::string_view line) {
  std::string strCopy(line);  // NUL-terminated; an inner NUL ends the text as it ends strtod's
  return LeadingNumber(strCopy.c_str());
}

}  // namespace

// After the blanks, p keeps the start with its sign for the strtod route, q is where from_chars
// begins and d is the first character after the sign. A view need not end in a NUL, so each step
// checks pEnd.
double ParseLeadingNumber(std::string_view line) {
  const char* p = line.data();
  const char* pEnd = p + line.size();
  while (p < pEnd && IsStrtodBlank(*p)) ++p;
  // The common case, "[+|-]digits[.digits][e[+|-]digits]" or ".digits...", goes through
  // from_chars, which rounds exactly as strtod does. Hexadecimal, "inf", "nan", a sign not
  // followed by a digit or dot, and any range error go to strtod itself.
  const char* q = p;
  if (q < pEnd && *q == '+') ++q;
  // A minus counts as the sign only when no plus came before it: for "+-5" d stays on the minus,
  // and strtod finds no number.
  const char* d = (q == p && q < pEnd && *q == '-') ? q + 1 : q;
  if (d >= pEnd) return SlowLeadingNumber(std::string_view(p, static_cast<size_t>(pEnd - p)));
  // from_chars would read "0x1F" as 0 and stop at the x, where strtod gives 31.
  if (!(IsDigit(*d) || *d == '.') || (*d == '0' && d + 1 < pEnd && (d[1] == 'x' || d[1] == 'X')))
    return SlowLeadingNumber(std::string_view(p, static_cast<size_t>(pEnd - p)));
  // Whole numbers of up to 15 digits (every trace of frame sizes) are exact doubles: their
  // value is the digits themselves, which is what strtod returns.
  if (IsDigit(*d)) {
    uint64_t uDigits = 0;
    const char* r = d;
    while (r < pEnd && r - d < 16 && IsDigit(*r)) uDigits = uDigits * 10 + static_cast<uint64_t>(*r++ - '0');
    // A 16th digit, a dot or an exponent rules out the short cut: "1200 b" ends here with 1200,
    // "1200.5" goes on to from_chars.
    if (r - d < 16 && (r == pEnd || (*r != '.' && *r != 'e' && *r != 'E' && !IsDigit(*r)))) {
      double dValue = static_cast<double>(uDigits);
      // The sign is applied to the double, so "-0" gives negative zero as strtod does.
      return d != q ? -dValue : dValue;
    }
  }
  double dValue = 0.0;
  auto result = std::from_chars(q, pEnd, dValue, std::chars_format::general);
  // For a range error such as "1e999" from_chars leaves dValue unchanged, while strtod gives
  // infinity; a lone "." also comes here and gives 0.
  if (result.ec != std::errc()) return SlowLeadingNumber(std::string_view(p, static_cast<size_t>(pEnd - p)));
  return dValue;
}

bool HasLeadingNumber(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && IsStrtodBlank(line[i])) ++i;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
  if (i >= line.size()) return false;
  if (IsDigit(line[i])) return true;
  if (line[i] == '.') return i + 1 < line.size() && IsDigit(line[i + 1]);
  if (line.size() - i < 3) return false;
  std::string strWord(line.substr(i, 3));
  for (char& c : strWord) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return strWord == "inf" || strWord == "nan";
}

uint32_t CountTraceLines(const std::string& strPath) {
  uint64_t uCount = 0;
  bool bOk = ForEachLine(strPath, [&uCount](std::string_view line) {
    if (line.empty() || line[0] != '#') ++uCount;
    return true;
  });
  if (!bOk) return 0;
  // Held at 4294967295, since a plain cast would wrap a larger count round to a small one.
  return uCount > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                        : static_cast<uint32_t>(uCount);
}

bool ReadTraceSamples(const std::string& strPath, std::span<double> values, uint32_t* puRead) {
  size_t uRead = 0;
  bool bOk = true;
  if (!values.empty()) {
    bOk = ForEachLine(strPath, [&](std::string_view line) {
      if (!line.empty() && line[0] == '#') return true;
      values[uRead++] = ParseLeadingNumber(line);
      return uRead < values.size();
    });
  } else {
    FilePtr pFile(std::fopen(strPath.c_str(), "rb"));
    bOk = static_cast<bool>(pFile);
  }
  // After a failed read the count is 0, though some values may already have been overwritten.
  if (puRead) *puRead = bOk ? static_cast<uint32_t>(uRead) : 0;
  return bOk;
}

bool ReadTraceSamplesUpTo(const std::string& strPath, uint32_t uMax, std::vector<double>& values,
                          uint32_t uReserve, SLinesWithoutNumber* pWithoutNumber) {
  values.clear();
  values.reserve(static_cast<size_t>(std::min(uMax, uReserve)) + 1);
  SLinesWithoutNumber withoutNumber;
  // Cleared at the start so that a failed read doesn't leave an earlier result in place.
  if (pWithoutNumber) *pWithoutNumber = withoutNumber;
  if (uMax == 0) return static_cast<bool>(FilePtr(std::fopen(strPath.c_str(), "rb")));
  uint64_t uLine = 0;
  bool bOk = ForEachLine(strPath, [&](std::string_view line) {
    // Counted before comments are skipped, so uFirstLine matches the line number a text editor
    // shows.
    ++uLine;
    if (!line.empty() && line[0] == '#') return true;
    const double dValue = ParseLeadingNumber(line);
    // Only a 0 can come from a line without a number: the test costs nothing for the others.
    if (pWithoutNumber && dValue == 0.0 && !HasLeadingNumber(line)) {
      if (withoutNumber.uCount++ == 0) withoutNumber.uFirstLine = uLine;
    }
    values.push_back(dValue);
    return values.size() < uMax;
  });
  if (!bOk) {
    values.clear();
    return false;
  }
  if (pWithoutNumber) *pWithoutNumber = withoutNumber;
  return true;
}

uint64_t SampleLineNumber(const std::string& strPath, uint32_t uIndex) {
  uint64_t uLine = 0, uFound = 0;
  uint64_t uSample = 0;
  // The result isn't needed: uFound is set only when the sample is reached and stays 0 after a
  // failure or a short file.
  ForEachLine(strPath, [&](std::string_view line) {
    ++uLine;
    if (!line.empty() && line[0] == '#') return true;
    if (uSample++ == uIndex) {
      uFound = uLine;
      return false;
    }
    return true;
  });
  return uFound;
}

// Meant for a file that has just given no samples: it doesn't look for sample lines itself, so it
// can't tell a good trace from one with comments only.
std::string TraceFileProblem(const std::string& strPath) {
  std::string strProblem = FileProblem(strPath);
  return strProblem.empty() ? "the file is not a trace: it holds no sample line" : strProblem;
}

bool ReadNumberPairs(const std::string& strPath, std::span<double> first, std::span<double> second,
                     uint32_t* puRead) {
  size_t uN = std::min(first.size(), second.size());
  size_t uRead = 0;
  bool bOk = true;
  if (uN > 0) {
    bOk = ForEachLine(strPath, [&](std::string_view line) {
      if (!line.empty() && line[0] == '#') return true;
      first[uRead] = ParseLeadingNumber(line);
      // The second number follows the first blank-delimited word.
      size_t uAt = 0;
      while (uAt < line.size() && (line[uAt] == ' ' || line[uAt] == '\t')) ++uAt;
      while (uAt < line.size() && line[uAt] != ' ' && line[uAt] != '\t') ++uAt;
      // For "12 34" uAt stops at 2 and " 34" gives 34; for "12" it reaches the end and the pair is
      // 12 and 0.
      second[uRead] = uAt < line.size() ? ParseLeadingNumber(line.substr(uAt)) : 0.0;
      ++uRead;
      return uRead < uN;
    });
  } else {
    bOk = static_cast<bool>(FilePtr(std::fopen(strPath.c_str(), "rb")));
  }
  if (puRead) *puRead = bOk ? static_cast<uint32_t>(uRead) : 0;
  return bOk;
}

bool WriteNumbers(const std::string& strPath, std::span<const double> values, bool bLineFormat) {
  std::FILE* pFile = std::fopen(strPath.c_str(), "wb");
  if (!pFile) return false;
  bool bOk = true;
  const char* pszFormat = bLineFormat ? "%.0f " : "%.0f\n";
  for (double dValue : values) {
    if (!FormatToFile(pFile, pszFormat, dValue)) {
      bOk = false;
      break;
    }
  }
  // Buffered data may be written only now, so a full disk can show first here. fclose also runs
  // after a failed write.
  if (std::fclose(pFile) != 0) bOk = false;
  return bOk;
}

void FramesToBandwidth(std::span<double> values, double dInterval) {
  // At 0.04 s a frame of 1200 bits becomes 30000 b/s.
  for (double& dValue : values) dValue = TruncU32(dValue / dInterval);
}

void BytesToBits(std::span<double> values) {
  for (double& dValue : values) dValue = TruncU32(dValue * 8.0);
}

void BandwidthToFrames(std::span<double> values, double dInterval) {
  for (double& dValue : values) dValue = TruncU32(dValue * dInterval);
}

double TraceStatistics(std::span<const double> values, double& dMean, uint32_t& uPeakIndex) {
  assert(values.size() <= std::numeric_limits<uint32_t>::max());
  double dPeak = 0.0;
  dMean = 0.0;
  const double dN = static_cast<double>(values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    // Strictly greater keeps the first of equal peaks: {2, 4, 4} gives 4 at index 1.
    if (values[i] > dPeak) {
      dPeak = values[i];
      uPeakIndex = static_cast<uint32_t>(i);
    }
    // Dividing each sample can round differently from sum / n. With no samples the loop doesn't
    // run, so a dN of 0 is never used.
    dMean = dMean + values[i] / dN;
  }
  return dPeak;
}

bool LoadTraceIntoSlots(std::span<SampleArrayPtr> samples, std::span<uint32_t> counts, size_t uFirst,
                        size_t uNumber, const std::string& strPath) {
  // Each start is compared before it is subtracted, as size_t would wrap. With 4 slots, uFirst 3
  // and uNumber 2, the test 2 > 1 refuses.
  if (uFirst > samples.size() || uNumber > samples.size() - uFirst || uFirst > counts.size() ||
      uNumber > counts.size() - uFirst)
    return false;
  auto pValues = std::make_shared<std::vector<double>>();
  if (!ReadTraceSamplesUpTo(strPath, std::numeric_limits<uint32_t>::max(), *pValues) || pValues->empty())
    return false;
  // Done before the array is shared as const; from then on the filled slots see the same samples
  // and none can change them.
  FramesToBandwidth(*pValues, 0.04);
  const uint32_t uCount = static_cast<uint32_t>(pValues->size());
  SampleArrayPtr pShared = std::move(pValues);
  for (size_t i = uFirst; i < uFirst + uNumber; ++i) {
    samples[i] = pShared;
    counts[i] = uCount;
  }
  return true;
}

// "news.wrt" gives "wrt" here, "news.red" from ReplaceExtension with "red", and "news" from
// StripExtension.
std::string PathExtension(const std::string& strPath) {
  size_t uDot = strPath.rfind('.');
  return uDot == std::string::npos ? strPath : strPath.substr(uDot + 1);
}

std::string ReplaceExtension(const std::string& strPath, const std::string& strExtension) {
  size_t uDot = strPath.rfind('.');
  return uDot == std::string::npos ? strExtension : strPath.substr(0, uDot + 1) + strExtension;
}

std::string StripExtension(const std::string& strPath) {
  size_t uDot = strPath.rfind('.');
  return uDot == std::string::npos ? strPath : strPath.substr(0, uDot);
}

std::string TraceBaseName(const std::string& strPath) {
  return strPath.size() < 3 ? std::string() : strPath.substr(0, strPath.size() - 3);
}

}  // namespace tarve
