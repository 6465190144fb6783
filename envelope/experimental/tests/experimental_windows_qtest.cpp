// The two experimental windows driven offscreen: fields reach the logic at each button and
// the results come back, the reduction keeps the window answering between clippings, and a
// close during a reduction ends it after the current clipping.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>

#include "base/log.h"
#include "base/tests/qt_test_kit.h"
#include "base/ui/colour_label.h"
#include "envelope/experimental/ui/reduce_for_delay_window.h"
#include "envelope/experimental/ui/shaper_optimisation_window.h"
#include "traffic/trace_files.h"

using namespace tarve;
using namespace tarve::qtest;

namespace {

CNetworkParamsDlg Network(double dCtot, double dDtot, double dM) {
  CNetworkParamsDlg network;
  network.mdCtot = dCtot;
  network.mdDtot = dDtot;
  network.mdM = dM;
  return network;
}

// Peak and mean are measured on the samples after the move, so they always match what the windows
// compute with.
TracePtr MakeTrace(std::vector<double> samples) {
  auto pTrace = std::make_shared<CTrace>();
  pTrace->mdInterval = 0.04;
  pTrace->muNumFrames = static_cast<uint32_t>(samples.size());
  pTrace->mpdSamples = std::move(samples);
  double dMean = 0.0;
  uint32_t uPeakIndex = 0;
  pTrace->mdPeak = TraceStatistics(pTrace->mpdSamples, dMean, uPeakIndex);
  pTrace->mdMean = dMean;
  return pTrace;
}

TracePtr Bursty() {
  std::vector<double> v;
  // Every 23rd sample is a peak, nine of the 200, rising from 21000 at i = 0 to 113074 at i = 184.
  // The others stay between 1000 and 1222.
  for (int i = 0; i < 200; ++i) v.push_back(1000.0 + 37.0 * (i % 7) + (i % 23 == 0 ? 20000.0 + 500.0 * i : 0.0));
  return MakeTrace(std::move(v));
}

// TARVE_SCREENSHOTS=folder keeps a picture of each window for a look by eye.
void Shoot(QWidget& window, const char* pszName) {
  // Without the variable nothing is written, so an ordinary run leaves no pictures behind.
  if (const char* pszFolder = std::getenv("TARVE_SCREENSHOTS"))
    window.grab().save(QString(pszFolder) + "/" + pszName + ".png");
}

}  // namespace

