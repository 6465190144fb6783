// Trace and number files (one number per line, "#" comments, number pairs): whatever the
// bytes, the readers give what a plain line-by-line strtod reading gives, bit for bit.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "traffic/trace_files.h"

using namespace tarve;
using namespace tarve::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  const std::string strText(reinterpret_cast<const char*>(pData), uSize);
  const std::string strPath = WriteScratchFile("trace.txt", pData, uSize);

  // The plain reading: every line not starting with "#" is a sample.
  std::vector<double> plainValues, plainSecond;
  std::vector<uint64_t> plainLineOf;
  uint32_t uPlainWithout = 0;
  uint64_t uPlainFirstWithout = 0;
  const std::vector<std::string> lines = PlainLines(strText);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& strLine = lines[i];
    if (!strLine.empty() && strLine[0] == '#') continue;
    bool bRead = false;
    plainValues.push_back(PlainLeadingNumber(strLine, &bRead));
    plainLineOf.push_back(i + 1);
    if (!bRead && uPlainWithout++ == 0) uPlainFirstWithout = i + 1;
    // The second number: after the blanks and the first word that follow the line's start.
    size_t uAt = strLine.find_first_not_of(" \t");
    if (uAt != std::string::npos) uAt = strLine.find_first_of(" \t", uAt);
    plainSecond.push_back(uAt == std::string::npos ? 0.0 : PlainLeadingNumber(strLine.substr(uAt)));
  }
  const std::string strStory = Quoted(strText);

  FUZZ_CHECK(CountTraceLines(strPath) == plainValues.size(), strStory);

  std::vector<double> values;
  SLinesWithoutNumber without;
  FUZZ_CHECK(ReadTraceSamplesUpTo(strPath, UINT32_MAX, values, 4, &without), strStory);
  FUZZ_CHECK(values.size() == plainValues.size(), strStory);
  for (size_t i = 0; i < values.size(); ++i)
    FUZZ_CHECK(SameBits(values[i], plainValues[i]), "sample " + std::to_string(i) + " of " + strStory);
  FUZZ_CHECK(without.uCount == uPlainWithout && without.uFirstLine == uPlainFirstWithout, strStory);

  // A reading cut short keeps the first values and leaves the rest of the array alone.
  const size_t uCut = plainValues.size() / 2;
  std::vector<double> cut(uCut + 1, -7.5);
  uint32_t uRead = 0;
  FUZZ_CHECK(ReadTraceSamples(strPath, std::span<double>(cut.data(), uCut), &uRead), strStory);
  FUZZ_CHECK(uRead == uCut && SameBits(cut[uCut], -7.5), strStory);
  for (size_t i = 0; i < uCut; ++i) FUZZ_CHECK(SameBits(cut[i], plainValues[i]), strStory);

  std::vector<double> first(plainValues.size() + 1, -1.0), second(plainValues.size() + 1, -1.0);
  FUZZ_CHECK(ReadNumberPairs(strPath, first, second, &uRead), strStory);
  FUZZ_CHECK(uRead == plainValues.size(), strStory);
  for (size_t i = 0; i < plainValues.size(); ++i) {
    FUZZ_CHECK(SameBits(first[i], plainValues[i]), "pair " + std::to_string(i) + " of " + strStory);
    FUZZ_CHECK(SameBits(second[i], plainSecond[i]), "pair " + std::to_string(i) + " of " + strStory);
  }

  if (!plainValues.empty()) {
    const uint32_t uIndex = static_cast<uint32_t>(pData[0] % plainValues.size());
    FUZZ_CHECK(SampleLineNumber(strPath, uIndex) == plainLineOf[uIndex], strStory);
  }
  FUZZ_CHECK(SampleLineNumber(strPath, static_cast<uint32_t>(plainValues.size())) == 0, strStory);
  return 0;
}
