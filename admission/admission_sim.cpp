/*
 * Runs one admission simulation from its first arrival to its result cells. An event loop takes
 * two kinds of event from the kernel: an arrival draws a flow, offers it to the tests of the set
 * and schedules both its departure and the next arrival, and a departure takes the flow out again.
 * The tests share one parameter record, refilled before a run, that holds views into the workload
 * instead of copies. SSimProgress carries the live figures to a watching thread. CollectResult
 * reads the tests after a run and before the next one, which resets them.
 */
#include "admission/admission_sim.h"

#include <algorithm>
#include <cassert>
#include <cstdarg>
#include <cstdio>
#include <memory>

#include "admission/edf_tests.h"
#include "admission/rate_tests.h"
#include "admission/slack_admission.h"
#include "base/format.h"
#include "base/numbers.h"
#include "netsim/kernel/smpl_kernel.h"

namespace tarve {

namespace {

constexpr int32_t ARRIVAL = 1;
constexpr int32_t DEPARTURE = 2;
constexpr double MICROSECONDS = 1000000.0;

// A delay of x seconds on the run's clock: x x 1000000 truncated.
int64_t Microseconds(double dSeconds) { return TruncI64(dSeconds * MICROSECONDS); }

// The test keeps a reference to params, so the record has to outlive it. A new ESimTest value
// needs a case here, one in SimTestLabel and a larger SIM_TEST_CHOICES; without the case here the
// nullptr would enter the set and be dereferenced by Test(i).
std::unique_ptr<CAdmissionTest> MakeTest(ESimTest eTest, AdmissionTestParameters& params) {
  switch (eTest) {
    case ESimTest::EDFExact: return std::make_unique<CEDFExactTest>(params);
    case ESimTest::EDFFixedBurst: return std::make_unique<CEDFFixedBurstTest>(params);
    case ESimTest::EDFHull: return std::make_unique<CEDFConcaveHullTest>(params);
    case ESimTest::GPS: return std::make_unique<CGPSOptimTest>(params);
    case ESimTest::GPSShaper: return std::make_unique<CGPSSubOptTest>(params);
    case ESimTest::RCEDFSTS: return std::make_unique<CRCEDFSTSTest>(params);
    case ESimTest::RCEDFSHS: return std::make_unique<CRCEDFSHSTest>(params);
    case ESimTest::RCEDFLB: return std::make_unique<CRCEDFLBTest>(params);
  }
  return nullptr;
}

// The flows trace of a single run.
class CFlowsTrace {
 public:
  CFlowsTrace() = default;
  CFlowsTrace(const CFlowsTrace&) = delete;
  CFlowsTrace& operator=(const CFlowsTrace&) = delete;
  ~CFlowsTrace() { Close(); }

  // Writes the column heads at once, so a file that opens but cannot be written may already be
  // reported here. The tests' codes end the head line, above the verdict characters of each row.
  bool Open(const std::string& strPath, const std::string& strCodes) {
    mpFile = std::fopen(strPath.c_str(), "w");
    if (mpFile == nullptr) return false;
    Write("Traffic trace\n\n");
    Write("Load  Deadline(s)   Duration(s)     StartTime(s)   Hops Sigma(bits)     Rho(b/s)  Peak(b/s)  %s\n",
          strCodes.c_str());
    Write("%s\n", std::string(109, '-').c_str());
    return mbOk;
  }
  bool IsOpen() const { return mpFile != nullptr; }
  // Needs an open file, hence the IsOpen checks at the callers. The format attribute counts the
  // implicit this as argument 1, which makes pszFormat 2 and the first variadic argument 3.
  void Write(const char* pszFormat, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, pszFormat);
    const std::string strText = FormatV(pszFormat, args);
    va_end(args);
    if (std::fwrite(strText.data(), 1, strText.size(), mpFile) != strText.size()) mbOk = false;
  }
  // False when a write or the close failed.
  bool Close() {
    // A second call only repeats the verdict of the first, so the destructor may follow an
    // explicit Close. Buffered text can reach the disk as late as fclose, which is why its result
    // counts as a write.
    if (mpFile == nullptr) return mbOk;
    if (std::fclose(mpFile) != 0) mbOk = false;
    mpFile = nullptr;
    return mbOk;
  }

 private:
  std::FILE* mpFile = nullptr;
  // Latched: once a write or the close fails it stays false, so the caller can ignore single
  // writes and ask once at the end.
  bool mbOk = true;
};

}  // namespace

