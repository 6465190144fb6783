// The workload's files: an empirical envelope (.env), a segments envelope (.tse) and a
// workload definition (.wde). Byte 0 chooses the file; the rest is its text. Each reader's
// result is what a plain reading of the definition gives.
//   .env  every line not starting with "#" is one value (strtod; 0 without a number);
//         a file without such a line is refused.
//   .tse  every such line holds exactly two numbers separated by blanks or tabs; the file is
//         refused otherwise or when it has no such line.
//   .wde  every line that is not blank is "name N delay"; the lines that are not are skipped,
//         each good one adds its load (N a whole decimal number of 32 bits, leading zeros
//         allowed; a name with a NUL byte is no name). The folder holds one load, "a"
//         (a.VPD, a.env, a.tse);
//         folder separators in the text are made underscores so that names stay in it.
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "admission/workload.h"
#include "base/prompts.h"
#include "fuzz/fuzz_support.h"

using namespace tarve;
using namespace tarve::fuzz;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::vector<std::string> Words(const std::string& strLine, bool bSpaceOrTab) {
  std::vector<std::string> words;
  std::string strWord;
  for (char c : strLine) {
    if (bSpaceOrTab ? (c == ' ' || c == '\t') : IsBlank(c)) {
      if (!strWord.empty()) words.push_back(strWord);
      strWord.clear();
    } else {
      strWord += c;
    }
  }
  if (!strWord.empty()) words.push_back(strWord);
  return words;
}

// The whole word is what strtod reads.
bool WholeNumber(const std::string& strWord) {
  if (strWord.find('\0') != std::string::npos) return false;
  char* pszEnd = nullptr;
  std::strtod(strWord.c_str(), &pszEnd);
  return pszEnd != strWord.c_str() && *pszEnd == '\0';
}

void CheckEnv(const std::string& strText) {
  const std::string strPath = WriteScratchFile("load.env", strText);
  std::vector<double> plain;
  for (const std::string& strLine : PlainLines(strText))
    if (strLine.empty() || strLine[0] != '#') plain.push_back(PlainLeadingNumber(strLine));
  CWorkload workload;
  CRecordingPrompts prompts;
  const bool bRead = workload.ReadLoadEmpiricalEnvelope(prompts, 3, strPath);
  const std::string strStory = Quoted(strText);
  FUZZ_CHECK(bRead == !plain.empty(), strStory);
  FUZZ_CHECK(prompts.Messages().size() == (bRead ? 0u : 1u), strStory);
  if (!bRead) return;
  FUZZ_CHECK(workload.muEnvCount[3] == plain.size(), strStory);
  FUZZ_CHECK(workload.mpEnvSamples[3].size() == plain.size() + 1 && workload.mpEnvSamples[3].back() == 0.0, strStory);
  for (size_t i = 0; i < plain.size(); ++i) FUZZ_CHECK(SameBits(workload.mpEnvSamples[3][i], plain[i]), strStory);
}

void CheckTse(const std::string& strText) {
  const std::string strPath = WriteScratchFile("load.tse", strText);
  std::vector<double> sigma, rho;
  uint64_t uBadLine = 0;
  const std::vector<std::string> lines = PlainLines(strText);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& strLine = lines[i];
    if (!strLine.empty() && strLine[0] == '#') continue;
    const std::vector<std::string> words = Words(strLine, true);
    if (uBadLine == 0 && (words.size() != 2 || !WholeNumber(words[0]) || !WholeNumber(words[1]))) uBadLine = i + 1;
    if (words.size() == 2) {
      sigma.push_back(PlainLeadingNumber(words[0]));
      rho.push_back(PlainLeadingNumber(words[1]));
    }
  }
  const std::string strStory = Quoted(strText);
  FUZZ_CHECK(FirstBadSegmentLine(strPath) == uBadLine, strStory);
  CWorkload workload;
  CRecordingPrompts prompts;
  const bool bRead = workload.ReadLoadSegments(prompts, 5, strPath);
  FUZZ_CHECK(bRead == (uBadLine == 0 && !sigma.empty()), strStory);
  if (!bRead) return;
  FUZZ_CHECK(workload.muSegCount[5] == sigma.size(), strStory);
  FUZZ_CHECK(workload.mpSegSigma[5].size() == sigma.size() && workload.mpSegRho[5].size() == rho.size(), strStory);
  for (size_t i = 0; i < sigma.size(); ++i) {
    FUZZ_CHECK(SameBits(workload.mpSegSigma[5][i], sigma[i]), strStory);
    FUZZ_CHECK(SameBits(workload.mpSegRho[5][i], rho[i]), strStory);
  }
}

