// The buffer optimisation window driven offscreen: it opens without its default files, and
// its buttons copy the fields into the logic and the results back.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "base/log.h"
#include "base/tests/qt_test_kit.h"
#include "base/ui/colour_label.h"
#include "envelope/node/ui/buffer_opt_window.h"

using namespace tarve;
using namespace tarve::qtest;

// Drives the window through its object names and compares the field texts with the CBufferOptDlg
// behind it. One slot lets the constructor read the default files, then checks the five messages,
// the log and the headings. The other skips that reading, loads three sample files into the logic
// and clicks through the buttons. Its steps must stay in order, because later typed values and
// comparisons use results that earlier clicks left in the logic.
class CBufferOptWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void OpensWithoutTheDefaultFiles() {
    CRecordingPrompts prompts;
    CLogCapture log;
    CBufferOptWindow window(nullptr, &prompts);
    QCOMPARE(window.windowTitle(), QString("Buffer optimisation in the nodes"));
    QCOMPARE(prompts.Messages().size(), size_t(5));
    QCOMPARE(log.Texts()[8], std::string("Reading Envelope Points 4..."));
    QCOMPARE(log.Texts()[9], std::string("  File error: STAR2.VPD"));
    QCOMPARE(Field(window, "Name1")->text(), QString("LAMBS.VPD"));
    const auto headings = window.findChildren<CColourLabel*>();
    QCOMPARE(headings.size(), qsizetype(4));
    for (const CColourLabel* pHeading : headings) {
      QCOMPARE(pHeading->TextColour(), QColor(255, 255, 255));
      QCOMPARE(pHeading->BackgroundColour(), QColor(0, 64, 128));
    }
  }

  void ButtonsCopyTheFieldsBothWays() {
    CRecordingPrompts prompts;
    CLogCapture log;
    CBufferOptWindow window(nullptr, &prompts, false);
    window.Logic().mstrPath = {"data/lambs.vpd", "data/soccer.vpd", "data/news.vpd", "", ""};
    // This calls the logic directly and not through a button, so the fields keep their old texts
    // until ToWidgets runs.
    window.Logic().ReadAllTypes(prompts);
    window.ToWidgets();
    QCOMPARE(Field(window, "Name2")->text(), QString("soccer.vpd"));
    TypeInto(window, "Nodes", "2");
    Click(window, "CalculateCtotDtot");
    QCOMPARE(Field(window, "Ctot")->text(), QString("20000"));
    QCOMPARE(Field(window, "C")->text(), QString("10000000"));
    TypeInto(window, "D", "0.5");
    TypeInto(window, "N3", "2");
    Click(window, "CalculateBRTon");
    QVERIFY(prompts.Messages().empty());
    // A reference, not a copy, so the comparisons after later clicks see the new results.
    const CBufferOptDlg& dlg = window.Logic();
    QCOMPARE(dlg.muN[2], 2u);
    QCOMPARE(Field(window, "R1")->text(), QString::number(dlg.muR[0]));
    // Without this check the comparison above would also pass with zero on both sides.
    QVERIFY(dlg.muR[0] > 0);
    QCOMPARE(Field(window, "TotalPeak")->text(), QString::number(dlg.muTotalPeak));
    // Puts C 100000 above the total found by the previous click, so CalculateBRTon has to run
    // first.
    TypeInto(window, "C", QString::number(dlg.muTotalR + 100000));
    Click(window, "Optimise");
    QCOMPARE(Field(window, "EP")->text(), QString::number(dlg.muEP));
    QCOMPARE(Field(window, "Presti")->text(), QString::number(dlg.muPresti));
    QVERIFY(dlg.muEP <= dlg.muPresti);
    QCOMPARE(Field(window, "C0")->text(), QString::number(dlg.muTotalR));
    TypeInto(window, "Iterations", "2");
    Click(window, "BufferSimulation");
    QVERIFY(prompts.Messages().empty());
    QVERIFY(dlg.mdMax > 0.0);
    QCOMPARE(Field(window, "Max")->text(), QString::number(dlg.mdMax, 'g', 15));
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  CBufferOptWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "buffer_opt_window_qtest.moc"
