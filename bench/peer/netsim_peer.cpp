// The network simulator on one network file, timed for the comparison with a peer simulator
// (bench/peer/compare.py). Two ways of running it, chosen by --mode:
//
//   loop     the runs of the file as CNetSimCommand::RunOnce plays them (a new reader and
//            simulator per run, the network built from the description, Cause then
//            HandleEvent up to DURATION) with nobody reading the trace, counting the
//            handled events and the messages the channels sent and received;
//   command  the whole command as tarve-cli netsim runs it (CNetSimCommand in RUN_GO, no
//            trace, no log sink): its delivered messages come from the REDUCED INFO rows.
//
// The figures go to stdout as "key value" lines, one channel per "channel" line.
//
// usage: tarve_peer_netsim FILE.net [--mode loop|command] [--seed S]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "base/prompts.h"
#include "netsim/channel_stats.h"
#include "netsim/iteration_state.h"
#include "netsim/net_reader.h"
#include "netsim/net_run.h"
#include "netsim/network.h"
#include "netsim/simulator.h"

namespace {

using namespace tarve;

struct SChannelCounts {
  uint64_t uSent = 0, uReceived = 0;
};

struct SFigures {
  uint32_t uRuns = 0;
  double dSimulated = 0.0;  // s, summed over the runs
  uint64_t uEvents = 0;     // handled events; only counted in loop mode
  bool bEvents = false;
  std::map<uint32_t, SChannelCounts> channels;  // by channel number, summed over the runs
  double dWall = 0.0;
};

// The runs of the file, each as RunOnce plays it in RUN_GO.
bool RunLoop(const std::string& strPath, std::optional<uint32_t> uSeed, SFigures& figures) {
  SIterationState iterations;
  uint32_t uRuns = 0;
  uint32_t uFirst = 0;
  {
    CNetReader reader(strPath, iterations);
    uFirst = reader.FirstPass(uRuns);
    if (uFirst != 0 && uFirst != CNetReader::ERROR_NO_ITERATION) {
      std::fprintf(stderr, "Error reading network: %s\n", reader.ErrorText().c_str());
      return false;
    }
  }
  const bool bSweep = uFirst == 0;
  for (;;) {
    CNetReader reader(strPath, iterations);
    CSimulator simulator(TraceSink{}, NETSIM_MODEL_NAME, uSeed, stderr);
    CChannelTable channels;
    if (bSweep) {
      std::string strText;
      if (!reader.NextIteration(strText)) break;
    }
    if (reader.BuildDescription() != 0) {
      std::fprintf(stderr, "Network file description error: %s\n", reader.ErrorText().c_str());
      return false;
    }
    CNetwork network(reader.Description(), simulator, channels);
    network.Start();
    const int64_t iDuration = reader.Duration();
    const SimTime iEnd = iDuration > 0 ? iDuration * 1000 : std::numeric_limits<SimTime>::max();
    int32_t iEvent = 0;
    SSimToken* pToken = nullptr;
    CSimObject* pDestination = nullptr;
    try {
      for (;;) {
        if (simulator.Cause(iEvent, pToken, pDestination) < 0) break;
        if (simulator.Now() >= iEnd) break;
        pDestination->HandleEvent(iEvent, pToken);
        ++figures.uEvents;
      }
    } catch (const CSimulationError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return false;
    }
    figures.uRuns += 1;
    figures.dSimulated += static_cast<double>(iDuration > 0 ? iEnd : simulator.Now()) / 1e9;
    for (uint32_t c = 0; c < CChannelTable::CHANNELS; ++c) {
      if (const CChannelStats* pStats = channels.Entry(c)) {
        figures.channels[c].uSent += pStats->muSent;
        figures.channels[c].uReceived += pStats->muReceived;
      }
    }
    if (!bSweep) break;
  }
  figures.bEvents = true;
  return true;
}

// The command as tarve-cli runs it; the REDUCED INFO rows ("%10u %4u " then channel, sent,
// received, ...) give every run's channels.
bool RunCommand(const std::string& strPath, std::optional<uint32_t> uSeed, SFigures& figures) {
  CRecordingPrompts prompts;
  SNetSimHost host;
  host.pPrompts = &prompts;
  host.pDisplay = stderr;
  uint32_t uRuns = 0;
  host.runs = [&uRuns](uint32_t u) { uRuns = u; };
  CNetSimCommand command(strPath, std::move(host), CNetSimCommand::RUN_GO, uSeed);
  if (command.SimulationWorker() != ENetSimEnd::Completed) {
    for (const std::string& strText : prompts.Messages()) std::fprintf(stderr, "%s\n", strText.c_str());
    return false;
  }
  figures.uRuns = uRuns == 0 ? 1 : uRuns;
  // The runs of the benchmark's files all have the DURATION of the first.
  SIterationState iterations;
  uint32_t uCount = 0;
  const bool bSweep = CNetReader(strPath, iterations).FirstPass(uCount) == 0;
  CNetReader reader(strPath, iterations);
  std::string strText;
  if (bSweep) reader.NextIteration(strText);
  reader.BuildDescription();
  figures.dSimulated = static_cast<double>(reader.Duration()) / 1e6 * figures.uRuns;
  std::istringstream rows(command.Output().ReducedRows());
  std::string strRow;
  while (std::getline(rows, strRow)) {
    std::istringstream fields(strRow);
    uint64_t uDelay = 0, uLoad = 0, uChannel = 0, uSent = 0, uReceived = 0;
    if (!(fields >> uDelay >> uLoad >> uChannel >> uSent >> uReceived)) continue;
    figures.channels[static_cast<uint32_t>(uChannel)].uSent += uSent;
    figures.channels[static_cast<uint32_t>(uChannel)].uReceived += uReceived;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string strPath, strMode = "loop";
  std::optional<uint32_t> uSeed = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--mode") == 0 && i + 1 < argc) {
      strMode = argv[++i];
    } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
      uSeed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (strPath.empty() && argv[i][0] != '-') {
      strPath = argv[i];
    } else {
      strPath.clear();
      break;
    }
  }
  if (strPath.empty() || (strMode != "loop" && strMode != "command")) {
    std::fprintf(stderr, "usage: %s FILE.net [--mode loop|command] [--seed S]\n", argv[0]);
    return 2;
  }

  SFigures figures;
  const auto start = std::chrono::steady_clock::now();
  const bool bDone = strMode == "loop" ? RunLoop(strPath, uSeed, figures) : RunCommand(strPath, uSeed, figures);
  figures.dWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!bDone) return 1;

  uint64_t uSent = 0, uDelivered = 0;
  for (const auto& [uChannel, counts] : figures.channels) {
    std::printf("channel %u sent %llu received %llu\n", uChannel, static_cast<unsigned long long>(counts.uSent),
                static_cast<unsigned long long>(counts.uReceived));
    uSent += counts.uSent;
    uDelivered += counts.uReceived;
  }
  std::printf("mode %s\n", strMode.c_str());
  std::printf("runs %u\n", figures.uRuns);
  std::printf("simulated_s %.6f\n", figures.dSimulated);
  std::printf("wall_s %.6f\n", figures.dWall);
  std::printf("sent %llu\n", static_cast<unsigned long long>(uSent));
  std::printf("delivered %llu\n", static_cast<unsigned long long>(uDelivered));
  if (figures.bEvents) std::printf("events %llu\n", static_cast<unsigned long long>(figures.uEvents));
  return 0;
}
