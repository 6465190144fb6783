/*
 * Runs the bookkeeping shared by the admission tests: a table of flows in parallel arrays, packed
 * in arrival order, and the statistics of a run. AddFlow fills the entry at the end of the table,
 * TestFlow lets the derived test decide and takes a rejected flow out, and RemoveFlow closes the
 * gap. Positions therefore shift on removal, and callers name a flow by its number, which must be
 * unique in the table because the first match is used. The derived hooks run while the flow's
 * entry is in place.
 */
#include "admission/admission_test.h"

#include <algorithm>
#include <cassert>

#include "admission/precise_time.h"
#include "base/format.h"

namespace tarve {

// The counters the progress window reads while a run goes on are read whole, without a lock.
static_assert(std::atomic<uint32_t>::is_always_lock_free && std::atomic<double>::is_always_lock_free);

namespace {

// Moves the entries after uPos one place down over positions uPos .. uEnd-1.
template <class T>
void ShiftDown(std::array<T, MAX_FLOWS>& entries, uint32_t uPos, uint32_t uEnd) {
  // With uPos 1 and uEnd 4, entries 2 and 3 move to 1 and 2. Place 3 keeps its old value for plain
  // types, so the caller must clear it.
  std::move(entries.begin() + uPos + 1, entries.begin() + uEnd, entries.begin() + uPos);
}

// A test's name without its padding, for a message.
std::string TrimmedName(const char* pszName) {
  std::string strName = pszName;
  // For a name of blanks alone the search gives npos, and npos + 1 wraps to 0, so the whole string
  // is erased.
  strName.erase(strName.find_last_not_of(' ') + 1);
  return strName;
}

}  // namespace

CAdmissionTest::CAdmissionTest(AdmissionTestParameters& params, SLoadNeeds needs) : mParams(params), mNeeds(needs) {}

CAdmissionTest::~CAdmissionTest() = default;

void CAdmissionTest::Reset() {
  muFailures.store(0, std::memory_order_relaxed);
  mdBWArea = 0.0;
  mdCurrentBW = 0.0;
  mdPeakBW = 0.0;
  mdTestTime = 0.0;
  for (uint32_t i = 0; i < MAX_FLOWS; ++i) ClearEntry(i);
  muNumFlows = 0;
  // Runs last, so the derived test builds its state against an empty table.
  OnReset();
}

bool CAdmissionTest::AddFlow(uint32_t uFlow, uint32_t uLoad, uint32_t uHops, double dDelay, double dDuration,
                             double dStartTime) {
  const uint32_t i = muNumFlows;
  // The index check must come before LoadProblem, which reads the load without a range check.
  if (i >= MAX_FLOWS || uLoad >= mParams.loads.size() || !LoadProblem(uLoad).empty()) {
    muFailures.fetch_add(1, std::memory_order_relaxed);
    return false;
  }
  muFlowNum[i] = uFlow;
  mdFlowMean[i] = Load(uLoad).points.mdMean;
  muHops[i] = uHops;
  muLoad[i] = uLoad;
  mdDuration[i] = dDuration;
  mdStartTime[i] = dStartTime;
  // The hook may read the columns written above, such as muHops, so it must follow them. The flow
  // is not yet counted in muNumFlows at this point.
  OnAddFlow(i, uLoad, dDelay);
  muNumFlows = i + 1;
  return true;
}

bool CAdmissionTest::TestFlow(uint32_t uFlow) {
  const int64_t iPos = FindFlow(uFlow);
  if (iPos < 0) return false;
  const uint32_t uPos = static_cast<uint32_t>(iPos);
  const double dStart = GetPreciseTime();
  const bool bOk = Admit(uPos);
  if (bOk) {
    mdCurrentBW += mdFlowMean[uPos];
  } else {
    muFailures.fetch_add(1, std::memory_order_relaxed);
    // A rejected flow never entered mdCurrentBW or the test's own state, so it leaves with
    // bRelease false. This removal is part of the measured test time.
    RemoveFlow(uFlow, false);
  }
  mdTestTime += GetPreciseTime() - dStart;
  return bOk;
}

bool CAdmissionTest::RemoveFlow(uint32_t uFlow, bool bRelease) {
  const int64_t iPos = FindFlow(uFlow);
  if (iPos < 0) return false;
  const uint32_t i = static_cast<uint32_t>(iPos);
  if (bRelease) {
    mdCurrentBW -= mdFlowMean[i];
    // Must precede the shifting: the hook reads the flow's deadline and samples at position i,
    // which afterwards belong to the next flow.
    OnRemoveFlow(i);
  }
  mpSigma[i].reset();
  mpRho[i].reset();
  const uint32_t n = muNumFlows;
  ShiftDown(mdFlowMean, i, n);
  ShiftDown(mdD, i, n);
  ShiftDown(mdDuration, i, n);
  ShiftDown(mdStartTime, i, n);
  ShiftDown(muHops, i, n);
  ShiftDown(muFlowNum, i, n);
  ShiftDown(muLoad, i, n);
  ShiftDown(mpSamples, i, n);
  ShiftDown(muNumSamples, i, n);
  ShiftDown(mpRho, i, n);
  ShiftDown(mpSigma, i, n);
  ShiftDown(muNumSeg, i, n);
  ShiftDown(muReserved, i, n);
  // After the shift the last place still repeats the plain values of the entry before it; clearing
  // it keeps unused places at 0 or null.
  ClearEntry(n - 1);
  muNumFlows = n - 1;
  return true;
}

void CAdmissionTest::Finish() {
  OnFinish();
  const uint32_t uOffered = mParams.uOfferedFlows;
  // Failures include both refusals by AddFlow and rejections by TestFlow: 25 of 200 offered flows
  // give 0.125.
  mdFailRatio = uOffered == 0 ? 0.0 : static_cast<double>(Failures()) / static_cast<double>(uOffered);
}

void CAdmissionTest::UpdateStatistics(double dNow, double dElapsed) {
  mdPeakBW = std::max(mdPeakBW, mdCurrentBW);
  if (dElapsed > 0.0) {
    mdBWArea += mdCurrentBW * dElapsed;
    // The mean is taken from time 0: 2 Mb/s for 3 s and then 4 Mb/s for 1 s give an area of 10 Mb
    // and, at dNow = 4, a mean of 2.5 Mb/s.
    mdMeanBW.store(mdBWArea / dNow, std::memory_order_relaxed);
  }
}

double CAdmissionTest::MeanUtilisation() const {
  if (mParams.uC == 0) return 0.0;
  return MeanBW() * 100.0 / static_cast<double>(mParams.uC);
}

double CAdmissionTest::MeanTestTime() const {
  if (mParams.uOfferedFlows == 0) return 0.0;
  return mdTestTime / static_cast<double>(mParams.uOfferedFlows);
}

SFlowView CAdmissionTest::Flow(uint32_t uPos) const {
  assert(uPos < muNumFlows && "uPos < muNumFlows");
  SFlowView flow;
  flow.uFlowNum = muFlowNum[uPos];
  flow.uLoad = muLoad[uPos];
  flow.uHops = muHops[uPos];
  flow.dFlowMean = mdFlowMean[uPos];
  flow.dD = mdD[uPos];
  flow.dDuration = mdDuration[uPos];
  flow.dStartTime = mdStartTime[uPos];
  flow.pSamples = mpSamples[uPos];
  flow.uNumSamples = muNumSamples[uPos];
  // The span refers to the table's own array, so it must not be used once this flow is removed or
  // the test is reset. It stays empty for a flow without segments.
  if (mpRho[uPos]) flow.rho = {mpRho[uPos].get(), muNumSeg[uPos]};
  if (mpSigma[uPos]) flow.sigma = {mpSigma[uPos].get(), muNumSeg[uPos]};
  flow.uReserved = muReserved[uPos];
  return flow;
}

std::string CAdmissionTest::LoadProblem() const {
  for (uint32_t j = 0; j < mParams.loads.size(); ++j) {
    std::string strProblem = LoadProblem(j);
    if (!strProblem.empty()) return strProblem;
  }
  return {};
}

std::string CAdmissionTest::LoadProblem(uint32_t uLoad) const {
  const SAdmissionLoad& load = Load(uLoad);
  if (load.envelope.size() < mNeeds.uSamples) {
    return Format("Load \"%s\" has %u envelope samples; the test %s needs %u", load.strName.c_str(),
                  static_cast<uint32_t>(load.envelope.size()), TrimmedName(GetName()).c_str(), mNeeds.uSamples);
  }
  // A segment needs both a rate and a burst, so the shorter list counts: 4 rates and 3 bursts make
  // 3 segments.
  const size_t uSegments = std::min(load.segmentRates.size(), load.segmentBursts.size());
  if (mNeeds.bSegments && uSegments < mParams.uSegments) {
    return Format("Load \"%s\" has %u segments; the test %s needs %u", load.strName.c_str(),
                  static_cast<uint32_t>(uSegments), TrimmedName(GetName()).c_str(), mParams.uSegments);
  }
  return {};
}

void CAdmissionTest::ClearEntry(uint32_t uPos) {
  mdFlowMean[uPos] = 0.0;
  mdD[uPos] = 0.0;
  mdDuration[uPos] = 0.0;
  mdStartTime[uPos] = 0.0;
  muHops[uPos] = 0;
  muFlowNum[uPos] = 0;
  muLoad[uPos] = 0;
  mpSamples[uPos] = nullptr;
  muNumSamples[uPos] = 0;
  mpRho[uPos].reset();
  mpSigma[uPos].reset();
  muNumSeg[uPos] = 0;
  muReserved[uPos] = 0;
}

// Linear search over the flows in use. The signed 64-bit result keeps -1 distinct from any
// position.
int64_t CAdmissionTest::FindFlow(uint32_t uFlow) const {
  for (uint32_t i = 0; i < muNumFlows; ++i) {
    if (muFlowNum[i] == uFlow) return i;
  }
  return -1;
}

}  // namespace tarve
