// A whole network simulation command on a fuzzed network file, with a short DURATION (1 ms
// of simulated time) and its output file in the scratch folder: it ends (libFuzzer's
// timeout catches a hang), with a file error, a failed run or a completed one, never with an
// exception; the sanitizers catch any write past a record. The file is given its DURATION and
// FILEOUT first, and the input's own "DURATION" and "FILEOUT" become "DURATI0N" and
// "FILE0UT" (other variables of the same length); inputs that name device or process files,
// and sweeps of more than four runs, are left out. The DURATION is short because a fuzzed
// link can be busy: 3.4 Gb/s with background packets of 8 bits makes an event every few
// nanoseconds, tens of millions in 20 ms, which is work, not a hang.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/prompts.h"
#include "fuzz/fuzz_support.h"
#include "netsim/net_reader.h"
#include "netsim/net_run.h"

using namespace tarve;
using namespace tarve::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  std::string strInput(reinterpret_cast<const char*>(pData), uSize);
  for (const char* pszLeftOut : {"dev/", "dev\\", "proc/", "proc\\", "sys/", "sys\\"})
    if (strInput.find(pszLeftOut) != std::string::npos) return 0;
  for (size_t uAt; (uAt = strInput.find("DURATION")) != std::string::npos;) strInput[uAt + 6] = '0';
  for (size_t uAt; (uAt = strInput.find("FILEOUT")) != std::string::npos;) strInput[uAt + 4] = '0';
  static std::FILE* const pNull = [] {
    std::filesystem::copy_file(SamplesFolder() + "news_rate.txt", ScratchFolder() + "news_rate.txt",
                               std::filesystem::copy_options::overwrite_existing);
    return std::fopen("/dev/null", "w");
  }();
  const std::string strText =
      "@ DURATION = 1000\n@ FILEOUT = \"" + ScratchFolder() + "out.txt\"\n" + strInput;
  const std::string strPath = WriteScratchFile("network.net", strText);

  {
    SIterationState state;
    uint32_t uRuns = 0;
    CNetReader(strPath, state).FirstPass(uRuns);
    if (uRuns > 4) return 0;
  }

  CRecordingPrompts prompts;
  SNetSimHost host;
  host.runs = [](uint32_t) {};
  host.iteration = [](const std::string&) {};
  host.pPrompts = &prompts;
  host.pDisplay = pNull;
  ENetSimEnd eEnd = ENetSimEnd::Cancelled;
  try {
    CNetSimCommand command(strPath, host, CNetSimCommand::RUN_GO, 1u);
    eEnd = command.SimulationWorker();
  } catch (const std::exception& error) {
    Fail("the command throws no exception", std::string(error.what()) + "\n" + Quoted(strText, 2000));
  }
  FUZZ_CHECK(eEnd != ENetSimEnd::Cancelled, Quoted(strText, 2000));
  return 0;
}
