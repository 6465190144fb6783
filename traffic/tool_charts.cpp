#include "traffic/tool_charts.h"

#include <vector>

#include "traffic/histogram.h"

namespace tarve {

SChart HistogramChart(std::span<const uint32_t> counts, uint32_t uWidth, size_t uSamples) {
  SChart chart;
  chart.strTitle = "Histogram of the traffic";
  chart.strXTitle = "Rate class (b/s)";
  chart.strYTitle = "Share of the samples (%)";
  SChartSeries bars{"Share of the class", SChartSeries::EKind::Bars, {}, {}};
  SChartSeries cumulative{"Cumulative share", SChartSeries::EKind::Line, {}, {}};
  // The shares as the histogram file has them: the count times 100 over the number of
  // samples, and the running sum of those exact values.
  const double dN = static_cast<double>(uSamples);
  double dRunning = 0.0;
  for (size_t i = 0; i < counts.size(); ++i) {
    // Class i holds the rates from width x i up to width x (i + 1): its bar stands on the
    // middle of that range and the cumulative share is reached at its upper end.
    const double dWidth = static_cast<double>(uWidth), dI = static_cast<double>(i);
    const double dShare = uSamples == 0 ? 0.0 : static_cast<double>(counts[i]) * 100.0 / dN;
    dRunning = dRunning + dShare;
    bars.x.push_back(dWidth * (dI + 0.5));
    bars.y.push_back(dShare);
    cumulative.x.push_back(dWidth * (dI + 1.0));
    cumulative.y.push_back(dRunning);
  }
  chart.series.push_back(std::move(bars));
  chart.series.push_back(std::move(cumulative));
  return chart;
}

SChart HistogramChart(const CTrace& trace, uint32_t uClasses) {
  std::vector<uint32_t> counts(uClasses == 0 ? 1 : uClasses);
  const uint32_t uWidth = TraceHistogram(trace.mpdSamples, counts);
  return HistogramChart(counts, uWidth, trace.mpdSamples.size());
}

SChartSeries RateSeries(const char* pszName, std::span<const double> samples, double dInterval) {
  // Sample i holds from i d to (i + 1) d; a last point at N d closes the steps.
  SChartSeries series{pszName, SChartSeries::EKind::Steps, {}, {}};
  if (samples.empty()) return series;
  series.x.resize(samples.size() + 1);
  series.y.assign(samples.begin(), samples.end());
  series.y.push_back(samples.back());
  for (size_t i = 0; i <= samples.size(); ++i) series.x[i] = static_cast<double>(i) * dInterval;
  return series;
}

namespace {

SChart TwoTraces(const char* pszTitle, const char* pszSecond, std::span<const double> original,
                 std::span<const double> second, double dInterval) {
  SChart chart;
  chart.strTitle = pszTitle;
  chart.strXTitle = "Time (s)";
  chart.strYTitle = "Rate (b/s)";
  chart.series.push_back(RateSeries("Original trace", original, dInterval));
  chart.series.push_back(RateSeries(pszSecond, second, dInterval));
  return chart;
}

}  // namespace

SChart ReducedTraceChart(std::span<const double> original, std::span<const double> reduced, double dInterval) {
  return TwoTraces("Traffic reduction", "Reduced trace", original, reduced, dInterval);
}

SChart ShapedTraceChart(std::span<const double> original, std::span<const double> shaped, double dInterval) {
  return TwoTraces("Leaky bucket shaped traffic", "Shaped trace", original, shaped, dInterval);
}

}  // namespace tarve
