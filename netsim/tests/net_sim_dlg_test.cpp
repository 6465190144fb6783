#include "netsim/net_sim_dlg.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/format.h"
#include "base/log.h"
#include "netsim/kernel/memory_stream.h"
#include "netsim/tests/net_fixtures.h"
#include "traffic/tests/test_files.h"

namespace tarve {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

using test::ONE_LINK;

// A terminal with a C channel to another across one node, no background: each of the first
// events of a run leaves a last trace line of its own.
const char* const ONE_CHANNEL =
    "L ( 1 ) , ( 10000000 100 12000 0 F WFQ ) , ( 0 )\n"
    "L ( 2 ) , ( 10000000 100 12000 0 F ) ;\n"
    "N ( 1 ) , ( 1 2 ) { 10.0.0.2 : 2 ; 10.* : 1 }\n"
    "T ( 10.0.0.1 ) , ( 1 ) { 10.0.0.2 : 0 20000 C 1000000 0 1000 12000 1000 100000 }\n"
    "T ( 10.0.0.2 ) , ( 2 )\n";

// The link's report lines after n bursts (each of the five packets of a burst waits for those
// before it: 1.1, 2.1, ... 5.1 ms).
std::string OneLinkReport(uint32_t uBursts) {
  std::string strText = Format("Link E1   Pkt = %u   Bits = %u  Utl = 50.00\n", 5 * uBursts, 5000 * uBursts);
  for (uint32_t k = 0; k < 5; ++k)
    strText += Format("    Channel %5u   Pkt = %6u Tmean = %8.2fus Tmax = %8.2fus Tmin = %8.2fus MaxPktQueued =     1 "
                      "MaxBitsQueued =       1000\n",
                      9999 + k, uBursts, 1100.0 + 1000.0 * k, 1100.0 + 1000.0 * k, 1100.0 + 1000.0 * k);
  return strText;
}

std::string CrLf(const std::string& strText) {
  std::string strOut;
  for (char c : strText) {
    if (c == '\n') strOut += '\r';
    strOut += c;
  }
  return strOut;
}

// The user-interface thread of the tests: calls queued from any thread run when the test's
// thread pumps them. The trace level choice is what ReadTraceLevel hands the logic.
class CFakeView : public CNetSimView {
 public:
  CNetSimDlg* pDlg = nullptr;
  std::string strLevelChoice;

  void Post(std::function<void()> fn) override {
    {
      std::lock_guard lock(mLock);
      mQueue.push_back(std::move(fn));
    }
    mQueued.notify_all();
  }
  void ProcessUntil(const std::function<bool()>& bDone) override {
    while (!bDone()) RunQueued(std::chrono::milliseconds(1));
  }
  void ReadTraceLevel() override {
    if (pDlg) pDlg->mstrTraceLevel = strLevelChoice;
  }
  void ShowFields() override {}

  // Runs what is queued, waiting up to wait for a first call.
  void RunQueued(std::chrono::milliseconds wait) {
    std::deque<std::function<void()>> calls;
    {
      std::unique_lock lock(mLock);
      mQueued.wait_for(lock, wait, [&] { return !mQueue.empty(); });
      calls.swap(mQueue);
    }
    for (auto& fn : calls) fn();
  }
  // Pumps until bDone gives true (false after 30 s).
  bool PumpUntil(const std::function<bool()>& bDone) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!bDone()) {
      if (std::chrono::steady_clock::now() > end) return false;
      RunQueued(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Pumps for a while (to see that nothing more happens).
  void PumpFor(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) RunQueued(std::chrono::milliseconds(1));
  }

 private:
  std::mutex mLock;
  std::condition_variable mQueued;
  std::deque<std::function<void()>> mQueue;
};

// While it lives, the log lines are appended on the fake view's thread, as the workbench's log
// view does: the thread that logs waits until the line was appended.
class CUiThreadLog {
 public:
  explicit CUiThreadLog(CFakeView& view) {
    mPrevious = SetLogSink([&view, this](const SLogEntry& entry) {
      std::mutex lock;
      std::condition_variable appended;
      bool bAppended = false;
      view.Post([&] {
        mTexts.push_back(entry.strText);
        std::lock_guard hold(lock);
        bAppended = true;
        appended.notify_all();
      });
      std::unique_lock hold(lock);
      appended.wait(hold, [&] { return bAppended; });
    });
  }
  ~CUiThreadLog() { SetLogSink(std::move(mPrevious)); }
  CUiThreadLog(const CUiThreadLog&) = delete;
  CUiThreadLog& operator=(const CUiThreadLog&) = delete;
  // On the view's thread.
  const std::vector<std::string>& Texts() const { return mTexts; }

