/*
 * Runs a network simulation command on a worker thread and shows its trace lines, progress, report
 * and charts in a window. The command's callbacks arrive on the worker side and cross to the
 * window as functions sent through a gate, either waiting for the result (Call) or not (Post), so
 * the display fields are changed by the window's own handlers. The buttons go the other way, by
 * setting the command's run mode and signalling it. Shutdown depends on order: the gate closes
 * first, which wakes a blocked worker and drops the functions still queued, then the command is
 * cancelled and the thread joined.
 */
#include "netsim/net_sim_dlg.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <utility>

#include "base/format.h"
#include "base/idle_priority.h"
#include "base/numbers.h"

namespace tarve {

// ---- CUiGate ----

std::shared_ptr<CUiGate> CUiGate::Create(PostFn post) {
  return std::shared_ptr<CUiGate>(new CUiGate(std::move(post)));
}

// Blocks until fn has run or the gate closes, and returns whether fn is known to have finished.
// False does not prove that fn never started: a close during fn wakes the caller too. So fn must
// not hold references to the caller's locals.
bool CUiGate::Call(std::function<void()> fn) {
  struct SState {
    bool bDone = false;
  };
  // Shared with the posted function, which can outlive this call when a close ends the wait early.
  auto pState = std::make_shared<SState>();
  {
    std::lock_guard lock(mLock);
    if (mbClosed) return false;
  }
  mPost([pGate = shared_from_this(), pState, fn = std::move(fn)] {
    {
      std::lock_guard lock(pGate->mLock);
      if (pGate->mbClosed) return;
    }
    // Runs without the lock, so fn may use the gate itself, even close it.
    fn();
    {
      std::lock_guard lock(pGate->mLock);
      // Set under the lock the waiter tests it with; otherwise the notification could fall between
      // the test and the sleep, and be lost.
      pState->bDone = true;
    }
    pGate->mDone.notify_all();
  });
  std::unique_lock lock(mLock);
  mDone.wait(lock, [&] { return pState->bDone || mbClosed; });
  return pState->bDone;
}

void CUiGate::Post(std::function<void()> fn) {
  {
    std::lock_guard lock(mLock);
    if (mbClosed) return;
  }
  // The gate is tested again when the function's turn comes, since it may have closed while the
  // function was queued.
  mPost([pGate = shared_from_this(), fn = std::move(fn)] {
    if (!pGate->Closed()) fn();
  });
}

void CUiGate::Close() {
  {
    std::lock_guard lock(mLock);
    mbClosed = true;
  }
  mDone.notify_all();
}

bool CUiGate::Closed() const {
  std::lock_guard lock(mLock);
  return mbClosed;
}

namespace {

// The worker's message boxes, shown on the user-interface thread by the window's prompts;
// nothing once the window closed. The worker asks for nothing but boxes.
class CGatePrompts : public CPrompts {
 public:
  CGatePrompts(std::shared_ptr<CUiGate> pGate, CPrompts& prompts) : mpGate(std::move(pGate)), mPrompts(prompts) {}

