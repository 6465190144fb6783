// The traffic windows driven offscreen: the load confirmation's field rules and refusal, the
// bar's display-only check box and double click, the information window's values.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <string>
#include <vector>

#include "base/tests/qt_test_kit.h"
#include "traffic/trace.h"
#include "traffic/ui/traffic_load_window.h"
#include "traffic/ui/traffic_windows.h"

using namespace tarve;
using namespace tarve::qtest;

// Each private slot is a test case that Qt Test runs by itself, so each builds its own data and
// window and none depends on another having run. The load tests act on the window through its
// child widgets, then compare the fields, the recorded prompts and the members of dlg.
class CTrafficWindowsTest : public QObject {
  Q_OBJECT

 private:
  // Types a text into a field and leaves it, as the user does with the Tab key.
  static void TypeAndLeave(QDialog& window, QLineEdit* pEdit, const QString& strText) {
    pEdit->setFocus();
    // With the old text selected, the first key replaces it; otherwise "0.033" would be typed into
    // the "0.04" already there.
    pEdit->selectAll();
    QTest::keyClicks(pEdit, strText);
    QTest::keyClick(pEdit, Qt::Key_Tab);
    // Tab may leave the focus where it was; moving it to Cancel by code still ends the editing,
    // without clicking the button.
    if (pEdit->hasFocus()) Child<QPushButton>(window, "Cancel")->setFocus();
  }

 private slots:
  // Only one of the two fields can be edited at a time: "<>" hands the role over, and the
  // read-only field follows from the other as 1 / value. 1 / 0.033 = 30.3 is kept as 30, and 1 /
  // 50 gives 0.02.
  void IntervalTypedAfterSwapGivesTheRoundedFrequency() {
    CTrafficLoadDlg dlg;
    dlg.Init("/data/news.wrt", 120);
    CRecordingPrompts prompts;
    // The window works on dlg and prompts while it is open, so both are declared before it and
    // destroyed after it.
    CTrafficLoadWindow window(nullptr, dlg, &prompts);
    window.show();
    QApplication::setActiveWindow(&window);
    // A widget has the keyboard focus only in the active window, so typing waits for the
    // activation.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(window.windowTitle(), QString("Traffic load confirmation"));
    auto* pFps = Child<QLineEdit>(window, "FramesPerSecond");
    auto* pInterval = Child<QLineEdit>(window, "Interval");
    QCOMPARE(Child<QLineEdit>(window, "Trace")->text(), QString("/data/news.wrt"));
    QCOMPARE(Child<QLineEdit>(window, "NumFrames")->text(), QString("120"));
    QCOMPARE(pFps->text(), QString("25"));
    QCOMPARE(pInterval->text(), QString("0.04"));
    QVERIFY(!Child<QCheckBox>(window, "AsBandwidth")->isChecked());
    QVERIFY(!Child<QCheckBox>(window, "Bytes")->isChecked());
    QVERIFY(!pFps->isReadOnly());
    QVERIFY(pInterval->isReadOnly());

    QTest::mouseClick(Child<QPushButton>(window, "Swap"), Qt::LeftButton);
    QVERIFY(pFps->isReadOnly());
    QVERIFY(!pInterval->isReadOnly());
    TypeAndLeave(window, pInterval, "0.033");
    QCOMPARE(pFps->text(), QString("30"));
    QCOMPARE(dlg.muFramesPerSecond, 30u);

    // Back to the frequency: typing 50 sets the interval.
    QTest::mouseClick(Child<QPushButton>(window, "Swap"), Qt::LeftButton);
    TypeAndLeave(window, pFps, "50");
    QCOMPARE(pInterval->text(), QString("0.02"));

    QTest::mouseClick(Child<QPushButton>(window, "Load"), Qt::LeftButton);
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QVERIFY(prompts.Records().empty());
    QCOMPARE(dlg.muNumFrames, 120u);
    QCOMPARE(dlg.muFramesPerSecond, 50u);
  }

