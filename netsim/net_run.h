// One network simulation command: the first pass over the network file, one run or one run per
// combination of its iteration variables, the output file after each run and REDUCED INFO at
// the end, with the log lines and message boxes of the workbench.
//
// Everything a command changes lives in its CNetSimCommand: the iteration variables, the
// current simulator, reader, network and channel table, the output and its reduced rows. Two
// commands never share any of it, so several simulations can run side by side.
//
// Threads. SimulationWorker runs on the thread the host gives it (the window's worker, or the
// caller's own thread in tarve-cli) and calls the host's callbacks from there, synchronously.
// The host changes the run mode (SetRunMode, an atomic exchange) and releases a paused run
// (Signal) from any other thread; the run reads the mode once after every handled event:
//   RUN_STOP  the run ends after that event (the command goes on with its next step);
//   RUN_STEP  the run waits for the next Signal, then handles one more event;
//   RUN_GO    the run goes on.
// A Signal given while the run is not waiting is kept, once, for the next wait (a second one
// is lost, as with an automatic-reset event). SimulationReport may be asked from any thread:
// the run holds the same lock while it handles an event.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>

#include "base/prompts.h"
#include "base/settings.h"
#include "netsim/channel_stats.h"
#include "netsim/iteration_state.h"
#include "netsim/net_reader.h"
#include "netsim/network.h"
#include "netsim/reports.h"
#include "netsim/simulator.h"

namespace tarve {

// What the command tells its host, besides log lines (LogMessage) and message boxes (prompts).
struct SNetSimHost {
  // Every trace line of the run: the tag (an object name, or "SIMOBJ") and the whole line.
  // Every line is then formatted: leave it empty unless every line is wanted.
  TraceSink trace;
  // One trace line in every 1002 of the command: the lines of all its runs are counted, and a
  // line comes here when more than TRACE_SAMPLE_GAP lines came since the last one that did
  // (so the 1002nd line of the command is the first). The lines in between are counted and
  // kept as their parts, never formatted; LastTraceLine renders the most recent one.
  TraceSink sampled;
  // The number of runs of a sweep, once, before its first run.
  std::function<void(uint32_t uRuns)> runs;
  // The iteration text of each run of a sweep, and an empty text after its last run.
  std::function<void(const std::string& strText)> iteration;
  // Message boxes. Required.
  CPrompts* pPrompts = nullptr;
  // The kernel's display stream (its error lines go there). Not owned.
  std::FILE* pDisplay = stdout;
};

// The lines a sampled trace lets pass between two that reach the host, plus one.
inline constexpr uint32_t TRACE_SAMPLE_GAP = 1000;

// How a command ended.
enum class ENetSimEnd {
  Completed,  // every run completed (or was stopped by the run mode)
  FileError,  // the first pass refused the file: nothing was run
  RunFailed,  // a run could not be built, or the kernel ended it with an error
  Cancelled,  // the host cancelled the command: nothing more was written or said
};

class CNetSimCommand {
 public:
  static constexpr int RUN_STOP = 0;
  static constexpr int RUN_STEP = 1;
  static constexpr int RUN_GO = 2;

  // A command on the network file at strPath. iRunMode is the run mode at the start (the
  // window starts in RUN_STEP, tarve-cli in RUN_GO). With uSeed, every simulator of the
  // command seeds its generator with it; without, with the calendar time.
  CNetSimCommand(std::string strPath, SNetSimHost host, int iRunMode = RUN_STEP,
                 std::optional<uint32_t> uSeed = std::nullopt);
  // The worker must have returned: a host that goes away first calls Cancel and waits for
  // SimulationWorker to return.
  ~CNetSimCommand();
  CNetSimCommand(const CNetSimCommand&) = delete;
  CNetSimCommand& operator=(const CNetSimCommand&) = delete;

  // The whole command: first pass, the runs, the output file and REDUCED INFO.
  ENetSimEnd SimulationWorker();

  // Empties the channel table, ends the current run's network, simulator and reader, and
  // makes a new simulator (which sends its "Inicio" line) and a new reader. Succeeds always.
  bool PrepareRun();
  // Builds the network from the file with the current reader, starts it and plays its events
  // up to DURATION (no limit without it), following the run mode. False, with its message
  // box, when the file cannot be built or the kernel ends the run with an error.
  bool RunOnce();

  // The run mode: sets it, returns the one it replaces.
  int SetRunMode(int iMode) { return maiRunMode.exchange(iMode); }
  int RunMode() const { return maiRunMode.load(); }
  // Releases a run that waits in RUN_STEP, or the next wait.
  void Signal();
  // Ends the command after the event being handled (a waiting run is released): no further
  // run, file, log line or message box.
  void Cancel();
  // True while the run waits for a Signal.
  bool Waiting() const { return mbWaiting.load(); }

  // The report of the current run, as the output file gets it: time, variables, channels,
  // links (empty sections before a network was built).
  std::string SimulationReport();

  // The most recent trace line of the command (any thread; empty before the first line, and
  // when the host asked for no trace).
  std::string LastTraceLine() const;

  // The current run's simulator (none before the first PrepareRun); for the host while no run
  // is going.
  CSimulator* Simulator() const { return mpSimulator.get(); }
  const std::string& Path() const { return mstrPath; }
  const CSimulationOutput& Output() const { return mOutput; }

 private:
  // The report of the current run; the caller holds mRunLock.
  std::string ReportText() const;
  // The current reader's next combination of iteration values.
  bool NextIteration(std::string& strText);
  // The run's reduced rows, after a run.
  void AppendReducedRows();
  void Box(const std::string& strText, EIcon eIcon);

  // The command's trace: every line goes to the host's trace, is counted for its sampled
  // trace, and is kept as the last line. Given to the simulators only when the host asked
  // for a trace.
  class CCommandTrace final : public CTraceOutput {
   public:
    explicit CCommandTrace(const SNetSimHost& host) : mHost(host) {}
    bool Wanted() const { return static_cast<bool>(mHost.trace) || static_cast<bool>(mHost.sampled); }
    void Line(const STraceRecord& record) override;
    std::string LastLine() const;

   private:
    const SNetSimHost& mHost;
    mutable std::mutex mLastLock;  // the count and the last line
    uint32_t muCount = 0;          // lines since the last one sampled
    bool mbHasLast = false;
    STraceRecord mLast;
    std::mutex mSampledLock;  // one sampled line at a time with the host
  };

  std::string mstrPath;
  SNetSimHost mHost;
  CCommandTrace mTrace{mHost};
  std::optional<uint32_t> muSeed;
  std::atomic<int> maiRunMode;
  std::binary_semaphore mStep{0};
  std::atomic<bool> mbWaiting{false};
  std::atomic<bool> mbCancelled{false};
  std::mutex mSignalLock;  // one Signal at a time keeps the semaphore at 0 or 1

  SIterationState mIterations;
  // The current run. The network's objects use the simulator, and the channel table names
  // the statistics the network owns: they end in the order network, simulator, reader.
  mutable std::mutex mRunLock;
  CChannelTable mChannels;
  std::unique_ptr<CNetReader> mpReader;
  std::unique_ptr<CSimulator> mpSimulator;
  std::unique_ptr<CNetwork> mpNetwork;
  CSimulationOutput mOutput;
};

// The settings section of the network simulator and its key for a fixed seed.
inline constexpr const char* NETSIM_SETTINGS_SECTION = "NetSimulation";
inline constexpr const char* NETSIM_SEED_KEY = "Seed";
// The seed of the settings, when the key is there with a number; none by default.
std::optional<uint32_t> NetSimSeedSetting(const CSettings& settings);

}  // namespace tarve
