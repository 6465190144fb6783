#include "envelope/reservation/optimal_shaper.h"

#include "envelope/reservation/optimal_reservation.h"
#include "equations/intserv.h"

namespace tarve {

SReservation OptimalShaperEP(const CEnvelopePoints& ep, double dD, const SNetworkPath& path) {
  const uint32_t n = ep.muNumPoints < MAX_ENVELOPE_POINTS ? ep.muNumPoints : MAX_ENVELOPE_POINTS;
  const double dM = path.uM, dCtot = path.dCtot, dDtot = path.dDtot;
  if (n == 0 || dD < dDtot) return NO_RESERVATION;
  // Written so that a delay that is not a number (no peak rate and no packet) fails too.
  if (!((dM + dCtot) / ep.mdPeak + dDtot <= dD)) return NO_RESERVATION;
  uint32_t uLo = 0, uHi = n, uIterations = 0;
  for (;;) {
    const uint32_t uMid = (uLo + uHi) / 2;
    const double dRho = ep.mdRho[uMid];
    const double dT = static_cast<double>(ep.muIntervals[uMid]) * ep.mdInterval;
    const double dE = ep.mdE[uMid];
    // The shaper's delay (E - rho T) / rho plus the network's (M + Ctot) / rho + Dtot.
    const double dDelay = (dM + dCtot + dE - dRho * dT) / dRho + dDtot;
    if (dDelay < dD) uLo = uMid;
    if (dDelay > dD) uHi = uMid;
    ++uIterations;
    if (uIterations >= MAX_RESERVATION_ITERATIONS || uHi - uLo <= 1) break;
  }
  const uint32_t k = uHi < n ? uHi : n - 1;
  const double dT = static_cast<double>(ep.muIntervals[k]) * ep.mdInterval;
  const double dE = ep.mdE[k];
  SReservation result;
  result.dR = (dE + dCtot + dM) / (dD - dDtot + dT);
  result.dSigma = dE - result.dR * dT;
  result.uIterations = uIterations;
  return result;
}

SReservation OptimalShaper(const CEnvelopePoints& ep, double dD, const SNetworkPath& path) {
  SReservation result = OptimalShaperEP(ep, dD, path);
  if (result.dR != -1.0 && result.dSigma >= static_cast<double>(path.uM)) return result;
  result.dSigma = 0.0;
  result.dR = BurstFreeRate(dD, path);
  return result;
}

}  // namespace tarve