 private:
  LogSink mPrevious;
  std::vector<std::string> mTexts;
};

struct STraceLine {
  std::string strTag, strLine;
};

// Every trace line of the same file run to its end by the command alone, as tarve-cli does.
std::vector<STraceLine> WholeTrace(const std::string& strPath) {
  std::vector<STraceLine> lines;
  CRecordingPrompts prompts;
  CMemoryStream display;
  SNetSimHost host;
  host.pPrompts = &prompts;
  host.pDisplay = display.File();
  host.trace = [&](const std::string& strTag, const std::string& strLine) { lines.push_back({strTag, strLine}); };
  CLogCapture log;
  CNetSimCommand command(strPath, std::move(host), CNetSimCommand::RUN_GO, 1u);
  command.SimulationWorker();
  return lines;
}

// The last line of the trace once the run has handled n events: the line before the
// (n + 1)th "Cause".
std::string LastLineAfterEvents(const std::vector<STraceLine>& trace, uint32_t uEvents) {
  uint32_t uCauses = 0;
  std::string strLast;
  for (const STraceLine& line : trace) {
    if (line.strTag == "SIMOBJ" && line.strLine.find(" SIMOBJ Cause ") != std::string::npos && ++uCauses > uEvents)
      break;
    strLast = line.strLine;
  }
  return strLast;
}

// A window's logic on a network file of a fresh folder, which is the working folder meanwhile
// (for "NetSim.log").
class NetSimDlgTest : public ::testing::Test {
 protected:
  NetSimDlgTest() : mOldFolder(std::filesystem::current_path()) {
    std::filesystem::current_path(std::filesystem::path(mDir.Path("")));
    mView.pDlg = &mDlg;
  }
  ~NetSimDlgTest() override {
    mDlg.Close();
    std::filesystem::current_path(mOldFolder);
  }

  std::string Net(const std::string& strText) {
    const std::string strPath = mDir.Path("net.net");
    WriteBytes(strPath, strText);
    return strPath;
  }
  // Starts the window's simulation and waits until it pauses after its first event.
  void StartPaused(const std::string& strPath) {
    ASSERT_TRUE(mDlg.StartNetworkSimulation(strPath));
    ASSERT_TRUE(mView.PumpUntil([&] { return mDlg.Command()->Waiting(); }));
  }
  bool PumpUntilDone() {
    return mView.PumpUntil([&] { return !mDlg.WorkerRunning(); });
  }