const char* SimTestLabel(ESimTest eTest) {
  switch (eTest) {
    case ESimTest::EDFExact: return "EDF (Exact)";
    case ESimTest::EDFFixedBurst: return "EDF (Fixed Burst)";
    case ESimTest::EDFHull: return "EDF (Concave Hull)";
    case ESimTest::GPS: return "GPS";
    case ESimTest::GPSShaper: return "GPS (SH)";
    case ESimTest::RCEDFSTS: return "RC-EDF (STS)";
    case ESimTest::RCEDFSHS: return "RC-EDF (SHS)";
    case ESimTest::RCEDFLB: return "RC-EDF (LB)";
  }
  return "";
}

// The order built here is the column order used by the verdicts, the progress lines and the result
// cells. With EDFHull and GPS ticked, the columns are 0 EDFHull, 1 GPS, 2 peak rate and 3 mean
// rate.
CAdmissionTestSet::CAdmissionTestSet(const SimTestChoice& choice, double dTracePeak)
    : mpParams(std::make_unique<AdmissionTestParameters>()) {
  mpParams->dTracePeak = dTracePeak;
  for (uint32_t i = 0; i < SIM_TEST_CHOICES; ++i)
    if (choice[i]) mTests.push_back(MakeTest(static_cast<ESimTest>(i), *mpParams));
  mTests.push_back(std::make_unique<CCBRPeakTest>(*mpParams));
  mTests.push_back(std::make_unique<CCBRMeanTest>(*mpParams));
}

// uAt counts the ticked tests passed so far, so it ends as the column of the peak test. With two
// tests ticked and uColumn = 3 the loop builds nothing, uAt ends at 2, and uAt + 1 == 3 picks the
// mean test.
CAdmissionTestSet::CAdmissionTestSet(const SimTestChoice& choice, size_t uColumn)
    : mpParams(std::make_unique<AdmissionTestParameters>()) {
  // Only the one test is built: each holds tables for MAX_FLOWS flows.
  size_t uAt = 0;
  for (uint32_t i = 0; i < SIM_TEST_CHOICES; ++i) {
    if (!choice[i]) continue;
    if (uAt++ == uColumn) mTests.push_back(MakeTest(static_cast<ESimTest>(i), *mpParams));
  }
  if (uAt == uColumn) mTests.push_back(std::make_unique<CCBRPeakTest>(*mpParams));
  if (uAt + 1 == uColumn) mTests.push_back(std::make_unique<CCBRMeanTest>(*mpParams));
  assert(mTests.size() == 1 && "uColumn < Count()");
}

std::string CAdmissionTestSet::Codes() const {
  std::string strCodes;
  for (const auto& pTest : mTests) strCodes += pTest->GetCode();
  return strCodes;
}

// A gap hides the loads behind it: flow counts 5, 0, 3 give 1. Flows are drawn from a contiguous
// index range, so a load without flows cannot be skipped in the middle.
uint32_t UsableLoads(const CWorkload& workload) {
  uint32_t uUsable = 0;
  while (uUsable < workload.muNumLoads && workload.mLoads[uUsable].muN > 0) ++uUsable;
  return uUsable;
}

void FillAdmissionTestParameters(const AdmissionSimParameters& sim, AdmissionTestParameters& params) {
  params.uC = sim.uC;
  params.uM = sim.uM;
  params.uMTU = sim.uMTU;
  params.uOfferedFlows = sim.uFlows;
  params.dSampleStep = ADMISSION_SAMPLE_STEP;
  params.uSegments = ADMISSION_SEGMENTS;
  // dTracePeak is deliberately absent from the assignments: it carries over from one run to the
  // next.
  params.dTraceSigma = 0.0;
  params.dTraceRho = 0.0;
  // Cleared before the null check, so a missing workload leaves no loads of an earlier run behind.
  params.loads.clear();
  if (sim.pWorkload == nullptr) return;
  const CWorkload& workload = *sim.pWorkload;
  for (uint32_t j = 0; j < sim.uUsableLoads && j < workload.muNumLoads; ++j) {
    SAdmissionLoad load;
    load.strName = workload.mLoads[j].msName;
    load.points = workload.mLoadPoints[j];
    // The spans point into the workload's own vectors. The workload must stay alive and its
    // vectors must not be resized while a test can still read these parameters.
    load.envelope = std::span<const double>(workload.mpEnvSamples[j].data(),
                                            std::min<size_t>(workload.muEnvCount[j], workload.mpEnvSamples[j].size()));
    // Rates and bursts are read in pairs, so both spans get the same length: the smallest of the
    // stated count and the two vector sizes. A count of 10 with 8 rates and 9 bursts gives 8.
    const size_t uSegments =
        std::min({static_cast<size_t>(workload.muSegCount[j]), workload.mpSegRho[j].size(), workload.mpSegSigma[j].size()});
    load.segmentRates = std::span<const double>(workload.mpSegRho[j].data(), uSegments);
    load.segmentBursts = std::span<const double>(workload.mpSegSigma[j].data(), uSegments);
    params.loads.push_back(std::move(load));
  }
}

