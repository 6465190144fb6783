#include "envelope/reservation/optimal_reservation.h"

#include <cmath>

#include "envelope/sigma/sigma_rho.h"
#include "equations/intserv.h"

namespace tarve {

namespace {

uint32_t ValidPoints(const CEnvelopePoints& ep) {
  return ep.muNumPoints < MAX_ENVELOPE_POINTS ? ep.muNumPoints : MAX_ENVELOPE_POINTS;
}

// Equal integer parts, each truncated toward zero; std::trunc keeps values beyond any
// integer type apart, and a NaN never ends the search.
bool SameIntegerPart(double dA, double dB) { return std::trunc(dA) == std::trunc(dB); }

// The bisection on the rate shared by the trace and interpolation methods: sigma(rho) comes
// from the callable, the rate needed from the reservation equation.
template <class SigmaOf>
SReservation BisectOnRate(SigmaOf sigmaOf, double dD, double dPeak, const SNetworkPath& path, bool bPg) {
  double dLo = 0.0, dHi = dPeak;
  SReservation result;
  for (;;) {
    const double dRho = (dLo + dHi) / 2.0;
    result.dSigma = sigmaOf(dRho);
    result.dR = RequiredRate(dD, {result.dSigma, dRho, dPeak}, path, bPg);
    if (result.dR < dRho) dHi = dRho;
    if (result.dR > dRho) dLo = dRho;
    ++result.uIterations;
    if (result.uIterations >= MAX_RESERVATION_ITERATIONS || SameIntegerPart(result.dR, dRho)) break;
  }
  return result;
}

}  // namespace

bool ReservationFeasible(double dD, const SNetworkPath& path, double dPeak) {
  if (dD < path.dDtot) return false;
  // Written so that a quotient that is not a number (0 / 0) fails the test too.
  return path.dCtot / (dD - path.dDtot) <= dPeak;
}

SReservation OptimalReservationTrace(std::span<const double> samples, double dInterval, double dD, double dPeak,
                                     const SNetworkPath& path, bool bPg) {
  if (!ReservationFeasible(dD, path, dPeak)) return NO_RESERVATION;
  return BisectOnRate([&](double dRho) { return MaxBacklog(samples, dInterval, dRho); }, dD, dPeak, path, bPg);
}

SReservation OptimalReservationInterpolation(const CEnvelopePoints& ep, double dD, const SNetworkPath& path, bool bPg) {
  if (ValidPoints(ep) == 0 || !ReservationFeasible(dD, path, ep.mdPeak)) return NO_RESERVATION;
  return BisectOnRate([&](double dRho) { return SigmaFromEnvelopePoints(ep, dRho); }, dD, ep.mdPeak, path, bPg);
}

SReservation OptimalReservationEP(const CEnvelopePoints& ep, double dD, const SNetworkPath& path, bool bPg) {
  const uint32_t n = ValidPoints(ep);
  if (n == 0 || !ReservationFeasible(dD, path, ep.mdPeak)) return NO_RESERVATION;
  uint32_t uLo = 0, uHi = n, uIterations = 0;
  for (;;) {
    const uint32_t uMid = (uLo + uHi) / 2;
    const double dRho = ep.mdRho[uMid];
    const double dSigma = SigmaFromEnvelopePoints(ep, dRho);
    const double dR = RequiredRate(dD, {dSigma, dRho, ep.mdPeak}, path, bPg);
    // The rates decrease with the index: a reservation below the point's rate lies further on.
    if (dR < dRho) uLo = uMid;
    if (dR > dRho) uHi = uMid;
    ++uIterations;
    if (uIterations >= MAX_RESERVATION_ITERATIONS || uHi - uLo <= 1) break;
  }
  // A search that never moved hi (a tie at every probe) ends past the last point.
  const uint32_t k = uHi < n ? uHi : n - 1;
  const double dT = static_cast<double>(ep.muIntervals[k]) * ep.mdInterval;
  const double dE = ep.mdE[k];
  SReservation result;
  result.dR = (dE + path.dCtot) / (dD - path.dDtot + dT);
  result.dSigma = dE - result.dR * dT;
  result.uIterations = uIterations;
  return result;
}

SReservation OptimalReservation(const CEnvelopePoints& ep, double dD, const SNetworkPath& path, bool bPg) {
  SReservation result = OptimalReservationEP(ep, dD, path, bPg);
  if (result.dR != -1.0 && result.dSigma >= static_cast<double>(path.uM)) return result;
  result.dSigma = 0.0;
  result.dR = BurstFreeRate(dD, path);
  return result;
}

}  // namespace tarve
