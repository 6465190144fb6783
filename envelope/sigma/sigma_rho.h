// Token buckets of a trace: sigma(rho), the smallest bucket that bounds the trace at rate
// rho, and its inverse rho(sigma); from the envelope points (closed form on the hull) and
// from the trace itself (the largest backlog of a queue drained at rate rho).
//
// Rates in b/s, buckets and backlogs in bits. None of these allocates: they are called in
// the inner loops of the reservation searches.
#pragma once

#include <cstdint>
#include <span>

#include "envelope/points/envelope_points.h"

namespace tarve {

// sigma'(rho): mdE[i] - T_i x rho at the first point i (from 0 up) whose rate is not above
// rho. A negative rho is taken as 0.
double SigmaFromEnvelopePoints(const CEnvelopePoints& ep, double dRho);

// rho(sigma) by bisection over the points, rounded up; -1 when sigma exceeds the bucket
// needed at rate 0. puIterations (when given) receives the number of bisection steps.
double RhoFromEnvelopePoints(const CEnvelopePoints& ep, double dSigma, uint32_t* puIterations = nullptr);

// The largest backlog of a fluid queue that receives v[i] x d bits in interval i and
// drains rho x d bits per interval, in sample order without wrap-around.
double MaxBacklog(std::span<const double> samples, double dInterval, double dRho);

// out[0] = 0; out[i] = max(0, out[i-1] + v[i] x d - rho x d) for i = 1 .. N-1.
void BacklogSeries(std::span<const double> samples, std::span<double> out, double dInterval, double dRho);

// rho(sigma) from the trace by bisection over [0, peak] with MaxBacklog, rounded up; -1 when
// sigma exceeds the backlog at rate 0.
double RhoFromBacklog(std::span<const double> samples, double dInterval, double dPeak, double dSigma,
                      uint32_t* puIterations = nullptr);

}  // namespace tarve
