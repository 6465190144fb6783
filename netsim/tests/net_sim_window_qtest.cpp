// The "Network simulation" window: its controls as it opens, a run through its buttons with
// the trace list and fields it shows, "Statistics" in its own window, a sweep's iteration
// fields, and closing while the worker runs with the log lines waiting for this thread.
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

#include "base/help.h"
#include "base/log.h"
#include "base/prompts.h"
#include "base/tests/qt_test_kit.h"
#include "base/ui/chart_window.h"
#include "base/ui/colour_label.h"
#include "netsim/kernel/memory_stream.h"
#include "netsim/net_run.h"
#include "netsim/ui/net_sim_window.h"
#include "netsim/tests/net_fixtures.h"
#include "traffic/tests/test_files.h"

using namespace tarve;

namespace {

using test::ONE_LINK;

// Every trace line of the file run to its end by the command alone.
std::vector<std::string> WholeTrace(const std::string& strPath) {
  // The worker body runs on the calling thread, so the call returns with the whole trace
  // collected. RUN_GO starts the command already running, as no one is here to press a button. The
  // list, prompts, display and log capture are declared before the command and so outlive it.
  std::vector<std::string> lines;
  CRecordingPrompts prompts;
  CMemoryStream display;
  SNetSimHost host;
  host.pPrompts = &prompts;
  host.pDisplay = display.File();
  host.trace = [&](const std::string&, const std::string& strLine) { lines.push_back(strLine); };
  CLogCapture log;
  CNetSimCommand command(strPath, std::move(host), CNetSimCommand::RUN_GO, 1u);
  command.SimulationWorker();
  return lines;
}

QColor Background(const QWidget* pWidget, QPalette::ColorRole eRole) { return pWidget->palette().color(eRole); }

}  // namespace

// Each slot runs between init and cleanup, so it starts with a new window, empty prompts and its
// own log capture. Only the temporary directory is shared.
class CNetSimWindowTest : public QObject {
  Q_OBJECT

 private:
  test::TempDir mDir;
  CRecordingPrompts mPrompts;
  std::unique_ptr<CLogCapture> mpLog;
  // A QPointer, because the window may delete itself when closed. It then turns null rather than
  // dangling.
  QPointer<CNetSimWindow> mpWindow;

  // The file name is fixed, so a later call in the same test run writes to the same path. Keep no
  // earlier path for its old contents.
  std::string Net(const std::string& strText) {
    const std::string strPath = mDir.Path("net.net");
    test::WriteBytes(strPath, strText);
    return strPath;
  }
  // A window that is gone counts as not done, so a wait on this times out instead of reading
  // through a null pointer.
  bool WorkerDone() { return mpWindow && !mpWindow->Dlg().WorkerRunning(); }

 private slots:
  // The prompts are assigned in place, so records from an earlier test cannot satisfy this one.
  // The window is created last because it takes the address of the prompts. Its 1u matches the one
  // in WholeTrace, whose lines are compared with this window's list.
  void init() {
    mPrompts = CRecordingPrompts();
    mpLog = std::make_unique<CLogCapture>();
    mpWindow = new CNetSimWindow(nullptr, &mPrompts, 1u);
    mpWindow->show();
  }

  void cleanup() {
    // After the closing test the pointer is already null and the delete does nothing. The log
    // capture goes after the window, so it is still there while the window is destroyed.
    delete mpWindow.data();
    mpLog.reset();
  }

