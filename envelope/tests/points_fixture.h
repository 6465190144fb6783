// Small hand-made envelope point sets shared by the tests of the tools that read them.
#pragma once

#include <cstdint>

#include "envelope/points/envelope_points.h"

namespace tarve::test {

// Segments (200 b/s, 0 bits) and (150 b/s, 2 bits); the last window is 3 intervals of 0.04 s.
inline CEnvelopePoints ThreePoints() {
  CEnvelopePoints ep;
  ep.muNumPoints = 3;
  ep.muIntervals[0] = 0, ep.muIntervals[1] = 1, ep.muIntervals[2] = 3;
  ep.mdRho[0] = 200.0, ep.mdRho[1] = 150.0, ep.mdRho[2] = 0.0;
  ep.mdE[0] = 0.0, ep.mdE[1] = 8.0, ep.mdE[2] = 14.0;
  ep.mdInterval = 0.04;
  ep.mdPeak = 200.0;
  ep.mdMean = 150.0;
  return ep;
}

// Three hull vertices at d = 0.5 s, chosen so that every product is exact: windows of 0, 1
// and 3 intervals (0, 0.5 and 1.5 s) holding 0, 100 and 175 bits; segment rates 200, 75, 0.
inline CEnvelopePoints ExactPoints() {
  CEnvelopePoints ep;
  ep.muNumPoints = 3;
  ep.muIntervals[0] = 0, ep.muIntervals[1] = 1, ep.muIntervals[2] = 3;
  ep.mdRho[0] = 200.0, ep.mdRho[1] = 75.0, ep.mdRho[2] = 0.0;
  ep.mdE[0] = 0.0, ep.mdE[1] = 100.0, ep.mdE[2] = 175.0;
  ep.mdInterval = 0.5;
  ep.mdPeak = 200.0;
  return ep;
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
