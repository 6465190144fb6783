// The piecewise linear envelope of a set of envelope points: a list of token buckets
// (rho_i, sigma_i) whose minimum, b(t) = min_i (sigma_i + rho_i x t), bounds the traffic; its
// evaluation, the two-segment list of a fixed burst, and the reduction of a list to a few
// tangents of the hull that stay as close as possible to the full one.
//
// Rates in b/s, depths in bits, times in seconds. Only ReduceSegments allocates (the values of
// its area's steps).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "envelope/points/envelope_points.h"

namespace tarve {

// A list of at most MAX_ENVELOPE_POINTS - 1 segments (a set of n points gives n - 1).
struct CPiecewiseLinearEnvelope {
  std::array<double, MAX_ENVELOPE_POINTS> mdRho{};    // rate of segment i, b/s
  std::array<double, MAX_ENVELOPE_POINTS> mdSigma{};  // bucket depth of segment i, bits
  uint32_t muNumSegments = 0;

  std::span<const double> Rates() const { return {mdRho.data(), muNumSegments}; }
  std::span<const double> Depths() const { return {mdSigma.data(), muNumSegments}; }
  double Eval(double dT) const;
};

// Fills uCount segments: segment i is the line through points i and i + 1, with rate
// ep.mdRho[i] and depth ep.mdE[i] - ep.mdRho[i] x T_i. A count equal to n becomes n - 1 (the
// last point, of rate 0, gives no segment); a count above n - 1 is taken as n - 1 as well,
// and one above the room of the arrays as that room. A count below n takes the segments of
// the highest rates.
void BuildPiecewiseLinearEnvelope(const CEnvelopePoints& ep, std::span<double> rates, std::span<double> depths,
                                  uint32_t& uCount);
// The full list (n - 1 segments).
void BuildPiecewiseLinearEnvelope(const CEnvelopePoints& ep, CPiecewiseLinearEnvelope& envelope);

// b(t): the minimum of rates[i] x t + depths[i] over i = 0 .. m - 1 (0 for m = 0).
double EvalPiecewiseLinearEnvelope(std::span<const double> rates, std::span<const double> depths, uint32_t uCount,
                                   double dT);

// The two segments of a fixed burst of x thousand bits: (peak, 0) and (rho(1000 x), 1000 x),
// rho1 by RhoFromEnvelopePoints (rounded up; -1 when the burst exceeds the bucket needed at
// rate 0).
CPiecewiseLinearEnvelope FixedBurstEnvelope(const CEnvelopePoints& ep, double dX);

// The most steps an excess area is summed over (the workbench sums 200).
constexpr uint32_t MAX_EXCESS_AREA_STEPS = 10000;

// The excess of B over A relative to A, integrated over t = k x s for k = 0 .. K - 1 with
// K = h / s truncated: the sum of s x (b_B(t) - b_A(t)) / b_A(t) over the points where
// b_A(t) > 0. A step s that is not positive gives 0; a horizon of more than
// MAX_EXCESS_AREA_STEPS steps, or of no finite number of them, is not summed and gives NaN.
double EnvelopeExcessArea(std::span<const double> ratesA, std::span<const double> depthsA, uint32_t uCountA,
                          std::span<const double> ratesB, std::span<const double> depthsB, uint32_t uCountB,
                          double dHorizon, double dStep);

// Chooses m tangents of the hull whose envelope stays closest to the full one, by passes of
// a coordinate search over the inner segments; the first and the last segments of the full
// list are always kept. Writes m entries to rates and depths and returns 1; returns 0 and
// writes nothing when m >= n, when m < 2 (a single segment has no last segment distinct from
// the first), when the arrays hold fewer than m entries or when the horizon holds more than
// MAX_EXCESS_AREA_STEPS steps of the points' interval (or no finite number of them). A segment
// whose neighbours' rates are less than 100 b/s apart has no candidate step and keeps its
// value. A negative eps is taken as 0.
int ReduceSegments(const CEnvelopePoints& ep, std::span<double> rates, std::span<double> depths, uint32_t uSegments,
                   double dEps, double dHorizon);

// The tolerance and horizon the workbench reduces with: 0.01 and 200 sampling intervals.
constexpr double REDUCE_EPS = 0.01;
constexpr double REDUCE_HORIZON_INTERVALS = 200.0;

}  // namespace tarve