  TempDir mDir;
  std::filesystem::path mOldFolder;
  CLogCapture mLog;
  CRecordingPrompts mPrompts;
  CFakeView mView;
  CNetSimDlg mDlg{mView, mPrompts, 1u};
};

TEST_F(NetSimDlgTest, TheStartSetsTheTitleAndFieldsAndPausesAfterTheFirstEvent) {
  const std::string strPath = Net("@ DURATION = 30000\n" + std::string(ONE_LINK));
  EXPECT_FALSE(mDlg.mbStarted);
  EXPECT_EQ(mDlg.mstrSimTime, "0.000");
  StartPaused(strPath);
  EXPECT_EQ(mDlg.mstrTitle, "Network simulation  " + strPath);
  EXPECT_EQ(mDlg.mstrPath, strPath);
  EXPECT_TRUE(mDlg.mbStarted);
  EXPECT_EQ(mDlg.muIterationCounter, 0u);
  EXPECT_EQ(mDlg.muIterationTotal, 1u);
  EXPECT_EQ(mDlg.Command()->RunMode(), CNetSimCommand::RUN_STEP);

  // Nothing more happens without a button.
  mView.PumpFor(std::chrono::milliseconds(50));
  mDlg.RefreshDisplay();
  const std::vector<STraceLine> trace = WholeTrace(strPath);
  EXPECT_EQ(mDlg.mstrLastLine, LastLineAfterEvents(trace, 1));
  EXPECT_TRUE(mDlg.Command()->Waiting());
  EXPECT_TRUE(mLog.Texts().empty());
}

TEST_F(NetSimDlgTest, StepHandlesOneEventPerPressAndStopEndsTheRun) {
  const std::string strPath = Net("@ DURATION = 30000\n" + std::string(ONE_CHANNEL));
  const std::vector<STraceLine> trace = WholeTrace(strPath);
  // Each step shows a line of its own (a press is seen to be taken before the next one).
  for (uint32_t uEvents = 2; uEvents <= 7; ++uEvents)
    ASSERT_NE(LastLineAfterEvents(trace, uEvents), LastLineAfterEvents(trace, uEvents - 1)) << uEvents;
  StartPaused(strPath);
  for (uint32_t uEvents = 2; uEvents <= 6; ++uEvents) {
    // The refresh of the button shows the line before the step.
    mDlg.OnStep();
    EXPECT_EQ(mDlg.mstrLastLine, LastLineAfterEvents(trace, uEvents - 1));
    ASSERT_TRUE(mView.PumpUntil([&] {
      mDlg.RefreshDisplay();
      return mDlg.Command()->Waiting() && mDlg.mstrLastLine == LastLineAfterEvents(trace, uEvents);
    })) << uEvents;
    mView.PumpFor(std::chrono::milliseconds(20));
    mDlg.RefreshDisplay();
    EXPECT_EQ(mDlg.mstrLastLine, LastLineAfterEvents(trace, uEvents));
  }
  EXPECT_EQ(mDlg.Command()->RunMode(), CNetSimCommand::RUN_STEP);

  // "#": one more event, then the run ends, long before DURATION.
  mDlg.OnStop();
  ASSERT_TRUE(PumpUntilDone());
  EXPECT_EQ(mDlg.Command()->RunMode(), CNetSimCommand::RUN_STOP);
  mDlg.RefreshDisplay();
  EXPECT_EQ(mDlg.mstrLastLine, LastLineAfterEvents(trace, 7));
  EXPECT_EQ(mLog.Texts(), (std::vector<std::string>{"Simulation is completed"}));
  EXPECT_EQ(mPrompts.Messages(), (std::vector<std::string>{"The simulation is completed"}));
}

TEST_F(NetSimDlgTest, RunGoesOnToDurationAndStatisticsGiveTheReportWithCrLf) {
  const std::string strPath = Net("@ DURATION = 30000\n" + std::string(ONE_LINK));
  StartPaused(strPath);
  mDlg.OnRun();
  ASSERT_TRUE(PumpUntilDone());
  EXPECT_EQ(mDlg.Command()->RunMode(), CNetSimCommand::RUN_GO);
  EXPECT_EQ(mPrompts.Messages(), (std::vector<std::string>{"The simulation is completed"}));
  EXPECT_EQ(mLog.Texts(), (std::vector<std::string>{"Simulation is completed"}));
  // Three bursts, at 0, 10 and 20 ms; the run ends at the first event due at 30 ms.
  EXPECT_EQ(mDlg.OnStatistics(), CrLf("Total simulation Time = 30000.000\n\n*****Vars*****\n@DURATION = 30000\n\n"
                                      "*****Channels*****\n\n*****Links*****\n" +
                                      OneLinkReport(3)));
  // The last line handled is of the last burst: the bar is below 100, the time field that of
  // the line.
  mDlg.RefreshDisplay();
  const std::vector<STraceLine> trace = WholeTrace(strPath);
  EXPECT_EQ(mDlg.mstrLastLine, trace.back().strLine);
  const STraceTime time = TraceTimeOf(trace.back().strLine, 30000);
  EXPECT_EQ(mDlg.mstrSimTime, time.strText);
  EXPECT_EQ(mDlg.miSimTimeBar, time.iPercent);
  // Buttons stay usable after the end.
  mDlg.OnStep();
  mDlg.OnStop();
  EXPECT_FALSE(mDlg.WorkerRunning());
}

// The list gets the 1002nd line of the command, then every 1002nd after it, across the runs
// of a sweep, filtered by the level chosen when each arrives.
TEST_F(NetSimDlgTest, OneLineInEvery1002ReachesTheListAtTheChosenLevel) {
  const struct {
    const char* pszLevel;
    bool bKernelLines;  // whether SIMOBJ lines are listed
    bool bAny;          // whether anything is listed
  } cases[] = {
      {"Normal+SMPL", true, true},
      {"Normal", false, true},
      {"No trace", false, false},
      {"", false, false},
  };
  const std::string strPath = Net("@ DURATION = 1500000\n# LOAD = ( 1 2 )\n" + std::string(ONE_LINK));
  const std::vector<STraceLine> trace = WholeTrace(strPath);
  ASSERT_GT(trace.size(), 5 * 1002u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszLevel);
    CFakeView view;
    CRecordingPrompts prompts;
    CNetSimDlg dlg(view, prompts, 1u);
    view.pDlg = &dlg;
    view.strLevelChoice = c.pszLevel;
    ASSERT_TRUE(dlg.StartNetworkSimulation(strPath));
    ASSERT_TRUE(view.PumpUntil([&] { return !dlg.WorkerRunning(); }));
    std::vector<std::string> expected;
    for (size_t k = 1001; k < trace.size(); k += 1002)
      if (c.bAny && (c.bKernelLines || trace[k].strTag != "SIMOBJ")) expected.push_back(trace[k].strLine);
    EXPECT_EQ(dlg.mTraceList, expected);
    if (c.bAny) {
      ASSERT_FALSE(expected.empty());
      EXPECT_EQ(dlg.mTraceList.front(), c.bKernelLines ? trace[1001].strLine : expected.front());
    }
    EXPECT_EQ(dlg.mstrTraceLevel, c.pszLevel);
  }
}

