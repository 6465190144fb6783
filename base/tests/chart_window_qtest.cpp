/*
 * Drives the chart window as a user would, with real exposure, key, wheel and mouse events, and
 * checks what it keeps against what it draws. Chart() gives the data held and DisplayedPoints the
 * points drawn for a series, so that the tests can tell thinning for display from loss of data.
 * The cases cover a million samples under a time limit, export and logarithmic axes, a typed
 * parameter that rebuilds extra series, and independent windows. Windows from OpenChartWindow are
 * held in QPointer, which turns null when the window is deleted.
 */
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLogValueAxis>
#include <QValueAxis>
#include <QPointer>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtCharts/QChartView>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "base/chart_data.h"
#include "base/random15.h"
#include "base/ui/chart_window.h"

using namespace tarve;

namespace {

// A million-sample trace-like chart: a noisy rate with one spike, plus peak and mean lines.
SChart BigChart(size_t n, size_t uSpike) {
  SChart chart;
  chart.strTitle = "big";
  chart.strXTitle = "Time (s)";
  chart.strYTitle = "Rate (b/s)";
  SChartSeries rate{"Rate", SChartSeries::EKind::Steps, {}, {}};
  // One point more than there are samples: the last one repeats the final rate at the end time, so
  // that the last step has a width.
  rate.x.resize(n + 1);
  rate.y.resize(n + 1);
  // A local source with a fixed seed gives the same chart in each run and leaves the shared
  // aggregation source untouched.
  CRandom15 random(1);
  for (size_t i = 0; i < n; ++i) {
    rate.x[i] = 0.04 * static_cast<double>(i);
    rate.y[i] = 400000.0 + static_cast<double>(random.Next()) * 10.0;
  }
  // The noise stays between 400000 and 727670, so this one sample is the highest of the series and
  // easy to find again.
  rate.y[uSpike] = 5e6;
  rate.x[n] = 0.04 * static_cast<double>(n);
  rate.y[n] = rate.y[n - 1];
  chart.series.push_back(rate);
  chart.series.push_back({"Peak", SChartSeries::EKind::Line, {0, rate.x[n]}, {5e6, 5e6}, true});
  chart.series.push_back({"Mean", SChartSeries::EKind::Line, {0, rate.x[n]}, {563000, 563000}, true});
  return chart;
}

}  // namespace

// Qt Test runs each private slot below as a test of its own.
class ChartWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void bigTraceOpensFastAndDecimates() {
    const size_t n = 1000000, uSpike = 654321;
    SChart chart = BigChart(n, uSpike);
    QElapsedTimer timer;
    timer.start();
    QPointer<QWidget> pWidget = OpenChartWindow(nullptr, chart);
    QVERIFY(QTest::qWaitForWindowExposed(pWidget));
    auto* pWindow = qobject_cast<CChartWindow*>(pWidget.data());
    QVERIFY(pWindow);
    // repaint draws at once instead of queuing an update, so the time measured includes the
    // painting.
    pWindow->View()->viewport()->repaint();
    qint64 iOpenMs = timer.elapsed();
    qInfo("1-million-sample chart: opened, shown and painted in %lld ms", iOpenMs);
    QVERIFY2(iOpenMs < 1000, "the chart must open in under a second");

    // The window keeps the full data it was given.
    const SChart& kept = pWindow->Chart();
    QCOMPARE(kept.series.size(), size_t{3});
    QCOMPARE(kept.series[0].x.size(), n + 1);
    QCOMPARE(kept.series[0].y.front(), chart.series[0].y.front());
    QCOMPARE(kept.series[0].x.back(), 0.04 * static_cast<double>(n));
    QCOMPARE(kept.series[0].y.back(), chart.series[0].y.back());

