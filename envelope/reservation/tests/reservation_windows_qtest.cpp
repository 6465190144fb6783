// The reservation windows driven offscreen: the fields reach the logic at each button and
// the results come back, messages go to the prompts object, and the modeless window keeps
// the trace it was opened on.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "base/log.h"
#include "base/tests/qt_test_kit.h"
#include "envelope/tests/reservation_fixture.h"
#include "envelope/reservation/ui/reservation_windows.h"

using namespace tarve;
using namespace tarve::qtest;

namespace {

// Returns the dialog object itself, since the windows take that and not the path built from it.
CNetworkParamsDlg Network() {
  CNetworkParamsDlg network;
  network.mdCtot = 2.0;
  network.mdDtot = 0.5;
  network.mdM = 1.0;
  return network;
}

}  // namespace

// Each private slot is run by Qt Test as a separate test. Widgets are looked up by object name, so
// renaming one in the window breaks these tests.
class CReservationWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  // The steps share one window and build on each other: a result left by one step is what a later
  // step checks for being untouched.
  void optimalReservationCopiesFieldsAndResults() {
    const CNetworkParamsDlg network = Network();
    CRecordingPrompts prompts;
    CLogCapture log;
    COptimalReservationWindow window(nullptr, test::FourPoints(), "x.", network, &prompts);
    QCOMPARE(Text(window, "R"), QString("0"));
    SetField(window, "D", "1");
    window.findChild<QCheckBox*>("UsePG")->setChecked(true);
    // With D = 1 the rate is 12 / 1.5 = 8 and sigma is 10 - 8 = 2.
    Click(window, "EPMethod");
    QCOMPARE(Text(window, "R"), QString("8"));
    QCOMPARE(Text(window, "Sigma"), QString("2"));
    QCOMPARE(Text(window, "Iterations"), QString("2"));
    QVERIFY(window.Logic().mbPg);
    // No solution shows -1; a text that is no number is refused by name and stays as typed.
    SetField(window, "D", "0.25");
    Click(window, "Iterative");
    QCOMPARE(Text(window, "R"), QString("-1"));
    SetField(window, "D", "abc");
    Click(window, "Iterative");
    QCOMPARE(prompts.Messages().back(), std::string("Please, enter a number in \"D(s)\""));
    QCOMPARE(Text(window, "D"), QString("abc"));
    // Still the -1 of the previous search: text that fails to parse stops the click before the
    // search runs.
    QCOMPARE(Text(window, "R"), QString("-1"));
    // "0" does parse, so it gets past the field check and is refused by the logic's own test for
    // missing input.
    SetField(window, "D", "0");
    Click(window, "Iterative");
    QCOMPARE(prompts.Messages().back(), std::string("Please, introduce network parameters or delay"));
    // An endless sweep is refused and writes nothing.
    SetField(window, "D0", "0.5");
    SetField(window, "D1", "1");
    SetField(window, "IncD", "-0.25");
    Click(window, "GenerateFile");
    QCOMPARE(prompts.Messages().back(), std::string(SWEEP_MESSAGE));
  }

  void optimalShaperShowsEqualRatesAndANetworkBucketOfZero() {
    const CNetworkParamsDlg network = Network();
    CRecordingPrompts prompts;
    CLogCapture log;
    COptimalShaperWindow window(nullptr, test::FourPoints(), "x.", network, &prompts);
    SetField(window, "D", "1");
    // R = 13 / 1.5 = 8.67 and sigma 1.33 are shown rounded up.
    Click(window, "OptimalShaper");
    QCOMPARE(Text(window, "ShaperRho"), QString("9"));
    QCOMPARE(Text(window, "NetworkRho"), QString("9"));
    QCOMPARE(Text(window, "ShaperSigma"), QString("2"));
    QCOMPARE(Text(window, "NetworkSigma"), QString("0"));
    QCOMPARE(Text(window, "SigmaN"), QString("0"));
    // The search covers only a network bucket of 0, so the user cannot type another value.
    QVERIFY(window.findChild<QLineEdit*>("SigmaN")->isReadOnly());
  }

  void intServWindowKeepsItsTraceAndDeletesItselfWhenClosed() {
    const CNetworkParamsDlg network = Network();
    CRecordingPrompts prompts;
    CLogCapture log;
    auto pTrace = std::make_shared<CTrace>();
    pTrace->mpdSamples = {10.0, 0.0, 10.0, 0.0};
    pTrace->muNumFrames = 4;
    pTrace->mdInterval = 1.0;
    pTrace->mdPeak = 10.0;
    // Watches the trace without owning it, which lets the test see when the last owner lets go.
    std::weak_ptr<const CTrace> weak = pTrace;
    QWidget* pWindow = OpenIntServReservationWindow(nullptr, pTrace, network, &prompts);
    QVERIFY(pWindow->isVisible());
    QVERIFY(!static_cast<QDialog*>(pWindow)->isModal());
    pTrace.reset();  // a new load replaces the traffic bar's trace
    // Only the window's own share keeps the trace alive now, and the search below still needs its
    // samples.
    QVERIFY(!weak.expired());
    SetField(*pWindow, "D", "3");
    Click(*pWindow, "Find");
    QCOMPARE(Text(*pWindow, "R"), QString("4"));
    QCOMPARE(Text(*pWindow, "Sigma"), QString("8"));
    QCOMPARE(Text(*pWindow, "Iterations"), QString("53"));
    // QPointer turns null when the widget is destroyed, so it can be tested after the raw pointer
    // has become invalid.
    QPointer<QWidget> guard(pWindow);
    pWindow->close();
    // Deletion on close goes through the event loop, so the check has to poll instead of looking
    // once.
    QTRY_VERIFY(guard.isNull());
    // Destroying the window must also release the trace; a share kept elsewhere would leak it.
    QVERIFY(weak.expired());
  }
};

// Supplies main() with a QApplication. The Q_OBJECT class lives in a .cpp, so its moc output has
// to be included in this same source, after the class.
QTEST_MAIN(CReservationWindowsTest)
#include "reservation_windows_qtest.moc"