TEST_F(NetSimDlgTest, CopyToFileWritesTheHeaderAndEachListLine) {
  mDlg.OnCopyToFile();
  EXPECT_EQ(ReadBytes("NetSim.log"), "      Time(ns)\tEvent\n");
  EXPECT_EQ(mPrompts.Messages(), (std::vector<std::string>{"Simulation trace in file 'NetSim.log' "}));

  mDlg.mTraceList = {"          1000         E1 a", "          2000     SIMOBJ b"};
  mDlg.OnCopyToFile();
  EXPECT_EQ(ReadBytes("NetSim.log"), "      Time(ns)\tEvent\n          1000         E1 a\n          2000     SIMOBJ b\n");

  mDlg.OnClearLog();
  EXPECT_TRUE(mDlg.mTraceList.empty());

  // A file that cannot be opened: its message, nothing written.
  std::filesystem::remove("NetSim.log");
  std::filesystem::create_directory("NetSim.log");
  mPrompts.Clear();
  mDlg.OnCopyToFile();
  EXPECT_EQ(mPrompts.Messages(), (std::vector<std::string>{"File error: Can't generate NetSim file"}));
}

// One run after the other, and several at once: the same fields, log lines and box.
TEST_F(NetSimDlgTest, ASweepShowsItsIterationsAndEndsAtTheFullBar) {
  const std::string strPath = Net("@ DURATION = 10000\n# A = ( 1 2 3 )\n" + std::string(ONE_LINK));
  for (unsigned uJobs : {0u, 4u}) {
    SCOPED_TRACE(uJobs);
    CFakeView view;
    CUiThreadLog log(view);
    CRecordingPrompts prompts;
    CNetSimDlg dlg(view, prompts, 1u, uJobs);
    ASSERT_TRUE(dlg.StartNetworkSimulation(strPath));
    ASSERT_TRUE(view.PumpUntil([&] { return !dlg.WorkerRunning(); }));
    EXPECT_EQ(dlg.muIterationTotal, 3u);
    EXPECT_EQ(dlg.muIterationCounter, 3u);
    EXPECT_EQ(dlg.mstrIteration, "3/3");
    EXPECT_EQ(dlg.miIterationBar, 100);
    EXPECT_EQ(dlg.mstrIterationText, "");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Number of iterations: 3", "  Iteration data: A=1",
                                                     "  Iteration data: A=2", "  Iteration data: A=3",
                                                     "End of Simulation"}));
    EXPECT_EQ(prompts.Messages(), (std::vector<std::string>{"End of Simulation"}));
  }
}

