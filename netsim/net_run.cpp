#include "netsim/net_run.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <limits>
#include <map>
#include <sstream>
#include <thread>
#include <utility>

#include "base/format.h"
#include "base/log.h"
#include "netsim/kernel/memory_stream.h"
#include "netsim/net_charts.h"

namespace tarve {

CNetSimCommand::CNetSimCommand(std::string strPath, SNetSimHost host, int iRunMode, std::optional<uint32_t> uSeed)
    : mstrPath(std::move(strPath)), mHost(std::move(host)), muSeed(uSeed), maiRunMode(iRunMode) {}

CNetSimCommand::~CNetSimCommand() {
  std::lock_guard lock(mRunLock);
  mChannels.Clear();
  mpNetwork.reset();
  mpSimulator.reset();
  mpReader.reset();
}

void CNetSimCommand::Signal() {
  std::lock_guard lock(mSignalLock);
  // Only Signal raises the count, so after this try it is 0 and the release makes it 1.
  (void)mStep.try_acquire();
  mStep.release();
}

void CNetSimCommand::Cancel() {
  mbCancelled = true;
  SetRunMode(RUN_STOP);
  Signal();
}

void CNetSimCommand::Box(const std::string& strText, EIcon eIcon) {
  if (mHost.pPrompts) mHost.pPrompts->MessageBox(strText, eIcon);
}

namespace {

// Holds the run's lock while the worker changes the run's objects, and lets it go while a
// trace line is with the host (which may be asking for the report meanwhile).
// It also names the count of the run's sampled trace.
class CRunHold {
 public:
  CRunHold(std::mutex& lock, uint32_t& ruSampleCount) : mLock(lock, std::defer_lock), mruSampleCount(ruSampleCount) {}
  std::unique_lock<std::mutex>& Lock() { return mLock; }
  uint32_t& SampleCount() { return mruSampleCount; }
  template <class TCall>
  void Released(TCall&& call) {
    const bool bHeld = mLock.owns_lock();
    if (bHeld) mLock.unlock();
    call();
    if (bHeld) mLock.lock();
  }

 private:
  std::unique_lock<std::mutex> mLock;
  uint32_t& mruSampleCount;
};

thread_local CRunHold* tpHold = nullptr;

// Hands a line to the host with the run's lock let go.
template <class TCall>
void WithRunReleased(TCall&& call) {
  if (tpHold != nullptr) {
    tpHold->Released(call);
  } else {
    call();
  }
}

// One log line per line of the kernel's message, the later ones as detail lines.
void LogFailureLines(const std::string& strFailure) {
  std::istringstream lines(strFailure);
  std::string strLine;
  bool bFirst = true;
  while (std::getline(lines, strLine)) {
    LogLine(bFirst ? strLine : "  " + strLine);
    bFirst = false;
  }
}

// Writes the results of a sweep's runs, handed to it in run order, as the sequential sweep
// writes them. With bPartial (a run range) the results go to the host's partial callback
// instead of the output file and REDUCED INFO, and the sweep's last lines are not written.
class CSweepWriter {
 public:
  // pOutputLock, when given, is held while the output changes (others read it meanwhile).
  CSweepWriter(const SNetSimHost& host, CSimulationOutput& output, bool bPartial, std::mutex* pOutputLock = nullptr)
      : mHost(host), mOutput(output), mbPartial(bPartial), mpOutputLock(pOutputLock) {}

  void Begin(uint32_t uRuns) {
    {
      std::unique_lock<std::mutex> lock;
      if (mpOutputLock != nullptr) lock = std::unique_lock(*mpOutputLock);
      mOutput.Begin();
    }
    LogMessage("Number of iterations: %u", uRuns);
    if (mHost.runs) mHost.runs(uRuns);
  }
  void Start(const std::string& strIteration) {
    LogMessage("  Iteration data: %s", strIteration.c_str());
    if (mHost.iteration) mHost.iteration(strIteration);
  }
  // False after a failed run: the sweep ends there.
  bool End(const SNetSimRunResult& result) {
    if (!result.strDisplay.empty() && mHost.pDisplay != nullptr) {
      std::fwrite(result.strDisplay.data(), 1, result.strDisplay.size(), mHost.pDisplay);
      std::fflush(mHost.pDisplay);
    }
    if (result.bFailed) {
      if (mHost.pPrompts) mHost.pPrompts->MessageBox(result.strFailure, EIcon::Error);
      if (result.bLogFailure) LogFailureLines(result.strFailure);
      if (mbPartial && mHost.partial) mHost.partial(result);
      return false;
    }
    if (mbPartial) {
      if (mHost.partial) mHost.partial(result);
      return true;
    }
    std::unique_lock<std::mutex> lock;
    if (mpOutputLock != nullptr) lock = std::unique_lock(*mpOutputLock);
    if (result.fileOut) mOutput.WriteRunReport(*result.fileOut, result.strReport);
    mOutput.AppendRun(result.strRows, result.reduced);
    mstrSimInfo = result.strSimInfo;
    return true;
  }
  void Finish() {
    if (mHost.iteration) mHost.iteration(std::string());
    if (mbPartial) return;
    mOutput.WriteReducedInfo(mstrSimInfo);
    if (!mOutput.FileName().empty()) LogMessage("%s file generated ", mOutput.FileName().c_str());
    LogMessage("End of Simulation");
    if (mHost.pPrompts) mHost.pPrompts->MessageBox("End of Simulation", EIcon::Information);
  }

