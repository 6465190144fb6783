// What the "Plot" buttons of the envelope and reservation tools decide, without a window:
// the charts of each tool's results, or none after the tool's warning.
#include <gtest/gtest.h>

#include <vector>

#include "base/log.h"
#include "envelope/points/envelope_points_dlg.h"
#include "envelope/piecewise/piecewise_dlg.h"
#include "envelope/reservation/reservation_dlg.h"
#include "envelope/sigma/sigma_prime_dlg.h"
#include "envelope/sigma/sigma_rho_dlg.h"
#include "envelope/tests/reservation_fixture.h"

namespace tarve {
namespace {

using test::FourPoints;

TEST(ToolPlots, EnvelopePointsShowsTheHullAndThePoints) {
  const CEnvelopePointsDlg dlg(FourPoints(), "/nonexistent/four.");
  // Called on a const dialog: the plot needs nothing computed first.
  const SChart chart = dlg.OnPlot();
  ASSERT_EQ(chart.series.size(), size_t(2));
  // The window lengths are in seconds; with intervals of 1 s they equal the interval counts.
  EXPECT_EQ(chart.series[1].x, (std::vector<double>{0, 1, 3, 6}));
  EXPECT_EQ(chart.series[1].y, (std::vector<double>{0, 10, 16, 19}));
}

TEST(ToolPlots, SigmaPrimeTakesTheRangeOrZeroToThePeak) {
  CRecordingPrompts prompts;
  CLogCapture log;
  CSigmaPrimeDlg dlg(FourPoints(), "/nonexistent/four.");
  // No range (Rho0 = Rho1) and nothing computed: 0 .. peak through the hull's rates.
  SChart chart = dlg.OnPlot();
  ASSERT_EQ(chart.series.size(), size_t(1));
  // The curve has a vertex at each rate where the slope of sigma' changes, here 1 and 3, besides
  // the two ends.
  EXPECT_EQ(chart.series[0].x, (std::vector<double>{0, 1, 3, 10}));
  // From the segments: 19 - 6 x 0 = 19, 16 - 3 x 1 = 13, 10 - 3 = 7 and 10 - 10 = 0.
  EXPECT_EQ(chart.series[0].y, (std::vector<double>{19, 13, 7, 0}));
  dlg.mdRho = 2.0;
  dlg.OnGetSigma();
  dlg.mdRho0 = 1.0;
  dlg.mdRho1 = 5.0;
  chart = dlg.OnPlot();
  ASSERT_EQ(chart.series.size(), size_t(2));
  // A range that is set replaces 0 .. peak: its ends stay and only the break point inside it, 3,
  // is added.
  EXPECT_EQ(chart.series[0].x, (std::vector<double>{1, 3, 5}));
  EXPECT_EQ(chart.series[0].y, (std::vector<double>{13, 7, 5}));
  EXPECT_EQ(chart.series[1].x, std::vector<double>{2});
  // The marked point is the OnGetSigma result at rate 2: 16 - 3 x 2 = 10 bits.
  EXPECT_EQ(chart.series[1].y, std::vector<double>{10});
  // A rate without solution leaves nothing to mark.
  dlg.mdSigma = 100.0;
  // sigma' is largest at rate 0, with 19 bits, so no rate corresponds to a bucket of 100 bits. The
  // failed call also drops the earlier mark at rate 2.
  EXPECT_FALSE(dlg.OnGetRho(prompts));
  EXPECT_EQ(dlg.OnPlot().series.size(), size_t(1));
}

TEST(ToolPlots, SigmaOfTheTraceMarksTheLastGetSigma) {
  auto pTrace = std::make_shared<CTrace>();
  pTrace->mpdSamples = {10, 0, 10, 0};
  pTrace->muNumFrames = 4;
  pTrace->mdInterval = 1.0;
  pTrace->mdPeak = 10.0;
  CSigmaRhoDlg dlg(pTrace);
  SChart chart = dlg.OnPlot();
  ASSERT_EQ(chart.series.size(), size_t(1));
  // The trace's curve is sampled at a fixed number of rates from 0 to the peak, unlike the sigma'
  // curve, which has vertices only at its ends and break points.
  ASSERT_EQ(chart.series[0].x.size(), size_t(SIGMA_PLOT_RATES));
  EXPECT_EQ(chart.series[0].x.front(), 0.0);
  EXPECT_EQ(chart.series[0].x.back(), 10.0);
  EXPECT_EQ(chart.series[0].y.front(), 20.0);  // at rate 0 every bit waits
  EXPECT_EQ(chart.series[0].y.back(), 0.0);    // at the peak none does
  CRecordingPrompts prompts;
  CLogCapture log;
  dlg.mdSigmaRho = 5.0;
  ASSERT_TRUE(dlg.OnGetSigma(prompts));
  chart = dlg.OnPlot();
  ASSERT_EQ(chart.series.size(), size_t(2));
  EXPECT_EQ(chart.series[1].x, std::vector<double>{5});
  // At 5 b/s each burst of 10 bits leaves 5 waiting after its interval, and the empty interval
  // that follows drains them, so the backlog never exceeds 5.
  EXPECT_EQ(chart.series[1].y, std::vector<double>{5});
}

TEST(ToolPlots, OptimalReservationPlotsTheSweepOfGenerateFile) {
  SNetworkPath path;
  path.dCtot = 2.0;
  path.dDtot = 0.5;
  path.uM = 1;
  COptimalReservationDlg dlg(FourPoints(), "/nonexistent/four.", path);
  CRecordingPrompts prompts;
  CLogCapture log;
  // The range has not been set yet: the tool warns once and gives no charts.
  EXPECT_TRUE(dlg.OnPlot(prompts).empty());
  EXPECT_EQ(prompts.Messages(), std::vector<std::string>{RESERVATION_RANGE_MESSAGE});
  dlg.mdD0 = 1.0;
  dlg.mdD1 = 0.5;
  // The sweep goes down from D0 to D1, so the increment has to be negative.
  dlg.mdIncD = -0.25;
  dlg.mbPg = true;
  const std::vector<SChart> charts = dlg.OnPlot(prompts);
  // Still the one message of the refused call: the second plot adds none.
  EXPECT_EQ(prompts.Messages().size(), size_t(1));
  EXPECT_TRUE(log.Texts().empty());
  ASSERT_EQ(charts.size(), size_t(2));
  EXPECT_EQ(charts[0].strYTitle, "Reservation R (b/s)");
  EXPECT_EQ(charts[1].strYTitle, "Utilisation U (%)");
  // D = 1 and 0.75 have reservations; D = Dtot and below have none.
  ASSERT_EQ(charts[0].series.size(), size_t(1));
  EXPECT_EQ(charts[0].series[0].strName, "R, Parekh-Gallager");
  EXPECT_EQ(charts[0].series[0].x.size(), size_t(2));
  EXPECT_EQ(charts[0].series[0].x.front(), 1.0);
  // With R = 8 the bucket is 10 - 8 = 2 bits, and (2 + Ctot) / 8 + Dtot = 4 / 8 + 0.5 = 1 s, the
  // delay asked for.
  EXPECT_EQ(charts[0].series[0].y.front(), 8.0);
  EXPECT_EQ(charts[1].series[0].y.front(), 37.5);  // the mean 3 b/s of 8 b/s
}

TEST(ToolPlots, ReduceSegmentsAddsTheReducedListOnceMade) {
  CRecordingPrompts prompts;
  CLogCapture log;
  CReduceSegmentsDlg dlg(FourPoints(), "/nonexistent/four.");
  SChart chart = dlg.OnPlot();
  ASSERT_EQ(chart.series.size(), size_t(1));
  EXPECT_EQ(chart.series[0].x.back(), 200.0);  // 200 intervals of 1 s
  // Two segments keep the first and the last of the hull, min(10 t, 13 + t).
  dlg.muSegments = 2;
  ASSERT_TRUE(dlg.OnReduceSegments(prompts));
  chart = dlg.OnPlot();
  ASSERT_EQ(chart.series.size(), size_t(2));
  EXPECT_EQ(chart.series[1].strName, "Reduced envelope");
  // Both curves end at the same time, so they can be compared over the whole chart.
  EXPECT_EQ(chart.series[1].x.back(), 200.0);
}

}  // namespace
}  // namespace tarve