TEST(NetSimDlgProgress, EachIterationAdvancesTheFieldAndTheBar) {
  CFakeView view;
  CRecordingPrompts prompts;
  CNetSimDlg dlg(view, prompts);
  dlg.OnRuns(4);
  // counter, "%u/%u", (counter - 1) x 100 / total
  const struct {
    const char* pszText;
    const char* pszField;
    int iBar;
  } steps[] = {
      {"A=1", "1/4", 0}, {"A=2", "2/4", 25}, {"A=3", "3/4", 50}, {"A=4", "4/4", 75}, {"", "4/4", 100},
  };
  for (const auto& step : steps) {
    dlg.OnIteration(step.pszText);
    EXPECT_EQ(dlg.mstrIterationText, step.pszText);
    EXPECT_EQ(dlg.mstrIteration, step.pszField);
    EXPECT_EQ(dlg.miIterationBar, step.iBar);
  }
  // Finished runs move the bar on, never back.
  CNetSimDlg counted(view, prompts);
  counted.OnRuns(4);
  counted.OnFinished(3);
  EXPECT_EQ(counted.miIterationBar, 75);
  counted.OnIteration("A=2");
  EXPECT_EQ(counted.mstrIteration, "1/4");
  EXPECT_EQ(counted.miIterationBar, 75);
  counted.OnFinished(4);
  EXPECT_EQ(counted.miIterationBar, 100);

  // Three runs: 100 / 3 truncates.
  CNetSimDlg three(view, prompts);
  three.OnRuns(3);
  three.OnIteration("x");
  three.OnIteration("y");
  EXPECT_EQ(three.miIterationBar, 33);
  three.OnIteration("z");
  EXPECT_EQ(three.miIterationBar, 66);
}

TEST(NetSimDlgLevels, TheLevelDecidesWhichTagsAreListed) {
  const struct {
    const char* pszLevel;
    const char* pszTag;
    bool bShown;
  } cases[] = {
      {"", "E1", false},         {"", "SIMOBJ", false},          {"No trace", "E1", false},
      {"No trace", "SIMOBJ", false}, {"Normal", "E1", true},     {"Normal", "SIMOBJ", false},
      {"Normal", "N[1]", true},  {"Normal+SMPL", "SIMOBJ", true}, {"Normal+SMPL", "T1", true},
  };
  for (const auto& c : cases) EXPECT_EQ(TraceLevelShows(c.pszLevel, c.pszTag), c.bShown) << c.pszLevel << " " << c.pszTag;

  // Through the window: the level is read from the choice when the line arrives.
  CFakeView view;
  CRecordingPrompts prompts;
  CNetSimDlg dlg(view, prompts);
  view.pDlg = &dlg;
  view.strLevelChoice = "Normal";
  dlg.OnSampledLine("SIMOBJ", "             5     SIMOBJ Cause Evento = 1 Destino = E1");
  dlg.OnSampledLine("E1", "             5         E1 x");
  view.strLevelChoice = "Normal+SMPL";
  dlg.OnSampledLine("SIMOBJ", "             6     SIMOBJ Cause Evento = 1 Destino = E1");
  EXPECT_EQ(dlg.mTraceList, (std::vector<std::string>{"             5         E1 x",
                                                      "             6     SIMOBJ Cause Evento = 1 Destino = E1"}));
}

