#include "traffic/tool_charts.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/log.h"
#include "traffic/histogram.h"
#include "traffic/leaky_bucket.h"
#include "traffic/reduction.h"
#include "traffic/tests/test_files.h"
#include "traffic/tests/trace_fixture.h"

namespace tarve {
namespace {

using test::LoadTraceFile;
using test::ReadBytes;
using test::TempDir;
using EKind = SChartSeries::EKind;

CTrace TraceOf(std::vector<double> samples) {
  CTrace trace;
  trace.mpdSamples = std::move(samples);
  trace.muNumFrames = static_cast<uint32_t>(trace.mpdSamples.size());
  return trace;
}

TEST(HistogramChart, BarsAreTheClassSharesAndTheLineTheirRunningSum) {
  // Peak 40 in 4 classes of width 10: the sample at the peak goes to the last class.
  const SChart chart = HistogramChart(TraceOf({0, 10, 20, 30, 40}), 4);
  EXPECT_EQ(chart.strXTitle, "Rate class (b/s)");
  EXPECT_EQ(chart.strYTitle, "Share of the samples (%)");
  ASSERT_EQ(chart.series.size(), 2u);
  const SChartSeries& bars = chart.series[0];
  const SChartSeries& line = chart.series[1];
  EXPECT_EQ(bars.strName, "Share of the class");
  EXPECT_EQ(bars.eKind, EKind::Bars);
  EXPECT_EQ(line.strName, "Cumulative share");
  EXPECT_EQ(line.eKind, EKind::Line);
  EXPECT_EQ(bars.x, (std::vector<double>{5, 15, 25, 35}));
  EXPECT_EQ(bars.y, (std::vector<double>{20, 20, 20, 40}));
  EXPECT_EQ(line.x, (std::vector<double>{10, 20, 30, 40}));
  EXPECT_EQ(line.y, (std::vector<double>{20, 40, 60, 100}));
}

// The chart shows what the .hst file says. Nine samples with peak 31: one class of width 31
// holds them all; three classes of width 10 hold 5, 2 and 2 (31 goes to the last class); seven
// classes of width 4 hold 2, 2, 2, 0, 1, 1 and 1.
TEST(HistogramChart, AgreesWithTheHistogramFile) {
  const std::vector<double> samples{3, 7, 11, 2, 19, 23, 5, 31, 8};
  struct SCase {
    uint32_t uClasses;
    std::vector<double> shares, cumulative;  // in per cent, to four decimals
    const char* pszRows;
  };
  const SCase cases[] = {
      {1, {100.0}, {100.0}, "         0 |          9 | 100.00 | 100.00\n"},
      {3,
       {55.5556, 22.2222, 22.2222},
       {55.5556, 77.7778, 100.0},
       "         0 |          5 |  55.56 |  55.56\n"
       "        10 |          2 |  22.22 |  77.78\n"
       "        20 |          2 |  22.22 | 100.00\n"},
      {7,
       {22.2222, 22.2222, 22.2222, 0.0, 11.1111, 11.1111, 11.1111},
       {22.2222, 44.4444, 66.6667, 66.6667, 77.7778, 88.8889, 100.0},
       "         0 |          2 |  22.22 |  22.22\n"
       "         4 |          2 |  22.22 |  44.44\n"
       "         8 |          2 |  22.22 |  66.67\n"
       "        12 |          0 |   0.00 |  66.67\n"
       "        16 |          1 |  11.11 |  77.78\n"
       "        20 |          1 |  11.11 |  88.89\n"
       "        24 |          1 |  11.11 | 100.00\n"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.uClasses);
    std::vector<uint32_t> counts(c.uClasses);
    const uint32_t uWidth = TraceHistogram(samples, counts);
    const SChart chart = HistogramChart(counts, uWidth, samples.size());
    ASSERT_EQ(chart.series.size(), 2u);
    ASSERT_EQ(chart.series[0].y.size(), c.uClasses);
    ASSERT_EQ(chart.series[1].y.size(), c.uClasses);
    for (size_t i = 0; i < c.uClasses; ++i) {
      EXPECT_NEAR(chart.series[0].y[i], c.shares[i], 5e-5) << i;
      EXPECT_NEAR(chart.series[1].y[i], c.cumulative[i], 5e-5) << i;
    }
    EXPECT_EQ(HistogramText(counts, uWidth, samples.size(), false),
              std::string("   Classes |      Count |      % |  %Cumulative \n"
                          "----------------------------------------------- \n") +
                  c.pszRows);
  }
}

TEST(ReducedTraceChart, OriginalAndReducedAgainstTime) {
  TempDir dir;
  CTrafficBar bar;
  ASSERT_TRUE(LoadTraceFile(bar, dir.Path("r.wrk"), "100\n200\n150\n300\n50\n", true));
  CTrafficReductionDlg dlg(bar);
  dlg.mdReduction = 40.0;
  CRecordingPrompts prompts;
  CLogCapture log;
  dlg.OnReduce(prompts);
  ASSERT_TRUE(dlg.HasReduced());
  const CTrace& trace = *dlg.ReducedFrom();
  const SChart chart = ReducedTraceChart(trace.mpdSamples, dlg.Reduced(), trace.mdInterval);
  EXPECT_EQ(chart.strXTitle, "Time (s)");
  EXPECT_EQ(chart.strYTitle, "Rate (b/s)");
  ASSERT_EQ(chart.series.size(), 2u);
  EXPECT_EQ(chart.series[0].strName, "Original trace");
  EXPECT_EQ(chart.series[1].strName, "Reduced trace");
  // Steps closed by a last point at the end of the trace.
  EXPECT_EQ(chart.series[0].y, (std::vector<double>{100, 200, 150, 300, 50, 50}));
  EXPECT_EQ(chart.series[1].y, (std::vector<double>{100, 200, 150, 200, 50, 50}));
  for (const SChartSeries& series : chart.series) {
    EXPECT_EQ(series.eKind, EKind::Steps);
    ASSERT_EQ(series.x.size(), 6u);
    EXPECT_EQ(series.x.front(), 0.0);
    EXPECT_DOUBLE_EQ(series.x[1], 0.04);
    EXPECT_DOUBLE_EQ(series.x.back(), 5 * 0.04);
  }
  EXPECT_TRUE(ReducedTraceChart({}, {}, 0.04).series[0].x.empty());
}

// The shaped trace runs on while the backlog drains; its chart is the .sLB file's numbers.
TEST(ShapedTraceChart, TheShapedSeriesIsTheWrittenFileAndMayBeLonger) {
  TempDir dir;
  CTrafficBar bar;
  TracePtr pTrace = LoadTraceFile(bar, dir.Path("s.wrk"), "1250\n7500\n0\n2000\n", true);
  ASSERT_TRUE(pTrace);
  CLeakyBucketDlg dlg(pTrace);
  EXPECT_TRUE(dlg.Shaped().empty());
  dlg.muRho = 2500;
  CRecordingPrompts prompts;
  CLogCapture log;
  ASSERT_TRUE(dlg.OnGenerateFile(prompts));
  const SChart chart = ShapedTraceChart(pTrace->mpdSamples, dlg.Shaped(), pTrace->mdInterval);
  ASSERT_EQ(chart.series.size(), 2u);
  EXPECT_EQ(chart.series[1].strName, "Shaped trace");
  EXPECT_EQ(chart.series[0].y, (std::vector<double>{1250, 7500, 0, 2000, 2000}));
  // 100 bits leave in each 0.04 s interval: the frames of 50, 300, 0 and 80 bits leave as 50,
  // 100, 100, 100 and, after the trace, the last 80; the steps close on the last value.
  const std::vector<double> shaped{1250, 2500, 2500, 2500, 2000, 2000};
  ASSERT_EQ(chart.series[1].y.size(), shaped.size());
  for (size_t i = 0; i < shaped.size(); ++i) EXPECT_DOUBLE_EQ(chart.series[1].y[i], shaped[i]) << i;
  EXPECT_EQ(ReadBytes(dir.Path("s.sLB")), "1250\n2500\n2500\n2500\n2000\n");
  ASSERT_EQ(chart.series[1].x.size(), 6u);
  EXPECT_DOUBLE_EQ(chart.series[1].x.back(), 5 * 0.04);
  EXPECT_DOUBLE_EQ(chart.series[0].x.back(), 4 * 0.04);
}

}  // namespace
}  // namespace tarve
