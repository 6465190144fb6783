/*
 * Turns an aggregate's samples into line series against time, adding its peak and mean as
 * two-point flat lines. The samples are copied into the series, so the spans need to live only for
 * the call.
 */
#include "aggregation/aggregate_chart.h"

#include "traffic/trace_files.h"

namespace tarve {

SChart AggregateChart(const std::string& strTitle, std::span<const double> aggregate, double dSlotWidth,
                      std::span<const SChartTrace> sources) {
  SChart chart;
  chart.strTitle = strTitle;
  chart.strXTitle = "Time (s)";
  chart.strYTitle = "Rate (b/s)";
  SChartSeries rate{"Aggregate", SChartSeries::EKind::Line, {}, {}, false};
  rate.x.reserve(aggregate.size());
  for (size_t i = 0; i < aggregate.size(); ++i) rate.x.push_back(static_cast<double>(i) * dSlotWidth);
  rate.y.assign(aggregate.begin(), aggregate.end());
  double dMean = 0.0;
  uint32_t uPeakIndex = 0;
  const double dPeak = TraceStatistics(aggregate, dMean, uPeakIndex);
  // Start time of the last slot: 5 slots of 0.04 s give 0.16. Without the empty case, size() - 1
  // would wrap to a huge value.
  const double dEnd = aggregate.empty() ? 0.0 : static_cast<double>(aggregate.size() - 1) * dSlotWidth;
  chart.series.push_back(std::move(rate));
  chart.series.push_back({"Peak", SChartSeries::EKind::Line, {0.0, dEnd}, {dPeak, dPeak}, true});
  chart.series.push_back({"Mean", SChartSeries::EKind::Line, {0.0, dEnd}, {dMean, dMean}, true});
  for (const SChartTrace& source : sources) {
    SChartSeries trace{source.strName, SChartSeries::EKind::Line, {}, {}, false};
    // Times use the source's own interval, so traces with another step still line up.
    for (size_t i = 0; i < source.samples.size(); ++i) trace.x.push_back(static_cast<double>(i) * source.dInterval);
    trace.y.assign(source.samples.begin(), source.samples.end());
    chart.series.push_back(std::move(trace));
  }
  return chart;
}

}  // namespace tarve
