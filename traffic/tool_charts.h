// Charts of the traffic tools, without a toolkit: each builder turns a tool's results into
// an SChart (named series, axis titles with units) that a chart window draws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/chart.h"
#include "traffic/trace.h"

namespace tarve {

// The histogram of "&Write file": one bar per class, centred on the class's range of rates
// [width x i, width x (i + 1)), its height the share of the samples in that class, and the
// cumulative share as a line through the upper ends of the classes, both in % and computed as
// the file computes them.
SChart HistogramChart(std::span<const uint32_t> counts, uint32_t uWidth, size_t uSamples);
// The same for the trace's samples sorted into uClasses classes (at least one).
SChart HistogramChart(const CTrace& trace, uint32_t uClasses);

// The original trace against its reduced copy, rate against time (sample i at i x d).
SChart ReducedTraceChart(std::span<const double> original, std::span<const double> reduced, double dInterval);
// The original trace against the leaky-bucket output (b/s per interval), which is longer
// than the original while a backlog drains.
SChart ShapedTraceChart(std::span<const double> original, std::span<const double> shaped, double dInterval);

// Steps of samples in b/s: sample i holds from i d to (i + 1) d; a last point at N d
// (repeating the last sample) closes the steps.
SChartSeries RateSeries(const char* pszName, std::span<const double> samples, double dInterval);

}  // namespace tarve
