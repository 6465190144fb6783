// Envelope points whose reservations work out by hand, for the tests of the rate and
// token-bucket admission tests.
#pragma once

#include "envelope/points/envelope_points.h"

namespace tarve::test {

// Windows of 0, 1 and 2 intervals of 1 s holding 0, 1000 and 1500 bits: segment rates
// 1000, 500 and 0 b/s; peak 1000.75 b/s, mean 250.9 b/s.
inline CEnvelopePoints HandPoints() {
  CEnvelopePoints ep;
  ep.muNumPoints = 3;
  ep.muIntervals[0] = 0, ep.muIntervals[1] = 1, ep.muIntervals[2] = 2;
  ep.mdRho[0] = 1000.0, ep.mdRho[1] = 500.0, ep.mdRho[2] = 0.0;
  ep.mdE[0] = 0.0, ep.mdE[1] = 1000.0, ep.mdE[2] = 1500.0;
  ep.mdInterval = 1.0;
  ep.mdPeak = 1000.75;
  ep.mdMean = 250.9;
  return ep;
}

}  // namespace tarve::test
