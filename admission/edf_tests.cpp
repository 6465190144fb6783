/*
 * Derives what the earliest-deadline-first tests need to know of a flow and, for the exact test,
 * decides on it. Each OnAddFlow writes a local deadline to the flow's table entry, together with
 * either borrowed envelope samples or segments the entry owns. The exact test's Admit and
 * OnRemoveFlow later read that same entry, so it must stay unchanged between them for the demand
 * curve to balance.
 */
#include "admission/edf_tests.h"

#include <algorithm>
#include <span>

#include "admission/edf_flow.h"
#include "admission/slack_curve.h"

namespace tarve {

namespace {

// Gives the flow at uPos its own copy of the first uCount segments of (rates, bursts).
void OwnSegments(std::unique_ptr<double[]>& pRho, std::unique_ptr<double[]>& pSigma, std::span<const double> rates,
                 std::span<const double> bursts, uint32_t uCount) {
  // Both spans must hold at least uCount values, as the copies below do not check.
  pRho = std::make_unique<double[]>(uCount);
  pSigma = std::make_unique<double[]>(uCount);
  std::copy_n(rates.begin(), uCount, pRho.get());
  std::copy_n(bursts.begin(), uCount, pSigma.get());
}

}  // namespace

// Splits the delay evenly over the hops and takes off H packet times: 0.5 s over 5 hops, with M =
// 428 and C = 155000000, gives 0.1 - 0.0000138 s. A short delay can make the result negative.
double HopDeadline(double dDelay, uint32_t uHops, uint32_t uC, uint32_t uM) {
  if (uHops == 0) return 0.0;
  const double dH = uHops;
  return dDelay / dH - dH * static_cast<double>(uM) / static_cast<double>(uC);
}

CEDFExactTest::CEDFExactTest(AdmissionTestParameters& params)
    : CAdmissionTest(params, SLoadNeeds{EDF_DEMAND_SIZE, false}) {}

void CEDFExactTest::OnAddFlow(uint32_t puFlowIndex, uint32_t uLoad, double dDelay) {
  mpSamples[puFlowIndex] = Load(uLoad).envelope.data();
  // The constructor asks for this many samples, so AddFlow has already refused a load with fewer.
  muNumSamples[puFlowIndex] = EDF_DEMAND_SIZE;
  mdD[puFlowIndex] = HopDeadline(dDelay, muHops[puFlowIndex], mParams.uC, mParams.uM);
}

bool CEDFExactTest::Admit(uint32_t uPos) {
  // HopDeadline gives 0 for zero hops, which the demand test could accept as a deadline, so the
  // flow is refused here.
  if (muHops[uPos] == 0) return false;
  const std::span<const double> samples(mpSamples[uPos], muNumSamples[uPos]);
  // On a rejection the curve has already been restored, which is why TestFlow can drop the flow
  // without OnRemoveFlow.
  return EDFDemandTest(*mDemand, samples, muNumSamples[uPos], mdD[uPos], mParams.dSampleStep, mParams.uC,
                       mParams.uM);
}

void CEDFExactTest::OnRemoveFlow(uint32_t uPos) {
  const std::span<const double> samples(mpSamples[uPos], muNumSamples[uPos]);
  EDFDemandRelease(*mDemand, samples, muNumSamples[uPos], mdD[uPos], mParams.dSampleStep);
}

CShapedSlackTest::CShapedSlackTest(AdmissionTestParameters& params, std::unique_ptr<CSlackAdmission> pCurve)
    : CSlackCurveTest(params, std::move(pCurve), SLoadNeeds{0, true}) {}

void CShapedSlackTest::OnAddFlow(uint32_t puFlowIndex, uint32_t uLoad, double dDelay) {
  const SAdmissionLoad& load = Load(uLoad);
  uint32_t n = mParams.uSegments;
  // Shaping works on the flow's own copy, since the load's segments are shared by its other flows.
  OwnSegments(mpRho[puFlowIndex], mpSigma[puFlowIndex], load.segmentRates, load.segmentBursts, n);
  muNumSeg[puFlowIndex] = n;
  const uint32_t uHops = muHops[puFlowIndex];
  // Written so that a delay that is not a number is refused too.
  if (!(dDelay > 0.0) || uHops == 0 || n == 0) {
    // The hook cannot refuse a flow, so the entry gets deadline 0 and stays in the table until
    // TestFlow decides.
    mdD[puFlowIndex] = 0.0;
    return;
  }
  const double ds = ShapeEnvelope(std::span<double>(mpRho[puFlowIndex].get(), n),
                                  std::span<double>(mpSigma[puFlowIndex].get(), n), n, dDelay, Divisor(uHops));
  muNumSeg[puFlowIndex] = n;
  // The value returned by shaping is taken off once and the rest is shared by the hops: a delay of
  // 1 s, ds = 0.2 and 4 hops give 0.2 s each.
  mdD[puFlowIndex] = (dDelay - ds) / static_cast<double>(uHops);
}

void CEDFFixedBurstTest::OnAddFlow(uint32_t puFlowIndex, uint32_t uLoad, double dDelay) {
  SEdfFlow flow;
  FixedBurstFlowEnvelope(Load(uLoad).points, mParams.uM, flow);
  OwnSegments(mpRho[puFlowIndex], mpSigma[puFlowIndex], flow.mdRho, flow.mdSigma, 2);
  muNumSeg[puFlowIndex] = 2;
  mdD[puFlowIndex] = HopDeadline(dDelay, muHops[puFlowIndex], mParams.uC, mParams.uM);
}

void CEDFConcaveHullTest::OnAddFlow(uint32_t puFlowIndex, uint32_t uLoad, double dDelay) {
  SEdfFlow flow;
  HullFlowEnvelope(Load(uLoad).points, ADMISSION_SEGMENTS, flow);
  // Copies the full capacity, while muNumSeg below says how many segments are valid; readers must
  // go by that count.
  OwnSegments(mpRho[puFlowIndex], mpSigma[puFlowIndex], flow.mdRho, flow.mdSigma, ADMISSION_SEGMENTS);
  muNumSeg[puFlowIndex] = flow.muNumSeg;
  mdD[puFlowIndex] = HopDeadline(dDelay, muHops[puFlowIndex], mParams.uC, mParams.uM);
}

}  // namespace tarve
