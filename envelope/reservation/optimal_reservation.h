// The optimal bandwidth reservation of a trace for a delay D: the rate R at which the
// reservation that the IntServ equation asks for the trace's token bucket (R, sigma(R))
// equals R itself. Three searches: on the trace (largest backlog), by interpolation on the
// envelope points (bisection on the rate) and by the EP method (bisection over the points,
// then the exact solution on the tangent found).
//
// Rates in b/s, buckets, M and Ctot in bits, D and Dtot in seconds. A search that finds no
// solution gives R = -1 with sigma 0 and no iterations; otherwise the iteration count starts
// at 0 and sigma, R are those of the last iteration. None of these allocates.
#pragma once

#include <cstdint>
#include <span>

#include "envelope/points/envelope_points.h"
#include "equations/network_path.h"

namespace tarve {

// The most evaluations a search makes.
constexpr uint32_t MAX_RESERVATION_ITERATIONS = 1001;

// What a search finds: the reservation R (b/s), the bucket sigma (bits) at that rate and the
// evaluations made.
struct SReservation {
  double dR = 0.0;
  double dSigma = 0.0;
  uint32_t uIterations = 0;
};

// The answer of a search without solution: R = -1.
constexpr SReservation NO_RESERVATION{-1.0, 0.0, 0};

// No solution when D < Dtot or when Ctot / (D - Dtot) is above the peak rate (or is not a
// number: D = Dtot with Ctot = 0 leaves no time for any burst).
bool ReservationFeasible(double dD, const SNetworkPath& path, double dPeak);

// Bisection on the rate over [0, peak] with sigma = MaxBacklog; stops after 1001 iterations
// or when R and rho have equal integer parts.
SReservation OptimalReservationTrace(std::span<const double> samples, double dInterval, double dD, double dPeak,
                                     const SNetworkPath& path, bool bPg);

// The same bisection with p = mdPeak and sigma = SigmaFromEnvelopePoints.
SReservation OptimalReservationInterpolation(const CEnvelopePoints& ep, double dD, const SNetworkPath& path, bool bPg);

// Bisection over the points (the equation of bPg decides the direction), then
// R = (E_k + Ctot) / (D - Dtot + T_k) and sigma = E_k - R x T_k on point k = hi.
SReservation OptimalReservationEP(const CEnvelopePoints& ep, double dD, const SNetworkPath& path, bool bPg);

// The EP method, or, when it has no solution or its sigma is below M, sigma = 0 and the
// burst-free reservation (M + Ctot) / (D - Dtot) (0 when negative), with the EP method's
// iterations. Never -1.
SReservation OptimalReservation(const CEnvelopePoints& ep, double dD, const SNetworkPath& path, bool bPg);

}  // namespace tarve