void PrepareLoad() {
  static const bool bDone = [] {
    std::filesystem::copy_file(SamplesFolder() + "onoff_small.VPD", ScratchFolder() + "a.VPD",
                               std::filesystem::copy_options::overwrite_existing);
    WriteScratchFile("a.env", "0\n140000\n279987\n");
    WriteScratchFile("a.tse", "# sigma rho\n0.000 3499990.000\n699097.000 3072388.000\n");
    return true;
  }();
  (void)bDone;
}

void CheckWde(std::string strText) {
  PrepareLoad();
  for (char& c : strText)
    if (c == '/' || c == '\\') c = '_';
  const std::string strPath = WriteScratchFile("list.wde", strText);
  struct SLoad {
    uint32_t uN;
    double dDelay;
  };
  std::vector<SLoad> loads;
  for (const std::string& strLine : PlainLines(strText)) {
    const std::vector<std::string> words = Words(strLine, false);
    if (words.size() != 3) continue;
    // N: decimal digits only (leading zeros included) of a value that fits 32 bits, as "%u" reads it.
    const std::string& strN = words[1];
    if (strN.find_first_not_of("0123456789") != std::string::npos) continue;
    errno = 0;
    const unsigned long long uN = std::strtoull(strN.c_str(), nullptr, 10);
    if (errno == ERANGE || uN > UINT32_MAX || !WholeNumber(words[2])) continue;
    // A name with a NUL byte is no file name. No name but "a" has its files here.
    if (words[0] != "a" && words[0] != "a.VPD") continue;
    if (loads.size() == MAX_LOADS) continue;
    const double dDelay = static_cast<double>(std::strtof(words[2].c_str(), nullptr));
    loads.push_back({uN != 0 ? static_cast<uint32_t>(uN) : 1u, dDelay > 0.0 ? dDelay : 0.2});
  }
  CWorkload workload;
  CRecordingPrompts prompts;
  const std::string strStory = Quoted(strText, 600);
  FUZZ_CHECK(workload.LoadListFile(prompts, strPath), strStory);
  FUZZ_CHECK(workload.muNumLoads == loads.size(), strStory + ": " + std::to_string(workload.muNumLoads) + " loads");
  for (size_t i = 0; i < loads.size(); ++i) {
    FUZZ_CHECK(workload.mLoads[i].msName == "a", strStory);
    FUZZ_CHECK(workload.mLoads[i].muN == loads[i].uN, strStory);
    FUZZ_CHECK(SameBits(workload.mLoads[i].mdDelay, loads[i].dDelay), strStory);
    FUZZ_CHECK(workload.muEnvCount[i] == 3 && workload.muSegCount[i] == 2, strStory);
  }
  FUZZ_CHECK(workload.Rows().size() == (loads.empty() ? 0 : loads.size() + 1), strStory);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  if (uSize == 0) return 0;
  const std::string strText(reinterpret_cast<const char*>(pData + 1), uSize - 1);
  switch (pData[0] % 3) {
    case 0: CheckEnv(strText); break;
    case 1: CheckTse(strText); break;
    default: CheckWde(strText); break;
  }
  return 0;
}
