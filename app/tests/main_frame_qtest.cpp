// The main window: command states at start-up and after a load, the log view's appending,
// undo and saving, the About box, the program icon and F1.
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "admission/ui/workload_window.h"
#include "app/about_dlg.h"
#include "app/main_frame.h"
#include "app/tarve_view.h"
#include "base/log.h"
#include "base/settings.h"
#include "base/ui/colour_label.h"
#include "base/ui/chart_window.h"
#include "envelope/points/empirical_envelope.h"
#include "traffic/ui/traffic_windows.h"

using namespace tarve;

namespace {

// What a logged line starts with under the clock that init() sets: SLogTime{9, 0, 0, 7} prints as
// 09:00:00.007. The two have to be changed together.
constexpr const char* FIXED_PREFIX = "[09:00:00.007] ";

// Binary mode keeps CR LF as two bytes on every platform, which the byte comparisons rely on. A
// file that cannot be opened reads as an empty string.
std::string ReadBytes(const QString& strPath) {
  std::ifstream in(strPath.toStdString(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream closes on return, so the bytes are in the file before the test takes its next step.
void WriteBytes(const QString& strPath, const std::string& strBytes) {
  std::ofstream out(strPath.toStdString(), std::ios::binary);
  out << strBytes;
}

// Answers the next modal message box: records its text and presses its default button.
class CModalAnswerer {
 public:
  // Has to be constructed before the call that opens the box. That call blocks in the box's own
  // event loop, and the timer started here fires inside it. The object must live until the box is
  // answered, since the timers hold its address.
  CModalAnswerer() {
    QTimer::singleShot(0, [this] { Poll(); });
  }
  QString Text() const { return mstrText; }

 private:
  // Looks up to 200 times, 10 ms apart, so it gives up after about two seconds and leaves the text
  // empty. A modal window that is not a message box does not end the search.
  void Poll() {
    if (auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      mstrText = pBox->text();
      pBox->accept();
      return;
    }
    if (++miTries < 200) QTimer::singleShot(10, [this] { Poll(); });
  }
  QString mstrText;
  int miTries = 0;
};

}  // namespace

class MainFrameTest : public QObject {
  Q_OBJECT

 private:
  // One folder serves all tests of the run, so a test that needs a file to be absent removes it
  // first.
  QTemporaryDir mDir;
  QString Temp(const char* pszName) const { return mDir.filePath(QString::fromLatin1(pszName)); }

  // A shown, active main window with the view focused.
  void Activate(CMainFrame& frame) {
    // Keys sent by the tests trigger window shortcuts only in an active window, hence the wait
    // before the view gets the focus.
    frame.show();
    QApplication::setActiveWindow(&frame);
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    frame.View()->setFocus();
  }

  void LoadTrace(CMainFrame& frame, CRecordingPrompts& prompts, const QString& strFile) {
    // The file is queued before the command runs, because the chooser takes its answer from the
    // queue and an empty queue means cancel.
    prompts.QueueFile(strFile.toStdString());
    bool bConfirmAsked = false;
    frame.SetTrafficConfirm([&](CTrafficLoadDlg&) { return bConfirmAsked = true; });
    frame.RunCommand(ECommand::ReadTraffic);
    QVERIFY(bConfirmAsked);
    QVERIFY(frame.TrafficBar().HasTrace());
  }

 private slots:
  // Points the settings at the temporary folder before any main window exists, so the tests
  // neither read nor overwrite the settings of the person running them.
  void initTestCase() {
    QVERIFY(mDir.isValid());
    SetAppSettingsPath(Temp("TARVE.ini").toStdString());
  }

  // Runs before each test. The fixed clock makes logged bytes predictable, and the empty clipboard
  // keeps Paste disabled at the start, which startUpEnablesOnlyTheAlwaysCommands depends on.
  void init() {
    SetLogClock([] { return SLogTime{9, 0, 0, 7}; });
    QApplication::clipboard()->clear();
  }
  // An empty function takes the fixed clock away again.
  void cleanup() { SetLogClock({}); }

  void workloadDefinitionKeepsOneWindowAndEnablesTheTests() {
    CMainFrame frame;
    // IsCommandEnabled tells whether the condition is met; the action is what the user sees in the
    // menu. Both are checked, as they could get out of step.
    QVERIFY(!frame.IsCommandEnabled(ECommand::EvaluateAdmissionTests));
    QVERIFY(!frame.IsCommandEnabled(ECommand::AdmissionTestSimulation));
    QVERIFY(!frame.Action(ECommand::AdmissionTestSimulation)->isEnabled());
    frame.RunCommand(ECommand::WorkloadDefinition);
    const QList<CWorkloadWindow*> windows = frame.findChildren<CWorkloadWindow*>();
    QCOMPARE(windows.size(), 1);
    QVERIFY(windows[0]->isVisible());
    QCOMPARE(windows[0]->windowTitle(), QString("Workload definition"));
    QVERIFY(frame.IsCommandEnabled(ECommand::EvaluateAdmissionTests));
    QVERIFY(frame.IsCommandEnabled(ECommand::AdmissionTestSimulation));
    QVERIFY(frame.Action(ECommand::AdmissionTestSimulation)->isEnabled());
    // The simulation opens as a modal window over the main window.
    QString strModalTitle;
    // Queued before the command because RunCommand returns only once the modal window is closed;
    // the timer fires within that window's loop. If no modal window comes up, the title stays
    // empty and the comparison below fails.
    QTimer::singleShot(0, [&strModalTitle] {
      if (QWidget* pModal = QApplication::activeModalWidget()) {
        strModalTitle = pModal->windowTitle();
        pModal->close();
      }
    });
    frame.RunCommand(ECommand::AdmissionTestSimulation);
    QCOMPARE(strModalTitle, QString("Schedubality Admission Test Simulations"));
    // Closing hides it; the second command shows the same window again.
    QVERIFY(!windows[0]->close());
    // The window refused to close and only hid, so it still exists. The admission commands stay
    // enabled because they depend on its existence, not on its being visible.
    QVERIFY(windows[0]->isHidden());
    QVERIFY(frame.IsCommandEnabled(ECommand::EvaluateAdmissionTests));
    frame.RunCommand(ECommand::WorkloadDefinition);
    // Comparing the lists of pointers shows that the same object came back and no second window
    // was made.
    QCOMPARE(frame.findChildren<CWorkloadWindow*>(), windows);
    QVERIFY(windows[0]->isVisible());
  }

  // The two aggregation commands need no trace; each opens its modal window over the main
  // window for the time of the command.
  void aggregationCommandsOpenTheirModalWindows() {
    CMainFrame frame;
    for (auto [eCommand, pszTitle] : {std::pair{ECommand::CompositeAggregation, "Generate Traffic Aggregate"},
                                      std::pair{ECommand::SyntheticAggregation, "Synthetic aggregate generation"}}) {
      QVERIFY(frame.IsCommandEnabled(eCommand));
      QVERIFY(frame.Action(eCommand)->isEnabled());
      QString strModalTitle;
      // Noted while the modal window is open and afterwards only compared with the frame, to show
      // that the window belongs to it.
      QWidget* pModalParent = nullptr;
      QTimer::singleShot(0, [&] {
        if (QWidget* pModal = QApplication::activeModalWidget()) {
          strModalTitle = pModal->windowTitle();
          pModalParent = pModal->parentWidget();
          pModal->close();
        }
      });
      frame.RunCommand(eCommand);
      QCOMPARE(strModalTitle, QString(pszTitle));
      QCOMPARE(pModalParent, static_cast<QWidget*>(&frame));
    }
  }

  void startUpEnablesOnlyTheAlwaysCommands() {
    CMainFrame frame;
    for (const SCommand& command : Commands()) {
      bool bExpected = command.eCondition == ECondition::Always;
      QCOMPARE_EQ(frame.IsCommandEnabled(command.eId), bExpected);
      // A command that is not wired keeps a disabled action even when its condition is met, so the
      // action needs both.
      QCOMPARE_EQ(frame.Action(command.eId)->isEnabled(), bExpected && command.bWired);
    }
    QVERIFY(!frame.IsCommandEnabled(ECommand::WriteAsFrameSize));
    QVERIFY(!frame.IsCommandEnabled(ECommand::WriteAsBandwidth));
    // The network table was logged, yet there is nothing to undo.
    QVERIFY(!frame.IsCommandEnabled(ECommand::EditUndo));

    QAction* pOneLine = frame.Action(ECommand::WriteInOneLine);
    QVERIFY(pOneLine->isCheckable());
    QVERIFY(!pOneLine->isChecked());
    QVERIFY(!frame.WriteInOneLine());
    // The first run turns the option on and the second turns it off; the window's flag and the
    // check mark have to follow together.
    frame.RunCommand(ECommand::WriteInOneLine);
    QVERIFY(frame.WriteInOneLine());
    QVERIFY(pOneLine->isChecked());
    frame.RunCommand(ECommand::WriteInOneLine);
    QVERIFY(!pOneLine->isChecked());

    std::string strLog = frame.View()->DocumentBytes();
    // rfind with position 0 tests whether the log starts with this text. The log itself is passed
    // along so that a failure shows it.
    QVERIFY2(strLog.rfind(std::string(FIXED_PREFIX) + "Network parameters...\r\n", 0) == 0, strLog.c_str());

    QStringList titles;
    for (QAction* pAction : frame.menuBar()->actions()) titles << pAction->text();
    QCOMPARE(titles, QStringList({"&File", "&Edit", "&Network", "&Traffic", "Envelope&Points", "&Schedubality",
                                  "&Aggregation", "Net&Simulation", "&In&Beta", "&Window", "&Help"}));
    QCOMPARE(frame.windowTitle(), QStringLiteral("Untitled - TARVE"));
    QCOMPARE(frame.IdleLabel()->text(), QStringLiteral("Preparado"));
    QCOMPARE(frame.Indicator(0)->text(), QStringLiteral("MAY"));
    QCOMPARE(frame.Indicator(1)->text(), QStringLiteral("NUM"));
    QCOMPARE(frame.Indicator(2)->text(), QStringLiteral("DESP"));
    // Both texts come from one prompt, "Read a traffic trace file\nRead traffic": the part before
    // the line break goes to the status bar, the part after it to the tool tip.
    QCOMPARE(frame.Action(ECommand::ReadTraffic)->statusTip(), QStringLiteral("Read a traffic trace file"));
    QCOMPARE(frame.Action(ECommand::ReadTraffic)->toolTip(), QStringLiteral("Read traffic"));
  }

  void loadedTraceEnablesItsWriteCommand_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("asBandwidth");
    // A .wrt file loads as frame sizes and a .wrk file as bandwidth. The two-file rows show that
    // the last load decides, in either order.
    QTest::newRow("wrt") << QStringList{"data/small.wrt"} << false;
    QTest::newRow("wrk") << QStringList{"data/small.wrk"} << true;
    QTest::newRow("wrt then wrk") << QStringList{"data/small.wrt", "data/small.wrk"} << true;
    QTest::newRow("wrk then wrt") << QStringList{"data/small.wrk", "data/small.wrt"} << false;
  }

  void loadedTraceEnablesItsWriteCommand() {
    QFETCH(QStringList, files);
    QFETCH(bool, asBandwidth);
    CRecordingPrompts prompts;
    CMainFrame frame;
    frame.SetPrompts(&prompts);
    CTrafficBarWidget* pFirstWidget = nullptr;
    for (const QString& strFile : files) {
      LoadTrace(frame, prompts, strFile);
      // Remembers the bar made by the first load, so that the check further down can prove a
      // second load reuses it instead of docking another.
      if (!pFirstWidget) pFirstWidget = frame.TrafficBarWidget();
    }
    QVERIFY(prompts.Messages().empty());
    QCOMPARE_EQ(frame.TrafficBar().Trace()->mbAsBandwidth, asBandwidth);
    // The command on offer is the one for the other form: a trace held as bandwidth can be written
    // as frame sizes, and the other way round.
    QCOMPARE_EQ(frame.IsCommandEnabled(ECommand::WriteAsBandwidth), !asBandwidth);
    QCOMPARE_EQ(frame.IsCommandEnabled(ECommand::WriteAsFrameSize), asBandwidth);
    for (ECommand eCommand : {ECommand::TrafficInformation, ECommand::SigmaRhoUtilities, ECommand::GenerateEnvelopePoints,
                              ECommand::ReduceTrafficForDelay, ECommand::CalculateHistogram})
      QVERIFY(frame.IsCommandEnabled(eCommand));
    QVERIFY(!frame.IsCommandEnabled(ECommand::OptimalReservation));  // needs envelope points
    QVERIFY(!frame.IsCommandEnabled(ECommand::EvaluateAdmissionTests));
    QVERIFY(frame.Action(ECommand::TrafficInformation)->isEnabled());
    QVERIFY(frame.Action(ECommand::SigmaRhoUtilities)->isEnabled());
    QVERIFY(frame.Action(ECommand::ReduceTrafficForDelay)->isEnabled());
    QVERIFY(frame.Action(ECommand::NetSimulation)->isEnabled());  // it asks for its own file

    // One traffic bar, docked at the top on its own row under the toolbar.
    QVERIFY(frame.TrafficBarWidget() != nullptr);
    QCOMPARE(frame.TrafficBarWidget(), pFirstWidget);
    QVERIFY(!frame.TrafficBarWidget()->isHidden());
    QCOMPARE(frame.toolBarArea(frame.TrafficBarWidget()), Qt::TopToolBarArea);
    QVERIFY(frame.toolBarBreak(frame.TrafficBarWidget()));
  }

  // The envelope point commands hand their set and base name to the main window; a cancelled
  // computation leaves everything as it was.
  void envelopePointsBecomeTheRunsSet() {
    // Frame sizes, long enough for the window searches.
    QString strTrace = Temp("news.wrt");
    {
      // The stream lives in a block of its own so that the file is complete before it is loaded.
      // Every twelfth frame is large: i = 0 gives 60000, i = 1 gives 9000 + 3919 = 12919, and i =
      // 12 gives 60000 + 3028 = 63028.
      std::ofstream out(strTrace.toStdString());
      for (uint32_t i = 0; i < AUTO_SEARCH_MIN_FRAMES; ++i) out << (i % 12 == 0 ? 60000 : 9000) + (i * 7919) % 4000 << "\n";
    }
    auto countWindows = [] {
      int iCount = 0;
      for (QWidget* pWidget : QApplication::topLevelWidgets())
        if (pWidget->windowTitle() == QLatin1String("Envelope Points") && !pWidget->isHidden()) ++iCount;
      return iCount;
    };
    // Windows are counted against this starting number, as other open windows with the same title
    // would be counted too.
    int iWindowsBefore = countWindows();
    CRecordingPrompts prompts;
    CMainFrame frame;
    frame.SetPrompts(&prompts);
    LoadTrace(frame, prompts, strTrace);

    // Cancelled searches of a trace of whole bits, then a cancelled definition after searches
    // that refuse the trace.
    frame.SetEnvelopeRunner([](std::span<const double>, double, std::span<double>) { return false; });
    // First way to cancel: the fast search itself reports Cancelled, and the command must stop
    // there.
    frame.SetFastPointsRunner([](std::span<const double>, double, CEnvelopePoints&) {
      SFastPointsResult result;
      result.eResult = EFastPoints::Cancelled;
      return result;
    });
    frame.RunCommand(ECommand::GenerateEnvelopePoints);
    auto refused = [](std::span<const double>, double, CEnvelopePoints&) {
      SFastPointsResult result;
      result.eResult = EFastPoints::Refused;
      result.strReason = "slopes too close";
      return result;
    };
    // Second way to cancel: Refused sends the command on to the envelope runner, which still
    // returns false. The points must stay absent after this run as well.
    frame.SetFastPointsRunner(refused);
    frame.RunCommand(ECommand::GenerateEnvelopePoints);
    QVERIFY(!frame.IsCommandEnabled(ECommand::OptimalReservation));
    QVERIFY(frame.BaseName().empty());
    // Neither cancelled run may have opened a window.
    QCOMPARE(countWindows(), iWindowsBefore);

    // The searches on the trace, which is of whole bits: the arrivals chart has no empirical
    // envelope to show.
    frame.SetFastPointsRunner([](std::span<const double> samples, double dInterval, CEnvelopePoints& ep) {
      return FastEnvelopePoints(samples, dInterval, ep);
    });
    // The envelope runner still answers false here, so the points of this run can come only from
    // the fast search.
    frame.RunCommand(ECommand::GenerateEnvelopePoints);
    QVERIFY(prompts.Messages().empty());
    QVERIFY(frame.IsCommandEnabled(ECommand::OptimalReservation));
    // A copy, because the next successful run replaces the set held by the frame.
    const CEnvelopePoints searched = frame.EnvelopePoints();
    frame.RunCommand(ECommand::PlotArrivals);
    // Kept as the base for the later chart, which must show exactly one series more once the
    // empirical envelope is known.
    const size_t uSeriesWithout = frame.findChildren<CChartWindow*>().back()->Chart().series.size();
    frame.findChildren<CChartWindow*>().back()->close();

    // The definition's path after refused searches: the same points, and the chart of this
    // trace now carries its empirical envelope too.
    frame.SetFastPointsRunner(refused);
    frame.SetEnvelopeRunner([](std::span<const double> samples, double dInterval, std::span<double> envelope) {
      return ComputeEmpiricalEnvelope(samples, dInterval, envelope);
    });
    frame.RunCommand(ECommand::GenerateEnvelopePoints);
    // Both paths must agree bit for bit, with no tolerance. The whole members are compared, so
    // entries past the last point have to match too.
    QVERIFY(std::memcmp(&searched.muIntervals, &frame.EnvelopePoints().muIntervals, sizeof searched.muIntervals) == 0);
    QVERIFY(std::memcmp(&searched.mdE, &frame.EnvelopePoints().mdE, sizeof searched.mdE) == 0);
    QVERIFY(std::memcmp(&searched.mdRho, &frame.EnvelopePoints().mdRho, sizeof searched.mdRho) == 0);
    QVERIFY(prompts.Messages().empty());
    QVERIFY(frame.IsCommandEnabled(ECommand::OptimalReservation));
    // The base name is the trace's path without its extension but with the dot, so adding "PLE" to
    // it gives news.PLE.
    QCOMPARE(QString::fromStdString(frame.BaseName()), Temp("news."));
    QVERIFY(frame.EnvelopePoints().muNumPoints >= 2);
    QCOMPARE(frame.EnvelopePoints().mdPeak, frame.TrafficBar().Trace()->mdPeak);
    // One window for each of the two runs that succeeded; the two cancelled ones added none.
    QCOMPARE(countWindows(), iWindowsBefore + 2);
    for (ECommand eCommand : {ECommand::SigmaPrimeRhoUtilities, ECommand::OptimalReservation, ECommand::OptimalShaper,
                              ECommand::PiecewiseLinearEnvelope, ECommand::EnvelopeFunction, ECommand::ReduceSegments,
                              ECommand::BackupReservation})
      QVERIFY(frame.Action(eCommand)->isEnabled());
    // The tools receive the run's set and base name.
    // The arrivals chart of this trace now carries its empirical envelope and points.
    frame.RunCommand(ECommand::PlotArrivals);
    CChartWindow* pArrivals = frame.findChildren<CChartWindow*>().back();
    QVERIFY(pArrivals->Chart().series.size() >= 3);
    QCOMPARE(pArrivals->Chart().series.size(), uSeriesWithout + 1);
    pArrivals->close();
    // Removed first, so that finding the file afterwards proves this command wrote it.
    QFile::remove(Temp("news.PLE"));
    frame.RunCommand(ECommand::PiecewiseLinearEnvelope);
    QVERIFY(QFile::exists(Temp("news.PLE")));
    prompts.Clear();

    // Read back from a dump, in a new run: the same set, the file's base name.
    QString strVpd = Temp("dump.vpd");
    // Written from the first window and read by a second one that has no trace, which shows that
    // the point commands need only the points.
    QVERIFY(WriteEnvelopePointsFile(strVpd.toStdString(), frame.EnvelopePoints()));
    CRecordingPrompts readPrompts;
    CMainFrame other;
    other.SetPrompts(&readPrompts);
    QVERIFY(!other.IsCommandEnabled(ECommand::SigmaPrimeRhoUtilities));
    readPrompts.QueueFile(strVpd.toStdString());
    other.RunCommand(ECommand::ReadEnvelopePoints);
    QVERIFY(readPrompts.Messages().empty());
    QVERIFY(other.IsCommandEnabled(ECommand::SigmaPrimeRhoUtilities));
    // The base name now follows the file that was read: dump.vpd gives "dump.".
    QCOMPARE(QString::fromStdString(other.BaseName()), Temp("dump."));
    QCOMPARE(other.EnvelopePoints().muNumPoints, frame.EnvelopePoints().muNumPoints);
    QCOMPARE(other.EnvelopePoints().mdE, frame.EnvelopePoints().mdE);
    // These are top-level windows, so they are closed here and do not stay visible into the next
    // tests.
    for (QWidget* pWidget : QApplication::topLevelWidgets())
      if (pWidget->windowTitle() == QLatin1String("Envelope Points")) pWidget->close();
  }

  // "Piecewise Linear Envelope" on points read from a file named like its output asks before
  // it replaces that file; a No keeps it, a Yes writes the table.
  void envelopeOutputAsksBeforeReplacingTheFileRead() {
    // The base name of points.PLE is "points.", so the command's output path is the very file the
    // points were read from. That clash is what the test needs.
    const QString strPle = Temp("points.PLE");
    QFile::remove(strPle);
    CEnvelopePoints ep;
    ep.muNumPoints = 3;
    ep.muIntervals[1] = 1, ep.muIntervals[2] = 3;
    ep.mdRho[0] = 200.0, ep.mdRho[1] = 150.0;
    ep.mdE[1] = 8.0, ep.mdE[2] = 14.0;
    ep.mdInterval = 0.04;
    ep.mdPeak = 200.0;
    QVERIFY(WriteEnvelopePointsFile(strPle.toStdString(), ep));
    auto bytes = [&strPle] {
      QFile file(strPle);
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The bytes before any command touches the file, for the comparison after the refused
    // overwrite.
    const QByteArray image = bytes();
    CRecordingPrompts prompts;
    CMainFrame frame;
    frame.SetPrompts(&prompts);
    prompts.QueueFile(strPle.toStdString());
    frame.RunCommand(ECommand::ReadEnvelopePoints);
    for (QWidget* pWidget : QApplication::topLevelWidgets())
      if (pWidget->windowTitle() == QLatin1String("Envelope Points")) pWidget->close();
    // Drops the record of the open chooser, so that the question is the first and only record
    // below.
    prompts.Clear();
    frame.RunCommand(ECommand::PiecewiseLinearEnvelope);
    QCOMPARE(prompts.Records().size(), size_t(1));
    QCOMPARE(prompts.Records()[0].eKind, SPromptRecord::EKind::Question);
    QCOMPARE(QString::fromStdString(prompts.Records()[0].strText),
             QStringLiteral("The file %1 is the envelope points file that was read. Overwrite it?").arg(strPle));
    // No answer was queued, which counts as a No: the file must still hold the bytes it had.
    QCOMPARE(bytes(), image);
    prompts.Clear();
    prompts.QueueAnswer(true);
    frame.RunCommand(ECommand::PiecewiseLinearEnvelope);
    // The old content is gone and the table stands in its place. Three points bound two segments,
    // hence n = 2.
    QVERIFY(bytes().startsWith("Piecewise Linear Envelope\nn = 2\n"));
  }

  // "Plot traffic" and a double click on the traffic bar open a chart of the loaded trace.
  void plotTrafficOpensAChart() {
    CRecordingPrompts prompts;
    CMainFrame frame;
    frame.SetPrompts(&prompts);
    QVERIFY(!frame.IsCommandEnabled(ECommand::PlotTraffic));
    LoadTrace(frame, prompts, QStringLiteral("data/small.wrt"));
    auto charts = [&frame] { return frame.findChildren<CChartWindow*>().size(); };
    // Loading alone opens no chart, so each later count is due to the action just before it.
    QCOMPARE(charts(), 0);
    frame.RunCommand(ECommand::PlotTraffic);
    QCOMPARE(charts(), 1);
    // The signal is sent directly, which tests its connection to the chart without depending on
    // where the bar lies on screen.
    emit frame.TrafficBarWidget()->DoubleClicked();
    QCOMPARE(charts(), 2);
    frame.RunCommand(ECommand::PlotArrivals);
    QCOMPARE(charts(), 3);
    CChartWindow* pChart = frame.findChildren<CChartWindow*>().front();
    // The first sample of the trace is drawn at time 0.
    QCOMPARE(pChart->Chart().series.front().x.front(), 0.0);
    for (CChartWindow* pWindow : frame.findChildren<CChartWindow*>()) pWindow->close();
  }

  // The derived-file commands write next to the trace with the run's line format.
  void derivedFilesFollowWriteInOneLine() {
    QString strTrace = Temp("bw.wrk");
    QFile::remove(strTrace);
    // The trace is copied because its derived files are written next to it, and they must not land
    // in the data folder. QFile::copy does not overwrite, so an old copy has to be removed first.
    QVERIFY(QFile::copy(QStringLiteral("data/small.wrk"), strTrace));
    CRecordingPrompts prompts;
    CMainFrame frame;
    frame.SetPrompts(&prompts);
    LoadTrace(frame, prompts, strTrace);
    // The option is off in a new window, so running the command once turns it on. It must precede
    // GenerateCumulative, whose output is checked for having no line end.
    frame.RunCommand(ECommand::WriteInOneLine);
    frame.RunCommand(ECommand::GenerateCumulative);
    frame.RunCommand(ECommand::WriteAsFrameSize);
    // One message for each of the two files written.
    QCOMPARE(prompts.Messages().size(), size_t(2));
    QFile acu(Temp("bw.acu"));
    QVERIFY(acu.open(QIODevice::ReadOnly));
    QByteArray bytes = acu.readAll();
    QVERIFY(!bytes.isEmpty());
    QVERIFY(!bytes.contains('\n'));  // line format: one line, no line end
    QVERIFY(QFile::exists(Temp("bw.wrt")));
  }

  // After a load, the next file chooser of any window opens in the trace's folder.
  void choosersOpenWhereTheLoadedTraceIs() {
    // A folder of its own, so that the expected chooser folder can have come only from this trace.
    QTemporaryDir traceDir;
    const QString strTrace = traceDir.filePath("clip.wrt");
    QVERIFY(QFile::copy(QStringLiteral("data/small.wrt"), strTrace));
    // The chooser folder is shared by all windows and outlives the frame, so it is emptied before
    // the load and again at the end. What one test leaves behind then cannot decide the result of
    // another.
    SetChooserFolder("");
    CRecordingPrompts prompts;
    CMainFrame frame;
    frame.SetPrompts(&prompts);
    LoadTrace(frame, prompts, strTrace);
    QCOMPARE(ChooserFolder(), traceDir.path().toStdString());
    SetChooserFolder("");
  }

  void cancelledReadLoadsNothing() {
    CRecordingPrompts prompts;  // no file queued: the chooser answers "cancel"
    CMainFrame frame;
    frame.SetPrompts(&prompts);
    // The confirmation would say yes, so the cancelled chooser is the only thing that can stop the
    // load.
    frame.SetTrafficConfirm([](CTrafficLoadDlg&) { return true; });
    frame.RunCommand(ECommand::ReadTraffic);
    QVERIFY(!frame.TrafficBar().HasTrace());
    // The bar's widget is made by the first load, so there is none yet.
    QVERIFY(frame.TrafficBarWidget() == nullptr);
    QVERIFY(!frame.Action(ECommand::TrafficInformation)->isEnabled());
  }

  void logLineGoesToTheEndWhateverIsSelected() {
    CMainFrame frame;
    CTARVEView* pView = frame.View();
    std::string strBefore = pView->DocumentBytes();
    QTextCursor selection(pView->document());
    // Selects ten characters inside the first logged line, far from the end, so that a line
    // inserted at the caret or over the selection would show up.
    selection.setPosition(5);
    selection.setPosition(15, QTextCursor::KeepAnchor);
    pView->setTextCursor(selection);
    QVERIFY(frame.IsCommandEnabled(ECommand::EditCopy));

    // LogLine writes its text as it is, so the percent sign stays. LogMessage formats: "%d%%" with
    // 50 becomes "50%".
    LogLine("100% at the end");
    LogMessage("%d%%", 50);
    QCOMPARE(pView->DocumentBytes(),
             strBefore + FIXED_PREFIX + "100% at the end\r\n" + FIXED_PREFIX + "50%\r\n");
    QVERIFY(!pView->textCursor().hasSelection());
    // characterCount includes the separator of the last block, so the last caret position is one
    // less.
    QCOMPARE(pView->textCursor().position(), pView->document()->characterCount() - 1);
    QVERIFY(!pView->CanUndo());
  }

  void undoTakesBackTheUserEditsOnly() {
    CMainFrame frame;
    Activate(frame);
    CTARVEView* pView = frame.View();
    std::string strBefore = pView->DocumentBytes();
    QTextCursor cursor(pView->document());
    cursor.setPosition(3);
    pView->setTextCursor(cursor);
    // Five keystrokes at neighbouring positions join into one undo step, so the single Ctrl+Z
    // below takes back the whole word.
    QTest::keyClicks(pView, "typed");
    QVERIFY(pView->CanUndo());
    // Logged between the typing and its undo. The line goes in at the end, so the step's position,
    // 3, still points at the typed word, and the undo must leave the line alone.
    LogLine("logged after typing");
    std::string strLogged = std::string(FIXED_PREFIX) + "logged after typing\r\n";
    QCOMPARE(pView->DocumentBytes(), strBefore.substr(0, 3) + "typed" + strBefore.substr(3) + strLogged);

    QTest::keyClick(pView, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(pView->DocumentBytes(), strBefore + strLogged);
    QVERIFY(!pView->CanUndo());

    // A cut, then undone with the extra accelerator.
    cursor.setPosition(0);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    pView->setTextCursor(cursor);
    // Shift+Delete cuts: the four characters leave the text and go to the clipboard.
    QTest::keyClick(pView, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(pView->DocumentBytes(), strBefore.substr(4) + strLogged);
    QCOMPARE(QApplication::clipboard()->text(), QString::fromStdString(strBefore.substr(0, 4)));
    // The actions are brought up to date explicitly before they are read.
    frame.UpdateCommandStates();
    QVERIFY(frame.Action(ECommand::EditUndo)->isEnabled());
    // init() emptied the clipboard, so Paste is enabled only because the cut filled it.
    QVERIFY(frame.Action(ECommand::EditPaste)->isEnabled());
    QTest::keyClick(pView, Qt::Key_Backspace, Qt::AltModifier);
    QCOMPARE(pView->DocumentBytes(), strBefore + strLogged);
  }

  void documentIsSavedByteForByte_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("mixed line ends") << QByteArray("a\r\nb\nc\rd");
    // The bytes C2 A0 are a no-break space, which must not come back as an ordinary space.
    QTest::newRow("utf-8 with no-break space") << QByteArray("caf\xC3\xA9\xC2\xA0|\r\n");
    // A lone E9 is not valid UTF-8, so the whole content is read as Latin-1, one character per
    // byte, and FF survives as well.
    QTest::newRow("latin-1 bytes") << QByteArray("caf\xE9\xA0|\r\n\xFF");
    QTest::newRow("empty") << QByteArray();
  }

  void documentIsSavedByteForByte() {
    QFETCH(QByteArray, content);
    const std::string strContent = content.toStdString();
    QString strIn = Temp("loaded.txt");
    WriteBytes(strIn, strContent);
    CRecordingPrompts prompts;
    CMainFrame frame;
    frame.SetPrompts(&prompts);
    Activate(frame);
    CTARVEView* pView = frame.View();

    prompts.QueueFile(strIn.toStdString());
    // The view gives Ctrl+A up to the window, so the key loads the queued file instead of
    // selecting the text.
    QTest::keyClick(pView, Qt::Key_A, Qt::ControlModifier);  // load into the log
    QCOMPARE(pView->DocumentBytes(), strContent);
    QCOMPARE(frame.windowTitle(), QStringLiteral("loaded.txt - TARVE"));

    // Loading leaves the caret at the start, so it has to go to the end before typing.
    QTest::keyClick(pView, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(pView, "xy");
    LogLine("L%d");
    LogMessage("n=%d", 5);
    // Logging adds no line break first. After content that ends in "d", the last line reads "dxy",
    // the prefix and "L%d", and only then comes a CR LF.
    const std::string strExpected =
        strContent + "xy" + FIXED_PREFIX + "L%d\r\n" + FIXED_PREFIX + "n=5\r\n";
    QCOMPARE(pView->DocumentBytes(), strExpected);

    // The loaded file is the document: Ctrl+G writes it back without asking.
    QTest::keyClick(pView, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(ReadBytes(strIn), strExpected);
    QVERIFY(prompts.Records().size() == 1);  // the open chooser only

    // Ctrl+N: untitled, the text stays; the next save asks for a name, proposing .log.
    QTest::keyClick(pView, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(frame.windowTitle(), QStringLiteral("Untitled - TARVE"));
    QCOMPARE(pView->DocumentBytes(), strExpected);
    QString strOut = Temp("saved.log");
    prompts.QueueFile(strOut.toStdString());
    QTest::keyClick(pView, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(prompts.Records().size(), size_t(2));
    QCOMPARE(prompts.Records()[1].eKind, SPromptRecord::EKind::Save);
    // The save chooser must offer the .log file type.
    QVERIFY(prompts.Records()[1].strText.find("*.log") != std::string::npos);
    QCOMPARE(ReadBytes(strOut), strExpected);
    QCOMPARE(frame.windowTitle(), QStringLiteral("saved.log - TARVE"));
    QVERIFY(prompts.Messages().empty());
  }

  void fileDroppedOnTheLogIsLoaded() {
    QString strFile = Temp("dropped.txt");
    WriteBytes(strFile, "dropped\r\n");
    CMainFrame frame;
    // Has to outlive both events, which keep only a pointer to it.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(strFile)});
    // A drop goes to the widget that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Sent to the viewport because a scroll area receives drag and drop there and passes it on to
    // the view's handlers.
    QApplication::sendEvent(frame.View()->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame.View()->viewport(), &drop);
    // The dropped file replaces the text; the start-up log lines are gone.
    QCOMPARE(QString::fromStdString(frame.View()->DocumentBytes()), QStringLiteral("dropped\r\n"));
    QCOMPARE(frame.windowTitle(), QStringLiteral("dropped.txt - TARVE"));
  }

  void unreadableFileLeavesTheLog() {
    CRecordingPrompts prompts;
    CMainFrame frame;
    frame.SetPrompts(&prompts);
    std::string strBefore = frame.View()->DocumentBytes();
    // The folder "missing" does not exist, so opening fails. The load must then return false, show
    // one message and leave both text and title alone.
    QVERIFY(!frame.LoadDocument(Temp("missing/none.txt")));
    QCOMPARE(prompts.Messages().size(), size_t(1));
    QCOMPARE(frame.View()->DocumentBytes(), strBefore);
    QCOMPARE(frame.windowTitle(), QStringLiteral("Untitled - TARVE"));
  }

  void workerLineIsInTheViewWhenItsCallReturns() {
    CMainFrame frame;
    CTARVEView* pView = frame.View();
    // Atomic because the worker sets it while this thread polls it.
    std::atomic<bool> bReturned{false};
    const std::string strLine = std::string(FIXED_PREFIX) + "from the worker\r\n";
    std::thread worker([&] {
      LogLine("from the worker");
      bReturned = true;
    });
    // While the user-interface thread does not run its loop, the worker's call cannot return.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Taken before any event is processed, so true here would mean that the call returned without
    // its line being in the view.
    bool bReturnedEarly = bReturned;
    // Processing events lets the queued append run, which releases the worker. The count bounds
    // the wait.
    for (int i = 0; i < 5000 && !bReturned; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    worker.join();
    // The checks wait until after the join: a failed QVERIFY leaves the function, and destroying a
    // std::thread that has not been joined ends the program.
    QVERIFY(!bReturnedEarly);
    QVERIFY(bReturned);
    std::string strLog = pView->DocumentBytes();
    // Checked first, because the subtraction below would wrap round if the log were shorter than
    // the line.
    QVERIFY(strLog.size() >= strLine.size());
    QCOMPARE(strLog.substr(strLog.size() - strLine.size()), strLine);
  }

  void exitStoresTheNetworkParameters() {
    QString strIni = Temp("TARVE.ini");
    // Written before the window is made, so that it starts with these parameters.
    WriteBytes(strIni, "; kept\n[Network]\nBW1=2000000\nHOPS=1\n");
    {
      CMainFrame frame;
      frame.show();
      frame.RunCommand(ECommand::AppExit);
      QVERIFY(!frame.isVisible());
      QFile::remove(strIni);  // what the window stores on the way out is written anew
    }
    std::string strStored = ReadBytes(strIni);
    // The file was removed after the exit command, so what is found here was stored as the frame
    // went out of scope.
    QVERIFY2(strStored.find("[Network]") != std::string::npos, strStored.c_str());
    QVERIFY2(strStored.find("BW1=2000000") != std::string::npos, strStored.c_str());
    QVERIFY2(strStored.find("HOPS=1") != std::string::npos, strStored.c_str());
    LogLine("after the window");  // no view any more: the line goes nowhere, and nothing breaks
  }

  void helpKeyOfTheMainWindowHasNoTopic() {
    CMainFrame frame;
    Activate(frame);
    // Must exist before the key is sent, because keyClick does not return until the message box
    // has been closed.
    CModalAnswerer answerer;
    QTest::keyClick(&frame, Qt::Key_F1);
    QCOMPARE(answerer.Text(), QStringLiteral("There is no help for this topic"));
  }

  void aboutBox() {
    CAboutDlg dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("About TARVE..."));
    QVERIFY(dlg.isModal());
    // Only the beginning is compared; the rest of the line is left open.
    QVERIFY(VersionLine().startsWith(QStringLiteral("TARVE Version 0.1.0, ")));
    bool bVersionShown = false;
    for (QLabel* pLabel : dlg.findChildren<QLabel*>()) bVersionShown |= pLabel->text() == VersionLine();
    QVERIFY(bVersionShown);
    QCOMPARE(dlg.CreditsLabel()->TextColour(), QColor(0, 0, 0));
    QCOMPARE(dlg.CreditsLabel()->BackgroundColour(), QColor(255, 255, 220));
    QCOMPARE(dlg.DisclaimerHeading()->text(), QStringLiteral("DISCLAIMER OF WARRANTY"));
    QCOMPARE(dlg.DisclaimerHeading()->TextColour(), QColor(255, 255, 255));
    // Shown with show() and not exec(), so the test keeps control while the box is open.
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The colours are what is painted, not only what is stored.
    QCOMPARE(dlg.DisclaimerHeading()->grab().toImage().pixelColor(2, 2), QColor(255, 0, 0));
    // The pixel lies near the top left corner, where the background is expected and not the text.
    QCOMPARE(dlg.CreditsLabel()->grab().toImage().pixelColor(4, 4), QColor(255, 255, 220));
    QPushButton* pOk = nullptr;
    for (QPushButton* pButton : dlg.findChildren<QPushButton*>())
      if (pButton->text() == QStringLiteral("OK")) pOk = pButton;
    QVERIFY(pOk);
    QTest::mouseClick(pOk, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
  }

  // The icon is the emblem of the resources, rendered: read at 64 pixels (its own grid), a
  // corner outside the rounded square is clear, the first bar amber, the gap between the
  // first two bars the blue ground, the envelope's last step white.
  void programIconIsTheEmblem() {
    QIcon icon = ProgramIcon();
    QVERIFY(!icon.isNull());
    QImage image = icon.pixmap(64, 64).toImage();
    // The main window must carry the same picture, compared pixel by pixel.
    QCOMPARE(CMainFrame().windowIcon().pixmap(64, 64).toImage(), image);
    QCOMPARE(image.size(), QSize(64, 64));
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    QColor bar = image.pixelColor(12, 46);
    // The colours are checked by range, since rendering may shift a channel slightly; corner
    // transparency and ground opacity are exact.
    QVERIFY2(bar.red() > 200 && bar.green() > 120 && bar.blue() < 80, qPrintable(bar.name()));
    QColor ground = image.pixelColor(17, 45);
    QVERIFY2(ground.blue() > 80 && ground.red() < 60 && ground.alpha() == 255, qPrintable(ground.name()));
    QColor step = image.pixelColor(50, 13);
    QVERIFY2(step.red() > 240 && step.green() > 240 && step.blue() > 240, qPrintable(step.name()));
  }

  void colourLabelResetsToBlackOnGrey() {
    CColourLabel label(QStringLiteral("x"));
    QCOMPARE(label.TextColour(), QColor(0, 0, 0));
    QCOMPARE(label.BackgroundColour(), QColor(192, 192, 192));
    label.SetTextColour(QColor(255, 255, 255));
    label.SetBackgroundColour(QColor(255, 0, 0));
    // The palette is read as well as the getters, because the palette is what the label is drawn
    // with.
    QCOMPARE(label.palette().color(QPalette::Window), QColor(255, 0, 0));
    label.ResetColours();
    QCOMPARE(label.TextColour(), QColor(0, 0, 0));
    QCOMPARE(label.BackgroundColour(), QColor(192, 192, 192));
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0, 0, 0));
    QCOMPARE(label.palette().color(QPalette::Window), QColor(192, 192, 192));
  }

  // Not a check: with TARVE_SCREENSHOT=<png> and TARVE_SCREENSHOT_TRACE=<trace> it saves a
  // picture of the main window with that trace loaded (and the network parameters of
  // TARVE_SCREENSHOT_SETTINGS, when given).
  void screenshot() {
    QString strPng = qEnvironmentVariable("TARVE_SCREENSHOT");
    QString strTrace = qEnvironmentVariable("TARVE_SCREENSHOT_TRACE");
    if (strPng.isEmpty() || strTrace.isEmpty()) QSKIP("TARVE_SCREENSHOT and TARVE_SCREENSHOT_TRACE not set");
    // The picture shows real times, so the fixed clock of init() is taken away.
    SetLogClock({});
    QString strSettings = qEnvironmentVariable("TARVE_SCREENSHOT_SETTINGS");
    // Must precede the main window, which takes its network parameters from this file.
    if (!strSettings.isEmpty()) SetAppSettingsPath(strSettings.toStdString());
    CRecordingPrompts prompts;
    CMainFrame frame;
    frame.SetPrompts(&prompts);
    frame.resize(1480, 600);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    LoadTrace(frame, prompts, strTrace);
    frame.UpdateCommandStates();
    // Lets the event loop run for 300 ms, so that pending layout and painting are done before the
    // picture is taken.
    QTest::qWait(300);
    QVERIFY(frame.grab().save(strPng));
  }
  // Each "Net&Simulation" asks for a network file and opens a window of its own on it, paused
  // after the first event; a cancelled choice opens nothing.
  void netSimulationOpensAWindowPerFile() {
    const QString strNet = Temp("lan.net");
    WriteBytes(strNet, "@ DURATION = 30000\nL ( 1 ) , ( 1000000 100 1000 0 F WFQ ) , ( 50 )\nN ( 1 ) , ( 1 )\n");
    CRecordingPrompts prompts;
    CMainFrame frame;
    frame.SetPrompts(&prompts);
    QVERIFY(frame.IsCommandEnabled(ECommand::NetSimulation));
    const std::string strBefore = frame.View()->DocumentBytes();
    // Nothing is queued yet, so the chooser answers cancel: it leaves one record, and the log must
    // not change.
    frame.RunCommand(ECommand::NetSimulation);
    QCOMPARE(prompts.Records().size(), size_t(1));
    QCOMPARE(prompts.Records()[0].eKind, SPromptRecord::EKind::Open);
    QCOMPARE(prompts.Records()[0].strText, std::string("Network definition (*.net)|*.net|All Files (*.*)|*.*||"));
    QCOMPARE(frame.View()->DocumentBytes(), strBefore);

    const std::string strPath = strNet.toStdString();
    // Queued twice, once for each of the two commands below.
    prompts.QueueFile(strPath);
    prompts.QueueFile(strPath);
    frame.RunCommand(ECommand::NetSimulation);
    frame.RunCommand(ECommand::NetSimulation);
    // Here the base name is the full path with its extension, unlike after a trace or points file
    // is read.
    QCOMPARE(frame.BaseName(), strPath);
    // Each opening logs two lines: one with nothing after the prefix, then the one naming the
    // file.
    const std::string strLines = std::string(FIXED_PREFIX) + "\r\n" + FIXED_PREFIX + "Network simulation  " + strPath + "...\r\n";
    QCOMPARE(frame.View()->DocumentBytes(), strBefore + strLines + strLines);
    // A QPointer turns null when its window is deleted, so the end of each window can be observed.
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* pWidget : QApplication::topLevelWidgets())
      if (pWidget->windowTitle() == QString::fromStdString("Network simulation  " + strPath)) windows.emplace_back(pWidget);
    QCOMPARE(windows.size(), size_t(2));
    for (const QPointer<QWidget>& pWindow : windows) pWindow->close();
    // Deletion may come only after control returns to the event loop, so the condition is retried
    // while events are processed.
    QTRY_VERIFY(std::all_of(windows.begin(), windows.end(), [](const QPointer<QWidget>& p) { return p.isNull(); }));
  }
};

// Supplies main() with a QApplication, which widgets need. The .moc file is included after it
// because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(MainFrameTest)
#include "main_frame_qtest.moc"
