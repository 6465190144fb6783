#include "admission/rate_tests.h"

#include "admission/hop_terms.h"
#include "base/numbers.h"
#include "envelope/reservation/optimal_reservation.h"
#include "envelope/reservation/optimal_shaper.h"

namespace tarve {

namespace {

// The GPS tests' rate, truncated to a signed 32-bit integer. Only a positive rate can be
// reserved: -1 is no reservation below the peak rate, and 0 the burst-free rate of a delay
// shorter than the path's Dtot, which no rate meets.
bool ReserveGps(double dRate, int32_t& iRate) {
  iRate = TruncI32(dRate);
  return iRate > 0;
}

}  // namespace

bool CReservedRateTest::Reserve(uint32_t uPos, uint32_t uRate) {
  if (uRate > mParams.uC - muTotalReserved) return false;
  muTotalReserved += uRate;
  muReserved[uPos] = uRate;
  return true;
}

bool CCBRPeakTest::Admit(uint32_t uPos) { return Reserve(uPos, TruncU32(Load(muLoad[uPos]).points.mdPeak)); }

bool CCBRMeanTest::Admit(uint32_t uPos) { return Reserve(uPos, TruncU32(mdFlowMean[uPos])); }

bool CGPSOptimTest::Admit(uint32_t uPos) {
  const SNetworkPath path = HopPath(muHops[uPos], mParams.uM, mParams.uMTU, mParams.uC);
  const SReservation reservation = OptimalReservation(Load(muLoad[uPos]).points, mdD[uPos], path, true);
  int32_t iRate = 0;
  if (!ReserveGps(reservation.dR, iRate)) return false;
  return Reserve(uPos, static_cast<uint32_t>(iRate));
}

bool CGPSSubOptTest::Admit(uint32_t uPos) {
  const CEnvelopePoints& points = Load(muLoad[uPos]).points;
  const SNetworkPath path = HopPath(muHops[uPos], mParams.uM, mParams.uMTU, mParams.uC);
  const SReservation reservation = OptimalShaper(points, mdD[uPos], path);
  mParams.dTraceSigma = reservation.dSigma;
  mParams.dTraceRho = reservation.dR;
  mParams.dTracePeak = points.mdPeak;
  int32_t iRate = 0;
  if (!ReserveGps(reservation.dR, iRate)) return false;
  return Reserve(uPos, static_cast<uint32_t>(iRate));
}

}  // namespace tarve
