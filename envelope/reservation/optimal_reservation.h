// The optimal bandwidth reservation of a trace for a delay D: the rate R at which the
// reservation that the IntServ equation asks for the trace's token bucket (R, sigma(R))
// equals R itself. Three searches: on the trace (largest backlog), by interpolation on the
// envelope points (bisection on the rate) and by the EP method (bisection over the points,
// then the exact solution on the tangent found).
//
// Rates in b/s, buckets, M and Ctot in bits, D and Dtot in seconds. Searches that find no
// solution return -1 and leave every output untouched; otherwise the iteration count starts
// at 0 and sigma, R are those of the last iteration. None of these allocates.
#pragma once

#include <cstdint>
#include <span>

#include "envelope/points/envelope_points.h"

namespace tarve {

// The most evaluations a search makes.
constexpr uint32_t MAX_RESERVATION_ITERATIONS = 1001;

// No solution when D < Dtot or when Ctot / (D - Dtot) is above the peak rate (or is not a
// number: D = Dtot with Ctot = 0 leaves no time for any burst).
bool ReservationFeasible(double pdD, double pdCtot, double pdDtot, double pdPeak);

// Bisection on the rate over [0, peak] with sigma = MaxBacklog; stops after 1001 iterations
// or when R and rho have equal integer parts. Returns R of the last iteration, or -1.
double OptimalReservationTrace(std::span<const double> samples, double pdInterval, double pdD, double& pdSigma,
                               double pdPeak, double pdM, double pdCtot, double pdDtot, uint32_t& puIterations,
                               bool pbPg);

// The same bisection with p = mdPeak and sigma = SigmaFromEnvelopePoints.
double OptimalReservationInterpolation(const CEnvelopePoints& ep, double pdD, double pdCtot, double pdDtot,
                                       double pdM, double& pdSigma, double& pdR, uint32_t& puIterations, bool pbPg);

// Bisection over the points (the equation of pbPg decides the direction), then
// R = (E_k + Ctot) / (D - Dtot + T_k) and sigma = E_k - R x T_k on point k = hi.
double OptimalReservationEP(const CEnvelopePoints& ep, double pdD, double pdCtot, double pdDtot, double pdM,
                            double& pdSigma, double& pdR, uint32_t& puIterations, bool pbPg);

// The EP method, or, when it has no solution or its sigma is below M, sigma = 0 and the
// burst-free reservation (M + Ctot) / (D - Dtot) (0 when negative). Never -1.
double OptimalReservation(const CEnvelopePoints& ep, double pdD, double pdCtot, double pdDtot, double pdM,
                          double& pdSigma, double& pdR, uint32_t& puIterations, bool pbPg);

}  // namespace tarve
