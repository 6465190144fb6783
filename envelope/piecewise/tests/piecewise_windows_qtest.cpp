// The "Reduce Segments ", "Generate Envelope Function" and "Backup reservation" windows
// driven offscreen: the fields reach the logic at each button and its results come back.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <string>

#include "base/log.h"
#include "base/tests/qt_test_kit.h"
#include "envelope/tests/points_fixture.h"
#include "envelope/reservation/ui/backup_reservation_window.h"
#include "envelope/piecewise/ui/envelope_function_window.h"
#include "envelope/piecewise/ui/reduce_segments_window.h"

using namespace tarve;
using namespace tarve::qtest;

namespace {

using test::SixPoints;

// Every call empties the same directory, so a file found later was written by the current test and
// not by an earlier one or a previous run.
std::string TempBase() {
  const auto dir = std::filesystem::temp_directory_path() / "tarve_piecewise_qtest";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // The base ends in a dot and the windows append their extension to it, giving six.PLR, six.eft
  // or six.rfb.
  return (dir / "six.").string();
}


}  // namespace

// Qt Test runs each private slot as a test of its own. The windows are never executed modally: the
// tests find the widgets by object name, set their texts and click, so renaming an object in a
// window breaks the lookup here.
class CPiecewiseWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  void ReduceSegmentsListsAndWrites() {
    const std::string strBase = TempBase();
    CRecordingPrompts prompts;
    CLogCapture log;
    CReduceSegmentsWindow window(nullptr, SixPoints(), strBase, &prompts);
    QCOMPARE(window.windowTitle(), QString("Reduce Segments "));
    auto* pOriginal = Child<QTreeWidget>(window, "Original");
    auto* pReduced = Child<QTreeWidget>(window, "Reduced");
    // Six points give five segments, one per pair of neighbouring points.
    QCOMPARE(pOriginal->topLevelItemCount(), 5);
    QCOMPARE(pOriginal->topLevelItem(1)->text(1), QString("200000"));
    QCOMPARE(pOriginal->topLevelItem(1)->text(2), QString("2000"));
    QCOMPARE(pReduced->topLevelItemCount(), 0);
    QCOMPARE(Child<QLineEdit>(window, "Segments")->text(), QString("0"));
    // Writing is enabled only while a reduced list exists, and none has been made yet.
    QVERIFY(!Child<QPushButton>(window, "WriteSegments")->isEnabled());

    // setText changes the widget alone; the logic takes the number over when the button is
    // clicked.
    Child<QLineEdit>(window, "Segments")->setText("3");
    Child<QPushButton>(window, "ReduceSegmentsButton")->click();
    QCOMPARE(pReduced->topLevelItemCount(), 3);
    Child<QLineEdit>(window, "Segments")->setText("2");
    Child<QPushButton>(window, "ReduceSegmentsButton")->click();
    // The second result replaces the first: 2 rows, not 3 + 2.
    QCOMPARE(pReduced->topLevelItemCount(), 2);
    // A reduction to two segments keeps the first and the last of the full list, so row 1 holds
    // the lowest rate.
    QCOMPARE(pReduced->topLevelItem(1)->text(1), QString("25000"));
    // More segments than the points allow: the reduced list is gone.
    Child<QLineEdit>(window, "Segments")->setText("6");
    Child<QPushButton>(window, "ReduceSegmentsButton")->click();
    QCOMPARE(pReduced->topLevelItemCount(), 0);
    QVERIFY(!Child<QPushButton>(window, "WriteSegments")->isEnabled());
    // click() on a disabled button does nothing, so this press must leave no file behind.
    Child<QPushButton>(window, "WriteSegments")->click();
    QVERIFY(!std::filesystem::exists(strBase + "PLR"));

