/*
 * Decides whether a flow fits on the link by testing its envelope and deadline against a shared
 * slack curve. The base test turns a flow's table entries into spans and passes them to the curve
 * with the link parameters. The one-bucket test first overwrites those entries with a reservation,
 * then runs the base test. Removal reads the same entries, so they must stay unchanged while the
 * flow is admitted.
 */
#include "admission/slack_admission.h"

#include <cassert>

#include "admission/hop_terms.h"
#include "envelope/reservation/optimal_reservation.h"

namespace tarve {

namespace {

// A null array yields an empty span, hence zero segments, which RCEDFAdmit rejects and
// RCEDFRelease ignores.
std::span<const double> Segments(const std::unique_ptr<double[]>& pValues, uint32_t uCount) {
  return {pValues.get(), pValues ? uCount : 0};
}

}  // namespace

double SlackDeadline(double dDelay, uint32_t uC, uint32_t uM) {
  if (uM > 0) dDelay -= static_cast<double>(uM) / static_cast<double>(uC);
  return dDelay;
}

bool CSlackCurveAdmission::Admit(std::span<const double> sigma, std::span<const double> rho, double dDelay,
                                 uint32_t uC, uint32_t uM, double dHorizon) {
  // The segment count comes from rho alone, so sigma needs at least as many entries.
  return RCEDFAdmit(mCurve, sigma, rho, static_cast<uint32_t>(rho.size()), dDelay, uC, uM, dHorizon);
}

void CSlackCurveAdmission::Release(std::span<const double> sigma, std::span<const double> rho, double dDelay,
                                   uint32_t uC, uint32_t uM, double dHorizon) {
  RCEDFRelease(mCurve, sigma, rho, static_cast<uint32_t>(rho.size()), dDelay, uC, uM, dHorizon);
}

CSlackCurveTest::CSlackCurveTest(AdmissionTestParameters& params, std::unique_ptr<CSlackAdmission> pCurve,
                                 SLoadNeeds needs)
    : CAdmissionTest(params, needs), mpCurve(std::move(pCurve)) {
  assert(mpCurve && "pCurve != nullptr");
}

bool CSlackCurveTest::Admit(uint32_t uPos) {
  // Written so that a deadline that is not a number is refused too.
  if (!(SlackDeadline(mdD[uPos], mParams.uC, mParams.uM) > 0.0)) return false;
  return mpCurve->Admit(Segments(mpSigma[uPos], muNumSeg[uPos]), Segments(mpRho[uPos], muNumSeg[uPos]), mdD[uPos],
                        mParams.uC, mParams.uM, mdHorizon);
}

void CSlackCurveTest::OnRemoveFlow(uint32_t uPos) {
  mpCurve->Release(Segments(mpSigma[uPos], muNumSeg[uPos]), Segments(mpRho[uPos], muNumSeg[uPos]), mdD[uPos],
                   mParams.uC, mParams.uM, mdHorizon);
}

bool CRCEDFLBTest::Admit(uint32_t uPos) {
  const double dM = mParams.uM, dC = mParams.uC;
  const SNetworkPath path = HopPath(muHops[uPos], mParams.uM, mParams.uM, mParams.uC);
  const double dR = OptimalReservation(Load(muLoad[uPos]).points, mdD[uPos], path, true).dR;
  // The negated test also catches NaN, and returns before the table entries are replaced.
  if (!(dR > 0.0)) return false;
  mpRho[uPos] = std::make_unique<double[]>(1);
  mpSigma[uPos] = std::make_unique<double[]>(1);
  mpRho[uPos][0] = dR;
  mpSigma[uPos][0] = 0.0;
  muNumSeg[uPos] = 1;
  // Replaces the requested deadline, already consumed above. With M = 1000, R = 100000 and C =
  // 1000000 this is 0.011, and SlackDeadline leaves M / R = 0.01.
  mdD[uPos] = dM / dR + dM / dC;
  return CSlackCurveTest::Admit(uPos);
}

}  // namespace tarve