TEST(NetSimDlgDisplay, TheTimeFieldAndBarComeFromTheLinesClock) {
  const struct {
    const char* pszLine;
    int64_t iDurationUs;
    const char* pszText;
    int iPercent;
  } cases[] = {
      {"       1234567     SIMOBJ Cause", 10000, "1234.567", 12},  // 1234 us of 10 000
      {"      30000000         E1 x", 30000, "30000.000", 100},
      {"      29999999         E1 x", 30000, "29999.999", 99},
      {"             0     SIMOBJ Inicio ", 1000, "0.000", 0},
      {"            50         E1 x", 1000, "0.050", 0},
      {"          1500         E1 x", 3, "1.500", 33},
      {"          1500         E1 x", 0, "1.500", 0},   // no DURATION: no bar
      {"       9000000         E1 x", 1000, "9000.000", 100},  // past DURATION: full
      {"", 1000, "0.000", 0},
      {"123456789012345678 beyond", 1000, "12345678901.234", 100},  // only 14 characters
  };
  for (const auto& c : cases) {
    const STraceTime time = TraceTimeOf(c.pszLine, c.iDurationUs);
    EXPECT_EQ(time.strText, c.pszText) << c.pszLine;
    EXPECT_EQ(time.iPercent, c.iPercent) << c.pszLine;
  }
}

TEST(NetSimDlgDisplay, ElapsedTimeAndDuration) {
  EXPECT_EQ(ElapsedText(0), "00:00:00");
  EXPECT_EQ(ElapsedText(3723), "01:02:03");
  EXPECT_EQ(ElapsedText(90000), "25:00:00");
  EXPECT_EQ(ReportDuration("Total simulation Time = 1.000\n\n*****Vars*****\n@A = 1\n@DURATION = 30000\n\n"
                           "*****Channels*****\n"),
            30000);
  EXPECT_EQ(ReportDuration("Total simulation Time = 1.000\n\n*****Vars*****\n@DURATION = 7\n"), 7);
  // Before a file was read the section is empty: nothing is known yet.
  EXPECT_FALSE(ReportDuration("Total simulation Time = 0.000\n\n*****Vars*****\n\n*****Channels*****\n").has_value());
  EXPECT_EQ(ReportDuration("Total simulation Time = 0.000\n\n*****Vars*****\n@XDURATION = 5\n"), 0);
}

// Closing while the worker runs: the command is cancelled and the worker waited for, with the
// worker's log lines waiting for the user-interface thread as the log view makes them.
TEST_F(NetSimDlgTest, ClosingMidRunEndsTheWorkerWithoutADeadlock) {
  const std::string strSweep = "@ DURATION = 100000000\n# A = ( 1 2 3 4 5 6 7 8 9 10 )\n" + std::string(ONE_LINK);
  const struct {
    const char* pszName;
    std::string strNet;
    bool bBlockingLog;
    bool bGo;
  } cases[] = {{"paused", "@ DURATION = 100000000\n" + std::string(ONE_LINK), false, false},
               {"running", strSweep, false, true},
               {"running, log on the ui thread", strSweep, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    const std::string strPath = Net(c.strNet);
    CFakeView view;
    CRecordingPrompts prompts;
    auto pDlg = std::make_unique<CNetSimDlg>(view, prompts, 1u);
    view.pDlg = pDlg.get();
    view.strLevelChoice = "Normal+SMPL";
    std::optional<CUiThreadLog> log;
    if (c.bBlockingLog) log.emplace(view);
    ASSERT_TRUE(pDlg->StartNetworkSimulation(strPath));
    if (c.bGo) {
      // The first run is going and a second list line came through the gate.
      ASSERT_TRUE(view.PumpUntil([&] { return pDlg->mTraceList.size() >= 2; }));
      if (log) {
        ASSERT_FALSE(log->Texts().empty());
      }
    } else {
      ASSERT_TRUE(view.PumpUntil([&] { return pDlg->Command()->Waiting(); }));
    }
    const size_t uListed = pDlg->mTraceList.size();
    pDlg->Close();
    EXPECT_FALSE(pDlg->WorkerRunning());
    EXPECT_EQ(pDlg->mTraceList.size(), uListed);
    // Nothing was said after the close, and no run completed.
    EXPECT_TRUE(prompts.Records().empty());
    if (log) {
      ASSERT_FALSE(log->Texts().empty());
      EXPECT_EQ(log->Texts().front(), "Number of iterations: 10");
      for (const std::string& strText : log->Texts()) EXPECT_NE(strText, "End of Simulation");
    }
    // Whatever was still queued finds the window closed.
    view.PumpFor(std::chrono::milliseconds(10));
    EXPECT_EQ(pDlg->mTraceList.size(), uListed);
    pDlg.reset();
  }
}

// Charts compared whole: titles, axes and every point of every series.
void ExpectSameCharts(const std::vector<SChart>& got, const std::vector<SChart>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(expected[i].strTitle);
    EXPECT_EQ(got[i].strTitle, expected[i].strTitle);
    EXPECT_EQ(got[i].strXTitle, expected[i].strXTitle);
    EXPECT_EQ(got[i].strYTitle, expected[i].strYTitle);
    ASSERT_EQ(got[i].series.size(), expected[i].series.size());
    for (size_t j = 0; j < got[i].series.size(); ++j) {
      EXPECT_EQ(got[i].series[j].strName, expected[i].series[j].strName);
      EXPECT_EQ(got[i].series[j].x, expected[i].series[j].x);
      EXPECT_EQ(got[i].series[j].y, expected[i].series[j].y);
    }
  }
}