  void LoadWithZeroFramesWarnsAndStaysOpen() {
    CTrafficLoadDlg dlg;
    // The extension in capitals still ticks Bytes, where the ".wrt" of the first test leaves it
    // clear.
    dlg.Init("/data/trace.WRB", 10);
    CRecordingPrompts prompts;
    CTrafficLoadWindow window(nullptr, dlg, &prompts);
    window.show();
    QVERIFY(Child<QCheckBox>(window, "Bytes")->isChecked());
    QVERIFY(!Child<QCheckBox>(window, "AsBandwidth")->isChecked());
    // setText neither moves the focus nor ends an edit, so the button itself has to read the
    // fields as they stand.
    Child<QLineEdit>(window, "NumFrames")->setText("0");
    QTest::mouseClick(Child<QPushButton>(window, "Load"), Qt::LeftButton);
    QVERIFY(window.isVisible());
    // A QDialog starts with the result Rejected, so this shows only that nothing accepted it; the
    // visibility check above tells it from a cancelled window.
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QCOMPARE(prompts.Records().size(), size_t(1));
    QCOMPARE(prompts.Records()[0].strText, std::string("Please, introduce period or frequency"));
    QCOMPARE(prompts.Records()[0].eIcon, EIcon::Warning);

    // A text that is no whole number is named, and the field takes the focus.
    Child<QLineEdit>(window, "NumFrames")->setText("12");
    Child<QLineEdit>(window, "FramesPerSecond")->setText("abc");
    QTest::mouseClick(Child<QPushButton>(window, "Load"), Qt::LeftButton);
    QVERIFY(window.isVisible());
    QCOMPARE(prompts.Records().size(), size_t(2));
    QCOMPARE(prompts.Records()[1].strText,
             std::string("Please, enter a whole number from 0 to 4294967295 in \"Frames/s\""));
    QCOMPARE(prompts.Records()[1].eIcon, EIcon::Warning);
    // focusWidget() tells which child would get the focus in this window even when the window is
    // not active, which is why this test needs no wait for activation.
    QCOMPARE(window.focusWidget(), Child<QLineEdit>(window, "FramesPerSecond"));
    QCOMPARE(Child<QLineEdit>(window, "FramesPerSecond")->text(), QString("abc"));
  }

  // "<>" leaves the two fields and the members agreeing: a frequency refused or left at 0 is
  // never kept behind a period that "&Load" would then refuse.
  void SwapKeepsTheFieldsAndTheMembersAgreeing() {
    CTrafficLoadDlg dlg;
    dlg.Init("/data/news.wrt", 120);
    CRecordingPrompts prompts;
    CTrafficLoadWindow window(nullptr, dlg, &prompts);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* pFps = Child<QLineEdit>(window, "FramesPerSecond");
    auto* pInterval = Child<QLineEdit>(window, "Interval");
    auto* pSwap = Child<QPushButton>(window, "Swap");

    // Letters are left as typed and named at "<>", which then swaps nothing.
    TypeAndLeave(window, pFps, "abc");
    QCOMPARE(pFps->text(), QString("abc"));
    QCOMPARE(pInterval->text(), QString("0.04"));
    QTest::mouseClick(pSwap, Qt::LeftButton);
    // The whole list is compared, so leaving the field with "abc" in it must not have prompted
    // already.
    QCOMPARE(prompts.Messages(),
             std::vector<std::string>{"Please, enter a whole number from 0 to 4294967295 in \"Frames/s\""});
    QVERIFY(!pFps->isReadOnly());
    QCOMPARE(window.focusWidget(), pFps);

    // A frequency of 0 leaves the period as it was; after "<>" the period drives again.
    TypeAndLeave(window, pFps, "0");
    QCOMPARE(pInterval->text(), QString("0.04"));
    QTest::mouseClick(pSwap, Qt::LeftButton);
    QVERIFY(pFps->isReadOnly());
    // The 0 is replaced by the rate of the interval that stayed: 1 / 0.04 = 25, with nothing
    // rounded, so no note is shown.
    QCOMPARE(pFps->text(), QString("25"));
    QCOMPARE(dlg.muFramesPerSecond, 25u);
    QCOMPARE(Child<QLabel>(window, "KeptRate")->text(), QString());

    // An interval kept as another rate is said in the window.
    TypeAndLeave(window, pInterval, "0.0333667");
    // 1 / 0.0333667 = 29.97 goes to 30, whose own interval is 1 / 30 = 0.03333333333; the two
    // differ, hence the note.
    QCOMPARE(pFps->text(), QString("30"));
    QCOMPARE(Child<QLabel>(window, "KeptRate")->text(),
             QString("The interval 0.0333667 s is kept as 30 frames/s (0.03333333333 s)"));
    TypeAndLeave(window, pInterval, "0.5");
    QCOMPARE(pFps->text(), QString("2"));
    QCOMPARE(Child<QLabel>(window, "KeptRate")->text(), QString());
    TypeAndLeave(window, pInterval, "0.033");
    QTest::mouseClick(Child<QPushButton>(window, "Load"), Qt::LeftButton);
    QCOMPARE(window.result(), int(QDialog::Accepted));
    // The one message is still the refusal of "abc"; loading with a rounded rate adds none.
    QCOMPARE(prompts.Messages().size(), size_t(1));
    QCOMPARE(dlg.muFramesPerSecond, 30u);
    QCOMPARE(dlg.KeptRateNote(), std::string("The interval 0.033 s is kept as 30 frames/s (0.03333333333 s)"));
  }

