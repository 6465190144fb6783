/*
 * Runs the two equation windows as a user would, with clicks, keys and closing, and checks what
 * reaches the fields, the log, the prompts and the settings file. Each test writes the settings
 * text first and then opens a window on the shared mParams and mPrompts. The arithmetic is covered
 * by the dialog tests; here it only shows that a control is wired to the right handler and that
 * the current path reaches it.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "base/log.h"
#include "base/tests/qt_test_kit.h"
#include "base/prompts.h"
#include "base/settings.h"
#include "equations/ui/diffserv_eq_window.h"
#include "equations/ui/intserv_eq_window.h"

using namespace tarve;
using namespace tarve::qtest;

class CEqWindowsTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir mDir;
  std::string mstrIni;
  CNetworkParamsDlg mParams;
  CRecordingPrompts mPrompts;

  std::string SettingsText() const { return FileText(mstrIni); }
  // Call it before the window is built, which takes its starting fields from this text. Truncating
  // drops what the previous test left in the same file, and the file is closed when it goes out of
  // scope.
  void WriteSettings(const char* pszText) {
    QFile file(QString::fromStdString(mstrIni));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(pszText);
  }

 private slots:
  // Qt Test calls this before each test function. All of them share one object, so the path that
  // one test changes and the prompts it records have to be reset here.
  void init() {
    QVERIFY(mDir.isValid());
    mstrIni = mDir.filePath("TARVE.ini").toStdString();
    SetAppSettingsPath(mstrIni);
    mParams = CNetworkParamsDlg();
    mParams.mdCtot = 1000.0;
    mParams.mdDtot = 0.5;
    mParams.mdM = 1000.0;
    mParams.mdEtot = 0.001;
    mParams.muHops = 4;
    mPrompts.Clear();
  }

  void intServButtonsAndCloseBox() {
    WriteSettings("[IntServEq]\nSIGMA=10000\nRHO=1000\nPEAK=4000\nR=2000\nD=4.5\n");
    CIntServEqWindow window(nullptr, mParams, &mPrompts);
    window.show();
    QCOMPARE(Field(window, "Delay")->text(), QString("4.5"));
    QCOMPARE(Field(window, "IetfRate")->text(), QString(""));
    QCOMPARE(Field(window, "IetfDelay")->text(), QString("0"));
    CLogCapture log;
    Button(window, "IetfRateButton")->click();
    QCOMPARE(Field(window, "IetfRate")->text(), QString("2000.000000"));
    Button(window, "IetfDelayButton")->click();
    QCOMPARE(Field(window, "IetfDelay")->text(), QString("4.5"));
    // Two result blocks of five lines each. The same count after the Enter key below shows that it
    // pressed no button.
    QCOMPARE(log.Texts().size(), size_t(10));
    // Enter in a field neither computes nor closes.
    QTest::keyClick(Field(window, "Delay"), Qt::Key_Return);
    QVERIFY(window.isVisible());
    QCOMPARE(log.Texts().size(), size_t(10));
    Field(window, "Delay")->setText("0.0123456789");
    window.close();
    QVERIFY(!window.isVisible());
    QCOMPARE(SettingsText(), std::string("[IntServEq]\nSIGMA=10000\nRHO=1000\nPEAK=4000\nR=2000\nD=0.012346\n"));
    QVERIFY(mPrompts.Records().empty());
  }

  // The network parameters changed while the window is open reach the next button.
  void buttonsComputeWithThePathAsItIsThen() {
    WriteSettings(
        "[IntServEq]\nSIGMA=10000\nRHO=1000\nPEAK=4000\nR=4000\nD=4.5\n[DiffServEq]\nR=6000000\nB=1500\nD=0\n");
    // Both windows are opened before the parameters change, so a path copied only at opening would
    // give the old results.
    CIntServEqWindow intServ(nullptr, mParams, &mPrompts);
    CDiffServEqWindow diffServ(nullptr, mParams, &mPrompts);
    intServ.show();
    diffServ.show();
    Button(intServ, "IetfDelayButton")->click();
    QCOMPARE(Field(intServ, "IetfDelay")->text(), QString("1"));  // (1000 + 1000) / 4000 + 0.5
    mParams.mdDtot = 0.25;
    mParams.mdCtot = 3000.0;
    mParams.mdEtot = 0.002;
    mParams.muHops = 2;
    Button(intServ, "IetfDelayButton")->click();
    QCOMPARE(Field(intServ, "IetfDelay")->text(), QString("1.25"));  // (1000 + 3000) / 4000 + 0.25
    CLogCapture log;
    // In this window Enter does calculate. D was loaded as 0 and is therefore the value to
    // compute.
    QTest::keyClick(Field(diffServ, "Delay"), Qt::Key_Return);
    // 2 x 1500 / 6e6 + 0.002
    QCOMPARE(Field(diffServ, "Delay")->text(), QString("0.0025"));
    QVERIFY(!log.Texts().empty());
    QCOMPARE(log.Texts()[1], std::string("  Etot= 0.00200000 Hops= 2"));
    QVERIFY(mPrompts.Records().empty());
  }

  void intServNoSolutionShowsNoNumber() {
    WriteSettings("[IntServEq]\nSIGMA=1000000\nRHO=2000000\nPEAK=5000000\nR=1000000\nD=0.4\n");
    CIntServEqWindow window(nullptr, mParams, &mPrompts);
    window.show();
    // D 0.4 is below Dtot 0.5. The delay button further down fails for another reason: R 1000000
    // is below rho 2000000.
    Button(window, "IetfRateButton")->click();
    QCOMPARE(Field(window, "IetfRate")->text(), QString("-"));
    QCOMPARE(mPrompts.Messages().back(), std::string("There is no solution\nThe delay is not above Dtot (0.50000000 s)"));
    QCOMPARE(mPrompts.Records().back().eIcon, EIcon::Warning);
    Button(window, "PgDelayButton")->click();
    QCOMPARE(Field(window, "PgDelay")->text(), QString("-"));
    QCOMPARE(mPrompts.Messages().back(),
             std::string("There is no solution\nThe reservation is below the token rate (2000000 b/s)"));
  }

  void intServEscapeSavesNothing() {
    WriteSettings("[IntServEq]\nD=4.5\n");
    CIntServEqWindow window(nullptr, mParams, &mPrompts);
    window.show();
    Field(window, "Delay")->setText("1.25");
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    // Unchanged to the byte: a save would have written the new delay and added the four keys that
    // are absent here.
    QCOMPARE(SettingsText(), std::string("[IntServEq]\nD=4.5\n"));
  }

  void diffServEnterRecalculatesAndCloseBoxSaves() {
    WriteSettings("[DiffServEq]\nR=6000000\nB=1500\nD=0\n");
    CDiffServEqWindow window(nullptr, mParams, &mPrompts);
    window.show();
    CLogCapture log;
    QTest::keyClick(Field(window, "B"), Qt::Key_Return);
    QVERIFY(window.isVisible());
    QCOMPARE(Field(window, "Delay")->text(), QString("0.002"));
    QCOMPARE(log.Texts().size(), size_t(4));
    // All three filled now.
    Button(window, "Recalculate")->click();
    // The only message so far, so the Enter key before it gave its result without a prompt.
    QCOMPARE(mPrompts.Messages(), std::vector<std::string>{"Please, at least one parameter must be 0"});
    window.close();
    // The computed delay is saved like a typed one, because result and input share the field.
    QCOMPARE(SettingsText(), std::string("[DiffServEq]\nR=6000000\nB=1500\nD=0.002\n"));
  }

  void diffServEscapeSavesNothing() {
    WriteSettings("[DiffServEq]\nR=6000000\n");
    CDiffServEqWindow window(nullptr, mParams, &mPrompts);
    window.show();
    Field(window, "R")->setText("5");
    // Escape drops the edit, whereas close() in the test above saves.
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QCOMPARE(SettingsText(), std::string("[DiffServEq]\nR=6000000\n"));
  }
};

// Supplies main with the application object that widgets need. The moc file after it is included
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(CEqWindowsTest)
#include "eq_windows_qtest.moc"