 private:
  const SNetSimHost& mHost;
  CSimulationOutput& mOutput;
  bool mbPartial;
  std::mutex* mpOutputLock;
  // REDUCED INFO follows the report switches of the last run that completed.
  std::string mstrSimInfo;
};

}  // namespace

void CNetSimCommand::CCommandTrace::Line(const STraceRecord& record) {
  bool bSample = false;
  if (mHost.trace) {
    const std::string strTag = record.Tag(), strLine = record.Line();
    WithRunReleased([&] {
      std::lock_guard lock(mTraceLock);
      mHost.trace(strTag, strLine);
    });
    // Every line comes here: the sampled ones are counted here too.
    if (mHost.sampled) {
      uint32_t& ruCount = tpHold != nullptr ? tpHold->SampleCount() : muCount;
      std::lock_guard lock(mCountLock);
      bSample = STraceFilter{&ruCount, TRACE_SAMPLE_GAP}.Take();
    }
  } else {
    // The simulator's filter let only the sampled lines come.
    bSample = static_cast<bool>(mHost.sampled);
  }
  if (!bSample) return;
  const std::string strTag = record.Tag(), strLine = record.Line();
  Keep(strLine);
  WithRunReleased([&] {
    std::lock_guard lock(mSampledLock);
    mHost.sampled(strTag, strLine);
  });
}

void CNetSimCommand::CCommandTrace::Keep(std::string strLine) {
  std::lock_guard lock(mKnownLock);
  mstrKnown = std::move(strLine);
}

std::string CNetSimCommand::CCommandTrace::Known() const {
  std::lock_guard lock(mKnownLock);
  return mstrKnown;
}

std::string CNetSimCommand::LastTraceLine() const {
  // While no event is being handled, the command's simulator holds the latest line; while a
  // run goes on, the latest line sampled is as recent as a reading of a moving run can be.
  std::unique_lock lock(mRunLock, std::try_to_lock);
  if (lock.owns_lock() && mpSimulator && mpSimulator->LastLine() != nullptr) return mpSimulator->LastLine()->Line();
  return mTrace.Known();
}

void CNetSimCommand::KeepLastLine() {
  if (mpSimulator && mpSimulator->LastLine() != nullptr) mTrace.Keep(mpSimulator->LastLine()->Line());
}

std::unique_ptr<CSimulator> CNetSimCommand::MakeSimulator(std::FILE* pDisplay, uint32_t& ruSampleCount) {
  // The trace lines of every simulator of the command go to the command's trace, which hands
  // them to the host with the run's lock let go.
  // With the sampled trace alone, the simulator counts the lines itself and hands over only
  // the sampled ones.
  STraceFilter filter;
  if (!mHost.trace && mHost.sampled) filter = {&ruSampleCount, TRACE_SAMPLE_GAP};
  return std::make_unique<CSimulator>(mTrace.Wanted() ? &mTrace : nullptr, NETSIM_MODEL_NAME, muSeed, pDisplay, filter);
}

// The objects of one run: the command's own, or those of one run of a sweep on threads.
struct CNetSimCommand::SRunObjects {
  std::mutex& rLock;
  uint32_t& ruSampleCount;
  CChannelTable& rChannels;
  std::unique_ptr<CNetReader>& rpReader;
  std::unique_ptr<CSimulator>& rpSimulator;
  std::unique_ptr<CNetwork>& rpNetwork;
};

bool CNetSimCommand::PrepareRun() {
  std::unique_lock lock(mRunLock);
  // The last line names the run's objects: it is written out before they go.
  KeepLastLine();
  mChannels.Clear();
  mpNetwork.reset();
  mpSimulator.reset();
  mpReader.reset();
  lock.unlock();
  auto pSimulator = MakeSimulator(mHost.pDisplay, mTrace.Count());
  auto pReader = std::make_unique<CNetReader>(mstrPath, mIterations);
  lock.lock();
  mpSimulator = std::move(pSimulator);
  mpReader = std::move(pReader);
  return true;
}

bool CNetSimCommand::RunOnce() {
  SRunObjects run{mRunLock, mTrace.Count(), mChannels, mpReader, mpSimulator, mpNetwork};
  std::string strFailure;
  bool bLogFailure = false;
  if (PlayRun(run, 0, strFailure, bLogFailure)) return true;
  Box(strFailure, EIcon::Error);
  if (bLogFailure) LogFailureLines(strFailure);
  return false;
}

bool CNetSimCommand::PlayRun(SRunObjects& run, uint32_t uRun, std::string& strFailure, bool& bLogFailure) {
  CRunHold hold(run.rLock, run.ruSampleCount);
  CRunHold* pOuter = std::exchange(tpHold, &hold);
  struct SRestore {
    CRunHold*& rp;
    CRunHold* pOld;
    ~SRestore() { rp = pOld; }
  } restore{tpHold, pOuter};

  strFailure.clear();
  bLogFailure = false;
  CNetReader& reader = *run.rpReader;
  CSimulator& simulator = *run.rpSimulator;
  try {
    hold.Lock().lock();
    if (reader.BuildDescription() != 0) {
      strFailure = Format("Network file description error: %s", reader.ErrorText().c_str());
    } else {
      run.rpNetwork = std::make_unique<CNetwork>(reader.Description(), simulator, run.rChannels);
      run.rpNetwork->Start();
      const int64_t iDuration = reader.Duration();
      const SimTime iEnd =
          iDuration > 0 ? iDuration * 1000 : std::numeric_limits<SimTime>::max();
      int32_t iEvent = 0;
      SSimToken* pToken = nullptr;
      CSimObject* pDestination = nullptr;
      for (;;) {
        if (simulator.Cause(iEvent, pToken, pDestination) < 0) break;
        if (simulator.Now() >= iEnd) break;
        pDestination->HandleEvent(iEvent, pToken);
        const int iMode = maiRunMode.load();
        if (iMode == RUN_STOP || mbCancelled || Abandoned(uRun)) break;
        if (iMode == RUN_STEP) {
          hold.Lock().unlock();
          ++maiWaiting;
          if (uRun == 0) {
            mStep.acquire();
          } else {
            // One of several runs: a Signal releases one of them, and a change of the mode
            // releases them all.
            while (!mStep.try_acquire_for(std::chrono::milliseconds(20))) {
              if (maiRunMode.load() != RUN_STEP || mbCancelled || Abandoned(uRun)) break;
            }
          }
          --maiWaiting;
          hold.Lock().lock();
        }
      }
    }
  } catch (const CSimulationError& e) {
    // A network cut short by the error leaves no statistics behind for the table to name,
    // and its objects named in the last line are gone.
    if (!run.rpNetwork) {
      run.rChannels.Clear();
      simulator.ForgetLastLine();
    }
    strFailure = e.what();
    bLogFailure = true;
  }
  if (hold.Lock().owns_lock()) hold.Lock().unlock();
  return strFailure.empty();
}

std::string CNetSimCommand::ReportOf(const CNetReader* pReader, const CSimulator* pSimulator, const CNetwork* pNetwork,
                                     const CChannelTable& channels) {
  SRunReportParts parts;
  if (pSimulator) parts.iClock = pSimulator->Now();
  if (pReader) {
    parts.strVariables = VariablesSection(pReader->Variables());
    parts.strSimInfo = pReader->SimInfo();
  }
  parts.strLinks = LinksSection(pNetwork ? pNetwork->LinkReports() : std::vector<SLinkReportInput>{}, parts.iClock,
                                parts.strSimInfo);
  return tarve::SimulationReport(parts, channels);
}

std::string CNetSimCommand::ReportText() const {
  return ReportOf(mpReader.get(), mpSimulator.get(), mpNetwork.get(), mChannels);
}

void CNetSimCommand::BeginOutput() {
  std::lock_guard lock(mRunLock);
  mOutput.Begin();
}

bool CNetSimCommand::NextIteration(std::string& strText) {
  std::lock_guard lock(mRunLock);
  return mpReader->NextIteration(strText);
}

void CNetSimCommand::AppendReducedRows() {
  std::lock_guard lock(mRunLock);
  // The run's iteration values, as its report lists them among the variables.
  std::vector<std::string> iteration;
  for (uint32_t i = 0; i < mIterations.uCount; ++i) {
    const auto it = mpReader->Variables().find(mIterations.astrName[i]);
    iteration.push_back(it != mpReader->Variables().end() ? it->second : std::string());
  }
  mOutput.AppendReducedRows(mpReader->Delay(), mpReader->Load(), mChannels, std::move(iteration));
}

ENetSimEnd CNetSimCommand::SimulationWorker() {
  uint32_t uRuns = 0;
  uint32_t uFirst = 0;
  std::string strFirstError;
  {
    // The first pass fills a state of its own: the host reads the variables' names (the
    // charts of a sweep) from any thread, under the run lock, while the worker goes on.
    SIterationState iterations;
    CNetReader reader(mstrPath, iterations);
    uFirst = reader.FirstPass(uRuns);
    strFirstError = reader.ErrorText();
    std::lock_guard lock(mRunLock);
    mIterations = std::move(iterations);
  }
  if (uFirst != 0 && uFirst != CNetReader::ERROR_NO_ITERATION) {
    const std::string strText = Format("Error reading network: %s", strFirstError.c_str());
    Box(strText, EIcon::Warning);
    LogMessage("%s", strText.c_str());
    return ENetSimEnd::FileError;
  }

  if (mRange) {
    const auto [uFrom, uTo] = *mRange;
    std::string strRefused;
    if (uFirst == CNetReader::ERROR_NO_ITERATION) {
      strRefused = Format("The runs %u-%u are not in a sweep: %s has no iteration variables (it is one run)", uFrom,
                          uTo, mstrPath.c_str());
    } else if (uFrom < 1 || uTo < uFrom || uTo > uRuns) {
      strRefused = Format("The runs %u-%u are not in the sweep of %u runs", uFrom, uTo, uRuns);
    }
    if (!strRefused.empty()) {
      Box(strRefused, EIcon::Error);
      return ENetSimEnd::FileError;
    }
    muAbandonAfter = UINT32_MAX;
    return RunSweepOnThreads(uRuns, uFrom, uTo);
  }
  if (uFirst == 0 && muJobs > 1) {
    muAbandonAfter = UINT32_MAX;
    return RunSweepOnThreads(uRuns, 1, uRuns);
  }

  if (uFirst == CNetReader::ERROR_NO_ITERATION) {
    PrepareRun();
    BeginOutput();
    if (!RunOnce()) return ENetSimEnd::RunFailed;
    if (mbCancelled) return ENetSimEnd::Cancelled;
    Box("The simulation is completed", EIcon::Information);
    LogMessage("Simulation is completed");
    std::string strReport, strSimInfo;
    std::optional<std::string> fileOut;
    {
      std::lock_guard lock(mRunLock);
      fileOut = mpReader->FileOut();
      strReport = ReportText();
      strSimInfo = mpReader->SimInfo();
    }
    if (fileOut && mOutput.WriteRunReport(*fileOut, strReport)) LogMessage("%s file generated ", fileOut->c_str());
    AppendReducedRows();
    mOutput.WriteReducedInfo(strSimInfo);
    return ENetSimEnd::Completed;
  }

  // A sweep: one run per combination of the iteration values.
  BeginOutput();
  LogMessage("Number of iterations: %u", uRuns);
  if (mHost.runs) mHost.runs(uRuns);
  std::string strText;
  // REDUCED INFO follows the report switches of the last run that completed.
  std::string strSimInfo;
  uint32_t uFinished = 0;
  while (PrepareRun() && NextIteration(strText)) {
    if (mbCancelled) return ENetSimEnd::Cancelled;
    SetRunMode(RUN_GO);
    LogMessage("  Iteration data: %s", strText.c_str());
    if (mHost.iteration) mHost.iteration(strText);
    if (!RunOnce()) return ENetSimEnd::RunFailed;
    if (mbCancelled) return ENetSimEnd::Cancelled;
    std::string strReport;
    std::optional<std::string> fileOut;
    {
      std::lock_guard lock(mRunLock);
      fileOut = mpReader->FileOut();
      if (fileOut) strReport = ReportText();
      strSimInfo = mpReader->SimInfo();
    }
    if (fileOut) mOutput.WriteRunReport(*fileOut, strReport);
    AppendReducedRows();
    if (mHost.finished) mHost.finished(++uFinished);
  }
  if (mHost.iteration) mHost.iteration(std::string());
  mOutput.WriteReducedInfo(strSimInfo);
  if (!mOutput.FileName().empty()) LogMessage("%s file generated ", mOutput.FileName().c_str());
  LogMessage("End of Simulation");
  Box("End of Simulation", EIcon::Information);
  return ENetSimEnd::Completed;
}

// One run of a sweep on threads, from its start until it is written.
struct CNetSimCommand::SSweepRun {
  uint32_t uRun = 0;
  SIterationState state;  // positioned at the run's combination
  std::mutex lock;        // held while the run changes its objects
  uint32_t uSampleCount = 0;  // the lines of its sampled trace since the last one sampled
  CChannelTable channels;
  std::unique_ptr<CNetReader> pReader;
  std::unique_ptr<CSimulator> pSimulator;
  std::unique_ptr<CNetwork> pNetwork;
  // Under the sweep's lock.
  bool bLive = false;  // the objects exist
  bool bDone = false;  // the result (or error) is there
  SNetSimRunResult result;
  std::exception_ptr error;  // an exception other than the kernel's, for the writing thread
};

class CNetSimCommand::CSweep {
 public:
  // Under the command's mSweepLock.
  std::condition_variable changed;
  std::map<uint32_t, std::unique_ptr<SSweepRun>> runs;  // started and not yet written
  struct SStart {
    std::array<uint32_t, SIterationState::MAX_VARIABLES> auPosition{};
    uint32_t uRunsStarted = 0;
    std::string strIteration;
  };
  std::vector<SStart> starts;  // from the first run of the range
  uint32_t uFirst = 1, uLast = 0;
  uint32_t uNext = 1;          // the next run to start
  uint32_t uHead = 1;          // the next run to write
  uint32_t uWindow = 2;        // runs started and not yet written, at most
  uint32_t uRunning = 0;
  uint32_t uFinished = 0;
  bool bStop = false;          // no run starts any more
};

void CNetSimCommand::SweepThread(CSweep& sweep) {
  for (;;) {
    SSweepRun* pRun = nullptr;
    {
      std::unique_lock lock(mSweepLock);
      const auto canStart = [&] {
        if (sweep.bStop || mbCancelled || sweep.uNext > sweep.uLast || Abandoned(sweep.uNext)) return true;
        if (sweep.uNext >= sweep.uHead + sweep.uWindow) return false;
        // After a stop, the next runs start once every run it ended has ended.
        return RunMode() != RUN_STOP || sweep.uRunning == 0;
      };
      // The mode changes without a word to this thread: look again now and then.
      while (!canStart()) sweep.changed.wait_for(lock, std::chrono::milliseconds(50));
      if (sweep.bStop || mbCancelled || sweep.uNext > sweep.uLast || Abandoned(sweep.uNext)) return;
      int iStop = RUN_STOP;
      maiRunMode.compare_exchange_strong(iStop, RUN_GO);
      auto pNew = std::make_unique<SSweepRun>();
      pNew->uRun = sweep.uNext++;
      const CSweep::SStart& start = sweep.starts[pNew->uRun - sweep.uFirst];
      pNew->state = mIterations;
      pNew->state.auPosition = start.auPosition;
      pNew->state.uRunsStarted = start.uRunsStarted;
      pRun = pNew.get();
      sweep.runs[pRun->uRun] = std::move(pNew);
      ++sweep.uRunning;
    }
    PlaySweepRun(*pRun);
    {
      std::lock_guard lock(mSweepLock);
      --sweep.uRunning;
      ++sweep.uFinished;
      pRun->bDone = true;
    }
    sweep.changed.notify_all();
  }
}

void CNetSimCommand::PlaySweepRun(SSweepRun& run) {
  SNetSimRunResult& result = run.result;
  result.uRun = run.uRun;
  const auto abandonAfter = [this](uint32_t uRun) {
    uint32_t uNow = muAbandonAfter.load();
    while (uRun < uNow && !muAbandonAfter.compare_exchange_weak(uNow, uRun)) {
    }
  };
  // What the kernel of the run writes to its display stream, kept until the run is written.
  CMemoryStream display;
  try {
    {
      auto pSimulator = MakeSimulator(display.File() != nullptr ? display.File() : mHost.pDisplay, run.uSampleCount);
      auto pReader = std::make_unique<CNetReader>(mstrPath, run.state);
      pReader->NextIteration(result.strIteration);
      std::lock_guard lock(mSweepLock);
      run.pSimulator = std::move(pSimulator);
      run.pReader = std::move(pReader);
      run.bLive = true;
    }
    SRunObjects objects{run.lock, run.uSampleCount, run.channels, run.pReader, run.pSimulator, run.pNetwork};
    if (PlayRun(objects, run.uRun, result.strFailure, result.bLogFailure)) {
      std::lock_guard lock(run.lock);
      CNetReader& reader = *run.pReader;
      result.fileOut = reader.FileOut();
      result.strReport = ReportOf(run.pReader.get(), run.pSimulator.get(), run.pNetwork.get(), run.channels);
      result.strSimInfo = reader.SimInfo();
      // The run's iteration values, as its report lists them among the variables.
      std::vector<std::string> iteration;
      for (uint32_t i = 0; i < mIterations.uCount; ++i) {
        const auto it = reader.Variables().find(mIterations.astrName[i]);
        iteration.push_back(it != reader.Variables().end() ? it->second : std::string());
      }
      CSimulationOutput rows;
      rows.AppendReducedRows(reader.Delay(), reader.Load(), run.channels, std::move(iteration));
      result.strRows = rows.ReducedRows();
      result.reduced = rows.ReducedRuns().front();
    } else {
      result.bFailed = true;
      abandonAfter(run.uRun);
    }
  } catch (...) {
    run.error = std::current_exception();
    abandonAfter(run.uRun);
  }
  {
    std::lock_guard lock(mSweepLock);
    run.bLive = false;
  }
  // Nobody else looks at the objects any more: they end in the order network, simulator,
  // reader, and the kernel has written all it will write.
  run.channels.Clear();
  run.pNetwork.reset();
  run.pSimulator.reset();
  run.pReader.reset();
  result.strDisplay = display.Text();
}

ENetSimEnd CNetSimCommand::RunSweepOnThreads(uint32_t uRuns, uint32_t uFirst, uint32_t uLast) {
  const bool bPartial = mRange.has_value();
  CSweepWriter writer(mHost, mOutput, bPartial, &mRunLock);
  writer.Begin(uRuns);
  // Every run of a sweep starts running, as the sequential sweep's do.
  SetRunMode(RUN_GO);

  CSweep sweep;
  sweep.uFirst = sweep.uNext = sweep.uHead = uFirst;
  {
    // Each run's combination, as the sequential sweep's readers take them one after the
    // other; the command's iteration variables end where that sweep leaves them.
    CNetReader cursor(mstrPath, mIterations);
    for (uint32_t uRun = 1; uRun <= uLast; ++uRun) {
      CSweep::SStart start{mIterations.auPosition, mIterations.uRunsStarted, std::string()};
      if (!cursor.NextIteration(start.strIteration)) break;
      if (uRun >= uFirst) sweep.starts.push_back(std::move(start));
    }
  }
  sweep.uLast = uFirst + static_cast<uint32_t>(sweep.starts.size()) - 1;
  const uint32_t uThreads =
      std::max(1u, std::min<uint32_t>(std::max(muJobs, 1u), static_cast<uint32_t>(sweep.starts.size())));
  sweep.uWindow = 2 * uThreads;
  {
    std::lock_guard lock(mSweepLock);
    mpSweep = &sweep;
  }

  ENetSimEnd eEnd = ENetSimEnd::Completed;
  std::exception_ptr error;
  {
    std::vector<std::jthread> threads;
    if (!sweep.starts.empty())
      for (uint32_t t = 0; t < uThreads; ++t) threads.emplace_back([this, &sweep] { SweepThread(sweep); });
    uint32_t uReported = 0;
    for (uint32_t uRun = uFirst; uRun <= sweep.uLast; ++uRun) {
      if (mbCancelled) {
        eEnd = ENetSimEnd::Cancelled;
        break;
      }
      writer.Start(sweep.starts[uRun - uFirst].strIteration);
      std::unique_ptr<SSweepRun> pRun;
      {
        std::unique_lock lock(mSweepLock);
        for (;;) {
          const auto it = sweep.runs.find(uRun);
          if (mbCancelled || (it != sweep.runs.end() && it->second->bDone)) break;
          if (sweep.uFinished != uReported) {
            uReported = sweep.uFinished;
            lock.unlock();
            if (mHost.finished) mHost.finished(uReported);
            lock.lock();
            continue;
          }
          // Cancel comes without a word: look again now and then.
          sweep.changed.wait_for(lock, std::chrono::milliseconds(50));
        }
        if (!mbCancelled) {
          pRun = std::move(sweep.runs[uRun]);
          sweep.runs.erase(uRun);
          sweep.uHead = uRun + 1;
        }
      }
      sweep.changed.notify_all();
      if (mbCancelled) {
        eEnd = ENetSimEnd::Cancelled;
        break;
      }
      if (pRun->error) {
        error = pRun->error;
        break;
      }
      if (!writer.End(pRun->result)) {
        eEnd = ENetSimEnd::RunFailed;
        break;
      }
    }
    {
      std::lock_guard lock(mSweepLock);
      sweep.bStop = true;
      if (eEnd != ENetSimEnd::Completed || error) muAbandonAfter = 0;
    }
    sweep.changed.notify_all();
    threads.clear();
    if (eEnd == ENetSimEnd::Completed && !error && mHost.finished && sweep.uFinished != uReported)
      mHost.finished(sweep.uFinished);
  }
  {
    std::lock_guard lock(mSweepLock);
    mpSweep = nullptr;
  }
  if (error) std::rethrow_exception(error);
  if (eEnd != ENetSimEnd::Completed) return eEnd;
  // The objects of the run that does not take place, as after the sequential sweep.
  if (!bPartial) {
    PrepareRun();
    std::string strText;
    NextIteration(strText);
  }
  writer.Finish();
  return ENetSimEnd::Completed;
}

std::string CNetSimCommand::SimulationReport() {
  {
    std::lock_guard sweepLock(mSweepLock);
    if (mpSweep != nullptr) {
      const auto it = mpSweep->runs.find(mpSweep->uHead);
      if (it != mpSweep->runs.end()) {
        SSweepRun& run = *it->second;
        if (run.bLive) {
          std::lock_guard runLock(run.lock);
          return ReportOf(run.pReader.get(), run.pSimulator.get(), run.pNetwork.get(), run.channels);
        }
        if (run.bDone && !run.result.bFailed) return run.result.strReport;
      }
    }
  }
  std::lock_guard lock(mRunLock);
  return ReportText();
}

ENetSimEnd MergeNetSimRuns(uint32_t uRuns, const std::vector<SNetSimRunResult>& results, const SNetSimHost& host,
                           const std::string& strOut) {
  CSimulationOutput output;
  CSweepWriter writer(host, output, false);
  writer.Begin(uRuns);
  for (const SNetSimRunResult& run : results) {
    writer.Start(run.strIteration);
    SNetSimRunResult written = run;
    if (written.fileOut && !strOut.empty()) written.fileOut = strOut;
    if (!writer.End(written)) return ENetSimEnd::RunFailed;
  }
  writer.Finish();
  return ENetSimEnd::Completed;
}

namespace {

constexpr const char* PART_HEADER = "TARVE netsim part 1\n";

// A field of a part file: "NAME LENGTH\n", the bytes, "\n".
void PutField(std::string& strText, const char* pszName, const std::string& strValue) {
  strText += Format("%s %zu\n", pszName, strValue.size());
  strText += strValue;
  strText += '\n';
}

// Reads the fields of a part file one after the other.
class CPartFields {
 public:
  explicit CPartFields(const std::string& strText) : mstrText(strText) {}
  // False at the end of the text or at a field that is not well formed (then Bad()).
  bool Next(std::string& strName, std::string& strValue) {
    if (muAt >= mstrText.size()) return false;
    const size_t uBlank = mstrText.find(' ', muAt);
    const size_t uEnd = mstrText.find('\n', muAt);
    if (uBlank == std::string::npos || uEnd == std::string::npos || uBlank > uEnd) return Fail();
    strName = mstrText.substr(muAt, uBlank - muAt);
    const std::string strLength = mstrText.substr(uBlank + 1, uEnd - uBlank - 1);
    char* pEnd = nullptr;
    const unsigned long long uLength = std::strtoull(strLength.c_str(), &pEnd, 10);
    if (strLength.empty() || *pEnd != '\0' || !std::isdigit(static_cast<unsigned char>(strLength[0]))) return Fail();
    const size_t uFrom = uEnd + 1;
    if (uLength >= mstrText.size() || uFrom + uLength >= mstrText.size() || mstrText[uFrom + uLength] != '\n')
      return Fail();
    strValue = mstrText.substr(uFrom, uLength);
    muAt = uFrom + uLength + 1;
    return true;
  }
  bool Bad() const { return mbBad; }

