// The admission-test simulation window and its progress window: the fields as they open, a
// single point run on the worker to its true counts, an abort that stops the worker and the
// sweep, a sweep whose windows close themselves and whose charts "Plot" opens.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <set>
#include <sstream>

#include "admission/admission_sim_dlg.h"
#include "admission/ui/admission_sim_window.h"
#include "admission/ui/sim_progress_window.h"
#include "base/log.h"
#include "base/prompts.h"
#include "base/tests/qt_test_kit.h"

using namespace tarve;

namespace {

// The whitespace-separated words of a text.
QStringList Words(const QString& strText) { return strText.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// While the window's "Simulate" runs, calls onProgress with each progress window that is the
// active modal window, every few milliseconds; after 60 s any modal window is closed, so that
// a window that never closes fails the test instead of hanging it.
class CProgressWatcher {
 public:
  explicit CProgressWatcher(std::function<void(CSimProgressWindow&)> onProgress) : mOnProgress(std::move(onProgress)) {
    mTimer.setInterval(2);
    QObject::connect(&mTimer, &QTimer::timeout, [this] {
      QWidget* pModal = QApplication::activeModalWidget();
      if (auto* pProgress = qobject_cast<CSimProgressWindow*>(pModal)) {
        mSeen.insert(pProgress);
        mOnProgress(*pProgress);
      }
      if (mElapsed.elapsed() > 60000 && pModal) {
        mbTimedOut = true;
        pModal->close();
      }
    });
    mElapsed.start();
    mTimer.start();
  }
  size_t WindowsSeen() const { return mSeen.size(); }
  bool TimedOut() const { return mbTimedOut; }

 private:
  std::function<void(CSimProgressWindow&)> mOnProgress;
  QTimer mTimer;
  QElapsedTimer mElapsed;
  std::set<const void*> mSeen;
  bool mbTimedOut = false;
};

}  // namespace

class CAdmissionSimWindowTest : public QObject {
  Q_OBJECT

 private:
  CRecordingPrompts mPrompts;
  CWorkload mWorkload;
  double mdTracePeak = 0.0;
  std::unique_ptr<CLogCapture> mpLog;
  std::unique_ptr<CAdmissionSimWindow> mpWindow;

  // A single point of 300 flows at 20 Erlangs on a 60 Mb/s link.
  void SmallPoint() {
    qtest::SetField(*mpWindow, "Flows", "300");
    qtest::SetField(*mpWindow, "Load", "20");
    qtest::SetField(*mpWindow, "BW", "60000000");
  }

 private slots:
  void initTestCase() {
    CRecordingPrompts prompts;
    QVERIFY(mWorkload.LoadListFile(prompts, "../../samples/workload.wde"));
  }

  void init() {
    mPrompts = CRecordingPrompts();
    mdTracePeak = 0.0;
    mpLog = std::make_unique<CLogCapture>();
    mpWindow = std::make_unique<CAdmissionSimWindow>(nullptr, &mPrompts, &mWorkload, &mdTracePeak);
    mpWindow->show();
  }

  void cleanup() {
    mpWindow.reset();
    mpLog.reset();
  }

