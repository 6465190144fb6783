// The network file reader: whatever the file holds, the first pass and the building of its
// description end with success or one of the reader's error codes, and an error names a line
// inside the file. Lines are counted at line feeds, and also at a comment cut after 255
// characters, so a file of s bytes and f line feeds has at most f + 1 + s / 256 lines.
// Sample files named "$./..." are looked for beside the network (news_rate.txt is there);
// inputs that name device or process files are left out, since reading them could block.
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_support.h"
#include "netsim/iteration_state.h"
#include "netsim/net_reader.h"

using namespace tarve;
using namespace tarve::fuzz;

namespace {

bool KnownCode(uint32_t uCode) {
  switch (uCode) {
    case 0:
    case CNetReader::ERROR_FILE:
    case CNetReader::ERROR_TOKEN:
    case CNetReader::ERROR_SYNTAX:
    case CNetReader::ERROR_NO_LINK:
    case CNetReader::ERROR_NODE_LINKS:
    case CNetReader::ERROR_LINK:
    case CNetReader::ERROR_CHANNEL:
    case CNetReader::ERROR_NO_VARIABLE:
    case CNetReader::ERROR_NO_ITERATION:
    case CNetReader::ERROR_ITERATIONS:
    case CNetReader::ERROR_SAMPLE_FILE:
      return true;
    default:
      return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  const std::string strText(reinterpret_cast<const char*>(pData), uSize);
  for (const char* pszRisky : {"dev/", "dev\\", "proc/", "proc\\", "sys/", "sys\\"})
    if (strText.find(pszRisky) != std::string::npos) return 0;
  static const bool bSamples = [] {
    std::filesystem::copy_file(SamplesFolder() + "news_rate.txt", ScratchFolder() + "news_rate.txt",
                               std::filesystem::copy_options::overwrite_existing);
    return true;
  }();
  (void)bSamples;
  const std::string strPath = WriteScratchFile("network.net", strText);
  uint64_t uLineFeeds = 0;
  for (char c : strText) uLineFeeds += c == '\n';
  const uint64_t uMaxLine = uLineFeeds + 1 + uSize / 256;
  const std::string strStory = Quoted(strText, 2000);

  SIterationState state;
  uint32_t uRuns = 0;
  CNetReader first(strPath, state);
  const uint32_t uFirst = first.FirstPass(uRuns);
  FUZZ_CHECK(KnownCode(uFirst) && uFirst != CNetReader::ERROR_FILE, strStory);
  FUZZ_CHECK(first.Line() >= 1 && first.Line() <= uMaxLine, "first pass line " + std::to_string(first.Line()) + " of " + strStory);
  if (uFirst != 0 && uFirst != CNetReader::ERROR_NO_ITERATION) {
    FUZZ_CHECK(!first.ErrorText().empty(), strStory);
    return 0;
  }

  // Every run of the sweep (at most a few) builds its description or stops at an error.
  std::string strIteration;
  for (int iRun = 0; iRun < 3; ++iRun) {
    CNetReader reader(strPath, state);
    if (uFirst == 0 && !reader.NextIteration(strIteration)) break;
    const uint32_t uCode = reader.BuildDescription();
    FUZZ_CHECK(KnownCode(uCode) && uCode != CNetReader::ERROR_FILE && uCode != CNetReader::ERROR_NO_ITERATION &&
                   uCode == reader.ErrorCode(),
               "code " + std::to_string(uCode) + " of " + strStory);
    FUZZ_CHECK(reader.Line() >= 1 && reader.Line() <= uMaxLine,
               "line " + std::to_string(reader.Line()) + " of " + strStory);
    if (uCode != 0) FUZZ_CHECK(reader.ErrorText().find(std::to_string(reader.Line())) != std::string::npos, strStory);
    if (uFirst != 0) break;
  }
  return 0;
}
