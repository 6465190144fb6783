/*
 * Fills CTrace objects by hand, so peak, mean and interval are set directly instead of computed
 * from a file, and checks the chart TraceRateChart makes of them. Series 0 holds the steps of the
 * samples; series 1 and 2 are the dashed peak and mean lines.
 */
#include "traffic/trace_chart.h"

#include <gtest/gtest.h>

namespace tarve {
namespace {

TEST(TraceRateChart, StepsPeakAndMean) {
  CTrace trace;
  trace.mstrTracePath = "/data/news.wrt";
  trace.muFramesPerSecond = 25;
  trace.mdInterval = 0.04;
  trace.mpdSamples = {100000, 250000, 50000, 0};
  trace.muNumFrames = 4;
  trace.mdPeak = 250000;
  trace.mdMean = 100000;
  SChart chart = TraceRateChart(trace);
  EXPECT_EQ(chart.strTitle, "news.wrt");
  EXPECT_EQ(chart.strXTitle, "Time (s)");
  EXPECT_EQ(chart.strYTitle, "Rate (b/s)");
  ASSERT_EQ(chart.series.size(), 3u);
  const SChartSeries& rate = chart.series[0];
  EXPECT_EQ(rate.eKind, SChartSeries::EKind::Steps);
  // Four samples need five points: the extra one repeats the last value at 0.16 s, which gives the
  // last step its width.
  ASSERT_EQ(rate.x.size(), 5u);
  ASSERT_EQ(rate.y.size(), 5u);
  EXPECT_EQ(rate.x[0], 0.0);
  EXPECT_EQ(rate.y[0], 100000.0);
  EXPECT_EQ(rate.x[2], 2 * 0.04);
  EXPECT_EQ(rate.y[3], 0.0);
  EXPECT_EQ(rate.x[4], 4 * 0.04);  // the last step ends with the trace
  EXPECT_EQ(rate.y[4], 0.0);
  struct {
    size_t i;
    const char* pszName;
    double d;
  } lines[] = {{1, "Peak 250 kb/s", 250000}, {2, "Mean 100 kb/s", 100000}};
  for (const auto& l : lines) {
    const SChartSeries& s = chart.series[l.i];
    EXPECT_EQ(s.strName, l.pszName);
    EXPECT_TRUE(s.bDashed);
    EXPECT_EQ(s.x, (std::vector<double>{0.0, 4 * 0.04}));
    EXPECT_EQ(s.y, (std::vector<double>{l.d, l.d}));
  }
}

TEST(TraceRateChart, EmptyTraceHasNoSteps) {
  CTrace trace;
  SChart chart = TraceRateChart(trace);
  // An empty trace still gives three series, so their number does not depend on the data.
  ASSERT_EQ(chart.series.size(), 3u);
  EXPECT_TRUE(chart.series[0].x.empty());
}

}  // namespace
}  // namespace tarve
