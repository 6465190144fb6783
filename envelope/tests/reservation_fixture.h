// A small set of envelope points shared by the reservation and shaper tests: d = 1 s, peak
// 10 b/s, and the hull (T, E) = (0, 0), (1, 10), (3, 16), (6, 19) with segment rates 10, 3, 1, 0.
// sigma'(rho) is 10 - rho for 3 <= rho < 10, 16 - 3 rho for 1 <= rho < 3, 19 - 6 rho below 1.
#pragma once

#include <cstdint>
#include "envelope/points/envelope_points.h"
#include "equations/network_path.h"

namespace tarve::test {

inline CEnvelopePoints FourPoints() {
  CEnvelopePoints ep;
  ep.muNumPoints = 4;
  const uint32_t intervals[] = {0, 1, 3, 6};
  const double rho[] = {10.0, 3.0, 1.0, 0.0};
  const double e[] = {0.0, 10.0, 16.0, 19.0};
  for (int i = 0; i < 4; ++i) ep.muIntervals[i] = intervals[i], ep.mdRho[i] = rho[i], ep.mdE[i] = e[i];
  ep.mdInterval = 1.0;
  ep.mdPeak = 10.0;
  ep.mdMean = 3.0;
  return ep;
}

// The IntServ terms of a path (M a whole number of bits).
inline SNetworkPath PathOf(double dCtot, double dDtot, double dM) {
  SNetworkPath path;
  path.dCtot = dCtot;
  path.dDtot = dDtot;
  path.uM = static_cast<uint32_t>(dM);
  return path;
}

}  // namespace tarve::test
