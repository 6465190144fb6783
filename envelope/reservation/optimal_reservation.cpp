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
double BisectOnRate(SigmaOf sigmaOf, double pdD, double pdPeak, double pdM, double pdCtot, double pdDtot, bool pbPg,
                    double& pdSigma, uint32_t& puIterations) {
  double dLo = 0.0, dHi = pdPeak, dSigma = 0.0, dR = 0.0;
  uint32_t uIterations = 0;
  for (;;) {
    const double dRho = (dLo + dHi) / 2.0;
    dSigma = sigmaOf(dRho);
    dR = RequiredRate(pdD, dSigma, dRho, pdM, pdPeak, pdCtot, pdDtot, pbPg);
    if (dR < dRho) dHi = dRho;
    if (dR > dRho) dLo = dRho;
    ++uIterations;
    if (uIterations >= MAX_RESERVATION_ITERATIONS || SameIntegerPart(dR, dRho)) break;
  }
  pdSigma = dSigma;
  puIterations = uIterations;
  return dR;
}

}  // namespace

bool ReservationFeasible(double pdD, double pdCtot, double pdDtot, double pdPeak) {
  if (pdD < pdDtot) return false;
  // Written so that a quotient that is not a number (0 / 0) fails the test too.
  return pdCtot / (pdD - pdDtot) <= pdPeak;
}

double OptimalReservationTrace(std::span<const double> samples, double pdInterval, double pdD, double& pdSigma,
                               double pdPeak, double pdM, double pdCtot, double pdDtot, uint32_t& puIterations,
                               bool pbPg) {
  if (!ReservationFeasible(pdD, pdCtot, pdDtot, pdPeak)) return -1.0;
  return BisectOnRate([&](double dRho) { return MaxBacklog(samples, pdInterval, dRho); }, pdD, pdPeak, pdM, pdCtot,
                      pdDtot, pbPg, pdSigma, puIterations);
}

double OptimalReservationInterpolation(const CEnvelopePoints& ep, double pdD, double pdCtot, double pdDtot,
                                       double pdM, double& pdSigma, double& pdR, uint32_t& puIterations, bool pbPg) {
  if (ValidPoints(ep) == 0 || !ReservationFeasible(pdD, pdCtot, pdDtot, ep.mdPeak)) return -1.0;
  pdR = BisectOnRate([&](double dRho) { return SigmaFromEnvelopePoints(ep, dRho); }, pdD, ep.mdPeak, pdM, pdCtot,
                     pdDtot, pbPg, pdSigma, puIterations);
  return pdR;
}

double OptimalReservationEP(const CEnvelopePoints& ep, double pdD, double pdCtot, double pdDtot, double pdM,
                            double& pdSigma, double& pdR, uint32_t& puIterations, bool pbPg) {
  const uint32_t n = ValidPoints(ep);
  if (n == 0 || !ReservationFeasible(pdD, pdCtot, pdDtot, ep.mdPeak)) return -1.0;
  uint32_t uLo = 0, uHi = n, uIterations = 0;
  for (;;) {
    const uint32_t uMid = (uLo + uHi) / 2;
    const double dRho = ep.mdRho[uMid];
    const double dSigma = SigmaFromEnvelopePoints(ep, dRho);
    const double dR = RequiredRate(pdD, dSigma, dRho, pdM, ep.mdPeak, pdCtot, pdDtot, pbPg);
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
  pdR = (dE + pdCtot) / (pdD - pdDtot + dT);
  pdSigma = dE - pdR * dT;
  puIterations = uIterations;
  return pdR;
}

double OptimalReservation(const CEnvelopePoints& ep, double pdD, double pdCtot, double pdDtot, double pdM,
                          double& pdSigma, double& pdR, uint32_t& puIterations, bool pbPg) {
  const double dResult = OptimalReservationEP(ep, pdD, pdCtot, pdDtot, pdM, pdSigma, pdR, puIterations, pbPg);
  if (dResult != -1.0 && pdSigma >= pdM) return dResult;
  pdSigma = 0.0;
  pdR = BurstFreeRate(pdD, pdCtot, pdDtot, pdM);
  return pdR;
}

}  // namespace tarve
