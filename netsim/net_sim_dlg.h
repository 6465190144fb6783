// The "Network simulation" window's logic without a toolkit: its fields, the start of a
// simulation on a worker thread, the buttons, the handling of the trace lines and progress the
// worker sends, and the refresh of the time, iteration and elapsed fields.
//
// Threads. The window's methods run on the user-interface thread. The worker runs the
// command (CNetSimCommand) at idle priority and reaches the window only through a gate
// (CUiGate), which runs each call on the user-interface thread. Progress and message boxes
// are synchronous: the worker waits for them. The trace lines that reach the window (one in
// every 1002) are queued without waiting, in order with the rest, as long as fewer than
// MAX_QUEUED_LINES are waiting there; then the worker waits for the window to catch up.
// Closing the window closes the gate first: a call waiting there and every later one return
// at once without touching the window, so the window can stop the command (Cancel) and wait
// for the worker while the user-interface thread goes on handling the calls of others (the
// worker's log lines wait for the log view on that thread).
//
// The refresh takes the most recent trace line from the command. The report ("Statistics")
// and DURATION come from the command's report, under its run lock: while the run goes, the
// worker reads DURATION at a trace line, where it has let the lock go, and "Statistics" makes
// the worker wait for the window at its next trace line, so that the window gets the lock.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/chart.h"
#include "base/prompts.h"
#include "netsim/net_run.h"

namespace tarve {

constexpr const char* NETSIM_WINDOW_TITLE = "Network simulation  ";
constexpr const char* NETSIM_HELP_TOPIC = "Network simulation";
constexpr const char* NETSIM_THREAD_ERROR = "Error: cannot create the backgroud thread for the simulator";
constexpr const char* NETSIM_LOG_FILE = "NetSim.log";
constexpr const char* NETSIM_LOG_HEADER = "      Time(ns)\tEvent\n";
constexpr const char* NETSIM_LOG_ERROR = "File error: Can't generate NetSim file";
constexpr const char* NETSIM_LOG_WRITTEN = "Simulation trace in file 'NetSim.log' ";

// The "Trace Level :" choices, in their order.
constexpr const char* TRACE_LEVEL_NONE = "No trace";
constexpr const char* TRACE_LEVEL_NORMAL = "Normal";
constexpr const char* TRACE_LEVEL_SMPL = "Normal+SMPL";

// A worker's way to the user-interface thread. Call runs a function there and waits for it;
// once the gate is closed (on the user-interface thread) a waiting call and every later one
// return at once, and a function still queued is dropped. Functions are copied into the
// queue, so they must not refer to the caller's stack.
class CUiGate : public std::enable_shared_from_this<CUiGate> {
 public:
  // post queues a function to run on the user-interface thread.
  using PostFn = std::function<void(std::function<void()>)>;
  static std::shared_ptr<CUiGate> Create(PostFn post);

  // From a worker: false when the gate was closed and fn did not run (or may not have).
  bool Call(std::function<void()> fn);
  // From a worker: queues fn without waiting for it.
  void Post(std::function<void()> fn);
  // On the user-interface thread.
  void Close();
  bool Closed() const;

 private:
  explicit CUiGate(PostFn post) : mPost(std::move(post)) {}
  PostFn mPost;
  mutable std::mutex mLock;
  std::condition_variable mDone;
  bool mbClosed = false;
};

// What the logic asks of its window; a Qt window implements it, tests a fake.
class CNetSimView {
 public:
  virtual ~CNetSimView() = default;
  // Any thread: queues fn to run on the user-interface thread.
  virtual void Post(std::function<void()> fn) = 0;
  // User-interface thread: handles the thread's queued calls (not the user's input) until
  // bDone gives true.
  virtual void ProcessUntil(const std::function<bool()>& bDone) = 0;
  // User-interface thread: the trace level choice into the logic's mstrTraceLevel.
  virtual void ReadTraceLevel() = 0;
  // User-interface thread: the logic's fields into the widgets.
  virtual void ShowFields() = 0;
};

// The simulated-time field and bar for the most recent trace line.
struct STraceTime {
  std::string strText;  // microseconds, a dot and the nanoseconds: "1234.567"
  int iPercent = 0;     // of DURATION, 0 to 100
};
// The line's first 14 characters are the clock in ns. iDurationUs <= 0 (no DURATION, or none
// known yet) gives a bar at 0.
STraceTime TraceTimeOf(const std::string& strLine, int64_t iDurationUs);
// "%H:%M:%S" of a number of seconds; the hours go on past 23.
std::string ElapsedText(int64_t iSeconds);
// DURATION as the report's variables section shows it ("@DURATION = 1000"); 0 when absent,
// nullopt when the section is empty (no file read yet).
std::optional<int64_t> ReportDuration(const std::string& strReport);
// Whether a trace line with this tag is added to the list at this level.
bool TraceLevelShows(const std::string& strLevel, const std::string& strTag);

class CNetSimDlg {
 public:
  // Trace lines queued for the window before the worker waits for it.
  static constexpr uint32_t MAX_QUEUED_LINES = 64;