  void opensWithTheInitialValues() {
    QCOMPARE(mpWindow->windowTitle(), QString("Schedubality Admission Test Simulations"));
    const std::pair<const char*, const char*> fields[] = {
        {"Load", "100"},     {"Flows", "10000"},  {"DelayLow", "0.1"},  {"DelayHigh", "1.5"}, {"Duration", "100"},
        {"Hops", "1"},       {"HopsLow", "1"},    {"HopsHigh", "5"},    {"LoadFrom", "100"},  {"LoadTo", "150"},
        {"LoadInc", "5"},    {"HopsFrom", "1"},   {"HopsTo", "10"},     {"HopsInc", "1"},     {"BW", "155000000"},
        {"MTU", "428"},      {"M", "428"}};
    for (const auto& [pszName, pszText] : fields) QCOMPARE(qtest::Text(*mpWindow, pszName), QString(pszText));

    const std::pair<const char*, const char*> tests[] = {
        {"EDFExact", "EDF (Exact)"}, {"EDFFixedBurst", "EDF (Fixed Burst)"}, {"EDFHull", "EDF (Concave Hull)"},
        {"GPS", "GPS"},              {"GPSShaper", "GPS (SH)"},              {"RCEDFSTS", "RC-EDF (STS)"},
        {"RCEDFSHS", "RC-EDF (SHS)"}, {"RCEDFLB", "RC-EDF (LB)"}};
    for (const auto& [pszName, pszText] : tests) {
      auto* pBox = qtest::Child<QCheckBox>(*mpWindow, pszName);
      QCOMPARE(pBox->text(), QString(pszText));
      QVERIFY(pBox->isChecked());
    }
    QVERIFY(!qtest::Child<QCheckBox>(*mpWindow, "HopsDist")->isChecked());
    QCOMPARE(qtest::Child<QCheckBox>(*mpWindow, "HopsDist")->text(), QString("Hops dist. :"));
    QVERIFY(!qtest::Child<QCheckBox>(*mpWindow, "FlowsTrace")->isChecked());
    QCOMPARE(qtest::Child<QCheckBox>(*mpWindow, "FlowsTrace")->text(), QString("Generate Flows Trace"));
    QVERIFY(qtest::Child<QRadioButton>(*mpWindow, "SweepNone")->isChecked());
    QVERIFY(!qtest::Child<QRadioButton>(*mpWindow, "SweepLoad")->isChecked());
    QVERIFY(!qtest::Child<QRadioButton>(*mpWindow, "SweepHops")->isChecked());
    QCOMPARE(qtest::Child<QRadioButton>(*mpWindow, "SweepLoad")->text(), QString("Load"));
    QCOMPARE(qtest::Child<QRadioButton>(*mpWindow, "SweepHops")->text(), QString("Hops"));
    QVERIFY(!qtest::Button(*mpWindow, "Plot")->isEnabled());

    QStringList labels;
    for (const QLabel* pLabel : mpWindow->findChildren<QLabel*>()) labels << pLabel->text();
    for (const char* pszLabel : {"Load :", "Flows:", "Delay range (s):", "Duration (s):", "Hops :", "Inc :",
                                 "BW (b/s):", "MTU (bits):", "M (bits):"})
      QVERIFY2(labels.contains(pszLabel), pszLabel);
    QStringList groups;
    for (const QGroupBox* pGroup : mpWindow->findChildren<QGroupBox*>()) groups << pGroup->title();
    QVERIFY(groups.contains("Simulation ranges"));
  }

