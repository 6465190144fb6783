#include "netsim/net_run.h"

#include <cstdlib>
#include <limits>
#include <sstream>
#include <utility>

#include "base/format.h"
#include "base/log.h"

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
class CRunHold {
 public:
  explicit CRunHold(std::mutex& lock) : mLock(lock, std::defer_lock) {}
  std::unique_lock<std::mutex>& Lock() { return mLock; }
  template <class TCall>
  void Released(TCall&& call) {
    const bool bHeld = mLock.owns_lock();
    if (bHeld) mLock.unlock();
    call();
    if (bHeld) mLock.lock();
  }

 private:
  std::unique_lock<std::mutex> mLock;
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

}  // namespace

void CNetSimCommand::CCommandTrace::Line(const STraceRecord& record) {
  bool bSample = false;
  {
    std::lock_guard lock(mLastLock);
    mLast = record;
    mbHasLast = true;
    if (mHost.sampled) {
      bSample = muCount > TRACE_SAMPLE_GAP;
      muCount = bSample ? 0 : muCount + 1;
    }
  }
  if (mHost.trace) {
    const std::string strTag = record.Tag(), strLine = record.Line();
    WithRunReleased([&] { mHost.trace(strTag, strLine); });
  }
  if (bSample) {
    const std::string strTag = record.Tag(), strLine = record.Line();
    WithRunReleased([&] {
      std::lock_guard lock(mSampledLock);
      mHost.sampled(strTag, strLine);
    });
  }
}

std::string CNetSimCommand::CCommandTrace::LastLine() const {
  std::lock_guard lock(mLastLock);
  return mbHasLast ? mLast.Line() : std::string();
}

std::string CNetSimCommand::LastTraceLine() const { return mTrace.LastLine(); }

bool CNetSimCommand::PrepareRun() {
  std::unique_lock lock(mRunLock);
  mChannels.Clear();
  mpNetwork.reset();
  mpSimulator.reset();
  mpReader.reset();
  lock.unlock();
  // The trace lines of every simulator of the command go to the command's trace, which hands
  // them to the host with the run's lock let go.
  auto pSimulator =
      std::make_unique<CSimulator>(mTrace.Wanted() ? &mTrace : nullptr, NETSIM_MODEL_NAME, muSeed, mHost.pDisplay);
  auto pReader = std::make_unique<CNetReader>(mstrPath, mIterations);
  lock.lock();
  mpSimulator = std::move(pSimulator);
  mpReader = std::move(pReader);
  return true;
}

bool CNetSimCommand::RunOnce() {
  CRunHold hold(mRunLock);
  CRunHold* pOuter = std::exchange(tpHold, &hold);
  struct SRestore {
    CRunHold*& rp;
    CRunHold* pOld;
    ~SRestore() { rp = pOld; }
  } restore{tpHold, pOuter};

  std::string strFailure;
  EIcon eIcon = EIcon::Error;
  bool bLogFailure = false;
  try {
    hold.Lock().lock();
    if (mpReader->BuildDescription() != 0) {
      strFailure = Format("Network file description error: %s", mpReader->ErrorText().c_str());
    } else {
      mpNetwork = std::make_unique<CNetwork>(mpReader->Description(), *mpSimulator, mChannels);
      mpNetwork->Start();
      const int64_t iDuration = mpReader->Duration();
      const SimTime iEnd =
          iDuration > 0 ? iDuration * 1000 : std::numeric_limits<SimTime>::max();
      int32_t iEvent = 0;
      SSimToken* pToken = nullptr;
      CSimObject* pDestination = nullptr;
      for (;;) {
        if (mpSimulator->Cause(iEvent, pToken, pDestination) < 0) break;
        if (mpSimulator->Now() >= iEnd) break;
        pDestination->HandleEvent(iEvent, pToken);
        const int iMode = maiRunMode.load();
        if (iMode == RUN_STOP || mbCancelled) break;
        if (iMode == RUN_STEP) {
          hold.Lock().unlock();
          mbWaiting = true;
          mStep.acquire();
          mbWaiting = false;
          hold.Lock().lock();
        }
      }
    }
  } catch (const CSimulationError& e) {
    // A network cut short by the error leaves no statistics behind for the table to name.
    if (!mpNetwork) mChannels.Clear();
    strFailure = e.what();
    bLogFailure = true;
  }
  if (hold.Lock().owns_lock()) hold.Lock().unlock();
  if (strFailure.empty()) return true;
  Box(strFailure, eIcon);
  if (bLogFailure) {
    // One log line per line of the kernel's message, the later ones as detail lines.
    std::istringstream lines(strFailure);
    std::string strLine;
    bool bFirst = true;
    while (std::getline(lines, strLine)) {
      LogLine(bFirst ? strLine : "  " + strLine);
      bFirst = false;
    }
  }
  return false;
}

std::string CNetSimCommand::ReportText() const {
  SRunReportParts parts;
  if (mpSimulator) parts.iClock = mpSimulator->Now();
  if (mpReader) {
    parts.strVariables = VariablesSection(mpReader->Variables());
    parts.strSimInfo = mpReader->SimInfo();
  }
  parts.strLinks = LinksSection(mpNetwork ? mpNetwork->LinkReports() : std::vector<SLinkReportInput>{},
                                parts.iClock, parts.strSimInfo);
  return tarve::SimulationReport(parts, mChannels);
}

std::string CNetSimCommand::SimulationReport() {
  std::lock_guard lock(mRunLock);
  return ReportText();
}

bool CNetSimCommand::NextIteration(std::string& strText) {
  std::lock_guard lock(mRunLock);
  return mpReader->NextIteration(strText);
}

void CNetSimCommand::AppendReducedRows() {
  std::lock_guard lock(mRunLock);
  mOutput.AppendReducedRows(mpReader->Delay(), mpReader->Load(), mChannels);
}

ENetSimEnd CNetSimCommand::SimulationWorker() {
  uint32_t uRuns = 0;
  uint32_t uFirst = 0;
  std::string strFirstError;
  {
    CNetReader reader(mstrPath, mIterations);
    uFirst = reader.FirstPass(uRuns);
    strFirstError = reader.ErrorText();
  }
  if (uFirst != 0 && uFirst != CNetReader::ERROR_NO_ITERATION) {
    const std::string strText = Format("Error reading network: %s", strFirstError.c_str());
    Box(strText, EIcon::Warning);
    LogMessage("%s", strText.c_str());
    return ENetSimEnd::FileError;
  }

  if (uFirst == CNetReader::ERROR_NO_ITERATION) {
    PrepareRun();
    mOutput.Begin();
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
  mOutput.Begin();
  LogMessage("Number of iterations: %u", uRuns);
  if (mHost.runs) mHost.runs(uRuns);
  std::string strText;
  // REDUCED INFO follows the report switches of the last run that completed.
  std::string strSimInfo;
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
  }
  if (mHost.iteration) mHost.iteration(std::string());
  mOutput.WriteReducedInfo(strSimInfo);
  if (!mOutput.FileName().empty()) LogMessage("%s file generated ", mOutput.FileName().c_str());
  LogMessage("End of Simulation");
  Box("End of Simulation", EIcon::Information);
  return ENetSimEnd::Completed;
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