    // A valid count after the refused one brings the list back and enables writing again.
    Child<QLineEdit>(window, "Segments")->setText("2");
    Child<QPushButton>(window, "ReduceSegmentsButton")->click();
    QVERIFY(Child<QPushButton>(window, "WriteSegments")->isEnabled());
    Child<QPushButton>(window, "WriteSegments")->click();
    QVERIFY(std::filesystem::exists(strBase + "PLR"));
    QCOMPARE(QString::fromStdString(log.Texts().back()),
             QString::fromStdString("Piecewise Linear Envelope Reduced FileName = " + strBase + "PLR..."));
    // The prompts were recorded over the whole test, so this also covers the refused count of 6,
    // which clears the list without a message.
    QVERIFY(prompts.Messages().empty());
  }

  void EnvelopeFunctionFieldsReachTheLogic() {
    const std::string strBase = TempBase();
    CRecordingPrompts prompts;
    CEnvelopeFunctionWindow window(nullptr, SixPoints(), strBase, &prompts);
    QCOMPARE(Child<QLineEdit>(window, "T0")->text(), QString("0"));
    // The trace of the six points lasts 16 x 0.04 s = 0.64 s, and the step shown is a hundredth of
    // that.
    QCOMPARE(Child<QLineEdit>(window, "T1")->text(), QString("0.64"));
    QCOMPARE(Child<QLineEdit>(window, "IncT")->text(), QString("0.0064"));
    // A negative step from 0 leads away from t1 = 0.64, so the logic refuses it.
    Child<QLineEdit>(window, "IncT")->setText("-0.1");
    Child<QPushButton>(window, "GenerateFile")->click();
    QCOMPARE(prompts.Messages(), std::vector<std::string>{ENVELOPE_FUNCTION_INC_MESSAGE});
    // The refused text stays in the field for the user to correct; it does not fall back to the
    // default.
    QCOMPARE(Child<QLineEdit>(window, "IncT")->text(), QString("-0.1"));
    Child<QLineEdit>(window, "IncT")->setText("0.32");
    Child<QPushButton>(window, "GenerateFile")->click();
    QVERIFY(std::filesystem::exists(strBase + "eft"));
    // The recorder still holds the earlier refusal, so only the latest message is compared.
    QCOMPARE(prompts.Messages().back(), "The filename is: " + strBase + "eft");
  }

  void BackupFieldsReachTheLogic() {
    const std::string strBase = TempBase();
    CRecordingPrompts prompts;
    CNetworkParamsDlg network;
    // The network values are set before the window is built, because its constructor receives
    // them.
    network.mdCtot = 500.0, network.mdDtot = 0.1, network.mdM = 1000.0;
    CBackupReservationWindow window(nullptr, SixPoints(), strBase, network, &prompts);
    QCOMPARE(Child<QLineEdit>(window, "Reduction")->text(), QString("0.5"));
    QCOMPARE(Child<QLineEdit>(window, "Phi")->text(), QString("0"));
    // The D fields are still as the window opened them, and that range is refused. The same press
    // succeeds once they are filled in below.
    Child<QPushButton>(window, "GenerateFile")->click();
    QCOMPARE(prompts.Messages(), std::vector<std::string>{BACKUP_RANGE_MESSAGE});
    Child<QLineEdit>(window, "D0")->setText("0.5");
    Child<QLineEdit>(window, "D1")->setText("1");
    Child<QLineEdit>(window, "IncD")->setText("0.25");
    Child<QPushButton>(window, "GenerateFile")->click();
    QVERIFY(std::filesystem::exists(strBase + "rfb"));
    // Reads the logic and not the widget, which proves that the typed step was carried over.
    QCOMPARE(window.Logic().mdIncD, 0.25);
  }
};

// QTEST_MAIN supplies main and the application object that widgets need. The moc include has to
// follow the class, because a Q_OBJECT class defined in a .cpp file gets its meta-object code from
// there.
QTEST_MAIN(CPiecewiseWindowsTest)
#include "piecewise_windows_qtest.moc"