  // The window's view and the prompts of the user-interface thread (they must outlive the
  // logic). uSeed seeds every run of the simulation; uJobs is the number of runs of a sweep
  // that may go at once (0 or 1: one after the other).
  CNetSimDlg(CNetSimView& view, CPrompts& prompts, std::optional<uint32_t> uSeed = std::nullopt, unsigned uJobs = 0);
  // Closes (see Close).
  ~CNetSimDlg();
  CNetSimDlg(const CNetSimDlg&) = delete;
  CNetSimDlg& operator=(const CNetSimDlg&) = delete;

  // The window's fields.
  std::vector<std::string> mTraceList;
  std::string mstrLastLine;    // the line above the list
  std::string mstrTraceLevel;  // "Trace Level :", empty at the start
  uint32_t muIterationCounter = 0;
  uint32_t muIterationTotal = 1;
  std::chrono::steady_clock::time_point mStartTime{};
  std::string mstrPath;
  std::string mstrTitle = "Network simulation";
  std::string mstrSimTime = "0.000";  // "Simulation time:" ... "us"
  int miSimTimeBar = 0;
  std::string mstrIteration;      // "Iteration:", "%u/%u"
  int miIterationBar = 0;
  std::string mstrIterationText;  // the current iteration's values
  std::string mstrElapsed;        // "%H:%M:%S"
  bool mbStarted = false;         // "#", ">", ">>", "Statistics" and "Clear Log" enabled
  int64_t miDuration = 0;         // DURATION of the run (us), 0 when none is known

  // Sets the title and the fields, and starts the worker on strPath, paused after its first
  // event. False, with its message box, when the thread cannot be made.
  bool StartNetworkSimulation(const std::string& strPath);

  void OnStop();                // "#"
  void OnStep();                // ">"
  void OnRun();                 // ">>"
  std::string OnStatistics();   // "Statistics": the report, with "\r\n" line ends
  // "Plot" of the statistics: a sweep's REDUCED INFO charts, or the current run's channel charts.
  std::vector<SChart> OnPlot();
  void OnClearLog();            // "Clear Log"
  void OnCopyToFile();          // "Copy to file"
  // The time field and bar, the elapsed time and the last line.
  void RefreshDisplay();

  // A trace line that reached the window (one in every 1002), with the run's DURATION (us).
  void OnSampledLine(const std::string& strTag, const std::string& strLine, int64_t iDuration = 0);
  // The progress of a sweep: its number of runs, then each run's iteration text and an empty
  // text after the last, in run order.
  void OnRuns(uint32_t uRuns);
  void OnIteration(const std::string& strText);
  // The runs of the sweep finished so far: the iteration bar counts them (it never goes back).
  void OnFinished(uint32_t uFinished);

  // Closing the window: the gate closes, the command is cancelled and the worker waited for
  // while the user-interface thread goes on with its queued calls. Nothing reaches the
  // window afterwards.
  void Close();
  // Whether a worker was started and has not returned.
  bool WorkerRunning() const { return mWorker.joinable() && !mbWorkerDone.load(); }
  // The command (after the start), for the window's tests and the speed measurement.
  CNetSimCommand* Command() const { return mpCommand.get(); }

 private:
  // On the worker's thread: a line of the sampled trace.
  void QueueLine(const std::string& strTag, const std::string& strLine);
  // The run's DURATION from its report, when the run lock can be had without waiting for
  // the worker.
  void ReadDurationIfIdle();

  CNetSimView& mView;
  CPrompts& mPrompts;
  std::optional<uint32_t> muSeed;
  unsigned muJobs;
  std::shared_ptr<CUiGate> mpGate;
  // What the worker's message boxes go through.
  std::unique_ptr<CPrompts> mpWorkerPrompts;
  std::unique_ptr<CNetSimCommand> mpCommand;

  // Shared with the worker: the lines queued for the window, whether the window wants the run
  // lock, and the DURATION of the current run as the worker last read it (with whether it
  // must be read again: a new run, or no file read yet).
  std::atomic<uint32_t> muQueuedLines{0};
  std::atomic<bool> mbRunWanted{false};
  std::atomic<bool> mbDurationStale{true};
  int64_t miWorkerDuration = 0;  // the worker's own

  std::atomic<bool> mbWorkerDone{false};
  std::jthread mWorker;
};

}  // namespace tarve