    // What is drawn is decimated against the plot width and keeps the global peak.
    const double dWidth = pWindow->View()->chart()->plotArea().width();
    QVERIFY(dWidth > 300);
    auto shown = pWindow->DisplayedPoints(0);
    // Two points for each pixel column, lowest and highest, with a little room for the ends.
    QVERIFY(shown.size() <= static_cast<size_t>(2 * dWidth + 4));
    QVERIFY(shown.size() > static_cast<size_t>(dWidth));
    QCOMPARE(shown.front(), std::make_pair(0.0, chart.series[0].y.front()));
    QCOMPARE(shown.back(), std::make_pair(0.04 * static_cast<double>(n), chart.series[0].y.back()));
    // Exact equality works because BigChart forms x by the same product and decimation passes on
    // input points unchanged. The spike is at 0.04 * 654321 = 26172.84 s.
    QVERIFY(std::find(shown.begin(), shown.end(), std::make_pair(0.04 * uSpike, 5e6)) != shown.end());
    // The two-point "Peak" line has nothing to thin.
    QCOMPARE(pWindow->DisplayedPoints(1).size(), size_t{2});

    // Zooming in shows the region's real samples, re-decimated from the full data.
    CChartWindow::SRange full = pWindow->VisibleRange();
    QCOMPARE(full.xMin, 0.0);
    QCOMPARE(full.xMax, 40000.0);
    QVERIFY(full.yMin == 0.0 && full.yMax >= 5e6);
    timer.restart();
    // These 10 s do not contain the spike, which lies at 26172.84 s.
    pWindow->ZoomTo({26000.0, 26010.0, 0.0, 1e6});
    pWindow->View()->viewport()->repaint();
    qInfo("zoom in, re-decimation and repaint: %lld ms", timer.elapsed());
    auto zoomed = pWindow->DisplayedPoints(0);
    const auto& fullX = chart.series[0].x;
    size_t uInside = static_cast<size_t>(std::count_if(fullX.begin(), fullX.end(),
                                                       [](double d) { return d >= 26000.0 && d <= 26010.0; }));
    // The samples 650000 to 650250 lie in the range, both ends included: 250 steps of 0.04 s, so
    // 251 points.
    QCOMPARE(uInside, size_t{251});
    QCOMPARE(zoomed.size(), uInside + 2);  // every sample in the 10 s, one beyond each side
    for (const auto& [dX, dY] : zoomed) {
      // Finds the sample a drawn point came from; rounding absorbs the error of the division.
      size_t i = static_cast<size_t>(std::llround(dX / 0.04));
      QCOMPARE(dY, chart.series[0].y[i]);
    }
    // The wheel zooms around the mouse; Reset restores the full range.
    pWindow->ResetZoom();
    QPointF ptCentre = pWindow->View()->chart()->plotArea().center();
    // The plot area is in the chart's coordinates, while the event needs those of the view, hence
    // the way through the scene.
    QPoint ptView = pWindow->View()->mapFromScene(pWindow->View()->chart()->mapToScene(ptCentre));
    // An angle delta of 240 is two notches of an ordinary wheel, at 120 each.
    QWheelEvent wheel(ptView, pWindow->View()->viewport()->mapToGlobal(ptView), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    timer.restart();
    QApplication::sendEvent(pWindow->View()->viewport(), &wheel);
    pWindow->View()->viewport()->repaint();
    qInfo("wheel zoom of the full trace and repaint: %lld ms", timer.elapsed());
    CChartWindow::SRange wheeled = pWindow->VisibleRange();
    QVERIFY(wheeled.xMax - wheeled.xMin < 0.7 * (full.xMax - full.xMin));
    // With the mouse at the centre, the left edge has to move in as well, not just the right one.
    QVERIFY(wheeled.xMin > full.xMin);
    // Escape resets the zoom from the keyboard.
    QTest::keyClick(pWindow, Qt::Key_Escape);
    CChartWindow::SRange reset = pWindow->VisibleRange();
    QCOMPARE(reset.xMin, full.xMin);
    QCOMPARE(reset.xMax, full.xMax);
    QCOMPARE(reset.yMin, full.yMin);
    QCOMPARE(reset.yMax, full.yMax);

    // The read-out names the point under the mouse.
    QTest::mouseMove(pWindow->View()->viewport(), ptView);
    QVERIFY2(!pWindow->ReadOut().isEmpty(), qPrintable(pWindow->ReadOut()));
    // The read-out gives x with its unit and then a comma; "s, " matches with any prefix before
    // the s, such as "ks" or "ms".
    QVERIFY2(pWindow->ReadOut().contains("s, "), qPrintable(pWindow->ReadOut()));
    delete pWidget.data();
  }

