// The windows over the network parameters driven offscreen: each button computes with the path
// as the network parameters hold it when the button is pressed, not as they were when the
// window opened.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "envelope/tests/reservation_fixture.h"
#include "envelope/reservation/ui/backup_reservation_window.h"
#include "envelope/diffserv/ui/ef_window.h"
#include "envelope/experimental/ui/reduce_for_delay_window.h"
#include "envelope/reservation/ui/reservation_windows.h"
#include "envelope/experimental/ui/shaper_optimisation_window.h"

using namespace tarve;

namespace {

void SetNetwork(CNetworkParamsDlg& network, double dCtot, double dDtot, double dM, double dEtot, uint32_t uHops) {
  network.mdCtot = dCtot;
  network.mdDtot = dDtot;
  network.mdM = dM;
  network.mdEtot = dEtot;
  network.muHops = uHops;
}

TracePtr Trace() {
  auto pTrace = std::make_shared<CTrace>();
  pTrace->mdInterval = 1.0;
  pTrace->mpdSamples = {10.0, 0.0, 10.0, 0.0};
  pTrace->muNumFrames = 4;
  pTrace->mdPeak = 10.0;
  pTrace->mdMean = 5.0;
  return pTrace;
}

void SetField(QWidget& window, const char* pszName, const QString& strText) {
  auto* pEdit = window.findChild<QLineEdit*>(pszName);
  QVERIFY(pEdit);
  pEdit->setText(strText);
}

void Click(QWidget& window, const char* pszName) {
  auto* pButton = window.findChild<QPushButton*>(pszName);
  QVERIFY(pButton);
  QTest::mouseClick(pButton, Qt::LeftButton);
}

// The path the window's logic computed with at its last button.
template <class TWindow>
bool HasPath(const TWindow& window, double dCtot, double dDtot, uint32_t uM, double dEtot, uint32_t uHops) {
  const SNetworkPath& path = window.Logic().mPath;
  return path.dCtot == dCtot && path.dDtot == dDtot && path.uM == uM && path.dEtot == dEtot && path.uHops == uHops;
}

}  // namespace

class CNetworkPathWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  // The envelope-point window's result and log line follow the change.
  void optimalReservationComputesWithTheChangedPath() {
    CNetworkParamsDlg network;
    SetNetwork(network, 2.0, 0.5, 1.0, 0.0, 1);
    CRecordingPrompts prompts;
    COptimalReservationWindow window(nullptr, test::FourPoints(), "x.", network, &prompts);
    SetField(window, "D", "1");
    window.findChild<QCheckBox*>("UsePG")->setChecked(true);
    Click(window, "EPMethod");
    // Parekh-Gallager, k = 1: R = (10 + 2) / (1 - 0.5 + 1).
    QCOMPARE(window.Logic().mdR, 8.0);
    SetNetwork(network, 5.0, 0.25, 1.0, 0.0, 1);
    CLogCapture log;
    Click(window, "EPMethod");
    QCOMPARE(window.Logic().mdR, 9.0);  // k = 1: R = (10 + 5) / (1 - 0.25 + 1) = 8.57, rounded up
    QCOMPARE(log.Texts().at(1), std::string("  D =     1.0000s  Ctot =          5 Dtot = 0.25000000 M = 1bits ..."));
  }

  // Every window over the network parameters takes the path at its button.
  void eachWindowTakesThePathAtItsButton() {
    CNetworkParamsDlg network;
    SetNetwork(network, 2.0, 0.5, 1.0, 0.1, 1);
    CRecordingPrompts prompts;
    CIntServReservationWindow intServ(nullptr, Trace(), network, &prompts);
    COptimalReservationWindow reservation(nullptr, test::FourPoints(), "/nonexistent/x.", network, &prompts);
    COptimalShaperWindow shaper(nullptr, test::FourPoints(), "/nonexistent/x.", network, &prompts);
    CBackupReservationWindow backup(nullptr, test::FourPoints(), "/nonexistent/x.", network, &prompts);
    CDiffServEFWindow ef(nullptr, Trace(), network, &prompts);
    CReduceForDelayWindow reduce(nullptr, Trace(), network, &prompts);
    CShaperOptWindow shaperOpt(nullptr, Trace(), network, &prompts);
    // Changed after every window opened: Ctot 7, Dtot 0.25, M 3.9 (taken as 3), Etot 0.2, 2 hops.
    SetNetwork(network, 7.0, 0.25, 3.9, 0.2, 2);
    CLogCapture log;
    Click(intServ, "Find");
    QVERIFY(HasPath(intServ, 7.0, 0.25, 3, 0.2, 2));
    Click(reservation, "EPMethod");
    QVERIFY(HasPath(reservation, 7.0, 0.25, 3, 0.2, 2));
    Click(shaper, "OptimalShaper");
    QVERIFY(HasPath(shaper, 7.0, 0.25, 3, 0.2, 2));
    Click(backup, "GenerateFile");
    QVERIFY(HasPath(backup, 7.0, 0.25, 3, 0.2, 2));
    Click(ef, "Find");
    QVERIFY(HasPath(ef, 7.0, 0.25, 3, 0.2, 2));
    Click(reduce, "Reduce");
    QVERIFY(HasPath(reduce, 7.0, 0.25, 3, 0.2, 2));
    Click(shaperOpt, "Find");
    QVERIFY(HasPath(shaperOpt, 7.0, 0.25, 3, 0.2, 2));
  }
};

QTEST_MAIN(CNetworkPathWindowsTest)
#include "network_path_windows_qtest.moc"
