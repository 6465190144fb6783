// The aggregation tools' files. Byte 0 chooses the file; the rest is its text.
//   .agd  every line is "name N duration start flag": five blank-separated words (more are
//         ignored), N and the flag whole decimal numbers of 32 bits, duration and start
//         whole finite numbers read in single precision; other lines are skipped, and each
//         line is either a definition or skipped, numbered from 1. A definition written
//         back reads as the same definition but for its two times, printed with six
//         decimals (within half a unit of the sixth decimal).
//   .wsh  every line not starting with "#" is one value; a file without one gives no shape.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "aggregation/aggregate_files.h"
#include "fuzz/fuzz_support.h"

using namespace tarve;
using namespace tarve::fuzz;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// A word of decimal digits only (leading zeros included) whose value fits 32 bits.
std::optional<uint32_t> PlainUnsigned(const std::string& strWord) {
  if (strWord.empty() || strWord.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  errno = 0;
  const unsigned long long uValue = std::strtoull(strWord.c_str(), nullptr, 10);
  if (errno == ERANGE || uValue > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(uValue);
}

std::optional<double> PlainSingle(const std::string& strWord) {
  if (strWord.find('\0') != std::string::npos) return std::nullopt;
  char* pszEnd = nullptr;
  const float fValue = std::strtof(strWord.c_str(), &pszEnd);
  if (pszEnd == strWord.c_str() || *pszEnd != '\0' || !std::isfinite(fValue)) return std::nullopt;
  return static_cast<double>(fValue);
}

std::optional<SAggregateDefinition> PlainDefinition(const std::string& strLine) {
  std::vector<std::string> words;
  std::string strWord;
  for (char c : strLine + ' ') {
    if (IsBlank(c)) {
      if (!strWord.empty()) words.push_back(strWord);
      strWord.clear();
    } else {
      strWord += c;
    }
  }
  if (words.size() < 5) return std::nullopt;
  const auto uN = PlainUnsigned(words[1]);
  const auto dDuration = PlainSingle(words[2]);
  const auto dStart = PlainSingle(words[3]);
  const auto uFlag = PlainUnsigned(words[4]);
  if (!uN || !dDuration || !dStart || !uFlag) return std::nullopt;
  return SAggregateDefinition{words[0], *uN, *dDuration, *dStart, *uFlag != 0};
}

void CheckAgd(const std::string& strText) {
  const std::string strPath = WriteScratchFile("aggregate.agd", strText);
  const SAgdReading reading = ReadAggregateDefinitions(strPath);
  const std::string strStory = Quoted(strText);
  FUZZ_CHECK(reading.bOpened, strStory);
  const std::vector<std::string> lines = PlainLines(strText);
  FUZZ_CHECK(reading.definitions.size() == reading.definitionLines.size(), strStory);
  FUZZ_CHECK(reading.definitions.size() + reading.skippedLines.size() == lines.size(), strStory);
  size_t uDefinition = 0, uSkipped = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::optional<SAggregateDefinition> plain = PlainDefinition(lines[i]);
    if (!plain) {
      FUZZ_CHECK(uSkipped < reading.skippedLines.size() && reading.skippedLines[uSkipped++] == i + 1, strStory);
      continue;
    }
    FUZZ_CHECK(uDefinition < reading.definitions.size() && reading.definitionLines[uDefinition] == i + 1, strStory);
    const SAggregateDefinition& read = reading.definitions[uDefinition++];
    FUZZ_CHECK(read.strName == plain->strName && read.uN == plain->uN && SameBits(read.dDuration, plain->dDuration) &&
                   SameBits(read.dStart, plain->dStart) && read.bExponential == plain->bExponential,
               "line " + std::to_string(i + 1) + " of " + strStory);
    // Written and read again: the same name, N and flag; the times as "%f" prints them.
    const std::optional<SAggregateDefinition> again = ParseAggregateDefinition(AggregateDefinitionLine(read));
    if (read.strName.find('\0') != std::string::npos) continue;  // a name that "%s" cuts
    FUZZ_CHECK(again && again->strName == read.strName && again->uN == read.uN &&
                   again->bExponential == read.bExponential,
               "written again, line " + std::to_string(i + 1) + " of " + strStory);
    // Six decimals, then single precision again: within half a unit of the sixth decimal
    // and the float's own rounding.
    for (const auto& [dRead, dAgain] : {std::pair{read.dDuration, again->dDuration}, std::pair{read.dStart, again->dStart}})
      FUZZ_CHECK(std::fabs(dAgain - dRead) <= 5.1e-7 + 1.2e-7 * std::fabs(dRead), strStory);
  }
}

void CheckWsh(const std::string& strText) {
  const std::string strPath = WriteScratchFile("shape.wsh", strText);
  std::vector<double> plain;
  for (const std::string& strLine : PlainLines(strText))
    if (strLine.empty() || strLine[0] != '#') plain.push_back(PlainLeadingNumber(strLine));
  std::vector<double> shape = {1.0, 2.0};
  uint32_t uCounted = 7;
  const bool bRead = ReadWorkloadShape(strPath, shape, &uCounted);
  const std::string strStory = Quoted(strText);
  FUZZ_CHECK(uCounted == plain.size(), strStory);
  FUZZ_CHECK(bRead == !plain.empty(), strStory);
  FUZZ_CHECK(shape.size() == plain.size(), strStory);
  for (size_t i = 0; i < plain.size(); ++i) FUZZ_CHECK(SameBits(shape[i], plain[i]), strStory);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  if (uSize == 0) return 0;
  const std::string strText(reinterpret_cast<const char*>(pData + 1), uSize - 1);
  if (pData[0] % 2 == 0)
    CheckAgd(strText);
  else
    CheckWsh(strText);
  return 0;
}