  void opensWithEveryControl() {
    CNetSimWindow& window = *mpWindow;
    QCOMPARE(window.windowTitle(), QString("Network simulation"));
    QCOMPARE(window.font().family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    // These five stay disabled until a file is started; the next test expects the same five
    // enabled after the start.
    for (const char* pszName : {"Stop", "Step", "Run", "Statistics", "ClearLog"})
      QVERIFY2(!qtest::Button(window, pszName)->isEnabled(), pszName);
    QVERIFY(qtest::Button(window, "CopyToFile")->isEnabled());
    QCOMPARE(qtest::Button(window, "Stop")->text(), QString("#"));
    QCOMPARE(qtest::Button(window, "Step")->text(), QString(">"));
    QCOMPARE(qtest::Button(window, "Run")->text(), QString(">>"));
    QCOMPARE(qtest::Button(window, "ClearLog")->text(), QString("Clear Log"));
    QCOMPARE(qtest::Button(window, "CopyToFile")->text(), QString("Copy to file"));
    QCOMPARE(qtest::Text(window, "SimTime"), QString("0.000"));

    auto* pTitle = qtest::Child<CColourLabel>(window, "TraceTitle");
    QCOMPARE(pTitle->text(), QString("SIMULATION TRACE"));
    QCOMPARE(pTitle->TextColour(), QColor(255, 255, 255));
    QCOMPARE(pTitle->BackgroundColour(), QColor(0, 64, 128));
    for (const char* pszName : {"SimTime", "Iteration", "IterationText", "Elapsed"}) {
      QCOMPARE(Background(qtest::Field(window, pszName), QPalette::Base), QColor(255, 255, 220));
      QCOMPARE(Background(qtest::Field(window, pszName), QPalette::Text), QColor(0, 0, 0));
    }
    auto* pLevel = qtest::Child<QComboBox>(window, "TraceLevel");
    QCOMPARE(pLevel->count(), 3);
    QCOMPARE(pLevel->itemText(0), QString("No trace"));
    QCOMPARE(pLevel->itemText(1), QString("Normal"));
    QCOMPARE(pLevel->itemText(2), QString("Normal+SMPL"));
    // No level is selected at first, although the box holds three items.
    QCOMPARE(pLevel->currentText(), QString());

    QStringList labels;
    for (const QLabel* pLabel : window.findChildren<QLabel*>()) labels << pLabel->text();
    for (const char* pszLabel : {"Simulation time:", "us", "Iteration:", "Trace Level :"})
      QVERIFY2(labels.contains(pszLabel), pszLabel);
    QCOMPARE(HelpAnchor(NETSIM_HELP_TOPIC), std::optional<std::string>("Manual.htm#NetSim"));
  }

  void aRunThroughTheButtonsFillsTheListAndFields() {
    CNetSimWindow& window = *mpWindow;
    const std::string strPath = Net("@ DURATION = 1500000\n" + std::string(ONE_LINK));
    const std::vector<std::string> trace = WholeTrace(strPath);
    // At least three list entries are needed to check the spacing: more than 3006 lines divided by
    // 1002 gives 3 or more.
    QVERIFY(trace.size() > 3 * 1002);
    qtest::Child<QComboBox>(window, "TraceLevel")->setCurrentText("Normal+SMPL");
    QVERIFY(window.StartNetworkSimulation(strPath));
    QCOMPARE(window.windowTitle(), QString::fromStdString("Network simulation  " + strPath));
    for (const char* pszName : {"Stop", "Step", "Run", "Statistics", "ClearLog"})
      QVERIFY2(qtest::Button(window, pszName)->isEnabled(), pszName);
    // The wait keeps the event loop turning until the worker has paused for a command; only then
    // is "Run" clicked.
    QTRY_VERIFY_WITH_TIMEOUT(window.Dlg().Command()->Waiting(), 10000);
    qtest::Click(window, "Run");
    QTRY_VERIFY_WITH_TIMEOUT(WorkerDone(), 30000);
    QCOMPARE(qtest::LastMessage(mPrompts), QString("The simulation is completed"));

    auto* pList = qtest::Child<QListWidget>(window, "Trace");
    QTRY_COMPARE(pList->count(), static_cast<int>(trace.size() / 1002));
    for (int i = 0; i < pList->count(); ++i)
      QCOMPARE(pList->item(i)->text().toStdString(), trace[1002 * static_cast<size_t>(i) + 1001]);
    // A button's refresh shows the last line and its time.
    qtest::Click(window, "Step");
    QCOMPARE(qtest::Text(window, "LastLine").toStdString(), trace.back());
    QCOMPARE(qtest::Text(window, "SimTime").toStdString(), TraceTimeOf(trace.back(), 1500000).strText);
    QCOMPARE(qtest::Child<QProgressBar>(window, "SimTimeBar")->value(), TraceTimeOf(trace.back(), 1500000).iPercent);
    // Only the start is compared, as the real time taken differs from run to run.
    QVERIFY(qtest::Text(window, "Elapsed").startsWith("00:00:"));

    qtest::Click(window, "ClearLog");
    QCOMPARE(pList->count(), 0);
  }

  void statisticsShowTheReportInItsOwnWindow() {
    CNetSimWindow& window = *mpWindow;
    const std::string strPath = Net("@ DURATION = 30000\n" + std::string(ONE_LINK));
    QVERIFY(window.StartNetworkSimulation(strPath));
    QTRY_VERIFY_WITH_TIMEOUT(window.Dlg().Command()->Waiting(), 10000);
    window.Dlg().OnRun();
    QTRY_VERIFY_WITH_TIMEOUT(WorkerDone(), 30000);
    QString strShown, strTitle;
    bool bReadOnly = false;
    // The click on "Statistics" does not return while the modal window is open, so the reading
    // must be queued beforehand. The timer fires inside the modal's own event loop, copies what is
    // shown and closes it, which lets the click return.
    QTimer::singleShot(0, [&] {
      QWidget* pModal = QApplication::activeModalWidget();
      QVERIFY(pModal);
      strTitle = pModal->windowTitle();
      auto* pText = pModal->findChild<QPlainTextEdit*>("Report");
      QVERIFY(pText);
      strShown = pText->toPlainText();
      bReadOnly = pText->isReadOnly();
      pModal->close();
    });
    qtest::Click(window, "Statistics");
    QCOMPARE(strTitle, QString("Simulation Statistics"));
    QVERIFY(bReadOnly);
    QCOMPARE(strShown.toStdString(), window.Dlg().Command()->SimulationReport());
    QVERIFY(strShown.startsWith("Total simulation Time = 30000.000\n"));
  }

  // "Plot" of the statistics opens the charts of the run's channels beside the window; a run
  // without channels has nothing to plot.
  void statisticsPlotOpensTheChannelCharts() {
    const struct {
      std::string strNet;
      int iCharts;  // chart windows "Plot" opens; -1: "Plot" is disabled
    } cases[] = {
        {"@ DURATION = 30000\n" + std::string(ONE_LINK), -1},
        // A constant channel (its delay distribution) and a sample-driven one (its distribution,
        // its interval bits and delays).
        {"@ DURATION = 200000\n@ PDF_CLASSES = 5\n"
         "L ( 1 ) , ( 10000000 100 12000 0 F WFQ ) , ( 30 )\nL ( 2 ) , ( 10000000 100 12000 0 F ) ;\n"
         "N ( 1 ) , ( 1 2 ) { 10.0.0.2 : 2 ; 10.* : 1 }\nT ( 10.0.0.1 ) , ( 1 ) {\n"
         "  10.0.0.2 : 0 20000 C 1000000 0 1000 12000 10000 100000 ;\n"
         "  10.0.0.2 : 1 10000 P 1000 12000 20000 6 ( 400000 800000 200000 1200000 600000 300000 )\n}\n"
         "T ( 10.0.0.2 ) , ( 2 )\n",
         4},
    };
    for (const auto& c : cases) {
      // A fresh window for each file (the test's own for the first).
      if (&c != &cases[0]) {
        // The old window must go first, since init only overwrites the pointer and would leave
        // that window alive.
        cleanup();
        init();
      }
      CNetSimWindow& window = *mpWindow;
      QVERIFY(window.StartNetworkSimulation(Net(c.strNet)));
      QTRY_VERIFY_WITH_TIMEOUT(window.Dlg().Command()->Waiting(), 10000);
      window.Dlg().OnRun();
      QTRY_VERIFY_WITH_TIMEOUT(WorkerDone(), 30000);
      // The charts are children of the main window, not of the modal, so they can be counted after
      // it closes. The difference leaves out any already there.
      const int iBefore = static_cast<int>(window.findChildren<CChartWindow*>().size());
      int iEnabled = -1;
      QTimer::singleShot(0, [&] {
        QWidget* pModal = QApplication::activeModalWidget();
        QVERIFY(pModal);
        auto* pPlot = pModal->findChild<QPushButton*>("Plot");
        QVERIFY(pPlot);
        iEnabled = pPlot->isEnabled() ? 1 : 0;
        if (pPlot->isEnabled()) pPlot->click();
        pModal->close();
      });
      qtest::Click(window, "Statistics");
      const int iOpened = static_cast<int>(window.findChildren<CChartWindow*>().size()) - iBefore;
      // A disabled "Plot" maps to -1, which keeps it apart from an enabled one that opens nothing,
      // which would give 0.
      QCOMPARE(iEnabled == 1 ? iOpened : -1, c.iCharts);
    }
  }

  void aSweepShowsItsIterations() {
    CNetSimWindow& window = *mpWindow;
    // Three values for A make three iterations, hence "3/3" and a full bar. Unlike the single
    // runs, the sweep goes to its end without "Run".
    QVERIFY(window.StartNetworkSimulation(Net("@ DURATION = 10000\n# A = ( 1 2 3 )\n" + std::string(ONE_LINK))));
    QTRY_VERIFY_WITH_TIMEOUT(WorkerDone(), 30000);
    // The fields follow the run at the next display tick, each tick showing all of them.
    QTRY_VERIFY(qtest::Text(window, "Iteration") == "3/3" && qtest::Text(window, "IterationText").isEmpty());
    QCOMPARE(qtest::Child<QProgressBar>(window, "IterationBar")->value(), 100);
    QCOMPARE(qtest::LastMessage(mPrompts), QString("End of Simulation"));
  }

  // The log lines reach a view on this thread as the workbench's do: the worker waits for
  // each one. Closing the window mid-run must still end the worker and the window.
  void closingMidRunEndsTheWorkerAndTheWindow() {
    QObject view;
    std::vector<std::string> logged;
    QPointer<QObject> pView(&view);
    // The blocking call holds the worker until this thread handles events, so closing must not
    // simply wait for the worker without handling them. Only this thread touches the list, so it
    // needs no lock. A line logged from this thread itself would deadlock here.
    LogSink previous = SetLogSink([pView, &logged](const SLogEntry& entry) {
      const std::string strText = entry.strText;
      QMetaObject::invokeMethod(
          pView.data(), [&logged, strText] { logged.push_back(strText); }, Qt::BlockingQueuedConnection);
    });
    QPointer<CNetSimWindow> pWindow = mpWindow;
    qtest::Child<QComboBox>(*pWindow, "TraceLevel")->setCurrentText("Normal");
    // Ten long iterations keep the worker busy well past the second trace entry, so the close
    // below falls mid-run.
    QVERIFY(pWindow->StartNetworkSimulation(
        Net("@ DURATION = 100000000\n# A = ( 1 2 3 4 5 6 7 8 9 10 )\n" + std::string(ONE_LINK))));
    QTRY_VERIFY_WITH_TIMEOUT(qtest::Child<QListWidget>(*pWindow, "Trace")->count() >= 2, 30000);
    QVERIFY(!logged.empty());
    QVERIFY(pWindow->Dlg().WorkerRunning());
    QVERIFY(pWindow->close());
    // The window deletes itself once closed.
    QTRY_VERIFY_WITH_TIMEOUT(pWindow.isNull(), 10000);
    // The former sink returns before the view and the list it writes to go out of scope.
    SetLogSink(std::move(previous));
    // The first line shows that the sweep of ten had started. The missing end line and the empty
    // prompts show that it was cut short without a message.
    QCOMPARE(logged.front(), std::string("Number of iterations: 10"));
    QVERIFY(std::find(logged.begin(), logged.end(), "End of Simulation") == logged.end());
    QVERIFY(mPrompts.Records().empty());
  }
};

QTEST_MAIN(CNetSimWindowTest)
#include "net_sim_window_qtest.moc"
