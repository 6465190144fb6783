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
//
// Sweeps on several threads (SetJobs). The runs of a sweep are independent: each has its own
// reader (given its combination of iteration values, the second variable fastest), its own
// simulator (seeded as a sequential run's would be), network, channel table and display
// stream. Up to the given number of runs go on at once on threads of their own; the thread of
// SimulationWorker writes what each run leaves (its "  Iteration data" line and iteration
// text, the kernel's display lines, its output file report, its reduced rows, a failure's box
// and log lines) in run order, so that the log, the output file and REDUCED INFO are those of
// the sequential sweep (byte for byte with a seed). A run's texts are kept from its end until
// they are written, and a run starts only while fewer than two per thread are started and not
// yet written. A run that fails is written as the sequential sweep writes it, and no later run
// is written: the runs after it are abandoned after their current event. The run mode of a
// sweep on several threads:
//   RUN_STOP  ends every run in progress after its current event; when they have all ended,
//             the mode turns to RUN_GO and the next runs start, as a sequential sweep's next
//             run does;
//   RUN_STEP  every run in progress, and every run started while it lasts, waits after each
//             event; each Signal releases one waiting run for one event;
//   RUN_GO    every run goes on.
// SimulationReport shows, during such a sweep, the earliest run not yet written (the run of the
// last iteration text); after it, as after a sequential sweep, the objects prepared for the run
// that does not take place (an empty report). Trace lines of runs in progress at once reach
// the host's trace one call at a time, in the order they come.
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
#include <vector>

#include "base/chart.h"
#include "base/prompts.h"
#include "base/settings.h"
#include "netsim/channel_stats.h"
#include "netsim/iteration_state.h"
#include "netsim/net_reader.h"
#include "netsim/network.h"
#include "netsim/reports.h"
#include "netsim/simulator.h"

namespace tarve {

// What one run of a sweep leaves for the output of the command, in the order it is written.
struct SNetSimRunResult {
  uint32_t uRun = 0;             // from 1
  std::string strIteration;      // its iteration text
  std::string strDisplay;        // what the kernel wrote to its display stream
  bool bFailed = false;          // the run could not be built, or the kernel ended it
  std::string strFailure;        // the failure's message box text
  bool bLogFailure = false;      // the failure's text goes to the log too, one line per line
  std::optional<std::string> fileOut;  // FILEOUT after the run
  std::string strReport;         // the run's report
  std::string strSimInfo;        // SIM_INFO after the run
  std::string strRows;           // its rows of REDUCED INFO
  SReducedRun reduced;           // the same as numbers, for the charts (part files leave it out)
};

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
  // The number of runs of a sweep finished so far, after each one ends (in any order when
  // several go on at once).
  std::function<void(uint32_t uFinished)> finished;
  // With a run range, what each run of the range leaves, in run order, instead of the output
  // file and REDUCED INFO (see SetRunRange).
  std::function<void(const SNetSimRunResult& result)> partial;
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

  // The runs of a sweep that may go on at once: 0 or 1 runs them one after the other on the
  // thread of SimulationWorker. Set before SimulationWorker. A file without iteration
  // variables is one run whatever the number.
  void SetJobs(unsigned uJobs) { muJobs = uJobs; }
  unsigned Jobs() const { return muJobs; }
  // Only the runs uFirst to uLast (from 1, both included) of the sweep, set before
  // SimulationWorker. The log shows the number of iterations and the lines of those runs; the
  // output file and REDUCED INFO are not written: the host's partial callback gets each run's
  // result instead (MergeNetSimRuns writes them). A range outside the sweep, or on a file
  // without iteration variables, is refused with a message box, as a file error.
  void SetRunRange(uint32_t uFirst, uint32_t uLast) { mRange = {uFirst, uLast}; }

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
  // True while a run waits for a Signal.
  bool Waiting() const { return maiWaiting.load() > 0; }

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
  // Empties the output for a new command, under the run lock (the charts read it).
  void BeginOutput();
  // The current reader's next combination of iteration values.
  bool NextIteration(std::string& strText);
  // The run's reduced rows, after a run.
  void AppendReducedRows();
  void Box(const std::string& strText, EIcon eIcon);
  // A simulator with the command's trace handling (a sampled trace counted on ruSampleCount),
  // its kernel writing to pDisplay.
  std::unique_ptr<CSimulator> MakeSimulator(std::FILE* pDisplay, uint32_t& ruSampleCount);
  // Builds the network of a prepared run and plays its events (see RunOnce); uRun is the
  // run's number in a sweep on threads (0 for the command's own run), whose waits in
  // RUN_STEP also end when the mode changes and which ends when it is abandoned. False with
  // the failure's text, and whether it goes to the log, when the run failed.
  struct SRunObjects;
  bool PlayRun(SRunObjects& run, uint32_t uRun, std::string& strFailure, bool& bLogFailure);
  // The report of a run's objects; the caller holds the run's lock.
  static std::string ReportOf(const CNetReader* pReader, const CSimulator* pSimulator, const CNetwork* pNetwork,
                              const CChannelTable& channels);
  // The sweep on threads of SimulationWorker, for its runs uFirst to uLast of uRuns.
  ENetSimEnd RunSweepOnThreads(uint32_t uRuns, uint32_t uFirst, uint32_t uLast);
  bool Abandoned(uint32_t uRun) const { return uRun > muAbandonAfter.load(std::memory_order_relaxed); }

