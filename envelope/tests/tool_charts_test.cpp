#include "envelope/tool_charts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/log.h"
#include "envelope/piecewise/piecewise_dlg.h"
#include "envelope/sigma/sigma_prime_dlg.h"
#include "envelope/sigma/sigma_rho.h"
#include "envelope/tests/reservation_fixture.h"
#include "traffic/tests/test_files.h"

namespace tarve {
namespace {

using test::FourPoints;
using EKind = SChartSeries::EKind;
using Values = std::vector<double>;

// The value of a polyline at x, by linear interpolation between its vertices.
double Interpolate(const SChartSeries& series, double dX) {
  for (size_t i = 1; i < series.x.size(); ++i)
    if (dX <= series.x[i]) {
      const double dF = (dX - series.x[i - 1]) / (series.x[i] - series.x[i - 1]);
      return series.y[i - 1] + dF * (series.y[i] - series.y[i - 1]);
    }
  return NAN;
}

TEST(EnvelopePointsChart, TheHullThroughThePointsAndThePointsMarked) {
  CEnvelopePoints ep = FourPoints();
  ep.mdInterval = 0.04;
  const SChart chart = EnvelopePointsChart(ep);
  EXPECT_EQ(chart.strXTitle, "Window length T (s)");
  EXPECT_EQ(chart.strYTitle, "Envelope E (bits)");
  ASSERT_EQ(chart.series.size(), 2u);
  EXPECT_EQ(chart.series[0].strName, "Upper concave hull");
  EXPECT_EQ(chart.series[0].eKind, EKind::Line);
  EXPECT_EQ(chart.series[1].strName, "Envelope points");
  EXPECT_EQ(chart.series[1].eKind, EKind::Points);
  for (const SChartSeries& series : chart.series) {
    EXPECT_EQ(series.x, (Values{0, 0.04, 3 * 0.04, 6 * 0.04}));
    EXPECT_EQ(series.y, (Values{0, 10, 16, 19}));
  }
}

TEST(CumulativeEnvelopeChart, ArrivalsEnvelopePointsAndTangent) {
  const Values samples{10, 0, 5};
  const Values empirical{0, 10, 15};
  const CEnvelopePoints ep = FourPoints();
  const SChart chart = CumulativeEnvelopeChart(samples, 1.0, &empirical, &ep, 3.0);
  EXPECT_EQ(chart.strXTitle, "Time (s)");
  EXPECT_EQ(chart.strYTitle, "Traffic (bits)");
  ASSERT_EQ(chart.series.size(), 4u);
  EXPECT_EQ(chart.series[0].strName, "Cumulative arrivals");
  EXPECT_EQ(chart.series[0].x, (Values{0, 1, 2, 3}));
  EXPECT_EQ(chart.series[0].y, (Values{0, 10, 10, 15}));
  EXPECT_EQ(chart.series[1].strName, "Empirical envelope");
  EXPECT_EQ(chart.series[1].x, (Values{0, 1, 2}));
  EXPECT_EQ(chart.series[1].y, empirical);
  EXPECT_EQ(chart.series[2].strName, "Envelope points");
  EXPECT_EQ(chart.series[2].x, (Values{0, 1, 3, 6}));
  // sigma'(3): the first point whose rate is not above 3 is (T 1, E 10): 10 - 3 x 1 = 7.
  EXPECT_EQ(chart.series[3].strName, "sigma'(rho) + rho t, rho = 3 b/s");
  EXPECT_EQ(chart.series[3].x, (Values{0, 3}));
  EXPECT_EQ(chart.series[3].y, (Values{7, 16}));
  EXPECT_TRUE(chart.series[3].bDashed);

  // Arrivals alone, then with a tangent from the trace's own backlog when there are no points.
  EXPECT_EQ(CumulativeEnvelopeChart(samples, 1.0, nullptr, nullptr, -1.0).series.size(), 1u);
  const SChart fromTrace = CumulativeEnvelopeChart(samples, 0.5, nullptr, nullptr, 4.0);
  ASSERT_EQ(fromTrace.series.size(), 2u);
  EXPECT_EQ(fromTrace.series[0].y, (Values{0, 5, 5, 7.5}));
  EXPECT_EQ(fromTrace.series[1].strName, "sigma(rho) + rho t, rho = 4 b/s");
  const double dSigma = MaxBacklog(samples, 0.5, 4.0);
  EXPECT_GT(dSigma, 0.0);
  EXPECT_EQ(fromTrace.series[1].y, (Values{dSigma, dSigma + 4.0 * 1.5}));
}

// The rate field's series: the tangent alone, the same line the chart draws for that rate, and
// nothing for a rate that is no token bucket rate.
TEST(TangentSeries, MatchesTheChartsTangent) {
  const Values samples{10, 0, 5};
  const CEnvelopePoints ep = FourPoints();
  for (const CEnvelopePoints* pPoints : {&ep, static_cast<const CEnvelopePoints*>(nullptr)}) {
    for (double dRho : {0.0, 3.0, 12.5}) {
      const std::vector<SChartSeries> tangent = TangentSeries(samples, 0.5, pPoints, dRho);
      const SChart chart = CumulativeEnvelopeChart(samples, 0.5, nullptr, pPoints, dRho);
      ASSERT_EQ(tangent.size(), 1u);
      EXPECT_EQ(tangent[0].strName, chart.series.back().strName);
      EXPECT_EQ(tangent[0].x, chart.series.back().x);
      EXPECT_EQ(tangent[0].y, chart.series.back().y);
      EXPECT_TRUE(tangent[0].bDashed);
    }
  }
  EXPECT_EQ(TangentSeries(samples, 1.0, &ep, 1e7)[0].strName, "sigma'(rho) + rho t, rho = 10000000 b/s");
  for (double dRho : {-1.0, std::nan(""), HUGE_VAL}) EXPECT_TRUE(TangentSeries(samples, 1.0, &ep, dRho).empty());
}

// sigma'(rho) is linear between the hull's rates: the drawn polyline must agree with the
// function everywhere in the range, which fails if a break point is missing.
TEST(SigmaCurveChart, ThePolylineIsTheFunctionOverTheRange) {
  const CEnvelopePoints ep = FourPoints();
  struct SCase {
    double dRho0, dRho1;
    Values rates;
  } cases[] = {
      {0, 10, {0, 1, 3, 10}},
      {2, 0.5, {0.5, 1, 2}},  // ends given the wrong way round
      {-4, 2, {0, 1, 2}},     // a negative rate is 0
      {4, 9, {4, 9}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.dRho0);
    const SChart chart = SigmaCurveChart(ep, c.dRho0, c.dRho1, false, 0, 0);
    EXPECT_EQ(chart.strXTitle, "Rate rho (b/s)");
    EXPECT_EQ(chart.strYTitle, "Bucket sigma'(rho) (bits)");
    ASSERT_EQ(chart.series.size(), 1u);
    const SChartSeries& curve = chart.series[0];
    EXPECT_EQ(curve.strName, "sigma'(rho)");
    EXPECT_EQ(curve.x, c.rates);
    for (size_t i = 0; i < curve.x.size(); ++i) EXPECT_EQ(curve.y[i], SigmaFromEnvelopePoints(ep, curve.x[i]));
    const double dLow = curve.x.front(), dHigh = curve.x.back();
    for (int k = 0; k <= 20; ++k) {
      const double dRho = dLow + (dHigh - dLow) * k / 20.0;
      EXPECT_NEAR(Interpolate(curve, dRho), SigmaFromEnvelopePoints(ep, dRho), 1e-9) << dRho;
    }
  }
}

TEST(SigmaCurveChart, MarksTheLastComputationOfTheWindowLogic) {
  CSigmaPrimeDlg dlg(FourPoints(), "/tmp/x.");
  double dRho = 0, dSigma = 0;
  EXPECT_FALSE(dlg.LastComputation(dRho, dSigma));
  CLogCapture log;
  dlg.mdRho = 2.0;
  dlg.OnGetSigma();
  ASSERT_TRUE(dlg.LastComputation(dRho, dSigma));
  EXPECT_EQ(dRho, 2.0);
  EXPECT_EQ(dSigma, 10.0);  // 16 - 3 x 2
  const SChart chart = SigmaCurveChart(dlg.mEnvelopePoints, 0, 10, true, dRho, dSigma);
  ASSERT_EQ(chart.series.size(), 2u);
  EXPECT_EQ(chart.series[1].strName, "Last computation");
  EXPECT_EQ(chart.series[1].eKind, EKind::Points);
  EXPECT_EQ(chart.series[1].x, Values{2});
  EXPECT_EQ(chart.series[1].y, Values{10});
  // A bucket beyond the one needed at rate 0 has no rate: nothing to mark.
  dlg.mdSigma = 100.0;
  CRecordingPrompts prompts;
  dlg.OnGetRho(prompts);
  EXPECT_EQ(dlg.mdRho, -1.0);
  EXPECT_FALSE(dlg.LastComputation(dRho, dSigma));
}

TEST(SigmaTraceCurveChart, TheBacklogAtEvenlySpacedRates) {
  const Values samples{10, 0, 5, 20, 1};
  const SChart chart = SigmaTraceCurveChart(samples, 0.5, 0, 20, 5, true, 5, MaxBacklog(samples, 0.5, 5));
  ASSERT_EQ(chart.series.size(), 2u);
  const SChartSeries& curve = chart.series[0];
  EXPECT_EQ(curve.strName, "sigma(rho)");
  EXPECT_EQ(curve.x, (Values{0, 5, 10, 15, 20}));
  for (size_t i = 0; i < curve.x.size(); ++i) EXPECT_EQ(curve.y[i], MaxBacklog(samples, 0.5, curve.x[i]));
  EXPECT_EQ(curve.y.back(), 0.0);  // the peak rate drains everything
  EXPECT_EQ(chart.series[1].y, Values{curve.y[1]});
}

SNetworkPath Network() {
  SNetworkPath network;
  network.dCtot = 2.0;
  network.dDtot = 0.5;
  network.uM = 1;
  return network;
}

// The rows behind the chart are those of the "rfd" table (the rows of this fixture are
// written, in the table's own test, as 8, 12, "-" and "-" b/s with utilisations 37.50, 25.00,
// "-" and "-": no reservation meets D = Dtot nor D < Dtot); the values the table writes as
// "-" are left out of the curves.
TEST(ReservationSweepChart, TheSweepOfGenerateFileWithoutItsUndefinedValues) {
  const SNetworkPath network = Network();
  COptimalReservationDlg dlg(FourPoints(), "/nonexistent/news.", network);
  dlg.mdD0 = 1.0, dlg.mdD1 = 0.5, dlg.mdIncD = -0.25;
  std::vector<SReservationSweep> sweeps{{"Parekh-Gallager", {}}, {"IETF", {}}};
  CRecordingPrompts prompts;
  CLogCapture log;
  ASSERT_TRUE(dlg.SweepRows(prompts, true, sweeps[0].rows));
  ASSERT_TRUE(dlg.SweepRows(prompts, false, sweeps[1].rows));
  EXPECT_TRUE(prompts.Records().empty());
  EXPECT_TRUE(log.Texts().empty());  // nothing is logged or written
  ASSERT_EQ(sweeps[0].rows.size(), 4u);
  EXPECT_EQ(sweeps[0].rows[0].dR, 8.0);
  EXPECT_EQ(sweeps[0].rows[0].dSigma, 2.0);
  EXPECT_EQ(sweeps[0].rows[0].dU, 37.5);

  const SChart rates = ReservationSweepChart(sweeps, false);
  EXPECT_EQ(rates.strXTitle, "Delay D (s)");
  EXPECT_EQ(rates.strYTitle, "Reservation R (b/s)");
  ASSERT_EQ(rates.series.size(), 2u);
  // Coinciding curves stay distinguishable: the second is marked over the first's line.
  EXPECT_EQ(rates.series[0].eKind, SChartSeries::EKind::Line);
  EXPECT_EQ(rates.series[1].eKind, SChartSeries::EKind::Points);
  EXPECT_EQ(rates.series[0].strName, "R, Parekh-Gallager");
  EXPECT_EQ(rates.series[1].strName, "R, IETF");
  EXPECT_EQ(rates.series[0].x, (Values{1.0, 0.75}));
  EXPECT_EQ(rates.series[0].y, (Values{8, 12}));
  const SChart use = ReservationSweepChart(sweeps, true);
  EXPECT_EQ(use.strYTitle, "Utilisation U (%)");
  EXPECT_EQ(use.series[0].strName, "U, Parekh-Gallager");
  EXPECT_EQ(use.series[0].x, (Values{1.0, 0.75}));
  EXPECT_EQ(use.series[0].y, (Values{37.5, 25}));
  // Each IETF point is that equation's own row.
  for (size_t i = 0; i < rates.series[1].x.size(); ++i) {
    bool bFound = false;
    for (const SReservationSweepRow& row : sweeps[1].rows)
      bFound = bFound || (row.dD == rates.series[1].x[i] && row.dR == rates.series[1].y[i]);
    EXPECT_TRUE(bFound) << i;
  }
}

// The rows of the table of FourPoints over Ctot = 2, Dtot = 0.5, M = 1 for D = 0.25, 0.375,
// ... 3 s, worked out apart from this code (the same for both equations): no reservation up to
// D = Dtot, burst-free rates (M + Ctot) / (D - Dtot) of 24 and 12 b/s, then the segments.
const char* const SWEEP_TABLE_ROWS =
    "    0.2500            -              -        -\n"
    "    0.3750            -              -        -\n"
    "    0.5000            -              -        -\n"
    "    0.6250            0             24    12.50\n"
    "    0.7500            0             12    25.00\n"
    "    0.8750            1              9    34.38\n"
    "    1.0000            2              8    37.50\n"
    "    1.1250            3              7    40.63\n"
    "    1.2500            3              7    43.75\n"
    "    1.3750            4              6    46.88\n"
    "    1.5000            4              6    50.00\n"
    "    1.6250            4              6    53.13\n"
    "    1.7500            5              5    56.25\n"
    "    1.8750            5              5    59.38\n"
    "    2.0000            5              5    62.50\n"
    "    2.1250            5              5    65.63\n"
    "    2.2500            6              4    68.75\n"
    "    2.3750            6              4    71.88\n"
    "    2.5000            6              4    75.00\n"
    "    2.6250            6              4    78.13\n"
    "    2.7500            6              4    81.25\n"
    "    2.8750            6              4    84.38\n"
    "    3.0000            7              3    87.50\n";

// A value of a row behind the chart against its printed field: "-" for a value that is not
// a finite number, otherwise the number within half a unit of the field's last digit (an
// exact half, 34.375 printed as 34.38, is within it).
void ExpectPrinted(double dValue, const std::string& strField, double dHalfUnit) {
  if (strField == "-") {
    EXPECT_FALSE(std::isfinite(dValue)) << dValue;
  } else {
    EXPECT_NEAR(dValue, std::stod(strField), dHalfUnit * (1.0 + 1e-9)) << strField;
  }
}

// For either equation, the rows behind the chart are the rows of the table that "Generate
// file" writes.
TEST(ReservationSweepChart, SweepRowsAreTheRowsOfTheWrittenTable) {
  test::TempDir dir;
  const SNetworkPath network = Network();
  COptimalReservationDlg dlg(FourPoints(), dir.Path("news."), network);
  dlg.mdD0 = 0.25, dlg.mdD1 = 3.0, dlg.mdIncD = 0.125;
  for (bool bPg : {false, true}) {
    SCOPED_TRACE(bPg);
    dlg.mbPg = bPg;
    CRecordingPrompts prompts;
    CLogCapture log;
    ASSERT_TRUE(dlg.OnGenerateFile(prompts));
    std::vector<SReservationSweepRow> rows;
    ASSERT_TRUE(dlg.SweepRows(prompts, bPg, rows));
    ASSERT_EQ(rows.size(), 23u);
    const std::string strFile = test::ReadBytes(dlg.FilePath());
    const size_t uStart = strFile.find("------------|------------|--------------|--------\n");
    ASSERT_NE(uStart, std::string::npos);
    EXPECT_EQ(strFile.substr(uStart + 50), SWEEP_TABLE_ROWS);
    std::istringstream table(SWEEP_TABLE_ROWS);
    for (const SReservationSweepRow& row : rows) {
      std::string strD, strSigma, strR, strU;
      table >> strD >> strSigma >> strR >> strU;
      EXPECT_EQ(row.dD, std::stod(strD));
      ExpectPrinted(row.dSigma, strSigma, 0.5);
      ExpectPrinted(row.dR, strR, 0.5);
      ExpectPrinted(row.dU, strU, 0.005);
    }
  }
}

TEST(ReservationSweepChart, SweepRowsRefusesAsGenerateFileDoes) {
  const SNetworkPath network = Network();
  COptimalReservationDlg dlg(FourPoints(), "/nonexistent/news.", network);
  struct SCase {
    double dD0, dD1, dInc;
    const char* pszMessage;
  } cases[] = {
      {0.1, 0.0, 0.1, "Please, introduce the range values and increment for d"},
      {0.1, 1.0, 0.0, "Please, introduce the range values and increment for d"},
      {0.1, 1.0, -0.1, SWEEP_MESSAGE},
  };
  for (const SCase& c : cases) {
    dlg.mdD0 = c.dD0, dlg.mdD1 = c.dD1, dlg.mdIncD = c.dInc;
    CRecordingPrompts prompts;
    std::vector<SReservationSweepRow> rows{{}};
    EXPECT_FALSE(dlg.SweepRows(prompts, false, rows));
    EXPECT_TRUE(rows.empty());
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].strText, c.pszMessage);
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning);
  }
}

