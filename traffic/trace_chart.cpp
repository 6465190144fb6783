/*
 * Turns a loaded trace into a chart of three series: the samples as steps, then dashed lines at
 * the stored peak and mean, which are drawn as given and not computed again from the samples.
 */
#include "traffic/trace_chart.h"

#include <algorithm>
#include <filesystem>

#include "base/chart_data.h"

namespace tarve {

SChart TraceRateChart(const CTrace& trace) {
  SChart chart;
  std::string strName = std::filesystem::path(trace.mstrTracePath).filename().string();
  chart.strTitle = strName.empty() ? "Trace rate" : strName;
  chart.strXTitle = "Time (s)";
  chart.strYTitle = "Rate (b/s)";
  // The smaller of the two counts, so a muNumFrames above the number of samples never reads past
  // the array.
  const size_t n = std::min<size_t>(trace.muNumFrames, trace.mpdSamples.size());
  const double dEnd = static_cast<double>(n) * trace.mdInterval;

  SChartSeries rate;
  rate.strName = "Rate";
  rate.eKind = SChartSeries::EKind::Steps;
  rate.x.resize(n == 0 ? 0 : n + 1);
  rate.y.resize(rate.x.size());
  for (size_t i = 0; i < n; ++i) {
    rate.x[i] = static_cast<double>(i) * trace.mdInterval;
    rate.y[i] = trace.mpdSamples[i];
  }
  if (n > 0) {
    rate.x[n] = dEnd;
    // For 3 samples at 0.04 s there are 4 points, the last at 0.12 s with the third sample's rate.
    rate.y[n] = trace.mpdSamples[n - 1];
  }
  chart.series.push_back(std::move(rate));

  auto level = [&](const char* pszName, double dValue) {
    SChartSeries line;
    line.strName = std::string(pszName) + " " + SiLabel(dValue, "b/s");
    line.x = {0.0, dEnd};
    line.y = {dValue, dValue};
    line.bDashed = true;
    chart.series.push_back(std::move(line));
  };
  level("Peak", trace.mdPeak);
  level("Mean", trace.mdMean);
  return chart;
}

}  // namespace tarve