  // The run goes on the worker and the window ends on the true counts: the last partial
  // hundred is shown, and each test's rate of failures is the call-failure row the command
  // logs. The rows are those of the same point run on the calling thread.
  void aSinglePointRunsToItsTrueCounts() {
    SmallPoint();
    qtest::SetField(*mpWindow, "Flows", "350");
    QString strFlows, strTests, strStatistics, strSimTime;
    int iPercent = -1;
    bool bWorkerStopped = false;
    CProgressWatcher watcher([&](CSimProgressWindow& progress) {
      QPushButton* pOK = qtest::Button(progress, "OK");
      if (!pOK->isEnabled()) return;
      strFlows = qtest::Child<QLabel>(progress, "Flows")->text();
      strTests = qtest::Child<QLabel>(progress, "Tests")->text();
      strStatistics = qtest::Child<QLabel>(progress, "Statistics")->text();
      strSimTime = qtest::Text(progress, "SimTime");
      iPercent = qtest::Child<QProgressBar>(progress, "Progress")->value();
      bWorkerStopped = !progress.WorkerRunning();
      pOK->click();
    });
    qtest::Click(*mpWindow, "Simulate");
    QVERIFY(!watcher.TimedOut());
    QCOMPARE(watcher.WindowsSeen(), size_t{1});
    QCOMPARE(strFlows, QString("Flows      350/     350"));
    QCOMPARE(iPercent, 100);
    QVERIFY(bWorkerStopped);
    QVERIFY2(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d $").match(strSimTime).hasMatch(), qPrintable(strSimTime));
    QVERIFY2(strStatistics.startsWith("Duration     ["), qPrintable(strStatistics));
    QCOMPARE(strStatistics.count('\n'), 3);

    const std::vector<std::string> lines = mpLog->Texts();
    QCOMPARE(lines.size(), size_t{11});
    QCOMPARE(QString::fromStdString(lines[3]), QString(" Load 20.00 Hops 1"));

    // Each test's line: "<name>  Fails <n>  Rate <r>  Mean BW <bw>"; the rates are the
    // "CALL ACCEP." cells, in the same order.
    const QStringList testLines = strTests.split('\n');
    QCOMPARE(testLines.size(), 10);
    const QStringList accept = Words(QString::fromStdString(lines[5]));
    QCOMPARE(accept.size(), 2 + 10);
    for (int i = 0; i < testLines.size(); ++i) {
      const QStringList words = testLines[i].split("Rate");
      QCOMPARE(words.size(), 2);
      QCOMPARE(Words(words[1]).front(), accept[2 + i]);
    }

    double dDirectPeak = 0.0;
    CAdmissionSimDlg direct(&mWorkload, &dDirectPeak);
    direct.muFlows = 350;
    direct.mdLoad = 20.0;
    direct.muBW = 60000000;
    CRecordingPrompts prompts;
    CDirectSimRunner runner;
    CLogCapture directLog;
    QVERIFY(direct.OnSimulate(prompts, runner));
    // All but the measured decision times.
    QCOMPARE(directLog.Texts().size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
      if (i != 9) QCOMPARE(QString::fromStdString(lines[i]), QString::fromStdString(directLog.Texts()[i]));
    QCOMPARE(mdTracePeak, dDirectPeak);
    QVERIFY(mPrompts.Messages().empty());
  }

  // "Abort" waits for the worker and the sweep stops: its blocks are logged without rows.
  void abortStopsTheWorkerAndTheSweep() {
    qtest::Child<QRadioButton>(*mpWindow, "SweepLoad")->setChecked(true);
    qtest::SetField(*mpWindow, "Flows", "4000000000");
    bool bWorkerRan = false, bWorkerStopped = false, bAborted = false;
    CProgressWatcher watcher([&](CSimProgressWindow& progress) {
      if (bAborted) return;
      // Once the worker has shown its first hundred arrivals.
      if (qtest::Child<QLabel>(progress, "Flows")->text() == "Flows        0/4000000000") return;
      bWorkerRan = progress.WorkerRunning();
      qtest::Button(progress, "Abort")->click();
      bAborted = true;
      bWorkerStopped = !progress.WorkerRunning();
    });
    qtest::Click(*mpWindow, "Simulate");
    QVERIFY(!watcher.TimedOut());
    QVERIFY(bAborted);
    QVERIFY(bWorkerRan);
    QVERIFY(bWorkerStopped);
    QCOMPARE(watcher.WindowsSeen(), size_t{1});
    const std::vector<std::string> lines = mpLog->Texts();
    QCOMPARE(lines.size(), size_t{3 + 1 + 5 * 2 + 1});
    QCOMPARE(QString::fromStdString(lines[3]), QString("->LOAD ITERATION   Hops fixed 1"));
    QCOMPARE(QString::fromStdString(lines[4]), QString("***Call acceptance prob.***"));
    QCOMPARE(QString::fromStdString(lines[6]), QString("***Mean utilisation***"));
    QCOMPARE(QString::fromStdString(lines.back()), QString(84, '='));
    QVERIFY(!qtest::Button(*mpWindow, "Plot")->isEnabled());
  }

  // The points of a sweep close their windows themselves; "Plot" then shows the sweep.
  void aSweepRunsEveryPointAndPlotsIt() {
    SmallPoint();
    qtest::SetField(*mpWindow, "Flows", "200");
    qtest::Child<QRadioButton>(*mpWindow, "SweepLoad")->setChecked(true);
    qtest::SetField(*mpWindow, "LoadFrom", "10");
    qtest::SetField(*mpWindow, "LoadTo", "20");
    CProgressWatcher watcher([](CSimProgressWindow&) {});
    qtest::Click(*mpWindow, "Simulate");
    QVERIFY(!watcher.TimedOut());
    const std::vector<std::string> lines = mpLog->Texts();
    QCOMPARE(lines.size(), size_t{3 + 1 + 5 * (2 + 3) + 1});
    QCOMPARE(Words(QString::fromStdString(lines[6])).front(), QString("10"));
    QCOMPARE(Words(QString::fromStdString(lines[8])).front(), QString("20"));

    QVERIFY(qtest::Button(*mpWindow, "Plot")->isEnabled());
    qtest::Click(*mpWindow, "Plot");
    const std::vector<CChartWindow*> charts = qtest::Charts(*mpWindow);
    QCOMPARE(charts.size(), size_t{2});
    QStringList titles;
    for (const CChartWindow* pChart : charts) {
      titles << QString::fromStdString(pChart->Chart().strTitle);
      QCOMPARE(pChart->Chart().series.size(), size_t{10});
      QCOMPARE(pChart->Chart().series[0].x, (std::vector<double>{10.0, 15.0, 20.0}));
    }
    titles.sort();
    QCOMPARE(titles, QStringList({"Call failure ratio", "Mean utilisation"}));
  }

  // A field that does not hold a number shows the message and runs nothing.
  void aRefusedFieldRunsNothing() {
    qtest::SetField(*mpWindow, "Flows", "many");
    CProgressWatcher watcher([](CSimProgressWindow&) {});
    qtest::Click(*mpWindow, "Simulate");
    QCOMPARE(watcher.WindowsSeen(), size_t{0});
    QCOMPARE(mPrompts.Messages().size(), size_t{1});
    QVERIFY(mpLog->Texts().empty());
  }
};

QTEST_MAIN(CAdmissionSimWindowTest)
#include "admission_sim_window_qtest.moc"
