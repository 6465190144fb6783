/*
 * Drives the network parameters window by object name with simulated clicks and keys, then
 * compares the places a value can be: the field's text, the member of mParams and the line in the
 * settings file. init writes a known file and builds a window on it. Close and Escape must leave
 * typed text in the fields only, while Enter and the close box take it into mParams. Destroying
 * the window writes the members to the file, so tests that read the file reset mpWindow first.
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
#include "equations/ui/network_params_window.h"

using namespace tarve;

class CNetworkParamsWindowTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir mDir;
  std::string mstrIni;
  CNetworkParamsDlg mParams;
  CRecordingPrompts mPrompts;
  std::unique_ptr<CLogCapture> mpLog;
  // Declared last, so it is destroyed before mParams, which its destructor still reads.
  std::unique_ptr<CNetworkParamsWindow> mpWindow;

  QLineEdit* Field(const char* pszName) { return qtest::Field(*mpWindow, pszName); }
  QPushButton* Button(const char* pszName) { return qtest::Button(*mpWindow, pszName); }
  std::string SettingsText() const { return qtest::FileText(mstrIni); }

 private slots:
  void init() {
    QVERIFY(mDir.isValid());
    mstrIni = mDir.filePath("TARVE.ini").toStdString();
    QFile::remove(QString::fromStdString(mstrIni));
    QFile file(QString::fromStdString(mstrIni));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One filled row whose totals agree with it: 12000 bits / 10000000 b/s = 0.0012 s, over 1 hop.
    file.write("[Network]\nBW1=10000000\nMTU1=12000\nM=12000\nHOPS=1\nCTOT=12000\nDTOT=0.0012\nETOT=0.0012\n");
    file.close();
    SetAppSettingsPath(mstrIni);
    // One test object serves all the slots, so values left by the previous test are cleared here.
    mParams = CNetworkParamsDlg();
    mPrompts.Clear();
    // The capture starts before the window is built, because the constructor already logs the
    // table.
    mpLog = std::make_unique<CLogCapture>();
    mpWindow = std::make_unique<CNetworkParamsWindow>(mParams, nullptr, &mPrompts);
  }

  void cleanup() {
    // The window goes first: its destructor saves to the file set in init.
    mpWindow.reset();
    mpLog.reset();
  }

  void createdHiddenWithTheSettingsAndTheTableLogged() {
    QVERIFY(mpWindow->isHidden());
    QCOMPARE(mpWindow->windowTitle(), QString("Network Parameters"));
    QCOMPARE(Field("BW1")->text(), QString("10000000"));
    QCOMPARE(Field("MTU1")->text(), QString("12000"));
    QCOMPARE(Field("BW2")->text(), QString("0"));
    QCOMPARE(Field("DTOT")->text(), QString("0.0012"));
    QCOMPARE(mParams.GetM(), 12000u);
    QCOMPARE(mpLog->Texts().size(), size_t(8));
    QCOMPARE(mpLog->Texts()[6], std::string("  Ctot =    12000  Dtot = 0.00120000   Hops = 1"));
  }

  void closeAndEscapeHideWithoutTakingTheFields() {
    for (int iWay = 0; iWay < 2; ++iWay) {
      mpWindow->ShowParameters();
      QVERIFY(mpWindow->isVisible());
      Field("BW1")->setText("64000");
      Field("M")->setText("800");
      if (iWay == 0)
        QTest::mouseClick(Button("Close"), Qt::LeftButton);
      else
        QTest::keyClick(Field("BW1"), Qt::Key_Escape);
      QVERIFY(mpWindow->isHidden());
      QCOMPARE(mParams.mdBW[0], 10000000.0);
      QCOMPARE(mParams.GetM(), 12000u);
      // Still there when the window is shown again.
      mpWindow->ShowParameters();
      QCOMPARE(Field("BW1")->text(), QString("64000"));
      QCOMPARE(Field("M")->text(), QString("800"));
    }
    // A hidden window closed with everything at the end keeps them out too, and they are not saved.
    mpWindow->hide();
    mpWindow->close();
    QCOMPARE(mParams.mdBW[0], 10000000.0);
    // Destruction writes the file, so it is read only afterwards; it must hold the loaded 10000000
    // and 12000, not the typed 64000 and 800.
    mpWindow.reset();
    std::string strText = SettingsText();
    QVERIFY(strText.find("BW1=10000000\n") != std::string::npos);
    QVERIFY(strText.find("M=12000\n") != std::string::npos);
  }

  void enterAndTheCloseBoxTakeTheFields() {
    mpWindow->ShowParameters();
    Field("BW2")->setText("2000000");
    // The line edit passes Return on to the window, whose key handler takes the fields and hides
    // it.
    QTest::keyClick(Field("BW2"), Qt::Key_Return);
    QVERIFY(mpWindow->isHidden());
    QCOMPARE(mParams.mdBW[1], 2000000.0);

    mpWindow->ShowParameters();
    Field("MTU2")->setText("4000");
    Field("HOPS")->setText("5");
    QVERIFY(mpWindow->close());
    QVERIFY(mpWindow->isHidden());
    QCOMPARE(mParams.mdMTU[1], 4000.0);
    QCOMPARE(mParams.GetHops(), 5u);
    // Nothing recomputed: Ctot stays as loaded.
    QCOMPARE(mParams.GetCtot(), 12000.0);
  }

  void updateParametersComputesAndShowsTheTotals() {
    mpWindow->ShowParameters();
    Field("BW2")->setText("10000000");
    Field("MTU2")->setText("12000");
    // Drops the table logged at construction, so the empty log below shows that this button logs
    // nothing.
    mpLog->Clear();
    QTest::mouseClick(Button("UpdateParameters"), Qt::LeftButton);
    QVERIFY(mpWindow->isVisible());
    // Two filled rows give 2 hops, 2 * 12000 = 24000 bits and 2 * 0.0012 = 0.0024 s.
    QCOMPARE(mParams.GetHops(), 2u);
    QCOMPARE(mParams.GetCtot(), 24000.0);
    QCOMPARE(Field("HOPS")->text(), QString("2"));
    QCOMPARE(Field("CTOT")->text(), QString("24000"));
    QCOMPARE(Field("DTOT")->text(), QString("0.0024"));
    QCOMPARE(Field("ETOT")->text(), QString("0.0024"));
    QVERIFY(mPrompts.Records().empty());
    QVERIFY(mpLog->Texts().empty());

    // With M at 0 the update warns and shows Ctot as 0 instead of leaving 24000 on the screen.
    Field("M")->setText("0");
    QTest::mouseClick(Button("UpdateParameters"), Qt::LeftButton);
    QCOMPARE(mPrompts.Messages(), std::vector<std::string>{"The value M is required"});
    QCOMPARE(mPrompts.Records()[0].eIcon, EIcon::Warning);
    QCOMPARE(Field("CTOT")->text(), QString("0"));
  }

  void networkUpdateTakesTheFieldsAndLogs() {
    mpWindow->ShowParameters();
    // Totals that the single filled row would not give: the button must take them as typed,
    // without computing them again.
    Field("CTOT")->setText("5");
    Field("HOPS")->setText("7");
    mpLog->Clear();
    QTest::mouseClick(Button("NetworkUpdate"), Qt::LeftButton);
    QCOMPARE(mParams.GetCtot(), 5.0);
    QCOMPARE(mpLog->Texts().size(), size_t(8));
    QCOMPARE(mpLog->Texts()[6], std::string("  Ctot =        5  Dtot = 0.00120000   Hops = 7"));
    QVERIFY(mpWindow->isVisible());
  }

  void destructionSavesTheMembers() {
    mpWindow->ShowParameters();
    // Above the 32-bit limit of 4294967295, and it must be saved in full digits without an
    // exponent.
    Field("BW3")->setText("40000000000");
    Field("CTOT")->setText("1234567");
    // Without this click the typed values would not reach the members, which are what the
    // destructor saves.
    QTest::mouseClick(Button("NetworkUpdate"), Qt::LeftButton);
    Field("BW4")->setText("999");  // left in the field only
    mpWindow.reset();
    std::string strText = SettingsText();
    QVERIFY(strText.find("BW3=40000000000\n") != std::string::npos);
    QVERIFY(strText.find("CTOT=1234567\n") != std::string::npos);
    QVERIFY(strText.find("BW4=0\n") != std::string::npos);
    QVERIFY(strText.find("DTOT=0.0012\n") != std::string::npos);
  }
};

QTEST_MAIN(CNetworkParamsWindowTest)
#include "network_params_window_qtest.moc"