// Qt Test runs each private slot as one test. Each slot makes its own prompts and log capture, so
// no message carries over to the next.
class CExperimentalWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  void reduceCopiesFieldsAndShowsTheReductionsCount() {
    const CNetworkParamsDlg network = Network(500.0, 0.01, 100.0);
    // Declared ahead of the window, which receives its address, so that it is destroyed after it.
    CRecordingPrompts prompts;
    CLogCapture log;
    CReduceForDelayWindow window(nullptr, Bursty(), network, &prompts);
    window.show();
    auto* pHelp = window.findChild<CColourLabel*>("Help");
    QVERIFY(pHelp);
    QCOMPARE(pHelp->text(), QString(REDUCE_HELP_TEXT));
    QCOMPARE(pHelp->BackgroundColour(), QColor(255, 255, 220));
    QCOMPARE(pHelp->TextColour(), QColor(0, 0, 0));
    QCOMPARE(Text(window, "Reduction"), QString("0"));
    // Missing delays are refused.
    Click(window, "Reduce");
    QCOMPARE(prompts.Messages().back(), std::string(DELAYS_MISSING));
    SetField(window, "D0", "0.5");
    SetField(window, "D1", "0.3");
    window.findChild<QCheckBox*>("Pg")->setChecked(true);
    Click(window, "Reduce");
    QVERIFY(window.Logic().mbPg);
    // 3 % of 200 samples is 6 clipped samples, which is fewer than the nine peaks.
    QCOMPARE(Text(window, "Reduction"), QString("3"));
    QCOMPARE(Text(window, "R0"), QString::number(window.Logic().mdR0, 'g', 15));
    // The obtained delay never comes within 1 % of 0.3 s, so the search ends only when x stops
    // moving, after 60 passes.
    QCOMPARE(Text(window, "Iterations"), QString("60"));
    QCOMPARE(Text(window, "ObtainedDelay"), QString::number(window.Logic().mdObtainedDelay, 'g', 15));
    QVERIFY(!window.Running());
    QVERIFY(window.findChild<QPushButton*>("Reduce")->isEnabled());
    // The waiting state has to be undone as often as it was entered, or the window would stay busy
    // after the result.
    QCOMPARE(prompts.WaitDepth(), 0);
    Shoot(window, "reduce_for_delay");
    // The initial delay without solution shows -1 and says so.
    SetField(window, "D0", "0.005");
    // 0.005 s is below the Dtot of 0.01 s, so no rate can meet it and the search is never started.
    Click(window, "Reduce");
    QCOMPARE(Text(window, "R0"), QString("-1"));
    QCOMPARE(prompts.Messages().back(), std::string(INITIAL_DELAY_NO_SOLUTION));
  }

  void closeDuringAReductionEndsItAfterTheCurrentClipping() {
    const CNetworkParamsDlg network = Network(500.0, 0.01, 100.0);
    CRecordingPrompts prompts;
    CLogCapture log;
    // A huge initial delay leaves the search at its 101 passes; the close arrives at the first.
    QPointer<QWidget> pWindow = OpenReduceForDelayWindow(nullptr, Bursty(), network, &prompts);
    SetField(*pWindow, "D0", "1000");
    SetField(*pWindow, "D1", "0.5");
    // The opener returns a plain QWidget; the cast gives access to Running and Logic.
    auto* pReduce = static_cast<CReduceForDelayWindow*>(pWindow.data());
    int iPassesSeen = 0;
    // The timer can fire only when events are processed, which happens inside the Click below
    // while the reduction runs. The lambda holds references to locals, so it must run before this
    // slot returns.
    QTimer::singleShot(0, [&] {
      iPassesSeen = pReduce->findChild<QLineEdit*>("Iterations")->text().toInt();
      QVERIFY(pReduce->Running());
      pReduce->close();
    });
    Click(*pWindow, "Reduce");
    // A value of 0 would mean that the timer never ran or ran before the first clipping was shown.
    QVERIFY(iPassesSeen >= 1);
    QVERIFY(pReduce->Logic().muIterations < MAX_REDUCTION_ITERATIONS);
    // The result line is not logged for a reduction that was ended early.
    QVERIFY(!log.Joined().empty());
    QVERIFY(log.Joined().find("  Reduction = ") == std::string::npos);
    // Runs the event loop until the window is deleted and the QPointer becomes null. The raw
    // pReduce must not be used after this.
    QTRY_VERIFY(pWindow.isNull());
  }

  void findShowsTheThreeColumns() {
    const CNetworkParamsDlg network = Network(10.0, 0.01, 5.0);
    CRecordingPrompts prompts;
    CLogCapture log;
    // At 0.04 s per interval these rates are 50, 300, 0 and 80 bits.
    CShaperOptWindow window(nullptr, MakeTrace({1250.0, 7500.0, 0.0, 2000.0}), network, &prompts);
    window.show();
    QVERIFY(!window.findChild<QPushButton*>("Write")->isEnabled());
    Click(window, "Find");
    QCOMPARE(prompts.Messages().back(), std::string(SHAPER_OPT_MISSING));
    SetField(window, "D", "0.2");
    SetField(window, "SRho", "2500");
    Click(window, "Find");
    // 2500 b/s sends 100 bits per interval, so the second interval leaves 300 - 100 = 200 bits
    // waiting, the largest backlog. Draining it takes 200 / 2500 = 0.08 s.
    QCOMPARE(Text(window, "ShaperSigma"), QString("200"));
    QCOMPARE(Text(window, "ShaperDelay"), QString("0.08"));
    QCOMPARE(Text(window, "RawR"), QString("1347"));
    QCOMPARE(Text(window, "RawB"), QString("246"));
    // The network keeps 0.2 - 0.08 = 0.12 s of the delay. Here the smaller bucket, 148 bits
    // against 246, does not make up for the shorter delay, and the rate rises from 1347 to 1444.
    QCOMPARE(Text(window, "NetR"), QString("1444"));
    QCOMPARE(Text(window, "NetB"), QString("148"));
    // (5 + 10) / (0.2 - 0.01 - 246 / 1347) is truncated to 2034 b/s.
    QCOMPARE(Text(window, "RPrime"), QString::number(window.Logic().mdRPrime, 'g', 15));
    // 0.01 + (10 + 5 + 200) / 2500 = 0.096 s.
    QCOMPARE(Text(window, "DRho"), QString("0.096"));
    Shoot(window, "shaper_opt");
    // The raw trace without reservation: its delays show "-", its rate -1.
    const CNetworkParamsDlg heavy = Network(2000.0, 0.01, 5.0);
    // Ctot alone now asks for 2000 / (0.2 - 0.01) = 10526 b/s, above the trace's peak of 7500.
    CShaperOptWindow other(nullptr, MakeTrace({1250.0, 7500.0, 0.0, 2000.0}), heavy, &prompts);
    SetField(other, "D", "0.2");
    SetField(other, "SRho", "2500");
    Click(other, "Find");
    QCOMPARE(Text(other, "RawR"), QString("-1"));
    // With no rate to divide by, these values are not numbers, which the window has to show as a
    // dash.
    QCOMPARE(Text(other, "RawDelay"), QString("-"));
    QCOMPARE(Text(other, "TotalDelay"), QString("-"));
  }
};

// The moc file included below holds the meta-object code of the test class; it is needed because a
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(CExperimentalWindowsTest)
#include "experimental_windows_qtest.moc"
