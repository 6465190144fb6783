// The histogram, reduction and leaky bucket windows driven offscreen: each button copies the
// fields into the logic, and its results come back into the fields.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "base/log.h"
#include "base/tests/qt_test_kit.h"
#include "traffic/tests/test_files.h"
#include "traffic/tests/trace_fixture.h"
#include "traffic/ui/histogram_window.h"
#include "traffic/ui/leaky_bucket_window.h"
#include "traffic/traffic_info_dlg.h"
#include "traffic/ui/reduction_window.h"

using namespace tarve;
using namespace tarve::qtest;

// Qt Test runs each private slot as a test of its own. Each slot builds its own folder, bar and
// prompts, so none depends on what another left behind.
class CTrafficToolsWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void HistogramWritesTheFileAndShowsTheBinSize() {
    test::TempDir dir;
    CTrafficBar bar;
    TracePtr pTrace = test::LoadTraceFile(bar, dir.Path("h.wrk"), "100\n200\n150\n0\n", true);
    QVERIFY(pTrace);
    // The window gets the address of this object, so it has to outlive the window's use of it.
    CRecordingPrompts prompts;
    QWidget* pWindow = OpenHistogramWindow(nullptr, pTrace, &prompts);
    QCOMPARE(pWindow->windowTitle(), QString("Generate the histogram of the loaded traffic"));
    // The window deletes itself once closed, so pWindow must not be used after close() at the end.
    QVERIFY(pWindow->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(Child<QLineEdit>(*pWindow, "Classes")->text(), QString("20"));
    QCOMPARE(Child<QLineEdit>(*pWindow, "BinSize")->text(), QString("0"));
    QVERIFY(Child<QLineEdit>(*pWindow, "BinSize")->isReadOnly());
    TypeInto(*pWindow, "Classes", "4");
    Child<QCheckBox>(*pWindow, "WriteInLines")->setChecked(true);
    Click(*pWindow, "WriteFile");
    // The peak of 200 split into 4 classes gives a bin of 50. Each class starts at its lower
    // bound, so 150 falls into the last one, and the peak of 200 is counted there too instead of
    // opening a fifth. That makes the counts 1 0 1 2.
    QCOMPARE(Child<QLineEdit>(*pWindow, "BinSize")->text(), QString("50"));
    QCOMPARE(QString::fromStdString(test::ReadBytes(dir.Path("h.hst"))),
             QString("Classes: 0 50 100 150\nCounts: 1 0 1 2\n%:  25.00   0.00  25.00  50.00\n"
                     "%Cumulative:  25.00  25.00  50.00 100.00\n"));
    QCOMPARE(prompts.Records().size(), size_t(1));
    QCOMPARE(prompts.Records()[0].eIcon, EIcon::Information);

    // A text that is no whole number is refused by name; it stays as typed, with the focus.
    TypeInto(*pWindow, "Classes", "abc");
    Click(*pWindow, "WriteFile");
    QCOMPARE(prompts.Records().size(), size_t(2));
    QCOMPARE(QString::fromStdString(prompts.Records()[1].strText),
             QString("Please, enter a whole number from 0 to 4294967295 in \"Classes\""));
    QCOMPARE(prompts.Records()[1].eIcon, EIcon::Warning);
    QCOMPARE(Child<QLineEdit>(*pWindow, "Classes")->text(), QString("abc"));
    QCOMPARE(pWindow->focusWidget(), Child<QLineEdit>(*pWindow, "Classes"));
    // 0 is a whole number: the window's own refusal.
    TypeInto(*pWindow, "Classes", "0");
    Click(*pWindow, "WriteFile");
    QCOMPARE(QString::fromStdString(prompts.Records().back().strText), QString(HISTOGRAM_NO_CLASSES));
    pWindow->close();
  }

