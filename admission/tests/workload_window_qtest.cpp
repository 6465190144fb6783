/*
 * Drives CWorkloadWindow through its fields and buttons and compares the rows of its list with the
 * expected texts. QtTest calls init before a test slot and cleanup after it, so the tests start
 * with a new window, log capture and prompts. The window gets its prompts and the two steps of
 * preparing a load, the confirmation and the envelope computation, as arguments, which lets the
 * tests run without a person at a dialog.
 */
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <fstream>
#include <memory>

#include "admission/ui/workload_window.h"
#include "base/log.h"
#include "base/prompts.h"
#include "base/tests/qt_test_kit.h"
#include "traffic/tests/test_files.h"
#include "envelope/points/empirical_envelope.h"

using namespace tarve;

class CWorkloadWindowTest : public QObject {
  Q_OBJECT

 private:
  // One folder serves the whole run and is not emptied between tests, so files written by an
  // earlier test may still be there.
  QTemporaryDir mDir;
  CRecordingPrompts mPrompts;
  std::unique_ptr<CLogCapture> mpLog;
  // The window keeps a pointer to mPrompts. Declared last, it is destroyed first, so that pointer
  // stays valid for as long as the window exists.
  std::unique_ptr<CWorkloadWindow> mpWindow;

  std::string Temp(const char* pszName) const { return mDir.filePath(pszName).toStdString(); }
  QTreeWidget* List() const { return qtest::Child<QTreeWidget>(*mpWindow, "Loads"); }
  QStringList RowTexts(int iRow) const {
    // Seven columns: name, N, delay, mean, peak, r and b.
    QStringList texts;
    for (int i = 0; i < 7; ++i) texts << List()->topLevelItem(iRow)->text(i);
    return texts;
  }

 private slots:
  void init() {
    QVERIFY(mDir.isValid());
    mPrompts = CRecordingPrompts();
    mpLog = std::make_unique<CLogCapture>();
    // Confirms the load dialog at once by calling its OnLoad with the recording prompts, instead
    // of showing it and waiting.
    auto confirm = [this](CTrafficLoadDlg& dlg) { return dlg.OnLoad(mPrompts); };
    auto run = [](std::span<const double> samples, double d, std::span<double> envelope) {
      return ComputeEmpiricalEnvelope(samples, d, envelope, nullptr, {}, 1);
    };
    mpWindow = std::make_unique<CWorkloadWindow>(nullptr, &mPrompts, confirm, run);
    // A load made from a trace of frames 1000, 3000, 2000 and 0 bits.
    test::WriteBytes(Temp("clip.wrt"), "1000\n3000\n2000\n0\n");
  }

  void cleanup() {
    // The window goes before the log capture, in the reverse of the order in init, so whatever it
    // logs while closing is still caught.
    mpWindow.reset();
    mpLog.reset();
  }

  void startsEmptyWithTheDefaultFields() {
    QCOMPARE(mpWindow->windowTitle(), QString("Workload definition"));
    QCOMPARE(List()->topLevelItemCount(), 0);
    QCOMPARE(List()->headerItem()->text(1), QString::fromUtf8("Nº"));
    QCOMPARE(List()->headerItem()->text(6), QString("b(bits)"));
    QCOMPARE(qtest::Text(*mpWindow, "N"), QString("1"));
    QCOMPARE(qtest::Text(*mpWindow, "Delay"), QString("0.2"));
  }