TEST(SegmentsChart, FullAgainstReduced) {
  // Full: min(10 t, 7 + 3 t, 13 + t); reduced to the first and last: min(10 t, 13 + t).
  CReduceSegmentsDlg dlg(FourPoints(), "/nonexistent/news.");
  dlg.muSegments = 2;
  CRecordingPrompts prompts;
  CLogCapture log;
  ASSERT_TRUE(dlg.OnReduceSegments(prompts));
  const SChart chart = SegmentsChart(dlg.Full(), &dlg.Reduced(), 6.0, 7);
  EXPECT_EQ(chart.strXTitle, "Time t (s)");
  EXPECT_EQ(chart.strYTitle, "Envelope b(t) (bits)");
  ASSERT_EQ(chart.series.size(), 2u);
  EXPECT_EQ(chart.series[0].strName, "Full envelope");
  EXPECT_EQ(chart.series[1].strName, "Reduced envelope");
  EXPECT_EQ(chart.series[0].x, (Values{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(chart.series[0].y, (Values{0, 10, 13, 16, 17, 18, 19}));
  EXPECT_EQ(chart.series[1].x, chart.series[0].x);
  EXPECT_EQ(chart.series[1].y, (Values{0, 10, 15, 16, 17, 18, 19}));
  EXPECT_EQ(SegmentsChart(dlg.Full(), nullptr, 6.0).series.size(), 1u);
  EXPECT_EQ(SegmentsChart(dlg.Full(), nullptr, 6.0).series[0].x.size(), 401u);
}


TEST(ArrivalsPlot, MarksOnlyThePointsAndTheEnvelopeOfThisTrace) {
  auto MakeTrace = [](const std::string& strPath) {
    auto pTrace = std::make_shared<CTrace>();
    pTrace->mstrTracePath = strPath;
    pTrace->mpdSamples = {10, 0, 5};
    pTrace->muNumFrames = 3;
    pTrace->mdInterval = 1.0;
    return TracePtr(pTrace);
  };
  const TracePtr pNews = MakeTrace("/data/news.wrt"), pTalk = MakeTrace("/data/talk.wrt");
  const CEnvelopePoints ep = FourPoints();
  const Values empirical{0, 10, 15};
  // Points of this trace and its own empirical envelope: arrivals, envelope, points.
  SArrivalsPlot plot = ArrivalsPlot(pNews, true, ep, "/data/news.", pNews, empirical);
  EXPECT_TRUE(plot.points.has_value());
  EXPECT_EQ(plot.chart.series.size(), 3u);
  // Points of another trace, or none, and an envelope kept with another trace: arrivals alone.
  plot = ArrivalsPlot(pNews, true, ep, "/data/talk.", pTalk, empirical);
  EXPECT_FALSE(plot.points.has_value());
  EXPECT_EQ(plot.chart.series.size(), 1u);
  plot = ArrivalsPlot(pNews, false, ep, "/data/news.", nullptr, empirical);
  EXPECT_FALSE(plot.points.has_value());
  EXPECT_EQ(plot.chart.series.size(), 1u);
}

}  // namespace
}  // namespace tarve