std::string SimulationRefusal(const AdmissionSimParameters& sim, CAdmissionTestSet& tests) {
  if (sim.uUsableLoads == 0)
    return "There is no load to draw flows from: the first load of the workload has no flow (N = 0)";
  // LoadProblem looks at the shared parameters, so they have to be filled before the tests are
  // asked. The first test in column order with a problem supplies the message.
  FillAdmissionTestParameters(sim, tests.Parameters());
  for (size_t i = 0; i < tests.Count(); ++i) {
    std::string strProblem = tests.Test(i).LoadProblem();
    if (!strProblem.empty()) return strProblem;
  }
  return {};
}

// The minimum starts high and the maximum at 0, so a first sample between 0 and 100000 replaces
// both.
void SSimRangeStat::Reset() {
  mdMin.store(100000.0, std::memory_order_relaxed);
  mdMax.store(0.0, std::memory_order_relaxed);
  mdMean.store(0.0, std::memory_order_relaxed);
}

// Each update is a separate load and store, not one atomic step, so only one thread may add. A
// reader can see the new maximum beside the old mean, which is acceptable for a display.
void SSimRangeStat::Add(double dValue, uint32_t k) {
  if (dValue > mdMax.load(std::memory_order_relaxed)) mdMax.store(dValue, std::memory_order_relaxed);
  if (dValue < mdMin.load(std::memory_order_relaxed)) mdMin.store(dValue, std::memory_order_relaxed);
  const double dK = static_cast<double>(k);
  // k must be at least 1. For k = 1 the old mean is multiplied by 0 and drops out; after a mean of
  // 2, the value 4 as k = 2 gives (1 x 2 + 4) / 2 = 3.
  mdMean.store(((dK - 1.0) * mdMean.load(std::memory_order_relaxed) + dValue) / dK, std::memory_order_relaxed);
}

void SSimProgress::Reset() {
  duration.Reset();
  delay.Reset();
  next.Reset();
  load.Reset();
  muPresent.store(0, std::memory_order_relaxed);
  miClock.store(0, std::memory_order_relaxed);
  muFlow.store(0, std::memory_order_relaxed);
}

SSimProgressTexts MakeProgressTexts(const SSimProgress& progress, const CAdmissionTestSet& tests, uint32_t k,
                                    uint32_t uFlows, uint64_t uWallSeconds) {
  SSimProgressTexts texts;
  const int64_t iClock = progress.miClock.load(std::memory_order_relaxed);
  // Microseconds become whole milliseconds first and are then split up: 3723004567 us is 3723004
  // ms, shown as 01:02:03.004.
  const uint64_t uMs = iClock > 0 ? static_cast<uint64_t>(iClock) / 1000 : 0;
  texts.strSimTime = Format("%02u:%02u:%02u.%03u ", static_cast<uint32_t>(uMs / 3600000),
                            static_cast<uint32_t>(uMs / 60000 % 60), static_cast<uint32_t>(uMs / 1000 % 60),
                            static_cast<uint32_t>(uMs % 1000));
  texts.strWallTime = Format("%02u:%02u:%02u", static_cast<uint32_t>(uWallSeconds / 3600),
                             static_cast<uint32_t>(uWallSeconds / 60 % 60), static_cast<uint32_t>(uWallSeconds % 60));
  texts.strFlows = Format("Flows %8u/%8u", k, uFlows);
  for (size_t i = 0; i < tests.Count(); ++i) {
    const CAdmissionTest& test = tests.Test(i);
    const uint32_t uFailures = test.Failures();
    // The rate is taken over the arrivals offered so far; before the first one it is 0 instead of
    // a division by zero.
    const double dRate = k == 0 ? 0.0 : static_cast<double>(uFailures) / static_cast<double>(k);
    texts.strTests += Format("%11s  Fails %6u  Rate %8.6f  Mean BW %10.0f\n", test.GetName(), uFailures, dRate,
                             test.MeanBW());
  }
  const auto get = [](const std::atomic<double>& value) { return value.load(std::memory_order_relaxed); };
  texts.strStatistics = Format(
      "Duration     [%6.2f, %6.2f] %6.2f s\nDelay        [%6.4f, %6.4f] %6.4f s\nNext arrival [%6.2f, %6.2f] %6.2f "
      "s\nLoad         [%6.2f, %6.2f] %6.2f ->%u",
      get(progress.duration.mdMin), get(progress.duration.mdMax), get(progress.duration.mdMean),
      get(progress.delay.mdMin), get(progress.delay.mdMax), get(progress.delay.mdMean), get(progress.next.mdMin),
      get(progress.next.mdMax), get(progress.next.mdMean), get(progress.load.mdMin), get(progress.load.mdMax),
      get(progress.load.mdMean), progress.muPresent.load(std::memory_order_relaxed));
  texts.iPercent = uFlows == 0 ? 0 : TruncI32(static_cast<double>(k) / static_cast<double>(uFlows) * 100.0);
  return texts;
}

