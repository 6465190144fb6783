// The "Plot" buttons of the tool windows, clicked offscreen: each opens a chart window, owned
// by the tool window, with the series its tool computed.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/tests/qt_test_kit.h"
#include "base/ui/chart_window.h"
#include "envelope/tests/reservation_fixture.h"
#include "envelope/points/ui/envelope_points_window.h"
#include "envelope/piecewise/ui/reduce_segments_window.h"
#include "envelope/reservation/ui/reservation_windows.h"
#include "envelope/sigma/ui/sigma_prime_window.h"
#include "traffic/ui/histogram_window.h"
#include "traffic/ui/leaky_bucket_window.h"

using namespace tarve;
using namespace tarve::qtest;

namespace {



}  // namespace

// Each private slot is run by Qt Test as a test of its own and builds its own window, so the slots
// do not depend on their order. A failed QCOMPARE or QVERIFY returns from the slot, which is why
// the sizes are checked before charts[0] or series[1] is used.
class CPlotButtonsTest : public QObject {
  Q_OBJECT
 private slots:
  void EnvelopePointsPlotsTheHullAndThePoints() {
    // The base name points into a directory that is not expected to exist, so the plot has to work
    // without writing a file.
    CEnvelopePointsWindow window(nullptr, test::FourPoints(), "/nonexistent/four.");
    QCOMPARE(Child<QPushButton>(window, "Plot")->text(), QString("Plot"));
    Click(window, "Plot");
    const auto charts = Charts(window);
    QCOMPARE(charts.size(), size_t(1));
    const SChart& chart = charts[0]->Chart();
    QCOMPARE(chart.series.size(), size_t(2));
    // The second series holds the points themselves, and its last one is (6, 19).
    QCOMPARE(chart.series[1].x.size(), size_t(4));
    QCOMPARE(chart.series[1].x.back(), 6.0);
    QCOMPARE(chart.series[1].y.back(), 19.0);
    // Each click opens a window of its own.
    Click(window, "Plot");
    QCOMPARE(Charts(window).size(), size_t(2));
  }

  void OptimalReservationPlotsTheSweepOfGenerateFile() {
    CNetworkParamsDlg network;
    // With Ctot 2 and Dtot 0.5, Parekh-Gallager gives R = (10 + 2) / (1 - 0.5 + 1) = 8 at the
    // delay 1, the first value expected below.
    network.mdCtot = 2.0;
    network.mdDtot = 0.5;
    network.mdM = 1.0;
    CRecordingPrompts prompts;
    CLogCapture log;
    COptimalReservationWindow window(nullptr, test::FourPoints(), "/nonexistent/four.", network, &prompts);
    // No range yet: the warning of "Generate file" and no chart.
    Click(window, "Plot");
    QCOMPARE(prompts.Messages(), std::vector<std::string>{"Please, introduce the range values and increment for d"});
    QVERIFY(Charts(window).empty());
    // The range runs downwards: 1, 0.75, 0.5, 0.25. The third delay equals Dtot and the fourth
    // lies below it, which leaves two points on each curve.
    Child<QLineEdit>(window, "D0")->setText("1");
    Child<QLineEdit>(window, "D1")->setText("0.5");
    Child<QLineEdit>(window, "IncD")->setText("-0.25");
    Child<QCheckBox>(window, "UsePG")->setChecked(true);
    Click(window, "Plot");
    // Still the one warning from the first click, so the second click added none.
    QCOMPARE(prompts.Messages().size(), size_t(1));
    QVERIFY(log.Texts().empty());  // nothing logged, no file
    const auto charts = Charts(window);
    QCOMPARE(charts.size(), size_t(2));
    std::vector<std::string> titles;
    for (CChartWindow* pChart : charts) {
      const SChart& chart = pChart->Chart();
      titles.push_back(chart.strYTitle);
      QCOMPARE(chart.series.size(), size_t(1));
      // Two of the four delays (D = Dtot and D < Dtot) have no reservation.
      QCOMPARE(chart.series[0].x.size(), size_t(2));
      QCOMPARE(chart.series[0].x.front(), 1.0);
      // The two charts are told apart by their axis title, as the order in which Charts returns
      // them is not relied on. The sorted titles at the end prove that there was one of each.
      if (chart.strYTitle == "Reservation R (b/s)") {
        QCOMPARE(chart.series[0].strName, std::string("R, Parekh-Gallager"));
        QCOMPARE(chart.series[0].y.front(), 8.0);
      } else {
        QCOMPARE(chart.series[0].y.front(), 37.5);
      }
    }
    std::sort(titles.begin(), titles.end());
    QCOMPARE(titles, (std::vector<std::string>{"Reservation R (b/s)", "Utilisation U (%)"}));
  }

  void ReduceSegmentsPlotsFullAndThenReduced() {
    CRecordingPrompts prompts;
    CLogCapture log;
    CReduceSegmentsWindow window(nullptr, test::FourPoints(), "/nonexistent/four.", &prompts);
    Click(window, "Plot");
    QCOMPARE(Charts(window).size(), size_t(1));
    // Before a reduction only the full envelope is drawn; the reduced one joins it as a second
    // series in the next chart.
    QCOMPARE(Charts(window)[0]->Chart().series.size(), size_t(1));
    Child<QLineEdit>(window, "Segments")->setText("2");
    Click(window, "ReduceSegmentsButton");
    QVERIFY(window.Logic().HasReduced());
    Click(window, "Plot");
    const auto charts = Charts(window);
    QCOMPARE(charts.size(), size_t(2));
    // Picks the newer chart by its two series. If neither chart has two, this falls back to
    // charts[1] and the next check fails.
    const CChartWindow* pLast = charts[0]->Chart().series.size() == 2 ? charts[0] : charts[1];
    QCOMPARE(pLast->Chart().series.size(), size_t(2));
    QCOMPARE(pLast->Chart().series[1].strName, std::string("Reduced envelope"));
    QCOMPARE(pLast->Chart().series[1].x.back(), 200.0);  // 200 intervals of 1 s
  }

