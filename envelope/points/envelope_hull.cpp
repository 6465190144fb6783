#include <algorithm>
#include <cassert>
#include <vector>

#include "envelope/points/envelope_points.h"

namespace tarve {

namespace {
constexpr double SLOPE_TOLERANCE = 1e-7;  // b/s, the same for dropping and for keeping
}

EHullResult BuildEnvelopePoints(std::span<const double> envelope, uint32_t uN, double dInterval, CEnvelopePoints& ep) {
  if (uN < 2) return EHullResult::TooShort;
  assert(envelope.size() >= uN && "envelope holds E(0 .. N-1)");
  if (envelope.size() < uN) return EHullResult::TooShort;

  // The scan keeps up to N vertices (later candidates drop earlier ones), so it works on
  // its own storage; the record is written only when the hull fits.
  std::vector<uint32_t> windows(uN);
  std::vector<double> values(uN), rates(uN);
  windows[0] = 0;
  values[0] = envelope[0];
  windows[1] = 1;
  values[1] = envelope[1];
  rates[0] = (envelope[1] - envelope[0]) / dInterval;
  uint32_t i = 2;

  auto slope = [&](uint32_t k) {
    return (envelope[k] - values[i - 1]) / (static_cast<double>(k - windows[i - 1]) * dInterval);
  };
  for (uint32_t k = 2; k < uN; ++k) {
    double dH = slope(k);
    // Points 0 and 1 stay whatever comes.
    while (i > 2 && dH >= rates[i - 2] + SLOPE_TOLERANCE) {
      --i;
      dH = slope(k);
    }
    if (dH <= rates[i - 2] - SLOPE_TOLERANCE) {
      windows[i] = k;
      values[i] = envelope[k];
      rates[i - 1] = dH;
      ++i;
    }
    // Otherwise the candidate lies on the last segment: a collinear run keeps its first vertex.
  }

  return StoreEnvelopePoints(windows, values, rates, i, uN, dInterval, ep);
}

EHullResult StoreEnvelopePoints(std::span<const uint32_t> windows, std::span<const double> values,
                                std::span<const double> rates, uint32_t uPoints, uint32_t uN, double dInterval,
                                CEnvelopePoints& ep) {
  if (uPoints > MAX_ENVELOPE_POINTS) return EHullResult::TooManyPoints;

  // Slots beyond the last point carry no meaning; they are cleared so that the same trace
  // always gives the same record image.
  std::fill(ep.muIntervals.begin(), ep.muIntervals.end(), 0u);
  std::fill(ep.mdRho.begin(), ep.mdRho.end(), 0.0);
  std::fill(ep.mdE.begin(), ep.mdE.end(), 0.0);
  std::copy_n(windows.begin(), uPoints, ep.muIntervals.begin());
  std::copy_n(values.begin(), uPoints, ep.mdE.begin());
  std::copy_n(rates.begin(), uPoints - 1, ep.mdRho.begin());
  // The closing point spans the whole trace; its value stays that of the last vertex.
  ep.muIntervals[uPoints - 1] = uN;
  ep.mdRho[uPoints - 1] = 0.0;
  ep.muNumPoints = uPoints;
  ep.mdInterval = dInterval;
  return EHullResult::Ok;
}

}  // namespace tarve