  void ReductionUsesTheBarsCurrentTrace() {
    test::TempDir dir;
    CTrafficBar bar;
    QVERIFY(test::LoadTraceFile(bar, dir.Path("r.wrk"), "100\n200\n150\n300\n50\n", true));
    CRecordingPrompts prompts;
    // The window gets the bar, not a trace, so a trace loaded later is picked up without reopening
    // it.
    QWidget* pWindow = OpenReductionWindow(nullptr, bar, &prompts);
    QCOMPARE(pWindow->windowTitle(), QString("Traffic reduction"));
    QVERIFY(pWindow->testAttribute(Qt::WA_DeleteOnClose));
    Click(*pWindow, "WriteToFile");  // nothing reduced yet: nothing happens
    QVERIFY(prompts.Records().empty());
    QVERIFY(!std::filesystem::exists(dir.Path("r.red")));
    TypeInto(*pWindow, "Reduction", "40");
    Click(*pWindow, "Reduce");
    QVERIFY(prompts.Records().empty());
    // Only the 300 is changed, lowered to 200, so the mean is 700 / 5 = 140. The frame values use
    // the fixture's default of 25 frames/s: 200 / 25 = 8, and 140 / 25 = 5.6 shown as 6.
    QCOMPARE(Child<QLineEdit>(*pWindow, "PeakRate")->text(), QString("200"));
    QCOMPARE(Child<QLineEdit>(*pWindow, "MeanRate")->text(), QString("140"));
    QCOMPARE(Child<QLineEdit>(*pWindow, "MaxFrame")->text(), QString("8"));
    QCOMPARE(Child<QLineEdit>(*pWindow, "MeanFrame")->text(), QString("6"));
    QCOMPARE(Child<QLineEdit>(*pWindow, "BurstRate")->text(), QString("1.42857142857143"));
    Child<QCheckBox>(*pWindow, "InALine")->setChecked(true);
    Click(*pWindow, "WriteToFile");
    QCOMPARE(QString::fromStdString(test::ReadBytes(dir.Path("r.red"))), QString("100 200 150 200 50 "));

    // Replaces the bar's trace while the window stays open; the zeros shown after the next Reduce
    // prove that the new trace was used. Its mean of 0 leaves the burst rate undefined.
    QVERIFY(test::LoadTraceFile(bar, dir.Path("z.wrk"), "0\n0\n", true));
    TypeInto(*pWindow, "Reduction", "50");
    Click(*pWindow, "Reduce");
    QCOMPARE(Child<QLineEdit>(*pWindow, "PeakRate")->text(), QString("0"));
    QCOMPARE(Child<QLineEdit>(*pWindow, "BurstRate")->text(), QString(BURST_RATE_UNDEFINED));

    TypeInto(*pWindow, "Reduction", "150");
    Click(*pWindow, "Reduce");
    QCOMPARE(QString::fromStdString(prompts.Records().back().strText), QString(REDUCTION_OUT_OF_RANGE));
    pWindow->close();
  }

  void LeakyBucketGeneratesAndShowsSigmaAndDelay() {
    test::TempDir dir;
    CTrafficBar bar;
    TracePtr pTrace = test::LoadTraceFile(bar, dir.Path("s.wrk"), "1250\n7500\n0\n2000\n", true);
    QVERIFY(pTrace);
    CRecordingPrompts prompts;
    // A local object here: it is destroyed before prompts and pTrace, which were declared earlier.
    CLeakyBucketWindow window(nullptr, pTrace, &prompts);
    QCOMPARE(window.windowTitle(), QString("Leaky bucket shaped traffic generation"));
    window.show();
    QCOMPARE(Child<QLineEdit>(window, "Rho")->text(), QString("0"));
    // Rho still holds its initial 0, which is refused with a request for a value.
    Click(window, "GenerateFile");
    QCOMPARE(QString::fromStdString(prompts.Records().back().strText), QString("Introduce Rho value"));
    TypeInto(window, "Rho", "2500");
    Click(window, "GenerateFile");
    // Of 7500 b/s only 2500 may leave, so 5000 * 0.04 s = 200 bits wait, the largest backlog.
    // Draining them at 2500 b/s takes 0.08 s.
    QCOMPARE(Child<QLineEdit>(window, "Sigma")->text(), QString("200"));
    QCOMPARE(Child<QLineEdit>(window, "Delay")->text(), QString("0.08"));
    QVERIFY(Child<QLineEdit>(window, "Sigma")->isReadOnly());
    // The backlog fills the idle third interval and delays the 2000, so the output has five
    // samples for four read, with the same total of 10750.
    QCOMPARE(QString::fromStdString(test::ReadBytes(dir.Path("s.sLB"))), QString("1250\n2500\n2500\n2500\n2000\n"));
    QCOMPARE(QString::fromStdString(prompts.Records().back().strText),
             QString::fromStdString("The filename is: " + dir.Path("s.sLB")));
    QVERIFY(window.isVisible());  // stays open after generating
  }
};

// Supplies main with the QApplication the widgets need. The moc file is included after it because
// the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(CTrafficToolsWindowsTest)
#include "traffic_tools_qtest.moc"
