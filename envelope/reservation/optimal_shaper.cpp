#include "envelope/reservation/optimal_shaper.h"

#include "envelope/reservation/optimal_reservation.h"
#include "equations/intserv.h"

namespace tarve {

double OptimalShaperEP(const CEnvelopePoints& ep, double pdD, double pdCtot, double pdDtot, double pdM,
                       double& pdSigmaS, double& pdR, uint32_t& puIterations) {
  const uint32_t n = ep.muNumPoints < MAX_ENVELOPE_POINTS ? ep.muNumPoints : MAX_ENVELOPE_POINTS;
  if (n == 0 || pdD < pdDtot) return -1.0;
  // Written so that a delay that is not a number (no peak rate and no packet) fails too.
  if (!((pdM + pdCtot) / ep.mdPeak + pdDtot <= pdD)) return -1.0;
  uint32_t uLo = 0, uHi = n, uIterations = 0;
  for (;;) {
    const uint32_t uMid = (uLo + uHi) / 2;
    const double dRho = ep.mdRho[uMid];
    const double dT = static_cast<double>(ep.muIntervals[uMid]) * ep.mdInterval;
    const double dE = ep.mdE[uMid];
    // The shaper's delay (E - rho T) / rho plus the network's (M + Ctot) / rho + Dtot.
    const double dDelay = (pdM + pdCtot + dE - dRho * dT) / dRho + pdDtot;
    if (dDelay < pdD) uLo = uMid;
    if (dDelay > pdD) uHi = uMid;
    ++uIterations;
    if (uIterations >= MAX_RESERVATION_ITERATIONS || uHi - uLo <= 1) break;
  }
  const uint32_t k = uHi < n ? uHi : n - 1;
  const double dT = static_cast<double>(ep.muIntervals[k]) * ep.mdInterval;
  const double dE = ep.mdE[k];
  pdR = (dE + pdCtot + pdM) / (pdD - pdDtot + dT);
  pdSigmaS = dE - pdR * dT;
  puIterations = uIterations;
  return pdR;
}

double OptimalShaper(const CEnvelopePoints& ep, double pdD, double pdCtot, double pdDtot, double pdM,
                     double& pdSigmaS, double& pdR, uint32_t& puIterations) {
  const double dResult = OptimalShaperEP(ep, pdD, pdCtot, pdDtot, pdM, pdSigmaS, pdR, puIterations);
  if (dResult != -1.0 && pdSigmaS >= pdM) return dResult;
  pdSigmaS = 0.0;
  pdR = BurstFreeRate(pdD, pdCtot, pdDtot, pdM);
  return pdR;
}

}  // namespace tarve
