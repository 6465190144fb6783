// The chart of an aggregate: its rate against time with its peak and mean as dashed lines,
// optionally over the traces it was built from.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "base/chart.h"

namespace tarve {

struct SChartTrace {
  std::string strName;
  std::span<const double> samples;  // b/s
  double dInterval = 0.0;           // s between samples
};

// "Aggregate" (slot i at i x slot width), then "Peak" and "Mean" dashed across the aggregate's
// time, then each source trace by its name.
SChart AggregateChart(const std::string& strTitle, std::span<const double> aggregate, double dSlotWidth,
                      std::span<const SChartTrace> sources = {});

}  // namespace tarve
