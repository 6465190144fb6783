// Whether a long run keeps its memory flat: the resident size of the process (VmRSS) and its
// peak so far (VmHWM), from /proc/self/status, at 10 %, 50 % and 100 % of one run.
//
//   tarve_memory_flat admission [WDE] [FLOWS]   an admission simulation of FLOWS arrivals
//                                               (default 100000) on the workload WDE (default
//                                               the repository's sample), every test ticked
//   tarve_memory_flat netsim [NET] [EVENTS]     a network run stopped after EVENTS handled
//                                               events (default 10000000) of NET (default
//                                               bench/memory_flat.net)
//
// The admission run counts its arrivals through its progress callback; the network run counts
// the events from its trace (one "Cause" line per event) and writes its output file in the
// temporary folder. The last line gives how much the peak grew from 10 % to 100 %.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "admission/admission_sim.h"
#include "admission/workload.h"
#include "base/log.h"
#include "base/prompts.h"
#include "netsim/net_run.h"

using namespace tarve;

namespace {

using Clock = std::chrono::steady_clock;

// A field of /proc/self/status in kB.
long StatusKb(const char* pszField) {
  std::ifstream status("/proc/self/status");
  const std::string strField = std::string(pszField) + ":";
  for (std::string strLine; std::getline(status, strLine);)
    if (strLine.compare(0, strField.size(), strField) == 0) return std::atol(strLine.c_str() + strField.size());
  return -1;
}

// The figures of one run at its checkpoints, and at the last one the growth of the peak since
// the 10 % checkpoint.
class CMemoryLog {
 public:
  explicit CMemoryLog(uint64_t uTotal) : muTotal(uTotal) {}

  void Start() {
    mStart = Clock::now();
    Print("start", 0);
  }
  void At(const char* pszWhat, uint64_t uDone) {
    if (uDone != muTotal / 10 && uDone != muTotal / 2 && uDone != muTotal) return;
    const long lPeak = Print(pszWhat, uDone);
    if (uDone == muTotal / 10) mlPeakAtTenth = lPeak;
    if (uDone == muTotal) std::printf("peak growth from 10 %% to 100 %%: %ld kB\n", lPeak - mlPeakAtTenth);
  }

 private:
  long Print(const char* pszWhat, uint64_t uDone) const {
    const long lResident = StatusKb("VmRSS"), lPeak = StatusKb("VmHWM");
    std::printf("%-9s %3.0f %% (%llu of %llu): VmRSS %8ld kB  VmHWM %8ld kB  %.1f s\n", pszWhat,
                100.0 * static_cast<double>(uDone) / static_cast<double>(muTotal),
                static_cast<unsigned long long>(uDone), static_cast<unsigned long long>(muTotal), lResident, lPeak,
                std::chrono::duration<double>(Clock::now() - mStart).count());
    std::fflush(stdout);
    return lPeak;
  }

  uint64_t muTotal;
  Clock::time_point mStart = Clock::now();
  long mlPeakAtTenth = -1;
};

int Admission(const std::string& strWde, uint32_t uFlows) {
  CRecordingPrompts prompts;
  CWorkload workload;
  {
    CLogCapture log;
    if (!workload.LoadListFile(prompts, strWde)) {
      std::fprintf(stderr, "%s cannot be read\n", strWde.c_str());
      return 2;
    }
  }
  AdmissionSimParameters sim;
  sim.pWorkload = &workload;
  sim.uUsableLoads = UsableLoads(workload);
  sim.uFlows = uFlows;
  CAdmissionTestSet tests(SimTestChoice{true, true, true, true, true, true, true, true});
  const std::string strRefusal = SimulationRefusal(sim, tests);
  if (!strRefusal.empty()) {
    std::fprintf(stderr, "%s\n", strRefusal.c_str());
    return 2;
  }
  CMemoryLog memory(uFlows);
  memory.Start();
  SSimProgress progress;
  const std::atomic<bool> bAbort{false};
  std::string strError;
  const ESimRunEnd eEnd =
      RunAdmissionSimulation(sim, tests, progress, bAbort, [&](uint32_t k) { memory.At("arrivals", k); }, strError);
  if (eEnd != ESimRunEnd::Finished) {
    std::fprintf(stderr, "the run did not finish: %s\n", strError.c_str());
    return 1;
  }
  return 0;
}

int Network(const std::string& strNet, uint64_t uEvents) {
  CRecordingPrompts prompts;
  SNetSimHost host;
  host.pPrompts = &prompts;
  host.pDisplay = stderr;
  uint64_t uCaused = 0;
  CNetSimCommand* pCommand = nullptr;
  CMemoryLog memory(uEvents);
  host.trace = [&](const std::string& strTag, const std::string& strLine) {
    // "%14I64d     SIMOBJ Cause ...": one per event taken from the event list.
    if (strTag != "SIMOBJ" || strLine.compare(26, 6, "Cause ") != 0) return;
    ++uCaused;
    memory.At("events", uCaused);
    if (uCaused == uEvents) pCommand->SetRunMode(CNetSimCommand::RUN_STOP);
  };
  memory.Start();
  CLogCapture log;
  CNetSimCommand command(strNet, std::move(host), CNetSimCommand::RUN_GO, 1u);
  pCommand = &command;
  const ENetSimEnd eEnd = command.SimulationWorker();
  if (eEnd != ENetSimEnd::Completed) {
    for (const std::string& strMessage : prompts.Messages()) std::fprintf(stderr, "%s\n", strMessage.c_str());
    return 1;
  }
  if (uCaused < uEvents) {
    std::fprintf(stderr, "the network ended after %llu events\n", static_cast<unsigned long long>(uCaused));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string strWhat = argc > 1 ? argv[1] : "";
  if (strWhat == "admission")
    return Admission(argc > 2 ? argv[2] : TARVE_SAMPLES "/workload.wde",
                     argc > 3 ? static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 100000u);
  if (strWhat == "netsim") {
    // The file's FILEOUT is a name in the current folder: keep it out of the caller's.
    const std::filesystem::path net = std::filesystem::absolute(argc > 2 ? argv[2] : TARVE_MEMORY_NET);
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    return Network(net.string(),
                   argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 10000000ull);
  }
  std::fprintf(stderr, "usage: %s admission [WDE] [FLOWS] | netsim [NET] [EVENTS]\n", argv[0]);
  return 2;
}