  void MessageBox(const std::string& strText, EIcon eIcon) override {
    mpGate->Call([pPrompts = &mPrompts, strText, eIcon] { pPrompts->MessageBox(strText, eIcon); });
  }
  bool AskYesNo(const std::string& strText, EIcon eIcon) override {
    // The answer lives on the heap because the wait can end before the box is answered; it stays
    // false when the question is never shown.
    auto pAnswer = std::make_shared<bool>(false);
    mpGate->Call([pPrompts = &mPrompts, pAnswer, strText, eIcon] { *pAnswer = pPrompts->AskYesNo(strText, eIcon); });
    return *pAnswer;
  }
  std::optional<std::string> OpenFile(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<std::string> SaveFile(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}

 private:
  std::shared_ptr<CUiGate> mpGate;
  CPrompts& mPrompts;
};

// The time field of a trace line: its first 14 characters.
constexpr size_t TIME_FIELD = 14;

}  // namespace

// ---- Display helpers ----

STraceTime TraceTimeOf(const std::string& strLine, int64_t iDurationUs) {
  std::string strField = strLine.substr(0, std::min(TIME_FIELD, strLine.size()));
  const size_t uFirst = strField.find_first_not_of(' ');
  strField = uFirst == std::string::npos ? std::string() : strField.substr(uFirst);
  // On an empty field find_last_not_of gives npos, and npos + 1 wraps to 0, so the erase is
  // harmless.
  strField.erase(strField.find_last_not_of(' ') + 1);
  // Only the digits of the clock; a line that does not begin with one reads as 0.
  const size_t uDigits = strField.find_first_not_of("0123456789");
  if (uDigits != std::string::npos) strField.erase(uDigits);
  // At least one digit of microseconds before the three of nanoseconds: 50 ns is "0.050".
  if (strField.size() < 4) strField.insert(0, 4 - strField.size(), '0');
  // The clock counts nanoseconds: 1234567 splits into "1234" and "567" and shows as "1234.567".
  // With a DURATION of 5000 us the bar is 1234 * 100 / 5000 = 24.
  const std::string strUs = strField.substr(0, strField.size() - 3);
  const std::string strNs = strField.substr(strField.size() - 3);
  const int64_t iUs = LeadingInteger64(strUs.c_str());
  STraceTime time;
  time.strText = Format("%lld.%s", static_cast<long long>(iUs), strNs.c_str());
  if (iDurationUs > 0 && iUs > 0) {
    // trunc(us / DURATION x 100) in whole numbers; past the end the bar stays full.
    const __int128 iPercent = static_cast<__int128>(iUs) * 100 / iDurationUs;
    time.iPercent = static_cast<int>(std::min<__int128>(iPercent, 100));
  }
  return time;
}

// Hours are not wrapped into days: 3725 s gives "01:02:05" and 360000 s gives "100:00:00".
std::string ElapsedText(int64_t iSeconds) {
  if (iSeconds < 0) iSeconds = 0;
  return Format("%02lld:%02lld:%02lld", static_cast<long long>(iSeconds / 3600),
                static_cast<long long>(iSeconds / 60 % 60), static_cast<long long>(iSeconds % 60));
}

// Tells two cases apart: nullopt when the report has no variables yet, so asking again later makes
// sense, and 0 when there are variables but no DURATION among them.
std::optional<int64_t> ReportDuration(const std::string& strReport) {
  static const std::string HEAD = "*****Vars*****\n";
  static const std::string KEY = "\n@DURATION = ";
  const size_t uVars = strReport.find(HEAD);
  if (uVars == std::string::npos) return std::nullopt;
  const size_t uFirst = uVars + HEAD.size();
  if (uFirst >= strReport.size() || strReport[uFirst] != '@') return std::nullopt;
  // The next section's heading bounds the search, so a match further down the report does not
  // count.
  const size_t uEnd = strReport.find("\n*****", uVars + 1);
  // The key starts with a newline to match only at the start of a line. Searching from the heading
  // lets the heading's own newline serve for the first variable.
  const size_t uAt = strReport.find(KEY, uVars);
  if (uAt == std::string::npos || (uEnd != std::string::npos && uAt >= uEnd)) return 0;
  return LeadingInteger64(strReport.c_str() + uAt + KEY.size());
}

bool TraceLevelShows(const std::string& strLevel, const std::string& strTag) {
  if (strLevel.empty() || strLevel == TRACE_LEVEL_NONE) return false;
  if (strLevel == TRACE_LEVEL_NORMAL) return strTag != "SIMOBJ";
  return true;
}

// ---- CNetSimDlg ----

CNetSimDlg::CNetSimDlg(CNetSimView& view, CPrompts& prompts, std::optional<uint32_t> uSeed, unsigned uJobs)
    : mView(view),
      mPrompts(prompts),
      muSeed(uSeed),
      muJobs(uJobs),
      mpGate(CUiGate::Create([pView = &view](std::function<void()> fn) { pView->Post(std::move(fn)); })),
      mpWorkerPrompts(std::make_unique<CGatePrompts>(mpGate, prompts)) {}

CNetSimDlg::~CNetSimDlg() { Close(); }

bool CNetSimDlg::StartNetworkSimulation(const std::string& strPath) {
  mstrTitle = NETSIM_WINDOW_TITLE + strPath;
  mStartTime = std::chrono::steady_clock::now();
  muIterationCounter = 0;
  muIterationTotal = 1;
  mstrPath = strPath;
  mbStarted = true;
  mstrElapsed = ElapsedText(0);

  SNetSimHost host;
  host.pPrompts = mpWorkerPrompts.get();
  host.sampled = [this](const std::string& strTag, const std::string& strLine) { QueueLine(strTag, strLine); };
  host.runs = [this](uint32_t uRuns) { mpGate->Call([this, uRuns] { OnRuns(uRuns); }); };
  host.iteration = [this](const std::string& strText) {
    // Marked before the window is told, so that the run's next sampled line reads its DURATION
    // afresh.
    mbDurationStale = true;
    mpGate->Call([this, strText] { OnIteration(strText); });
  };
  host.finished = [this](uint32_t uFinished) { mpGate->Call([this, uFinished] { OnFinished(uFinished); }); };
  // Starting in RUN_STEP makes the run wait for a Signal, which the window's buttons give.
  mpCommand = std::make_unique<CNetSimCommand>(mstrPath, std::move(host), CNetSimCommand::RUN_STEP, muSeed);
  mpCommand->SetJobs(muJobs);
  mView.ShowFields();
  try {
    mWorker = std::jthread([this] {
      SetIdlePriority();
      mpCommand->SimulationWorker();
      // Set last, so that Close can keep the window's events going until the join is sure to be
      // short.
      mbWorkerDone = true;
    });
  } catch (const std::system_error&) {
    mPrompts.MessageBox(NETSIM_THREAD_ERROR, EIcon::Error);
    return false;
  }
  return true;
}

void CNetSimDlg::QueueLine(const std::string& strTag, const std::string& strLine) {
  // The run lock is free here: the report gives the run's DURATION once its file was read.
  if (mbDurationStale.load()) {
    // Read once per run rather than for every line; while the report has no variables the mark
    // stays and the next line tries again.
    const std::optional<int64_t> duration = ReportDuration(mpCommand->SimulationReport());
    miWorkerDuration = duration.value_or(0);
    mbDurationStale = !duration.has_value();
  }
  // The worker waits for its line to be handled in two cases: the window wants the run lock, or
  // MAX_QUEUED_LINES lines are pending, which keeps a fast run from flooding the window.
  const bool bWait = mbRunWanted.load() || muQueuedLines.load() >= MAX_QUEUED_LINES;
  // Counted before the handler is sent, so that its decrement cannot come first.
  ++muQueuedLines;
  auto handle = [this, strTag, strLine, iDuration = miWorkerDuration] {
    --muQueuedLines;
    OnSampledLine(strTag, strLine, iDuration);
  };
  if (bWait)
    mpGate->Call(std::move(handle));
  else
    mpGate->Post(std::move(handle));
}

void CNetSimDlg::OnSampledLine(const std::string& strTag, const std::string& strLine, int64_t iDuration) {
  miDuration = iDuration;
  mView.ReadTraceLevel();
  RefreshDisplay();
  if (TraceLevelShows(mstrTraceLevel, strTag)) mTraceList.push_back(strLine);
  mView.ShowFields();
}

// The report needs the run lock, so it is asked for only when the worker has ended or waits for a
// Signal; otherwise the window could stall behind an event.
void CNetSimDlg::ReadDurationIfIdle() {
  if (!mpCommand || (WorkerRunning() && !mpCommand->Waiting())) return;
  miDuration = ReportDuration(mpCommand->SimulationReport()).value_or(0);
}

void CNetSimDlg::RefreshDisplay() {
  mstrLastLine = mpCommand ? mpCommand->LastTraceLine() : std::string();
  ReadDurationIfIdle();
  const STraceTime time = TraceTimeOf(mstrLastLine, miDuration);
  mstrSimTime = time.strText;
  miSimTimeBar = time.iPercent;
  if (mbStarted) {
    const auto elapsed = std::chrono::steady_clock::now() - mStartTime;
    mstrElapsed = ElapsedText(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
  }
}

void CNetSimDlg::OnRuns(uint32_t uRuns) {
  muIterationTotal = uRuns;
  mView.ShowFields();
}

void CNetSimDlg::OnIteration(const std::string& strText) {
  mstrIterationText = strText;
  ++muIterationCounter;
  // The bar counts runs before this one. With 4 runs, the third text gives 2 * 100 / 4 = 50 and
  // "3/4"; the empty text after the last makes the counter 5, the bar 100 and, once the counter is
  // capped, "4/4".
  const int iBar =
      muIterationTotal == 0
          ? 100
          : static_cast<int>(std::min<uint64_t>(uint64_t{muIterationCounter - 1} * 100 / muIterationTotal, 100));
  // The bar never moves back here: with runs on several threads, OnFinished can be ahead of the
  // texts, which come in run order.
  miIterationBar = std::max(miIterationBar, iBar);
  if (muIterationCounter > muIterationTotal) muIterationCounter = muIterationTotal;
  mstrIteration = Format("%u/%u", muIterationCounter, muIterationTotal);
  mView.ShowFields();
}

void CNetSimDlg::OnFinished(uint32_t uFinished) {
  if (muIterationTotal > 0)
    miIterationBar = std::max(
        miIterationBar, static_cast<int>(std::min<uint64_t>(uint64_t{uFinished} * 100 / muIterationTotal, 100)));
  mView.ShowFields();
}

void CNetSimDlg::OnStop() {
  RefreshDisplay();
  if (!mpCommand) return;
  // Ends the current run, not the command: a sweep goes on with its next run.
  mpCommand->SetRunMode(CNetSimCommand::RUN_STOP);
  mpCommand->Signal();
}

void CNetSimDlg::OnStep() {
  if (mpCommand && mpCommand->RunMode() != CNetSimCommand::RUN_STEP) mpCommand->SetRunMode(CNetSimCommand::RUN_STEP);
  RefreshDisplay();
  if (mpCommand) mpCommand->Signal();
}

void CNetSimDlg::OnRun() {
  RefreshDisplay();
  // Signals only when the mode changes; a Signal sent in RUN_GO would be kept and release a later
  // wait.
  if (mpCommand && mpCommand->SetRunMode(CNetSimCommand::RUN_GO) != CNetSimCommand::RUN_GO) mpCommand->Signal();
}

std::string CNetSimDlg::OnStatistics() {
  // The worker waits for the window at its next trace line, with the run lock let go.
  mbRunWanted = true;
  const std::string strReport = mpCommand ? mpCommand->SimulationReport() : std::string();
  mbRunWanted = false;
  std::string strText;
  // Leaves room for one added carriage return per 16 characters.
  strText.reserve(strReport.size() + strReport.size() / 16);
  for (char c : strReport) {
    if (c == '\n') strText += '\r';
    strText += c;
  }
  return strText;
}

std::vector<SChart> CNetSimDlg::OnPlot() {
  if (!mpCommand) return {};
  // As for the report: the worker lets the run lock go at its next trace line.
  mbRunWanted = true;
  std::vector<SChart> charts = mpCommand->SweepCharts();
  // Without reduced rows, as for a single run, the current run's channels are charted instead.
  if (charts.empty()) charts = mpCommand->RunCharts();
  mbRunWanted = false;
  return charts;
}

void CNetSimDlg::OnClearLog() { mTraceList.clear(); }

void CNetSimDlg::OnCopyToFile() {
  std::FILE* pFile = std::fopen(NETSIM_LOG_FILE, "wb");
  if (pFile == nullptr) {
    mPrompts.MessageBox(NETSIM_LOG_ERROR, EIcon::Error);
    return;
  }
  std::fputs(NETSIM_LOG_HEADER, pFile);
  // Writes the lines that passed the trace level when they came, since the last clearing, not the
  // whole trace.
  for (const std::string& strLine : mTraceList) {
    std::fwrite(strLine.data(), 1, strLine.size(), pFile);
    std::fputc('\n', pFile);
  }
  mPrompts.MessageBox(NETSIM_LOG_WRITTEN, EIcon::Information);
  std::fclose(pFile);
}

void CNetSimDlg::Close() {
  // Must come before the wait below: a worker blocked in Call would otherwise wait for a window
  // that is itself waiting. A second Close, as from the destructor, finds no joinable thread and
  // returns.
  mpGate->Close();
  if (!mWorker.joinable()) return;
  mpCommand->Cancel();
  mView.ProcessUntil([this] { return mbWorkerDone.load(); });
  mWorker.join();
}

}  // namespace tarve
