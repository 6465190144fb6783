/*
 * Drives the admission test window through its widgets, found by object name: a slot types into
 * fields, clicks a button, then reads the fields, check box, shared workload, log and recorded
 * prompts. Qt Test runs init before and cleanup after each slot, so no slot sees another's edits.
 * The window works on the fixture's own workload and prompts, which is how results of a click
 * reach the checks.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "admission/tests/admission_points_fixture.h"
#include "admission/ui/evaluate_tests_window.h"
#include "base/log.h"
#include "base/prompts.h"
#include "base/tests/qt_test_kit.h"

using namespace tarve;

class CEvaluateTestsWindowTest : public QObject {
  Q_OBJECT

 private:
  CRecordingPrompts mPrompts;
  CWorkload mWorkload;
  int miRefreshes = 0;
  std::unique_ptr<CLogCapture> mpLog;
  // Declared last, so it is destroyed before the prompts, workload and counter it was given access
  // to.
  std::unique_ptr<CEvaluateTestsWindow> mpWindow;

  QLineEdit* Field(const char* pszName) const { return qtest::Child<QLineEdit>(*mpWindow, pszName); }
  void Click(const char* pszName) const { qtest::Child<QPushButton>(*mpWindow, pszName)->click(); }

 private slots:
  void init() {
    mPrompts = CRecordingPrompts();
    // Two flows of delay 2.25 s on the hand points (peak 1000 b/s).
    mWorkload = CWorkload();
    mWorkload.muNumLoads = 1;
    mWorkload.mLoadPoints[0] = test::HandPoints();
    mWorkload.mLoads[0].msName = "alpha";
    mWorkload.mLoads[0].muN = 2;
    mWorkload.mLoads[0].muPeak = 1000;
    mWorkload.mLoads[0].mdDelay = 2.25;
    miRefreshes = 0;
    mpLog = std::make_unique<CLogCapture>();
    mpWindow = std::make_unique<CEvaluateTestsWindow>(nullptr, &mPrompts, &mWorkload, [this] { ++miRefreshes; });
  }

  void cleanup() {
    // Reverse of the order in init: the window goes while the log capture still exists.
    mpWindow.reset();
    mpLog.reset();
  }

  void showsTheDefaults() {
    QCOMPARE(mpWindow->windowTitle(), QString("Evaluate Tests"));
    QCOMPARE(Field("BW")->text(), QString("155000000"));
    QCOMPARE(Field("MTU")->text(), QString("428"));
    QCOMPARE(Field("M")->text(), QString("428"));
    QCOMPARE(Field("Hops")->text(), QString("1"));
    QCOMPARE(Field("Segments")->text(), QString("4"));
    QVERIFY(Field("Ctot")->isReadOnly());
    QVERIFY(!qtest::Child<QCheckBox>(*mpWindow, "GPSOK")->isChecked());
  }

  // The path terms fit their read-only fields: ten significant digits, as the settings keep Dtot.
  void showsThePathTermsInTenDigits() {
    // With the default fields and one hop, Ctot = M = 428 and Dtot = MTU / BW = 428 / 155000000.
    Click("GPS");
    QCOMPARE(Field("Ctot")->text(), QString("428"));
    QCOMPARE(Field("Dtot")->text(), QString("2.761290323e-06"));
  }

  // M = 100, MTU = 250 and C = 1000 reserve 400 b/s per flow: 800 of 1000.
  void aButtonTakesTheFieldsAndTicksItsBox() {
    Field("BW")->setText("1000");
    Field("MTU")->setText("250");
    Field("M")->setText("100");
    Click("GPS");
    QVERIFY(qtest::Child<QCheckBox>(*mpWindow, "GPSOK")->isChecked());
    QCOMPARE(Field("Ctot")->text(), QString("100"));
    QCOMPARE(Field("Dtot")->text(), QString("0.25"));
    // (1500 + 100) / (2.25 - 0.25 + 2) = 400.
    QCOMPARE(mWorkload.mLoads[0].muR, 400u);
    QCOMPARE(miRefreshes, 1);
    QCOMPARE(QString::fromStdString(mpLog->Texts().back()), QString("Test OK"));
  }

  void aRefusedFieldRunsNoTest() {
    Field("BW")->setText("fast");
    Click("GPS");
    QCOMPARE(mPrompts.Messages().size(), size_t{1});
    // An empty log shows that the field is refused before the test writes even its header.
    QVERIFY(mpLog->Texts().empty());
    QVERIFY(!qtest::Child<QCheckBox>(*mpWindow, "GPSOK")->isChecked());
  }
};

// Supplies main with the application object that widgets need.
QTEST_MAIN(CEvaluateTestsWindowTest)
#include "evaluate_tests_window_qtest.moc"
