// What the "Plot" buttons of the traffic tools decide, without a window: the chart of each
// tool's results, or nothing (and, where the tool says why, its warning).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "base/log.h"
#include "traffic/histogram.h"
#include "traffic/leaky_bucket.h"
#include "traffic/reduction.h"
#include "traffic/tests/test_files.h"
#include "traffic/tests/trace_fixture.h"

namespace tarve {
namespace {

using test::LoadTraceFile;
using test::TempDir;

// Plotting works straight from the trace: it raises no prompt, logs nothing and leaves no file at
// mstrHstPath.
TEST(ToolPlots, HistogramShowsTheClassesWithoutWritingTheFile) {
  TempDir dir;
  CTrafficBar bar;
  TracePtr pTrace = LoadTraceFile(bar, dir.Path("h.wrk"), "0\n10\n20\n30\n40\n", true);
  ASSERT_TRUE(pTrace);
  CHistogramDlg dlg(pTrace);
  dlg.muClasses = 4;
  CRecordingPrompts prompts;
  CLogCapture log;
  const std::optional<SChart> chart = dlg.OnPlot(prompts);
  ASSERT_TRUE(chart);
  EXPECT_TRUE(prompts.Records().empty());
  EXPECT_TRUE(log.Texts().empty());
  EXPECT_FALSE(std::filesystem::exists(pTrace->mstrHstPath));
  // The chart uses a class width of 10, yet the dialog's own muBinSize keeps its initial 0:
  // plotting does not store the width.
  EXPECT_EQ(dlg.muBinSize, 0u);
  // Width 40 / 4 = 10; the peak 40 falls in the last class.
  ASSERT_EQ(chart->series.size(), size_t(2));
  // Bars stand at the class centres, (0 + 10) / 2 = 5 for the first. One sample of five is 20 %;
  // the last class holds 30 and 40, so 40 %.
  EXPECT_EQ(chart->series[0].x, (std::vector<double>{5, 15, 25, 35}));
  EXPECT_EQ(chart->series[0].y, (std::vector<double>{20, 20, 20, 40}));
  // The running sum is drawn at the upper edge of each class, where that share has been reached:
  // 10, 20, 30, 40.
  EXPECT_EQ(chart->series[1].x, (std::vector<double>{10, 20, 30, 40}));
  EXPECT_EQ(chart->series[1].y, (std::vector<double>{20, 40, 60, 100}));
}

// Zero, one above the limit and the largest 32-bit value are each refused with one warning; the
// limit itself is accepted.
TEST(ToolPlots, HistogramRefusesTheClassCountsItsFileRefuses) {
  TempDir dir;
  CTrafficBar bar;
  TracePtr pTrace = LoadTraceFile(bar, dir.Path("h.wrk"), "0\n10\n", true);
  ASSERT_TRUE(pTrace);
  CHistogramDlg dlg(pTrace);
  const struct {
    uint32_t uClasses;
    const char* pszMessage;
  } cases[] = {{0, HISTOGRAM_NO_CLASSES}, {MAX_HISTOGRAM_CLASSES + 1, HISTOGRAM_TOO_MANY_CLASSES},
               {4294967295u, HISTOGRAM_TOO_MANY_CLASSES}};
  for (const auto& c : cases) {
    dlg.muClasses = c.uClasses;
    // New prompts for each case, so the count of one below belongs to this class count alone.
    CRecordingPrompts prompts;
    EXPECT_FALSE(dlg.OnPlot(prompts)) << c.uClasses;
    ASSERT_EQ(prompts.Records().size(), size_t(1));
    EXPECT_EQ(prompts.Records()[0].strText, c.pszMessage);
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning);
  }
  dlg.muClasses = MAX_HISTOGRAM_CLASSES;
  CRecordingPrompts prompts;
  const std::optional<SChart> chart = dlg.OnPlot(prompts);
  ASSERT_TRUE(chart);
  // Classes without samples keep their bar: two samples still give as many points as there are
  // classes.
  EXPECT_EQ(chart->series[0].x.size(), size_t(MAX_HISTOGRAM_CLASSES));
}

TEST(ToolPlots, LeakyBucketPlotsOnlyWhatWasShaped) {
  TempDir dir;
  CTrafficBar bar;
  TracePtr pTrace = LoadTraceFile(bar, dir.Path("s.wrk"), "1250\n7500\n0\n2000\n", true);
  ASSERT_TRUE(pTrace);
  CLeakyBucketDlg dlg(pTrace);
  // Nothing is shaped until OnGenerateFile has run, so there is no chart to offer yet.
  EXPECT_FALSE(dlg.CanPlot());
  EXPECT_FALSE(dlg.OnPlot());
  // 2500 b/s at 0.04 s sends 100 bits an interval.
  dlg.muRho = 2500;
  CRecordingPrompts prompts;
  CLogCapture log;
  ASSERT_TRUE(dlg.OnGenerateFile(prompts));
  EXPECT_TRUE(dlg.CanPlot());
  const std::optional<SChart> chart = dlg.OnPlot();
  ASSERT_TRUE(chart);
  ASSERT_EQ(chart->series.size(), size_t(2));
  EXPECT_EQ(chart->series[0].y, (std::vector<double>{1250, 7500, 0, 2000, 2000}));
  // 300 bits in the second interval drain over three; one more interval takes the last 80.
  EXPECT_EQ(chart->series[1].y, (std::vector<double>{1250, 2500, 2500, 2500, 2000, 2000}));
  // Five shaped intervals of 0.04 s end at 0.2 s, one interval after the trace itself, which ends
  // at 0.16 s.
  EXPECT_DOUBLE_EQ(chart->series[1].x.back(), 0.2);
}

TEST(ToolPlots, ReductionPlotsTheTraceItReduced) {
  TempDir dir;
  CTrafficBar bar;
  ASSERT_TRUE(LoadTraceFile(bar, dir.Path("r.wrk"), "100\n200\n150\n300\n50\n", true));
  CTrafficReductionDlg dlg(bar);
  // Without a reduced trace OnPlot returns no chart.
  EXPECT_FALSE(dlg.OnPlot());
  dlg.mdReduction = 40.0;
  CRecordingPrompts prompts;
  CLogCapture log;
  dlg.OnReduce(prompts);
  // A trace loaded later changes nothing: the chart shows the one that was reduced.
  ASSERT_TRUE(LoadTraceFile(bar, dir.Path("z.wrk"), "7\n7\n", true));
  // The bar now holds the two samples of z.wrk, but the dialog still plots the five samples of
  // r.wrk. At a reduction of 40 only the sample 300 changes, to 200.
  const std::optional<SChart> chart = dlg.OnPlot();
  ASSERT_TRUE(chart);
  ASSERT_EQ(chart->series.size(), size_t(2));
  EXPECT_EQ(chart->series[0].y, (std::vector<double>{100, 200, 150, 300, 50, 50}));
  EXPECT_EQ(chart->series[1].y, (std::vector<double>{100, 200, 150, 200, 50, 50}));
}

}  // namespace
}  // namespace tarve
