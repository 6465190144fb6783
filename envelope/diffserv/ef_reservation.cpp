/*
 * Bisects on the service rate: a faster drain leaves a smaller backlog and so needs a lower EF
 * rate, which tells on which side of the probe the balance lies.
 */
#include "envelope/diffserv/ef_reservation.h"

#include <cmath>

#include "envelope/sigma/sigma_rho.h"
#include "equations/diffserv.h"

namespace tarve {

namespace {
constexpr uint32_t MAX_EF_BISECTION_STEPS = 1000;  // "iterations > 1000" ends the search
}

SReservation OptimalEFReservationTrace(std::span<const double> samples, double dInterval, double dD, double dPeak,
                                       const SNetworkPath& path) {
  // With D equal to Etot and at least one hop, the quotient is infinite and exceeds a finite peak.
  if (dD < path.dEtot || static_cast<double>(path.uHops) / (dD - path.dEtot) > dPeak) return NO_RESERVATION;
  double dLo = 0.0, dHi = dPeak;
  SReservation result;
  for (;;) {
    const double dRho = (dLo + dHi) / 2.0;
    result.dSigma = MaxBacklog(samples, dInterval, dRho);
    result.dR = EfRate(dD, result.dSigma, path);
    if (result.dR < dRho) dHi = dRho;
    if (result.dR > dRho) dLo = dRho;
    ++result.uIterations;
    // Whole parts are compared, so 1500.2 against a probe of 1500.7 ends the search.
    if (result.uIterations > MAX_EF_BISECTION_STEPS || std::trunc(result.dR) == std::trunc(dRho)) break;
  }
  return result;
}

}  // namespace tarve