 private:
  bool Fail() {
    mbBad = true;
    return false;
  }
  const std::string& mstrText;
  size_t muAt = std::char_traits<char>::length(PART_HEADER);
  bool mbBad = false;
};

bool ReadCount(const std::string& strValue, uint32_t& uValue) {
  if (strValue.empty() || strValue.size() > 10 ||
      !std::all_of(strValue.begin(), strValue.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  const unsigned long long u = std::strtoull(strValue.c_str(), nullptr, 10);
  if (u > std::numeric_limits<uint32_t>::max()) return false;
  uValue = static_cast<uint32_t>(u);
  return true;
}

}  // namespace

std::string NetSimSweepKey(const std::string& strNetBytes, std::optional<uint32_t> uSeed) {
  // FNV-1a, 64 bits.
  uint64_t uHash = 14695981039346656037ull;
  for (const char c : strNetBytes) {
    uHash ^= static_cast<unsigned char>(c);
    uHash *= 1099511628211ull;
  }
  return Format("%016llx %s", static_cast<unsigned long long>(uHash),
                uSeed ? Format("%u", *uSeed).c_str() : "-");
}

std::string NetSimPartText(const SNetSimPart& part) {
  std::string strText = PART_HEADER;
  PutField(strText, "net", part.strNet);
  PutField(strText, "key", part.strKey);
  PutField(strText, "runs", Format("%u", part.uRuns));
  PutField(strText, "first", Format("%u", part.uFirst));
  PutField(strText, "last", Format("%u", part.uLast));
  for (const SNetSimRunResult& run : part.results) {
    PutField(strText, "run", Format("%u", run.uRun));
    PutField(strText, "iteration", run.strIteration);
    PutField(strText, "display", run.strDisplay);
    PutField(strText, "failed", run.bFailed ? "1" : "0");
    PutField(strText, "failure", run.strFailure);
    PutField(strText, "log-failure", run.bLogFailure ? "1" : "0");
    if (run.fileOut) PutField(strText, "fileout", *run.fileOut);
    PutField(strText, "report", run.strReport);
    PutField(strText, "siminfo", run.strSimInfo);
    PutField(strText, "rows", run.strRows);
  }
  // A part cut short (a job that died while writing it) lacks this field.
  PutField(strText, "end", "");
  return strText;
}

bool ReadNetSimPart(const std::string& strText, SNetSimPart& part, std::string& strError) {
  part = SNetSimPart();
  if (strText.rfind(PART_HEADER, 0) != 0) {
    strError = "is not a part of a netsim sweep (tarve-cli netsim --runs)";
    return false;
  }
  CPartFields fields(strText);
  std::string strName, strValue;
  bool bEnd = false;
  bool bHead[5] = {false, false, false, false, false};
  SNetSimRunResult* pRun = nullptr;
  while (!bEnd && fields.Next(strName, strValue)) {
    bool bOk = true;
    if (strName == "net") {
      part.strNet = strValue, bHead[0] = true;
    } else if (strName == "key") {
      part.strKey = strValue, bHead[1] = true;
    } else if (strName == "runs") {
      bOk = ReadCount(strValue, part.uRuns), bHead[2] = true;
    } else if (strName == "first") {
      bOk = ReadCount(strValue, part.uFirst), bHead[3] = true;
    } else if (strName == "last") {
      bOk = ReadCount(strValue, part.uLast), bHead[4] = true;
    } else if (strName == "run") {
      pRun = &part.results.emplace_back();
      bOk = ReadCount(strValue, pRun->uRun);
    } else if (strName == "end") {
      bEnd = true;
    } else if (pRun == nullptr) {
      bOk = false;
    } else if (strName == "iteration") {
      pRun->strIteration = strValue;
    } else if (strName == "display") {
      pRun->strDisplay = strValue;
    } else if (strName == "failed" || strName == "log-failure") {
      bOk = strValue == "0" || strValue == "1";
      (strName == "failed" ? pRun->bFailed : pRun->bLogFailure) = strValue == "1";
    } else if (strName == "failure") {
      pRun->strFailure = strValue;
    } else if (strName == "fileout") {
      pRun->fileOut = strValue;
    } else if (strName == "report") {
      pRun->strReport = strValue;
    } else if (strName == "siminfo") {
      pRun->strSimInfo = strValue;
    } else if (strName == "rows") {
      pRun->strRows = strValue;
    } else {
      bOk = false;
    }
    if (!bOk) {
      strError = "has a field it cannot read: " + strName;
      return false;
    }
  }
  if (fields.Bad()) {
    strError = "is damaged (a field is not well formed)";
    return false;
  }
  if (!bEnd) {
    strError = "is cut short (the run that wrote it did not finish)";
    return false;
  }
  if (!std::all_of(std::begin(bHead), std::end(bHead), [](bool b) { return b; }) || part.uFirst < 1 ||
      part.uLast < part.uFirst || part.uLast > part.uRuns) {
    strError = "does not say which runs of which sweep it holds";
    return false;
  }
  for (size_t i = 0; i < part.results.size(); ++i) {
    const SNetSimRunResult& run = part.results[i];
    const bool bLastOne = i + 1 == part.results.size();
    if (run.uRun != part.uFirst + i || run.uRun > part.uLast || (run.bFailed && !bLastOne)) {
      strError = Format("holds its runs out of order (run %u)", run.uRun);
      return false;
    }
  }
  if (part.results.size() != part.uLast - part.uFirst + 1 && (part.results.empty() || !part.results.back().bFailed)) {
    strError = Format("lacks runs of its range %u-%u", part.uFirst, part.uLast);
    return false;
  }
  return true;
}

bool JoinNetSimParts(const std::vector<SNetSimPart>& parts, const std::vector<std::string>& names,
                     std::vector<SNetSimRunResult>& results, uint32_t& uRuns, std::string& strError) {
  results.clear();
  uRuns = 0;
  if (parts.empty()) {
    strError = "No part to join";
    return false;
  }
  const auto name = [&](size_t i) { return i < names.size() ? names[i] : Format("part %zu", i + 1); };
  for (size_t i = 1; i < parts.size(); ++i) {
    if (parts[i].strKey != parts[0].strKey || parts[i].uRuns != parts[0].uRuns) {
      strError = Format("%s and %s are parts of different sweeps (another network file, seed or number of runs)",
                        name(0).c_str(), name(i).c_str());
      return false;
    }
  }
  std::vector<size_t> order(parts.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return parts[a].uFirst < parts[b].uFirst; });
  uint32_t uNext = 1;
  for (size_t k = 0; k < order.size(); ++k) {
    const SNetSimPart& part = parts[order[k]];
    if (part.uFirst < uNext) {
      const SNetSimPart& before = parts[order[k - 1]];
      strError = Format("The runs %u-%u of %s and %u-%u of %s overlap", before.uFirst, before.uLast,
                        name(order[k - 1]).c_str(), part.uFirst, part.uLast, name(order[k]).c_str());
      return false;
    }
    if (part.uFirst > uNext) {
      strError = Format("The runs %u-%u are in no part", uNext, part.uFirst - 1);
      return false;
    }
    uNext = part.uLast + 1;
  }
  if (uNext <= parts[0].uRuns) {
    strError = Format("The runs %u-%u are in no part", uNext, parts[0].uRuns);
    return false;
  }
  uRuns = parts[0].uRuns;
  for (size_t k : order) {
    for (const SNetSimRunResult& run : parts[k].results) {
      results.push_back(run);
      if (run.bFailed) return true;
    }
  }
  return true;
}

std::vector<SChart> CNetSimCommand::RunCharts() const {
  std::lock_guard lock(mRunLock);
  return ChannelCharts(mChannels);
}

std::vector<SChart> CNetSimCommand::SweepCharts() const {
  std::lock_guard lock(mRunLock);
  const std::vector<std::string> names(mIterations.astrName.begin(), mIterations.astrName.begin() + mIterations.uCount);
  return tarve::SweepCharts(mOutput.ReducedRuns(), names);
}

std::optional<uint32_t> NetSimSeedSetting(const CSettings& settings) {
  const std::string strValue = settings.GetString(NETSIM_SETTINGS_SECTION, NETSIM_SEED_KEY, "");
  if (strValue.empty()) return std::nullopt;
  char* pEnd = nullptr;
  const unsigned long long uValue = std::strtoull(strValue.c_str(), &pEnd, 10);
  if (pEnd == strValue.c_str() || *pEnd != '\0' || strValue[0] == '-' ||
      uValue > std::numeric_limits<uint32_t>::max())
    return std::nullopt;
  return static_cast<uint32_t>(uValue);
}

}  // namespace tarve