  // The command's trace: every line goes to the host's trace, and is counted for its sampled
  // trace (a run's lines on the run's count: the command's own runs share one, each run of a
  // sweep on threads has its own). Given to the simulators only when the host asked for a
  // trace. It keeps the latest line sampled, or written out before its run's objects went.
  class CCommandTrace final : public CTraceOutput {
   public:
    explicit CCommandTrace(const SNetSimHost& host) : mHost(host) {}
    bool Wanted() const { return static_cast<bool>(mHost.trace) || static_cast<bool>(mHost.sampled); }
    void Line(const STraceRecord& record) override;
    // The count of the command's own runs (their worker alone uses it).
    uint32_t& Count() { return muCount; }
    void Keep(std::string strLine);
    std::string Known() const;

   private:
    const SNetSimHost& mHost;
    uint32_t muCount = 0;     // lines since the last one sampled, of the command's own runs
    std::mutex mCountLock;    // the counts, when every line comes here
    mutable std::mutex mKnownLock;
    std::string mstrKnown;
    std::mutex mSampledLock;  // one sampled line at a time with the host
    std::mutex mTraceLock;    // one line at a time with the host's trace
  };
  // Keeps the command's simulator's latest line as text; the caller holds mRunLock.
  void KeepLastLine();

  std::string mstrPath;
  SNetSimHost mHost;
  CCommandTrace mTrace{mHost};
  std::optional<uint32_t> muSeed;
  std::atomic<int> maiRunMode;
  std::binary_semaphore mStep{0};
  std::atomic<int> maiWaiting{0};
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

  unsigned muJobs = 0;
  std::optional<std::pair<uint32_t, uint32_t>> mRange;
  // Runs after this one are abandoned (a sweep on threads whose run failed).
  std::atomic<uint32_t> muAbandonAfter{UINT32_MAX};
  // A sweep on threads: its runs not yet written, for SimulationReport.
  class CSweep;
  struct SSweepRun;
  // A thread of a sweep: starts runs and plays them until none is left to start.
  void SweepThread(CSweep& sweep);
  // Plays one run of a sweep with objects of its own and leaves its result in it.
  void PlaySweepRun(SSweepRun& run);
  std::mutex mSweepLock;
  CSweep* mpSweep = nullptr;

 public:
  // The charts of the current run's channels (ChannelCharts), read under the run lock: any
  // thread, also while the run goes on. None after a sweep, whose end leaves no current run.
  std::vector<SChart> RunCharts() const;
  // The REDUCED INFO rows of the command so far against its iteration variables
  // (SweepCharts); none for a single run.
  std::vector<SChart> SweepCharts() const;
};

// Writes the results of the runs of a whole sweep of uRuns runs, in run order, as the sweep
// writes them: the log lines, the output file (every report goes to strOut instead of FILEOUT
// when strOut is not empty, and the log names it), REDUCED INFO, the message boxes and the
// kernel's display lines; up to the first failed run. Completed, or RunFailed after a failed
// run.
ENetSimEnd MergeNetSimRuns(uint32_t uRuns, const std::vector<SNetSimRunResult>& results, const SNetSimHost& host,
                           const std::string& strOut = std::string());

// The partial result of a run range, as a file: what sweep it belongs to and what its runs left.
struct SNetSimPart {
  std::string strNet;       // the network file's name, as given (for messages)
  std::string strKey;       // what tells the sweep apart: the file's contents and the seed
  uint32_t uRuns = 0;       // runs in the whole sweep
  uint32_t uFirst = 0, uLast = 0;
  std::vector<SNetSimRunResult> results;  // uFirst on; fewer when one failed
};
// The key of a sweep: a hash of the network file's bytes and the seed ("-" without one).
std::string NetSimSweepKey(const std::string& strNetBytes, std::optional<uint32_t> uSeed);
// The part as the text of its file, and back. ReadNetSimPart gives false with a reason for a
// text that is no part, or a part cut short.
std::string NetSimPartText(const SNetSimPart& part);
bool ReadNetSimPart(const std::string& strText, SNetSimPart& part, std::string& strError);
// The results of parts of one sweep in run order. False with a message when they belong to
// different sweeps, overlap, leave runs out, or a part lacks runs of its range without a
// failure. Runs after the first failed one are left out. The names label the parts in
// messages.
bool JoinNetSimParts(const std::vector<SNetSimPart>& parts, const std::vector<std::string>& names,
                     std::vector<SNetSimRunResult>& results, uint32_t& uRuns, std::string& strError);

// The settings section of the network simulator and its key for a fixed seed.
inline constexpr const char* NETSIM_SETTINGS_SECTION = "NetSimulation";
inline constexpr const char* NETSIM_SEED_KEY = "Seed";
// The seed of the settings, when the key is there with a number; none by default.
std::optional<uint32_t> NetSimSeedSetting(const CSettings& settings);

}  // namespace tarve
