// "Traffic information": the five statistics of a loaded trace, without a toolkit.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "traffic/trace.h"

namespace tarve {

// Shown when the mean rate is 0 and the burst rate, peak / mean, is therefore no number.
constexpr const char* BURST_RATE_UNDEFINED = "not defined (mean rate is 0)";

class CTrafficInfoDlg {
 public:
  // Copies the values of the trace; later loads do not change them.
  explicit CTrafficInfoDlg(const CTrace& trace);

  uint32_t muMaxFrame = 0;   // "Max. frame (bits)  ="
  uint32_t muMeanFrame = 0;  // "Mean frame (bits) ="
  uint32_t muPeakRate = 0;   // "Peak rate (b/s) =", integer part of the peak
  uint32_t muMeanRate = 0;   // "Mean Rate (b/s) =", integer part of the mean
  double mdBurstRate = 0.0;  // "Burst rate =", peak / mean, both unrounded
  bool mbBurstRateDefined = false;  // false when the mean is 0

  // The burst rate as shown: up to 15 significant digits, or BURST_RATE_UNDEFINED.
  std::string BurstRateText() const;
  // The five (label, value) rows as the window shows them, in order.
  std::vector<std::pair<std::string, std::string>> Rows() const;
};

}  // namespace tarve
