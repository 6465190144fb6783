// Small hand-made envelope point sets shared by the tests of the tools that read them.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "envelope/points/envelope_points.h"

namespace tarve::test {

// A point set from its vertices (window length in intervals, hull rate, envelope value),
// its interval, peak and mean.
inline CEnvelopePoints MakePoints(std::initializer_list<uint32_t> intervals, std::initializer_list<double> rhos,
                                  std::initializer_list<double> values, double dInterval, double dPeak,
                                  double dMean = 0.0) {
  CEnvelopePoints ep;
  ep.muNumPoints = static_cast<uint32_t>(intervals.size());
  uint32_t i = 0;
  for (uint32_t u : intervals) ep.muIntervals[i++] = u;
  i = 0;
  for (double d : rhos) ep.mdRho[i++] = d;
  i = 0;
  for (double d : values) ep.mdE[i++] = d;
  ep.mdInterval = dInterval;
  ep.mdPeak = dPeak;
  ep.mdMean = dMean;
  return ep;
}

// Segments (200 b/s, 0 bits) and (150 b/s, 2 bits); the last window is 3 intervals of 0.04 s.
inline CEnvelopePoints ThreePoints() {
  return MakePoints({0, 1, 3}, {200.0, 150.0, 0.0}, {0.0, 8.0, 14.0}, 0.04, 200.0, 150.0);
}

// Three hull vertices at d = 0.5 s, chosen so that every product is exact: windows of 0, 1
// and 3 intervals (0, 0.5 and 1.5 s) holding 0, 100 and 175 bits; segment rates 200, 75, 0.
inline CEnvelopePoints ExactPoints() {
  return MakePoints({0, 1, 3}, {200.0, 75.0, 0.0}, {0.0, 100.0, 175.0}, 0.5, 200.0);
}

// Rates 250000, 200000, 130000, 62500, 25000 b/s, then 0.
inline CEnvelopePoints SixPoints() {
  CEnvelopePoints ep;
  const uint32_t intervals[] = {0, 1, 2, 4, 8, 16};
  const double values[] = {0.0, 10000.0, 18000.0, 28400.0, 38400.0, 46400.0};
  ep.muNumPoints = 6;
  for (int i = 0; i < 6; ++i) ep.muIntervals[i] = intervals[i], ep.mdE[i] = values[i];
  for (int i = 0; i < 5; ++i) ep.mdRho[i] = (values[i + 1] - values[i]) / ((intervals[i + 1] - intervals[i]) * 0.04);
  ep.mdInterval = 0.04;
  ep.mdPeak = 250000.0;
  ep.mdMean = 72500.0;
  return ep;
}

}  // namespace tarve::test