  void prepareAddUpdateAndClear() {
    qtest::SetField(*mpWindow, "N", "3");
    mPrompts.QueueFile(Temp("clip.wrt"));
    qtest::Click(*mpWindow, "PrepareLoad");
    QVERIFY2(mPrompts.Messages().empty(), qtest::LastMessage(mPrompts).toUtf8().constData());
    QCOMPARE(List()->topLevelItemCount(), 2);
    // The frames average 1500 bits with a largest of 3000, and the row shows 25 times these: 37500
    // and 75000. The cells carry no padding, unlike the texts of CWorkload::Rows().
    QCOMPARE(RowTexts(0), (QStringList{"clip", "3", "0.200000", "37500", "75000", "0", "0"}));
    QCOMPARE(RowTexts(1), (QStringList{"[TOTAL]", "3", "", "112500", "225000", "0", "0"}));

    // "Add" with the .VPD just written, N from the field.
    qtest::SetField(*mpWindow, "N", "2");
    qtest::SetField(*mpWindow, "Delay", "0.5");
    mPrompts.QueueFile(Temp("clip.VPD"));
    qtest::Click(*mpWindow, "Add");
    QCOMPARE(List()->topLevelItemCount(), 3);
    QCOMPARE(RowTexts(1), (QStringList{"clip", "2", "0.500000", "37500", "75000", "0", "0"}));
    QCOMPARE(RowTexts(2)[1], QString("5"));

    // "Update" on the first row; with "[TOTAL]" selected nothing changes.
    List()->setCurrentItem(List()->topLevelItem(0));
    qtest::SetField(*mpWindow, "N", "10");
    qtest::Click(*mpWindow, "Update");
    QCOMPARE(RowTexts(0)[1], QString("10"));
    // Only the selected load changes: 10 + 2 = 12. The second load keeps its N of 2.
    QCOMPARE(RowTexts(2)[1], QString("12"));
    List()->setCurrentItem(List()->topLevelItem(2));
    qtest::SetField(*mpWindow, "N", "7");
    qtest::Click(*mpWindow, "Update");
    QCOMPARE(RowTexts(1)[1], QString("2"));
    QCOMPARE(RowTexts(2)[1], QString("12"));

    // A refused field stops the button.
    qtest::SetField(*mpWindow, "N", "many");
    // A valid file is queued on purpose: without the refusal of "many" the click would have added
    // a third load, giving four rows.
    mPrompts.QueueFile(Temp("clip.VPD"));
    qtest::Click(*mpWindow, "Add");
    QCOMPARE(List()->topLevelItemCount(), 3);
    QVERIFY(!mPrompts.Messages().empty());

    qtest::SetField(*mpWindow, "N", "1");
    qtest::Click(*mpWindow, "ClearList");
    QCOMPARE(List()->topLevelItemCount(), 0);
    QCOMPARE(mpWindow->Workload().muNumLoads, 0u);
  }

  void saveAndLoadList() {
    mPrompts.QueueFile(Temp("clip.wrt"));
    qtest::Click(*mpWindow, "PrepareLoad");
    mPrompts.QueueFile(Temp("w.wde"));
    qtest::Click(*mpWindow, "SaveList");
    std::ifstream in(Temp("w.wde"), std::ios::binary);
    const std::string strSaved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QCOMPARE(strSaved, std::string("clip\t1\t0.200000\n"));
    // Loading replaces the list. The prepared load is still shown at this point, and adding to it
    // would give three rows rather than one load and its total.
    mPrompts.QueueFile(Temp("w.wde"));
    qtest::Click(*mpWindow, "LoadList");
    QCOMPARE(List()->topLevelItemCount(), 2);
    QCOMPARE(mpLog->Texts().back(), "Workload definition " + Temp("w.wde") + " readed...");
  }

  void closingHides() {
    mpWindow->ShowWorkload();
    QVERIFY(mpWindow->isVisible());
    // close() returns false because the window does not accept the close event; it hides itself
    // instead, so it can be shown again.
    QVERIFY(!mpWindow->close());
    QVERIFY(mpWindow->isHidden());
  }
};

// Supplies main() with the application object that widgets need. The .moc include has to follow
// the class, since a Q_OBJECT class defined in a .cpp file gets its meta-object code from there.
QTEST_MAIN(CWorkloadWindowTest)
#include "workload_window_qtest.moc"
