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
// the events from its trace (one "Cause" line per event).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

void Report(const char* pszWhat, uint64_t uDone, uint64_t uTotal, Clock::time_point start) {
  std::printf("%-9s %3.0f %% (%llu of %llu): VmRSS %8ld kB  VmHWM %8ld kB  %.1f s\n", pszWhat,
              100.0 * static_cast<double>(uDone) / static_cast<double>(uTotal),
              static_cast<unsigned long long>(uDone), static_cast<unsigned long long>(uTotal), StatusKb("VmRSS"),
              StatusKb("VmHWM"), std::chrono::duration<double>(Clock::now() - start).count());
  std::fflush(stdout);
}

bool Checkpoint(uint64_t uDone, uint64_t uTotal) {
  return uDone == uTotal / 10 || uDone == uTotal / 2 || uDone == uTotal;
}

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
  Report("start", 0, uFlows, Clock::now());
  SSimProgress progress;
  const std::atomic<bool> bAbort{false};
  std::string strError;
  const Clock::time_point start = Clock::now();
  const ESimRunEnd eEnd = RunAdmissionSimulation(
      sim, tests, progress, bAbort,
      [&](uint32_t k) {
        if (Checkpoint(k, uFlows)) Report("arrivals", k, uFlows, start);
      },
      strError);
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
  const Clock::time_point start = Clock::now();
  host.trace = [&](const std::string& strTag, const std::string& strLine) {
    // "%14I64d     SIMOBJ Cause ...": one per event taken from the event list.
    if (strTag != "SIMOBJ" || strLine.compare(26, 6, "Cause ") != 0) return;
    ++uCaused;
    if (Checkpoint(uCaused, uEvents)) Report("events", uCaused, uEvents, start);
    if (uCaused == uEvents) pCommand->SetRunMode(CNetSimCommand::RUN_STOP);
  };
  Report("start", 0, uEvents, start);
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
  if (strWhat == "netsim")
    return Network(argc > 2 ? argv[2] : TARVE_MEMORY_NET,
                   argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 10000000ull);
  std::fprintf(stderr, "usage: %s admission [WDE] [FLOWS] | netsim [NET] [EVENTS]\n", argv[0]);
  return 2;
}
