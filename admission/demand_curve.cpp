/*
 * Decides whether an earliest-deadline-first link can carry a set of flows, either by updating a
 * stored demand curve or by checking a whole set at once. The incremental and batch checks on
 * samples share DeadlineOffset and DemandAt, so they place a deadline on the grid in the same way;
 * the envelope check evaluates the delayed envelopes directly. Releasing a flow recomputes its
 * terms and subtracts them, so it needs the samples, deadline and step used when the flow was
 * added.
 */
#include "admission/demand_curve.h"

#include <algorithm>
#include <cmath>

#include "envelope/piecewise/piecewise.h"

namespace tarve {

namespace {

// Where a deadline falls on the grid of a flow of n samples: k0 whole steps and the fraction f.
// False when the long-run sample E[n - 1 - k0] does not exist.
struct SOffset {
  int64_t iK0 = 0;
  double dF = 1.0;
};

// With D = 0.1 and dt = 0.04 the deadline is 2 whole steps and f = 0.5. At t = 5 this gives k = 3
// and the demand 0.5 x E[3] + 0.5 x E[2], the envelope interpolated at 2.5 steps.
bool DeadlineOffset(uint32_t n, double dD, double dDt, SOffset& offset) {
  const double dSteps = std::trunc(dD / dDt);
  // The negated comparisons also turn away a quotient that is not a number. The check has to
  // precede the cast, which is undefined for a value outside the integer's range.
  if (n == 0 || !(dSteps >= 0.0) || !(dSteps <= static_cast<double>(n) - 1.0)) return false;
  offset.iK0 = static_cast<int64_t>(dSteps);
  offset.dF = (dD - static_cast<double>(offset.iK0) * dDt) / dDt;
  // For a deadline on a grid point, f = 0 would select E[k - 1], one step too early; 1 selects
  // E[k].
  if (offset.dF == 0.0) offset.dF = 1.0;
  return true;
}

// The flow's demand at grid index t; false when it has none there (k < 1).
bool DemandAt(std::span<const double> E, uint32_t n, const SOffset& offset, int64_t t, double& dTerm) {
  int64_t k = t - offset.iK0;
  if (k < 1) return false;
  // Past the last sample the demand stays flat at its final value.
  k = std::min<int64_t>(k, static_cast<int64_t>(n) - 1);
  dTerm = offset.dF * E[k] + (1.0 - offset.dF) * E[k - 1];
  return true;
}

uint32_t LongestSamples(std::span<const SEdfFlow> flows) {
  uint32_t uN = 0;
  for (const SEdfFlow& flow : flows) uN = std::max(uN, static_cast<uint32_t>(flow.mSamples.size()));
  return uN;
}

}  // namespace

bool EDFDemandAdmit(CDemandCurve& curve, std::span<const double> E, uint32_t n, double dD, double dDt, uint32_t uC,
                    uint32_t uM) {
  SOffset offset;
  if (n > E.size() || !DeadlineOffset(n, dD, dDt, offset)) return false;
  const double dC = static_cast<double>(uC);
  const double dM = static_cast<double>(uM);
  bool bOk = true;
  // The loop goes on after a failed instant, so that the flow's full demand is in the curve and
  // EDFDemandRelease can subtract exactly the same terms.
  for (uint32_t t = 1; t < curve.muSize; ++t) {
    double dTerm = 0.0;
    // Instants where this flow demands nothing are neither changed nor checked again.
    if (!DemandAt(E, n, offset, t, dTerm)) continue;
    curve.mdDemand[t] += dTerm;
    if (dC * dDt * static_cast<double>(t) < curve.mdDemand[t] + dM) bOk = false;
  }
  curve.mdTotal += E[n - 1 - offset.iK0];
  // The curve's whole span is the yardstick: at 155000000 b/s, a step of 0.04 s and 1000 places,
  // the total may reach 6.2e9 bits.
  const bool bRate = curve.mdTotal / (dC * dDt * static_cast<double>(curve.muSize)) <= 1.0;
  return bOk && bRate;
}

void EDFDemandRelease(CDemandCurve& curve, std::span<const double> E, uint32_t n, double dD, double dDt) {
  SOffset offset;
  if (n > E.size() || !DeadlineOffset(n, dD, dDt, offset)) return;
  for (uint32_t t = 1; t < curve.muSize; ++t) {
    double dTerm = 0.0;
    if (DemandAt(E, n, offset, t, dTerm)) curve.mdDemand[t] -= dTerm;
  }
  curve.mdTotal -= E[n - 1 - offset.iK0];
}

bool EDFDemandTest(CDemandCurve& curve, std::span<const double> E, uint32_t n, double dD, double dDt, uint32_t uC,
                   uint32_t uM) {
  if (EDFDemandAdmit(curve, E, n, dD, dDt, uC, uM)) return true;
  // When the flow was turned away for its deadline or sample count, nothing was added; the release
  // applies the same guard and subtracts nothing.
  EDFDemandRelease(curve, E, n, dD, dDt);
  return false;
}

bool EDFDemandTest(CDemandCurve& curve, const SEdfFlow& flow, double dDt, uint32_t uC, uint32_t uM) {
  return EDFDemandTest(curve, flow.mSamples, static_cast<uint32_t>(flow.mSamples.size()), flow.mdD, dDt, uC, uM);
}

void EDFDemandRelease(CDemandCurve& curve, const SEdfFlow& flow, double dDt) {
  EDFDemandRelease(curve, flow.mSamples, static_cast<uint32_t>(flow.mSamples.size()), flow.mdD, dDt);
}

bool EDFUtilisationCondition(std::span<const SEdfFlow> flows, double dDt, uint32_t uC) {
  // Without this, N would be 0 and the quotient 0 / 0, which fails the comparison.
  if (flows.empty()) return true;
  const uint32_t uN = LongestSamples(flows);
  double dSum = 0.0;
  for (const SEdfFlow& flow : flows) {
    SOffset offset;
    const uint32_t n = static_cast<uint32_t>(flow.mSamples.size());
    if (!DeadlineOffset(n, flow.mdD, dDt, offset)) return false;
    dSum += flow.mSamples[n - 1 - offset.iK0];
  }
  return dSum / (static_cast<double>(uC) * dDt * static_cast<double>(uN)) <= 1.0;
}

bool EDFDemandCondition(std::span<const SEdfFlow> flows, double dDt, uint32_t uC, uint32_t uM) {
  const uint32_t uN = LongestSamples(flows);
  std::vector<SOffset> offsets(flows.size());
  for (size_t i = 0; i < flows.size(); ++i) {
    if (!DeadlineOffset(static_cast<uint32_t>(flows[i].mSamples.size()), flows[i].mdD, dDt, offsets[i]))
      return false;
  }
  const double dC = static_cast<double>(uC);
  const double dM = static_cast<double>(uM);
  for (uint32_t t = 1; t < uN; ++t) {
    double dSum = 0.0;
    for (size_t i = 0; i < flows.size(); ++i) {
      double dTerm = 0.0;
      const std::span<const double> E = flows[i].mSamples;
      if (DemandAt(E, static_cast<uint32_t>(E.size()), offsets[i], t, dTerm)) dSum += dTerm;
    }
    // Also checked where no flow has demand yet, unlike in EDFDemandAdmit: with C = 10000 b/s, dt
    // = 0.04 and M = 428, the instant t = 1 offers 400 bits and fails on the packet alone.
    if (dC * dDt * static_cast<double>(t) < dSum + dM) return false;
  }
  return true;
}

bool EDFExactSchedulable(std::span<const SEdfFlow> flows, double dDt, uint32_t uC, uint32_t uM) {
  return EDFUtilisationCondition(flows, dDt, uC) && EDFDemandCondition(flows, dDt, uC, uM);
}

bool EDFEnvelopeSchedulable(std::span<const SEdfFlow> flows, double dDt, uint32_t uC, uint32_t uM,
                            double dHorizon) {
  const double dC = static_cast<double>(uC);
  const double dSteps = std::trunc(dHorizon / dDt);
  double dLongRun = 0.0;
  for (const SEdfFlow& flow : flows)
    dLongRun += EvalPiecewiseLinearEnvelope(flow.mdRho, flow.mdSigma, flow.muNumSeg, dHorizon);
  // The long-run check takes the envelopes at the full horizon, without shifting them by the
  // deadlines.
  if (dLongRun / (dC * dHorizon) > 1.0) return false;
  // With a horizon shorter than one step there is no instant to check, and the rate condition
  // alone decides.
  if (!(dSteps >= 1.0)) return true;
  const uint64_t uSteps = static_cast<uint64_t>(dSteps);
  const double dM = static_cast<double>(uM);
  // The horizon itself is left out: a horizon of 1 s with a step of 0.25 s checks t = 1 to 3.
  for (uint64_t t = 1; t < uSteps; ++t) {
    const double dT = static_cast<double>(t) * dDt;
    double dTotal = 0.0;
    for (const SEdfFlow& flow : flows) {
      // A flow counts only strictly after its deadline, so its burst does not weigh on earlier
      // instants.
      if (dT - flow.mdD > 0.0)
        dTotal += EvalPiecewiseLinearEnvelope(flow.mdRho, flow.mdSigma, flow.muNumSeg, dT - flow.mdD);
    }
    if (dTotal + dM > dC * dDt * static_cast<double>(t)) return false;
  }
  return true;
}

}  // namespace tarve