  void exportsAndLogAxes() {
    SChart chart;
    chart.strTitle = "decades";
    chart.strXTitle = "Delay (s)";
    chart.strYTitle = "Rate (b/s)";
    chart.series.push_back({"IETF", SChartSeries::EKind::Line, {0.001, 0.01, 0.1, 1}, {9e6, 2e6, 7e5, 3e5}});
    chart.series.push_back({"Marks", SChartSeries::EKind::Points, {0.01, 0.1}, {2e6, 7e5}});
    chart.series.push_back({"Classes", SChartSeries::EKind::Bars, {0.2, 0.4, 0.6}, {1e6, 4e6, 2e6}});
    std::unique_ptr<CChartWindow> pWindow(new CChartWindow(nullptr, chart));
    // The unique_ptr owns this window; if closing deleted it too, it would be freed twice.
    pWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    pWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(pWindow.get()));
    // Series this small are drawn point for point.
    QCOMPARE(pWindow->DisplayedPoints(0).size(), size_t{4});
    QCOMPARE(pWindow->DisplayedPoints(2).size(), size_t{3});

    QTemporaryDir dir;
    QString strCsv = dir.filePath("chart.csv"), strPng = dir.filePath("chart.png");
    QVERIFY(pWindow->SaveCsv(strCsv));
    QFile file(strCsv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The saved file must be exactly the text ChartCsv makes, byte for byte.
    QCOMPARE(file.readAll().toStdString(), ChartCsv(chart));
    QVERIFY(pWindow->SavePng(strPng));
    QImage image(strPng);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() > 300 && image.height() > 200);
    // The folder does not exist, so saving has to report failure rather than create it.
    QVERIFY(!pWindow->SaveCsv(dir.filePath("missing/chart.csv")));