ESimRunEnd RunAdmissionSimulation(const AdmissionSimParameters& sim, CAdmissionTestSet& tests,
                                  SSimProgress& progress, const std::atomic<bool>& bAbort,
                                  const std::function<void(uint32_t)>& onArrival, std::string& strError) {
  // The kernel writes an error's lines on its streams too; a run hands them to its caller
  // instead, so the kernel's streams go to a scratch file.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> pScratch(std::tmpfile(), &std::fclose);
  try {
    // The scratch file is declared outside the try block, so it is closed only after the kernel
    // that writes to it is gone. When no temporary file can be made the kernel gets stderr.
    CSmplKernel kernel(0, "Traffic generation", pScratch ? pScratch.get() : stderr);
    CRandomVariates& random = kernel.Random();
    random.Seed(0);

    progress.Reset();
    for (size_t i = 0; i < tests.Count(); ++i) tests.Test(i).Reset();
    FillAdmissionTestParameters(sim, tests.Parameters());
    AdmissionTestParameters& params = tests.Parameters();
    CFlowsTrace trace;
    if (sim.bTrace && !trace.Open(sim.strTracePath, tests.Codes())) {
      strError = "File error writing " + sim.strTracePath;
      return ESimRunEnd::Failed;
    }

    // The mean number of flows present is holding time over interarrival time, so the load fixes
    // the gap: 100 s at 100 Erlangs means one arrival per second on average.
    const double dInterarrival = sim.dDuration / sim.dLoad;
    const double dLoads = static_cast<double>(sim.uUsableLoads);
    uint32_t uPresent = 0;
    // The token of an event is its flow number. Only this first arrival is scheduled from outside;
    // each later one is scheduled by its predecessor.
    kernel.Schedule(ARRIVAL, 0, 1);
    int64_t iLast = 0;
    uint32_t k = 1;
    std::string strVerdicts(tests.Count(), '.');
    // A departure sets k back to an earlier flow's number, which is below uFlows, so only an
    // arrival can end the loop by count. With uFlows = 3 the run ends once arrival 3 is decided,
    // and departures still pending are dropped.
    while (k < sim.uFlows && !bAbort.load(std::memory_order_relaxed)) {
      int32_t iEvent = 0;
      SimToken token = 0;
      if (!kernel.Cause(iEvent, token)) break;
      k = static_cast<uint32_t>(token);
      const int64_t t = kernel.Now();
      progress.miClock.store(t, std::memory_order_relaxed);
      progress.load.Add(static_cast<double>(uPresent), k);

      double dElapsed = 0.0;
      // Events may share a microsecond; the later ones then get an elapsed time of 0.
      if (t > iLast) {
        dElapsed = static_cast<double>(t - iLast);
        iLast = t;
      }
      // Must come before the event is applied: the elapsed interval belongs to the flows that were
      // present up to now, not to the set this event leaves.
      for (size_t i = 0; i < tests.Count(); ++i) tests.Test(i).UpdateStatistics(static_cast<double>(t), dElapsed);

      if (iEvent == ARRIVAL) {
        // The draws keep a fixed order: load, delay, duration, next arrival, hops. Swapping or
        // adding one shifts the random sequence and changes the results for the same parameters.
        // The bound just below dLoads keeps the truncated index in range: 3 loads draw up to
        // 2.99999, hence 0, 1 or 2.
        const uint32_t uLoad = TruncU32(random.uniform(0.0, dLoads - 0.00001));
        const double dDelay = random.uniform(sim.dDelayLow, sim.dDelayHigh);
        const double dDuration = random.expntl(sim.dDuration);
        const double dNext = random.expntl(dInterarrival);
        // Adding 0.99999 gives the upper hop count the same share as the others: bounds 1 and 5
        // draw from 1 to 5.99999 and truncate to 1 .. 5. A fixed hop count uses no draw.
        const uint32_t uHops =
            sim.bHopsDist ? TruncU32(random.uniform(static_cast<double>(sim.uHopsLow),
                                                    static_cast<double>(sim.uHopsHigh) + 0.99999))
                          : sim.uHops;
        progress.duration.Add(dDuration, k);
        progress.delay.Add(dDelay, k);
        progress.next.Add(dNext, k);

        const double dStart = static_cast<double>(t) / MICROSECONDS;
        // The row is written in two halves, because its second half prints trace values and
        // verdicts that are read after the tests have handled the flow.
        if (trace.IsOpen()) trace.Write("%2u  %13.6f  %12.6f  %15.6f  %5u", uLoad, dDelay, dDuration, dStart, uHops);
        for (size_t i = 0; i < tests.Count(); ++i) tests.Test(i).AddFlow(k, uLoad, uHops, dDelay, dDuration, dStart);
        uPresent += 1;
        progress.muPresent.store(uPresent, std::memory_order_relaxed);
        // The departure is scheduled before the tests decide and whatever they decide, so uPresent
        // counts offered flows, not accepted ones, and the arrivals do not depend on any verdict.
        kernel.Schedule(DEPARTURE, Microseconds(dDuration), k);
        for (size_t i = 0; i < tests.Count(); ++i) strVerdicts[i] = tests.Test(i).TestFlow(k) ? '.' : 'X';
        if (trace.IsOpen())
          trace.Write("%12.0f %12.0f %10.0f  %s\n", params.dTraceSigma, params.dTraceRho, params.dTracePeak,
                      strVerdicts.c_str());
        progress.muFlow.store(k, std::memory_order_relaxed);
        if (onArrival) onArrival(k);
        kernel.Schedule(ARRIVAL, Microseconds(dNext), k + 1);
      } else {
        // Each test is told of the departure, including those that turned the flow down.
        for (size_t i = 0; i < tests.Count(); ++i) tests.Test(i).RemoveFlow(k, true);
        uPresent -= 1;
        progress.muPresent.store(uPresent, std::memory_order_relaxed);
      }
    }
    // An abort request that arrives after the last arrival was decided does not count: the run is
    // complete and ends as Finished.
    const bool bAborted = bAbort.load(std::memory_order_relaxed) && k < sim.uFlows;
    for (size_t i = 0; i < tests.Count(); ++i) tests.Test(i).Finish();
    if (!trace.Close()) {
      strError = "File error writing " + sim.strTracePath;
      return ESimRunEnd::Failed;
    }
    return bAborted ? ESimRunEnd::Aborted : ESimRunEnd::Finished;
  } catch (const CSimulationError& error) {
    // The kernel and the trace are already destroyed here; the tests belong to the caller and
    // still need their Finish.
    for (size_t i = 0; i < tests.Count(); ++i) tests.Test(i).Finish();
    strError = error.what();
    return ESimRunEnd::Failed;
  }
}

SSimPointResult CollectResult(const CAdmissionTestSet& tests, uint32_t uFlows) {
  SSimPointResult result;
  for (size_t i = 0; i < tests.Count(); ++i) {
    const CAdmissionTest& test = tests.Test(i);
    result.failRatio.push_back(test.FailRatio());
    result.meanUtil.push_back(test.MeanUtilisation());
    result.meanBW.push_back(test.MeanBW());
    result.peakBW.push_back(test.PeakBW());
    // Seconds for the whole run become microseconds per offered flow: 2 s over 10000 flows gives
    // 200.
    result.testTime.push_back(uFlows == 0 ? 0.0 : test.TestTime() / static_cast<double>(uFlows) * MICROSECONDS);
  }
  return result;
}

}  // namespace tarve