// "Statistics", "Plot" and the refresh pressed over and over from the start (the worker is
// still reading the file) to the end of the run, of one run and of a sweep on one and on
// several threads: each report is whole while the run goes on, and the last report and charts
// are those of the same command that nobody watched.
TEST_F(NetSimDlgTest, StatisticsAndPlotWhileTheRunGoesAreSnapshotsOfTheRun) {
  // A C channel that sends for the whole run across a link with background load.
  const std::string strNetwork =
      "L ( 1 ) , ( 10000000 100 12000 0 F WFQ ) , ( @ LOAD )\n"
      "L ( 2 ) , ( 10000000 100 12000 0 F ) ;\n"
      "N ( 1 ) , ( 1 2 ) { 10.0.0.2 : 2 ; 10.* : 1 }\n"
      "T ( 10.0.0.1 ) , ( 1 ) { 10.0.0.2 : 0 20000 C 1000000 0 1000 12000 1000 100000000 }\n"
      "T ( 10.0.0.2 ) , ( 2 )\n";
  const std::string strSweep = "@ DURATION = 500000\n# LOAD = ( 10 50 90 )\n" + strNetwork;
  const struct {
    const char* pszName;
    std::string strNet;
    unsigned uJobs;
  } cases[] = {{"one run", "@ DURATION = 1500000\n@ LOAD = 50\n" + strNetwork, 0},
               {"sweep", strSweep, 0},
               {"sweep on threads", strSweep, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    const std::string strPath = Net(c.strNet);
    std::string strExpectedReport;
    std::vector<SChart> expectedCharts;
    std::vector<std::string> expectedBoxes;
    {
      CRecordingPrompts prompts;
      CMemoryStream display;
      SNetSimHost host;
      host.pPrompts = &prompts;
      host.pDisplay = display.File();
      CLogCapture log;
      CNetSimCommand alone(strPath, std::move(host), CNetSimCommand::RUN_GO, 1u);
      alone.SetJobs(c.uJobs);
      ASSERT_EQ(alone.SimulationWorker(), ENetSimEnd::Completed);
      strExpectedReport = CrLf(alone.SimulationReport());
      expectedCharts = alone.SweepCharts();
      if (expectedCharts.empty()) expectedCharts = alone.RunCharts();
      ASSERT_FALSE(expectedCharts.empty());
      expectedBoxes = prompts.Messages();
    }

    CFakeView view;
    CRecordingPrompts prompts;
    CNetSimDlg dlg(view, prompts, 1u, c.uJobs);
    view.pDlg = &dlg;
    view.strLevelChoice = TRACE_LEVEL_NORMAL;
    ASSERT_TRUE(dlg.StartNetworkSimulation(strPath));
    dlg.OnRun();
    uint32_t uPresses = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (dlg.WorkerRunning() && std::chrono::steady_clock::now() < end) {
      const std::string strReport = dlg.OnStatistics();
      EXPECT_EQ(strReport.rfind("Total simulation Time = ", 0), 0u) << strReport;
      EXPECT_NE(strReport.find("\r\n*****Vars*****\r\n"), std::string::npos) << strReport;
      EXPECT_NE(strReport.find("\r\n*****Links*****\r\n"), std::string::npos) << strReport;
      for (const SChart& chart : dlg.OnPlot()) EXPECT_FALSE(chart.series.empty()) << chart.strTitle;
      dlg.RefreshDisplay();
      view.RunQueued(std::chrono::milliseconds(1));
      ++uPresses;
    }
    ASSERT_FALSE(dlg.WorkerRunning()) << "the run did not end";
    EXPECT_GE(uPresses, 2u);
    EXPECT_EQ(dlg.OnStatistics(), strExpectedReport);
    ExpectSameCharts(dlg.OnPlot(), expectedCharts);
    EXPECT_EQ(prompts.Messages(), expectedBoxes);
  }
}

// "Plot" and "Statistics" pressed at once after the start, while the worker reads the file's
// iteration variables, then the window closed: many times, since the worker's first steps
// and the presses meet in a different order each time.
TEST_F(NetSimDlgTest, PlotAndStatisticsAtTheStartMeetTheFirstPass) {
  const std::string strPath = Net("@ DURATION = 100000\n# A = ( 1 2 )\n# LOAD = ( 10 50 90 )\n" + std::string(ONE_LINK));
  for (unsigned uJobs : {0u, 3u}) {
    for (int i = 0; i < 12; ++i) {
      SCOPED_TRACE(Format("jobs %u, start %d", uJobs, i));
      CFakeView view;
      CRecordingPrompts prompts;
      CNetSimDlg dlg(view, prompts, 1u, uJobs);
      view.pDlg = &dlg;
      ASSERT_TRUE(dlg.StartNetworkSimulation(strPath));
      for (const SChart& chart : dlg.OnPlot()) EXPECT_FALSE(chart.strTitle.empty());
      const std::string strReport = dlg.OnStatistics();
      EXPECT_EQ(strReport.rfind("Total simulation Time = ", 0), 0u) << strReport;
      dlg.Close();
      EXPECT_FALSE(dlg.WorkerRunning());
      EXPECT_TRUE(prompts.Records().empty());
    }
  }
}

// Two windows on the same file at once end with the reports of two separate runs.
TEST_F(NetSimDlgTest, TwoWindowsRunSideBySide) {
  const std::string strPath = Net("@ DURATION = 200000\n" + std::string(ONE_LINK));
  CFakeView view;
  CUiThreadLog log(view);
  CRecordingPrompts prompts;
  CNetSimDlg first(view, prompts, 1u), second(view, prompts, 1u);
  ASSERT_TRUE(first.StartNetworkSimulation(strPath));
  ASSERT_TRUE(second.StartNetworkSimulation(strPath));
  ASSERT_TRUE(view.PumpUntil([&] { return first.Command()->Waiting() && second.Command()->Waiting(); }));
  first.OnRun();
  second.OnRun();
  ASSERT_TRUE(view.PumpUntil([&] { return !first.WorkerRunning() && !second.WorkerRunning(); }));
  const std::string strExpected =
      CrLf("Total simulation Time = 200000.000\n\n*****Vars*****\n@DURATION = 200000\n\n*****Channels*****\n\n"
           "*****Links*****\n" +
           OneLinkReport(20));
  EXPECT_EQ(first.OnStatistics(), strExpected);
  EXPECT_EQ(second.OnStatistics(), strExpected);
  EXPECT_EQ(prompts.Messages(), (std::vector<std::string>{"The simulation is completed", "The simulation is completed"}));
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Simulation is completed", "Simulation is completed"}));
}

}  // namespace
}  // namespace tarve