  void CancelRejects() {
    CTrafficLoadDlg dlg;
    dlg.Init("/data/a.wrk", 10);
    CRecordingPrompts prompts;
    CTrafficLoadWindow window(nullptr, dlg, &prompts);
    window.show();
    QTest::mouseClick(Child<QPushButton>(window, "Cancel"), Qt::LeftButton);
    QCOMPARE(window.result(), int(QDialog::Rejected));
    // Rejected is also the starting result, so it is the hidden window that proves the button
    // worked.
    QVERIFY(!window.isVisible());
    QVERIFY(prompts.Records().empty());
  }

  void BarShowsTheTraceAndIgnoresClicksOnItsCheckBox() {
    CTrafficBarWidget bar;
    bar.show();
    CTrace trace;
    trace.mstrTracePath = "/data/news.wrt";
    trace.mbAsBandwidth = false;
    trace.muNumFrames = 3;
    trace.muFramesPerSecond = 30;
    trace.mdInterval = 1.0 / 30;
    bar.ShowTrace(trace);
    QCOMPARE(Child<QLineEdit>(bar, "Trace")->text(), QString("/data/news.wrt"));
    QCOMPARE(Child<QLineEdit>(bar, "NumFrames")->text(), QString("3"));
    QCOMPARE(Child<QLineEdit>(bar, "FramesPerSecond")->text(), QString("30"));
    QCOMPARE(Child<QLineEdit>(bar, "Interval")->text(), QString("0.0333333"));
    auto* pCheck = Child<QCheckBox>(bar, "AsBandwidth");
    QCOMPARE(pCheck->text(), QString("As BW"));
    QVERIFY(!pCheck->isChecked());
    QTest::mouseClick(pCheck, Qt::LeftButton);
    QVERIFY(!pCheck->isChecked());
    QStringList labels;
    for (QLabel* pLabel : bar.findChildren<QLabel*>()) labels << pLabel->text();
    // Texts and their order both count, so a label added, removed or created in another place
    // fails here.
    QCOMPARE(labels, (QStringList{"Traffic :", "F :", "F/s:", "I (s) :"}));

    QSignalSpy spy(&bar, &CTrafficBarWidget::DoubleClicked);
    QTest::mouseDClick(Child<QLineEdit>(bar, "NumFrames"), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
  }

  void InformationWindowKeepsItsValues() {
    CTrace trace;
    trace.mdPeak = 200;
    trace.mdMean = 150;
    trace.muMaxFrame = 8;
    trace.muMeanFrame = 6;
    // QPointer turns null when the window is destroyed, which a plain pointer could not show after
    // the close below.
    QPointer<QWidget> pWindow = OpenTrafficInfoWindow(nullptr, trace);
    QVERIFY(pWindow);
    QCOMPARE(pWindow->windowTitle(), QString("Traffic information"));
    QVERIFY(pWindow->testAttribute(Qt::WA_DeleteOnClose));
    trace.mdPeak = 1;  // a later load does not reach an open window
    QStringList values;
    for (int i = 0; i < 5; ++i) values << Child<QLineEdit>(*pWindow, QString("Value%1").arg(i).toLatin1())->text();
    // The last value is the peak over the mean, 200 / 150, to 15 significant digits.
    QCOMPARE(values, (QStringList{"8", "6", "200", "150", "1.33333333333333"}));
    QStringList labels;
    for (QLabel* pLabel : pWindow->findChildren<QLabel*>()) labels << pLabel->text();
    QCOMPARE(labels, (QStringList{"Max. frame (bits)  =", "Mean frame (bits) =", "Peak rate (b/s) =",
                                  "Mean Rate (b/s) =", "Burst rate ="}));
    pWindow->close();
    // WA_DeleteOnClose deletes through the event loop, after close() has returned, so the check is
    // repeated while events are processed.
    QTRY_VERIFY(pWindow.isNull());
  }
};

// Supplies main() with a QApplication; the moc file is included after it because the Q_OBJECT
// class is defined in a .cpp.
QTEST_MAIN(CTrafficWindowsTest)
#include "traffic_windows_qtest.moc"
