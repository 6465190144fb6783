/*
 * Reads and writes lists of aggregate definitions, one text line each, and loads workload shapes.
 * Reading splits a line into words, converts each strictly and either keeps the whole definition
 * or records the line as skipped, so one bad line does not stop the rest. Names found in a list
 * can then be resolved against the list's folder.
 */
#include "aggregation/aggregate_files.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/format.h"
#include "traffic/trace_files.h"

namespace tarve {

std::string AggregateDefinitionLine(const SAggregateDefinition& definition) {
  return Format("%s\t%u\t%f\t%f\t%u\n", definition.strName.c_str(), definition.uN, definition.dDuration,
                definition.dStart, definition.bExponential ? 1u : 0u);
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The first uMax blank-separated words of the line.
std::vector<std::string> Words(const std::string& strLine, size_t uMax) {
  std::vector<std::string> words;
  size_t uAt = 0;
  while (uAt < strLine.size() && words.size() < uMax) {
    while (uAt < strLine.size() && IsBlank(strLine[uAt])) ++uAt;
    const size_t uStart = uAt;
    while (uAt < strLine.size() && !IsBlank(strLine[uAt])) ++uAt;
    // Trailing blanks end in an empty run, which must not become a word.
    if (uAt > uStart) words.push_back(strLine.substr(uStart, uAt - uStart));
  }
  return words;
}

// A whole word of decimal digits that fits 32 bits.
std::optional<uint32_t> Unsigned(const std::string& strWord) {
  uint32_t uValue = 0;
  const auto [pEnd, error] = std::from_chars(strWord.data(), strWord.data() + strWord.size(), uValue);
  // Conversion stops at the first non-digit, so the end check is what refuses "12x"; a value above
  // 4294967295 sets the error.
  if (error != std::errc() || pEnd != strWord.data() + strWord.size()) return std::nullopt;
  return uValue;
}

// A whole word that is one finite number, taken in single precision.
std::optional<double> Single(const std::string& strWord) {
  if (!HasLeadingNumber(strWord)) return std::nullopt;
  const char* pszBegin = strWord.c_str();
  char* pszEnd = nullptr;
  errno = 0;
  const float fValue = std::strtof(pszBegin, &pszEnd);
  // strtof also accepts "inf" and "nan" and returns infinity on overflow; the finite check refuses
  // all three.
  if (pszEnd != pszBegin + strWord.size() || !std::isfinite(fValue)) return std::nullopt;
  return static_cast<double>(fValue);
}

}  // namespace

std::optional<SAggregateDefinition> ParseAggregateDefinition(const std::string& strLine) {
  // Anything after the fifth word is ignored.
  const std::vector<std::string> words = Words(strLine, 5);
  if (words.size() < 5) return std::nullopt;
  const std::optional<uint32_t> uN = Unsigned(words[1]);
  const std::optional<double> dDuration = Single(words[2]);
  const std::optional<double> dStart = Single(words[3]);
  const std::optional<uint32_t> uFlag = Unsigned(words[4]);
  if (!uN || !dDuration || !dStart || !uFlag) return std::nullopt;
  return SAggregateDefinition{words[0], *uN, *dDuration, *dStart, *uFlag != 0};
}

SAgdReading ReadAggregateDefinitions(const std::string& strPath) {
  SAgdReading reading;
  std::ifstream file(strPath, std::ios::binary);
  if (!file || std::filesystem::is_directory(strPath)) return reading;
  reading.bOpened = true;
  std::string strLine;
  uint32_t uLine = 0;
  while (std::getline(file, strLine)) {
    ++uLine;
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    if (std::optional<SAggregateDefinition> definition = ParseAggregateDefinition(strLine)) {
      reading.definitions.push_back(std::move(*definition));
      // Kept in step with definitions: entry i is the 1-based file line of definition i, with
      // skipped lines counted too.
      reading.definitionLines.push_back(uLine);
    } else {
      // Blank lines land here as well, having fewer than five words.
      reading.skippedLines.push_back(uLine);
    }
  }
  return reading;
}

bool WriteAggregateDefinitions(const std::string& strPath, const std::vector<SAggregateDefinition>& definitions) {
  std::FILE* pFile = std::fopen(strPath.c_str(), "wb");
  if (pFile == nullptr) return false;
  bool bOk = true;
  for (const SAggregateDefinition& definition : definitions) {
    const std::string strLine = AggregateDefinitionLine(definition);
    bOk = bOk && std::fwrite(strLine.data(), 1, strLine.size(), pFile) == strLine.size();
  }
  // The close comes first so that it runs even after a failed write. It also flushes buffered
  // data, so a full disk may show up only here.
  return std::fclose(pFile) == 0 && bOk;
}

std::string ResolveAggregateName(const std::string& strAgdPath, const std::string& strName) {
  namespace fs = std::filesystem;
  std::string strLocal = strName;
  for (char& c : strLocal)
    if (c == '\\') c = '/';
  const fs::path folder = fs::path(strAgdPath).parent_path();
  // These names are returned with only their slashes changed. Otherwise "sets/a.agd" with
  // "sub\b.txt" gives the path sets/sub/b.txt.
  if (strLocal.empty() || fs::path(strLocal).is_absolute() || folder.empty()) return strLocal;
  return (folder / strLocal).string();
}

bool ReadWorkloadShape(const std::string& strPath, std::vector<double>& shape, uint32_t* puCounted) {
  const uint32_t uCount = CountTraceLines(strPath);
  // Set before the read, so a caller seeing false can tell no counted lines (0) from samples that
  // failed to read.
  if (puCounted) *puCounted = uCount;
  shape.assign(uCount, 0.0);
  if (uCount == 0 || !ReadTraceSamples(strPath, shape)) {
    shape.clear();
    return false;
  }
  return true;
}

}  // namespace tarve