  void HistogramPlotsTheClassesAndTheCumulativeShare() {
    auto pTrace = std::make_shared<CTrace>();
    pTrace->mpdSamples = {0, 10, 20, 30, 40};
    pTrace->muNumFrames = 5;
    CRecordingPrompts prompts;
    CHistogramWindow window(nullptr, pTrace, &prompts);
    // Zero classes give the message and no chart, and the same window must still plot once the
    // number is corrected.
    Child<QLineEdit>(window, "Classes")->setText("0");
    Click(window, "Plot");
    QCOMPARE(prompts.Messages(), std::vector<std::string>{HISTOGRAM_NO_CLASSES});
    QVERIFY(Charts(window).empty());
    Child<QLineEdit>(window, "Classes")->setText("4");
    Click(window, "Plot");
    const auto charts = Charts(window);
    QCOMPARE(charts.size(), size_t(1));
    const SChart& chart = charts[0]->Chart();
    QCOMPARE(chart.series.size(), size_t(2));
    QCOMPARE(chart.series[0].x.size(), size_t(4));
    // The cumulative share has to end at 100 %, as the last class takes in the last of the
    // samples.
    QCOMPARE(chart.series[1].y.back(), 100.0);
    QCOMPARE(Child<QLineEdit>(window, "BinSize")->text(), QString("0"));  // no file written, nothing shown
  }

  // The curve over Rho0 .. Rho1 (0 .. peak without a range), the last "Get sigma -->" marked.
  void SigmaPrimePlotsTheCurveAndMarksTheLastComputation() {
    CRecordingPrompts prompts;
    CLogCapture log;
    CSigmaPrimeWindow window(nullptr, test::FourPoints(), "/nonexistent/four.", &prompts);
    Click(window, "Plot");
    QCOMPARE(Charts(window).size(), size_t(1));
    const SChart& first = Charts(window)[0]->Chart();
    QCOMPARE(first.series.size(), size_t(1));  // nothing computed yet
    // Without a range the curve runs from 0 to the peak 10 and bends at 1 and 3.
    QCOMPARE(first.series[0].x, (std::vector<double>{0, 1, 3, 10}));
    Child<QLineEdit>(window, "Rho")->setText("2");
    Click(window, "GetSigma");
    // Set after "Get sigma -->", so the mark has to survive a change of the range. The bend at 3
    // stays between the new ends 1 and 5.
    Child<QLineEdit>(window, "Rho0")->setText("1");
    Child<QLineEdit>(window, "Rho1")->setText("5");
    Click(window, "Plot");
    const auto charts = Charts(window);
    QCOMPARE(charts.size(), size_t(2));
    const SChart& chart = (charts[0]->Chart().series.size() == 2 ? charts[0] : charts[1])->Chart();
    QCOMPARE(chart.series.size(), size_t(2));
    QCOMPARE(chart.series[0].x, (std::vector<double>{1, 3, 5}));
    QCOMPARE(chart.series[0].y, (std::vector<double>{13, 7, 5}));
    QCOMPARE(chart.series[1].x, std::vector<double>{2});
    // The mark lies on the curve: sigma falls from 13 at rho 1 to 7 at rho 3, which is 3 for each
    // unit of rho, so it is 10 at rho 2.
    QCOMPARE(chart.series[1].y, std::vector<double>{10});
  }

  // Nothing is shaped before "Generate file"; then the original against the longer output.
  void LeakyBucketPlotsOriginalAgainstShaped() {
    const auto dir = std::filesystem::temp_directory_path() / "tarve_plot_buttons_qtest";
    // The directory has a fixed name, and a check that fails returns before the clean-up at the
    // end, so leftovers of an earlier run are removed first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto pTrace = std::make_shared<CTrace>();
    pTrace->mstrTracePath = (dir / "s.wrk").string();
    pTrace->mbAsBandwidth = true;
    pTrace->mpdSamples = {1250, 7500, 0, 2000};
    pTrace->muNumFrames = 4;
    CRecordingPrompts prompts;
    CLogCapture log;
    CLeakyBucketWindow window(nullptr, pTrace, &prompts);
    QVERIFY(!Child<QPushButton>(window, "Plot")->isEnabled());
    Child<QLineEdit>(window, "Rho")->setText("2500");
    Click(window, "GenerateFile");
    QVERIFY(std::filesystem::exists(dir / "s.sLB"));
    QVERIFY(Child<QPushButton>(window, "Plot")->isEnabled());
    Click(window, "Plot");
    const auto charts = Charts(window);
    QCOMPARE(charts.size(), size_t(1));
    const SChart& chart = charts[0]->Chart();
    QCOMPARE(chart.series.size(), size_t(2));
    QCOMPARE(chart.series[0].y.size(), size_t(5));  // the steps closed at the end of the trace
    // At a rate of 2500 the 7500 leaves as 2500 with 5000 waiting, then 2500 with 2500 waiting.
    // The 2000 that arrives next raises this to 4500, so 2500 leaves and 2000 remains for a fifth
    // interval. The last 2000 is repeated to close the final step.
    QCOMPARE(chart.series[1].y, (std::vector<double>{1250, 2500, 2500, 2500, 2000, 2000}));
    std::filesystem::remove_all(dir);
  }
};

QTEST_MAIN(CPlotButtonsTest)
#include "plot_buttons_qtest.moc"