    // Positive data offers both logarithmic axes.
    QVERIFY(pWindow->CanLogX() && pWindow->CanLogY());
    pWindow->SetLog(true, true);
    auto axes = pWindow->View()->chart()->axes();
    // Still two axes: the logarithmic ones replace the linear ones instead of joining them.
    QCOMPARE(axes.size(), 2);
    for (QAbstractAxis* pAxis : axes) QVERIFY(qobject_cast<QLogValueAxis*>(pAxis));
    CChartWindow::SRange range = pWindow->VisibleRange();
    // The bounds are strict because the view leaves a margin around the data, whose smallest x is
    // 0.001; a logarithmic axis must also stay above 0.
    QVERIFY(range.xMin > 0 && range.xMin < 0.001 && range.xMax > 1);
    QVERIFY(range.yMin > 0 && range.yMin < 3e5 && range.yMax > 9e6);
    QCOMPARE(pWindow->DisplayedPoints(0).size(), size_t{4});
    // A zero in the data rules the logarithmic axis out.
    chart.series[0].x[0] = 0.0;
    // This window is never shown, so the choice of axes must not depend on a layout.
    CChartWindow other(nullptr, chart);
    QVERIFY(!other.CanLogX());
    QVERIFY(other.CanLogY());
    // The request for a logarithmic x axis is not carried out, and the axis stays linear.
    other.SetLog(true, false);
    QVERIFY(qobject_cast<QValueAxis*>(other.View()->chart()->axes(Qt::Horizontal).front()));
  }

  void parameterSeriesFollowTheTypedValue() {
    SChart chart;
    chart.strXTitle = "Time (s)";
    chart.strYTitle = "Traffic (bits)";
    chart.series.push_back({"Arrivals", SChartSeries::EKind::Line, {0, 1, 2}, {0, 10, 30}});
    // The callback writes here by reference, so the list must outlive the window, which is deleted
    // at the end of the test.
    std::vector<double> calls;
    auto make = [&calls](double dRate) {
      calls.push_back(dRate);
      std::vector<SChartSeries> series;
      series.push_back({"Tangent " + std::to_string(static_cast<int>(dRate)), SChartSeries::EKind::Line, {0, 2},
                        {5, 5 + 2 * dRate}, true});
      // Rates above 50 add a second series, so the number of series changes between calls and
      // leftovers would show.
      if (dRate > 50) series.push_back({"Second", SChartSeries::EKind::Points, {1}, {dRate}});
      return series;
    };
    QPointer<QWidget> pWidget = OpenChartWindow(nullptr, chart, QStringLiteral("Tangent rate (b/s):"), 20.0, make);
    auto* pWindow = qobject_cast<CChartWindow*>(pWidget.data());
    QVERIFY(pWindow);
    QVERIFY(QTest::qWaitForWindowExposed(pWindow));
    QLineEdit* pField = pWindow->ParameterField();
    QVERIFY(pField);
    QCOMPARE(pField->text(), QStringLiteral("20"));
    // Opening the window applies the starting value once, before anything is typed.
    QCOMPARE(calls, std::vector<double>{20.0});
    QCOMPARE(pWindow->Chart().series.size(), size_t{2});
    QCOMPARE(pWindow->Chart().series[1].strName, std::string("Tangent 20"));

    // A typed value and Enter: its series replace the previous ones, after the chart's own.
    pField->selectAll();
    QTest::keyClicks(pField, "100");
    QTest::keyClick(pField, Qt::Key_Return);
    QCOMPARE(calls.back(), 100.0);
    const SChart& now = pWindow->Chart();
    QCOMPARE(now.series.size(), size_t{3});
    QCOMPARE(now.series[0].strName, std::string("Arrivals"));
    QCOMPARE(now.series[1].strName, std::string("Tangent 100"));
    QCOMPARE(now.series[2].strName, std::string("Second"));
    // Drawn, and the full view takes in the new line's end (5 + 200 bits).
    QCOMPARE(pWindow->DisplayedPoints(1), (std::vector<std::pair<double, double>>{{0, 5}, {2, 205}}));
    QVERIFY(pWindow->VisibleRange().yMax >= 205.0);
    QTemporaryDir dir;
    QVERIFY(pWindow->SaveCsv(dir.filePath("p.csv")));
    QFile file(dir.filePath("p.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The export holds the series made from the parameter as well as the chart's own.
    QCOMPARE(file.readAll().toStdString(), ChartCsv(now));

    // A second value replaces them again; fewer series leave none behind.
    pField->selectAll();
    QTest::keyClicks(pField, "7");
    QTest::keyClick(pField, Qt::Key_Enter);
    QCOMPARE(pWindow->Chart().series.size(), size_t{2});
    QCOMPARE(pWindow->Chart().series[1].strName, std::string("Tangent 7"));
    // At rate 7 the line ends at 5 + 2 * 7 = 19.
    QCOMPARE(pWindow->DisplayedPoints(1), (std::vector<std::pair<double, double>>{{0, 5}, {2, 19}}));
    // Index 2 held "Second" at rate 100; now that it is gone, asking for it gives no points.
    QCOMPARE(pWindow->DisplayedPoints(2).size(), size_t{0});

    // Text that is no number changes nothing; a zoomed-in view stays while a rate is tried.
    pField->setText(QStringLiteral("fast"));
    QVERIFY(!pWindow->ApplyParameter());
    // The three calls are for 20, 100 and 7; the text "fast" did not reach the callback.
    QCOMPARE(calls.size(), size_t{3});
    QCOMPARE(pWindow->Chart().series.size(), size_t{2});
    pWindow->ZoomTo({0.5, 1.5, 0.0, 20.0});
    pField->setText(QStringLiteral("8"));
    QVERIFY(pWindow->ApplyParameter());
    QCOMPARE(pWindow->Chart().series[1].strName, std::string("Tangent 8"));
    // A new value redraws its series but leaves the zoomed x range alone, unlike the full view
    // above, which grew to take in 205.
    CChartWindow::SRange range = pWindow->VisibleRange();
    QCOMPARE(range.xMin, 0.5);
    QCOMPARE(range.xMax, 1.5);
    delete pWidget.data();
  }

  // A refused rate is named in the status area and keeps the tangent drawn; the next good
  // rate, applied with Enter, clears the message.
  void refusedRatesAreNamedInTheStatusArea() {
    SChart chart;
    chart.series.push_back({"Arrivals", SChartSeries::EKind::Line, {0, 1, 2}, {0, 10, 30}});
    std::vector<double> calls;
    auto make = [&calls](double dRate) {
      calls.push_back(dRate);
      return std::vector<SChartSeries>{{"Tangent", SChartSeries::EKind::Line, {0, 2}, {5, 5 + 2 * dRate}, true}};
    };
    QPointer<QWidget> pWidget = OpenChartWindow(nullptr, chart, QStringLiteral("Tangent rate (b/s):"), 20.0, make);
    auto* pWindow = qobject_cast<CChartWindow*>(pWidget.data());
    QVERIFY(pWindow);
    QLineEdit* pField = pWindow->ParameterField();
    QVERIFY(pField);
    // Trailing letters, empty text and a decimal comma are refused as a whole: "12abc" does not
    // count as 12, nor "1,5" as 1.
    const struct {
      const char* pszText;
      const char* pszStatus;
    } refused[] = {
        {"-5", "Please, enter a number from 0 up in \"Tangent rate (b/s)\""},
        {"12abc", "Please, enter a number from 0 up in \"Tangent rate (b/s)\""},
        {"", "Please, enter a number from 0 up in \"Tangent rate (b/s)\""},
        {"1,5", "Please, enter a number from 0 up in \"Tangent rate (b/s)\""},
    };
    for (const auto& c : refused) {
      pField->setText(QString::fromLatin1(c.pszText));
      QTest::keyClick(pField, Qt::Key_Return);
      QCOMPARE(pWindow->ReadOut(), QString::fromLatin1(c.pszStatus));
      // A refused text must not reach the callback, so the list still holds just the opening
      // value.
      QCOMPARE(calls, std::vector<double>{20.0});
      QCOMPARE(pWindow->Chart().series.size(), size_t{2});  // the tangent of 20 b/s is still drawn
      // The line of rate 20 ends at 5 + 2 * 20 = 45.
      QCOMPARE(pWindow->DisplayedPoints(1), (std::vector<std::pair<double, double>>{{0, 5}, {2, 45}}));
    }
    // Zero is the lowest rate accepted and blanks around it are ignored; the line becomes level at
    // 5.
    pField->setText(QStringLiteral(" 0 "));
    QTest::keyClick(pField, Qt::Key_Enter);
    QCOMPARE(calls.back(), 0.0);
    // The message and the point read-out share this text, so an empty one shows that the message
    // is gone.
    QCOMPARE(pWindow->ReadOut(), QString());
    QCOMPARE(pWindow->DisplayedPoints(1), (std::vector<std::pair<double, double>>{{0, 5}, {2, 5}}));
    delete pWidget.data();
  }

  void severalWindowsKeepTheirData() {
    SChart a, b;
    a.series.push_back({"a", SChartSeries::EKind::Line, {0, 1}, {1, 2}});
    b.series.push_back({"b", SChartSeries::EKind::Line, {0, 1, 2}, {5, 6, 7}});
    QPointer<QWidget> pA = OpenChartWindow(nullptr, a), pB = OpenChartWindow(nullptr, b);
    QVERIFY(pA && pB && pA != pB);
    QCOMPARE(qobject_cast<CChartWindow*>(pA.data())->Chart().series[0].strName, std::string("a"));
    QCOMPARE(qobject_cast<CChartWindow*>(pB.data())->Chart().series[0].y.size(), size_t{3});
    pA->close();  // deletes itself
    // The deletion may wait for the event loop, so this keeps processing events until the pointer
    // turns null or the time runs out.
    QTRY_VERIFY(pA.isNull());
    // Closing one window must leave the other alive; that one is then deleted by hand.
    QVERIFY(pB);
    delete pB.data();
  }
};

// Supplies main with the application object that widgets need. The class is declared in this
// source file, so the moc output is included below it.
QTEST_MAIN(ChartWindowTest)
#include "chart_window_qtest.moc"
