#include "netsim/net_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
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

// The report lines of that link after n bursts, ending at a clock of c seconds.
std::string OneLinkReport(uint32_t uBursts) {
  std::string strText = Format("Link E1   Pkt = %u   Bits = %u  Utl = 50.00\n", 5 * uBursts, 5000 * uBursts);
  for (uint32_t k = 0; k < 5; ++k)
    strText += Format("    Channel %5u   Pkt = %6u Tmean = %8.2fus Tmax = %8.2fus Tmin = %8.2fus MaxPktQueued =     1 "
                      "MaxBitsQueued =       1000\n",
                      9999 + k, uBursts, 1100.0 + 1000.0 * k, 1100.0 + 1000.0 * k, 1100.0 + 1000.0 * k);
  return strText;
}

const std::string REDUCED_HEAD =
    "\n********* REDUCED INFO *************\n"
    "     D(us)    U  n    PktSnd.    PktRec.     Tmean.      Tmax.      Tmin.    BW.Resv        3/4        1/2        1/4"
    "       1/8      1/16\n";

// A command on a network file of a fresh folder, with its log, boxes, trace and progress kept.
class NetRunTest : public ::testing::Test {
 protected:
  std::string Net(const std::string& strText) {
    mstrNet = mDir.Path("net.net");
    WriteBytes(mstrNet, strText);
    return mstrNet;
  }

  SNetSimHost Host() {
    SNetSimHost host;
    host.pPrompts = &mPrompts;
    host.pDisplay = mDisplay.File();
    host.trace = [this](const std::string& strTag, const std::string& strLine) {
      std::lock_guard lock(mTraceLock);
      if (strTag == "SIMOBJ" && strLine.find(" SIMOBJ Cause ") != std::string::npos) ++muCauses;
      mTraceChanged.notify_all();
    };
    host.runs = [this](uint32_t uRuns) { mProgress.push_back(Format("runs %u", uRuns)); };
    host.iteration = [this](const std::string& strText) { mProgress.push_back("iteration " + strText); };
    host.finished = [this](uint32_t uFinished) {
      mFinished.push_back(uFinished);
      muFinished = uFinished;
    };
    return host;
  }

  ENetSimEnd Simulate(const std::string& strText, int iRunMode = CNetSimCommand::RUN_GO, unsigned uJobs = 0) {
    mpCommand = std::make_unique<CNetSimCommand>(Net(strText), Host(), iRunMode, 1u);
    mpCommand->SetJobs(uJobs);
    return mpCommand->SimulationWorker();
  }
  // SimulationWorker on a thread of its own, cancelled when it has not ended within 60 s (a
  // run that goes on for ever).
  ENetSimEnd SimulateGuarded(const std::function<void()>& meanwhile = {}) {
    ENetSimEnd eEnd = ENetSimEnd::Completed;
    std::mutex lock;
    std::condition_variable ended;
    bool bEnded = false;
    mbWorkerEnded = false;
    std::thread worker([&] {
      eEnd = mpCommand->SimulationWorker();
      mbWorkerEnded = true;
      std::lock_guard hold(lock);
      bEnded = true;
      ended.notify_all();
    });
    if (meanwhile) meanwhile();
    bool bInTime = false;
    {
      std::unique_lock hold(lock);
      bInTime = ended.wait_for(hold, std::chrono::seconds(60), [&] { return bEnded; });
    }
    if (!bInTime) mpCommand->Cancel();
    worker.join();
    EXPECT_TRUE(bInTime) << "the command did not end";
    return eEnd;
  }
  // Reset between the cases of a table.
  void ClearRecords() {
    mLog.Clear();
    mPrompts.Clear();
    mProgress.clear();
    mFinished.clear();
  }

  uint32_t Causes() {
    std::lock_guard lock(mTraceLock);
    return muCauses;
  }
  // Waits until the run has caused n events and waits for the next signal (at most 10 s).
  bool WaitForCauses(uint32_t n) {
    {
      std::unique_lock lock(mTraceLock);
      if (!mTraceChanged.wait_for(lock, std::chrono::seconds(10), [&] { return muCauses >= n; })) return false;
    }
    for (int i = 0; i < 10000 && !mpCommand->Waiting(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return mpCommand->Waiting();
  }

  TempDir mDir;
  std::string mstrNet;
  CLogCapture mLog;
  CRecordingPrompts mPrompts;
  CMemoryStream mDisplay;
  std::vector<std::string> mProgress;
  std::vector<uint32_t> mFinished;
  std::atomic<uint32_t> muFinished{0};     // the last count, for other threads
  std::atomic<bool> mbWorkerEnded{false};  // SimulateGuarded's worker has returned
  std::unique_ptr<CNetSimCommand> mpCommand;
  std::mutex mTraceLock;
  std::condition_variable mTraceChanged;
  uint32_t muCauses = 0;
};

TEST_F(NetRunTest, ASweepOfTwoVariablesRunsEveryCombinationWithTheSecondFastest) {
  const std::string strOut = mDir.Path("sweep.txt");
  WriteBytes(strOut, "an older file\n");
  EXPECT_EQ(Simulate("@ DURATION = 10000\n@ FILEOUT = \"" + strOut + "\"\n# A = ( 1 2 3 )\n# B = ( x y )\n" + ONE_LINK),
            ENetSimEnd::Completed);
  EXPECT_EQ(mLog.Texts(),
            (std::vector<std::string>{"Number of iterations: 6", "  Iteration data: A=1, B=x", "  Iteration data: A=1, B=y",
                                      "  Iteration data: A=2, B=x", "  Iteration data: A=2, B=y",
                                      "  Iteration data: A=3, B=x", "  Iteration data: A=3, B=y",
                                      strOut + " file generated ", "End of Simulation"}));
  EXPECT_EQ(mProgress, (std::vector<std::string>{"runs 6", "iteration A=1, B=x", "iteration A=1, B=y",
                                                 "iteration A=2, B=x", "iteration A=2, B=y", "iteration A=3, B=x",
                                                 "iteration A=3, B=y", "iteration "}));
  EXPECT_EQ(mPrompts.Messages(), (std::vector<std::string>{"End of Simulation"}));
  ASSERT_EQ(mPrompts.Records().size(), 1u);
  EXPECT_EQ(mPrompts.Records()[0].eIcon, EIcon::Information);

  // The file was emptied by the first run; each run appends its report, then REDUCED INFO
  // (no channel, no rows). Each run ends at the second burst, 10 ms.
  std::string strExpected;
  for (const char* pszA : {"1", "2", "3"})
    for (const char* pszB : {"x", "y"})
      strExpected += "Total simulation Time = 10000.000\n\n*****Vars*****\n@A = " + std::string(pszA) + "\n@B = " + pszB +
                     "\n@DURATION = 10000\n@FILEOUT = " + strOut + "\n\n*****Channels*****\n\n*****Links*****\n" +
                     OneLinkReport(1) + "\n";
  EXPECT_EQ(ReadBytes(strOut), strExpected + REDUCED_HEAD + "\n");
}

TEST_F(NetRunTest, AFileWithoutIterationVariablesIsOneRunWithItsReportAndReducedInfo) {
  const std::string strOut = mDir.Path("result.txt");
  WriteBytes(strOut, "an older file\n");
  // A second link, PQ, 2 Mb/s without delay, packets of 2000 x 25 / 100 = 500 bits at load 25:
  // five flows of 100 000 b/s sending every 5 ms, 250 us per packet.
  EXPECT_EQ(Simulate("/ background only\n@ DURATION = 30000\n@ FILEOUT = \"" + strOut + "\"\n" + ONE_LINK +
                     "L ( 2 ) , ( 2000000 0 2000 1 F PQ ) , ( 25 )\nN ( 2 ) , ( 2 )\n"),
            ENetSimEnd::Completed);
  EXPECT_EQ(mLog.Texts(), (std::vector<std::string>{"Simulation is completed", strOut + " file generated "}));
  EXPECT_EQ(mPrompts.Messages(), (std::vector<std::string>{"The simulation is completed"}));
  EXPECT_TRUE(mProgress.empty());

  std::string strLink2 = "Link E2   Pkt = 30   Bits = 15000  Utl = 25.00\n";
  for (uint32_t k = 0; k < 5; ++k)
    strLink2 += Format("    Channel %5u   Pkt =      6 Tmean = %8.2fus Tmax = %8.2fus Tmin = %8.2fus MaxPktQueued =     1 "
                       "MaxBitsQueued =        500\n",
                       9999 + k, 250.0 * (k + 1), 250.0 * (k + 1), 250.0 * (k + 1));
  const std::string strReport = "Total simulation Time = 30000.000\n\n*****Vars*****\n@DURATION = 30000\n@FILEOUT = " +
                                strOut + "\n\n*****Channels*****\n\n*****Links*****\n" + OneLinkReport(3) + strLink2;
  EXPECT_EQ(ReadBytes(strOut), strReport + "\n" + REDUCED_HEAD + "\n");
  // The run stays until the next one: its report is still there.
  EXPECT_EQ(mpCommand->SimulationReport(), strReport);
}

TEST_F(NetRunTest, TheRunEndsAtTheFirstEventDueAtDurationOrLater) {
  // The first packet is received at 1.1 ms; the transmitter is free again at 1 ms and 2 ms.
  const struct {
    const char* pszDuration;
    const char* pszClock;  // the time of the last event caused, not handled
    std::string strLinks;
  } cases[] = {
      {"1000", "1000.000", ""},  // the transmitter's event at 1 ms is not handled
      {"1100", "1100.000", ""},  // the reception at 1.1 ms is not handled
      // The other four flows have a packet queued, none delivered: their minimum is still 1e20 ns.
      {"1101", "2000.000",
       "Link E1   Pkt = 1   Bits = 1000  Utl = 50.00\n"
       "    Channel  9999   Pkt =      1 Tmean =  1100.00us Tmax =  1100.00us Tmin =  1100.00us "
       "MaxPktQueued =     1 MaxBitsQueued =       1000\n" +
           [] {
             std::string strLines;
             for (uint32_t k = 1; k < 5; ++k)
               strLines += Format("    Channel %5u   Pkt =      0 Tmean =     0.00us Tmax =     0.00us "
                                  "Tmin = 100000000000000000.00us MaxPktQueued =     1 MaxBitsQueued =       1000\n",
                                  9999 + k);
             return strLines;
           }()},
  };
  for (const auto& c : cases) {
    mLog.Clear();
    EXPECT_EQ(Simulate(std::string("@ DURATION = ") + c.pszDuration + "\n" + ONE_LINK), ENetSimEnd::Completed);
    EXPECT_EQ(mpCommand->SimulationReport(), std::string("Total simulation Time = ") + c.pszClock +
                                                 "\n\n*****Vars*****\n@DURATION = " + c.pszDuration +
                                                 "\n\n*****Channels*****\n\n*****Links*****\n" + c.strLinks)
        << c.pszDuration;
    // Without FILEOUT nothing is written and no file is named.
    EXPECT_EQ(mLog.Texts(), (std::vector<std::string>{"Simulation is completed"})) << c.pszDuration;
  }
}

TEST_F(NetRunTest, ABusyLinkRunsToDurationWithAPacketEveryFewNanoseconds) {
  // 3 400 000 110 b/s, background packets of 8 bits, 20 % load: a packet takes 2 ns, Rbg is
  // 136 000 004 b/s a flow, and each of the five flows sends one every trunc(2 / 0.04) = 50 ns
  // from 0 on. The five of an instant 50k go out back to back and arrive 2 us + 2 ns after
  // they start: at 50k + 2002 + 2j, j = 0..4. Before 100 us those of k = 0..1959 arrive.
  EXPECT_EQ(Simulate("@ DURATION = 100\nL ( 1 ) , ( 3400000110 2 8 0 F PQ ) , ( 20 )\nN ( 1 ) , ( 1 )\n"),
            ENetSimEnd::Completed);
  const std::string strReport = mpCommand->SimulationReport();
  EXPECT_EQ(strReport.rfind("Total simulation Time = 100.000\n", 0), 0u) << strReport;
  EXPECT_NE(strReport.find("Link E1   Pkt = 9800   Bits = 78400  "), std::string::npos) << strReport;
}

TEST_F(NetRunTest, FileErrorsGiveTheirTextsAndRunNothing) {
  const std::string strMissing = mDir.Path("missing.net");
  const struct {
    std::string strText;  // empty: the file does not exist
    ENetSimEnd eEnd;
    std::string strBox;
    EIcon eIcon;
    bool bLogged;
  } cases[] = {
      // The first pass: a third iteration variable.
      {"# A = ( 1 2 )\n# B = ( 1 )\n# C = ( 1 )\n" + std::string(ONE_LINK), ENetSimEnd::FileError,
       "Error reading network: 13:Only two iterative variables can be declared. Line 4", EIcon::Warning, true},
      // The first pass: the second declaration is cut by the end of the file.
      {"# A = ( 1 2 )\n# B = ( 1\n", ENetSimEnd::FileError, "Error reading network: 3:Sintax error in line 4",
       EIcon::Warning, true},
      // The first declaration is cut: no variable was counted, so the second pass finds it.
      {"@ DURATION = 10\n# A = ( 1 2\n", ENetSimEnd::RunFailed, "Network file description error: 3:Sintax error in line 4",
       EIcon::Error, false},
      // The second pass: a node on a link that does not exist.
      {"@ DURATION = 10\nL ( 1 ) , ( 1000 10 100 0 F ) , ( 5 )\nN ( 1 ) , ( 1 7 )\n", ENetSimEnd::RunFailed,
       "Network file description error: 6:Link does not exist in line 4", EIcon::Error, false},
      // No file at all: the first pass counts no variable, the second cannot open it.
      {"", ENetSimEnd::RunFailed, "Network file description error: 1:I/O file error " + strMissing, EIcon::Error, false},
  };
  for (const auto& c : cases) {
    mLog.Clear();
    mPrompts.Clear();
    const std::string strOut = mDir.Path("out.txt");
    std::filesystem::remove(strOut);
    // The output file is named on the first line.
    const std::string strPath = c.strText.empty() ? strMissing : Net("@ FILEOUT = \"" + strOut + "\"\n" + c.strText);
    CNetSimCommand command(strPath, Host(), CNetSimCommand::RUN_GO, 1u);
    EXPECT_EQ(command.SimulationWorker(), c.eEnd) << c.strBox;
    ASSERT_EQ(mPrompts.Records().size(), 1u) << c.strBox;
    EXPECT_EQ(mPrompts.Records()[0].strText, c.strBox);
    EXPECT_EQ(mPrompts.Records()[0].eIcon, c.eIcon) << c.strBox;
    EXPECT_EQ(mLog.Texts(), c.bLogged ? std::vector<std::string>{c.strBox} : std::vector<std::string>{}) << c.strBox;
    EXPECT_FALSE(std::filesystem::exists(strOut)) << c.strBox;
  }
}

TEST_F(NetRunTest, AFailedRunOfASweepEndsIt) {
  // The second run makes link 7, which the node does not name: the node's link @ L is missing.
  const std::string strOut = mDir.Path("out.txt");
  EXPECT_EQ(Simulate("@ DURATION = 10\n@ FILEOUT = \"" + strOut + "\"\n# L = ( 1 7 )\nL ( @ L ) , ( 1000 10 100 0 F ) ;\n"
                     "N ( 1 ) , ( 1 )\n"),
            ENetSimEnd::RunFailed);
  EXPECT_EQ(mLog.Texts(), (std::vector<std::string>{"Number of iterations: 2", "  Iteration data: L=1",
                                                    "  Iteration data: L=7"}));
  EXPECT_EQ(mPrompts.Messages(),
            (std::vector<std::string>{"Network file description error: 6:Link does not exist in line 5"}));
  // The first run's report is there; REDUCED INFO is not.
  const std::string strFile = ReadBytes(strOut);
  EXPECT_EQ(strFile.find("Total simulation Time"), 0u);
  EXPECT_EQ(strFile.find("REDUCED INFO"), std::string::npos);
}

TEST_F(NetRunTest, StepModeHandlesOneEventPerSignalAndStopEndsTheRun) {
  mpCommand = std::make_unique<CNetSimCommand>(Net("@ DURATION = 30000\n" + std::string(ONE_LINK)), Host(),
                                              CNetSimCommand::RUN_STEP, 1u);
  CNetSimCommand& command = *mpCommand;
  ENetSimEnd eEnd = ENetSimEnd::RunFailed;
  std::thread worker([&] { eEnd = command.SimulationWorker(); });
  ASSERT_TRUE(WaitForCauses(1));
  // Paused after its first event: nothing more happens without a signal.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(Causes(), 1u);
  command.Signal();
  ASSERT_TRUE(WaitForCauses(2));
  command.Signal();
  ASSERT_TRUE(WaitForCauses(3));
  // The report can be read while the run waits: the first three events are background
  // arrivals at time 0.
  EXPECT_EQ(command.SimulationReport().rfind("Total simulation Time = 0.000\n", 0), 0u);
  // Stop: the paused run handles one more event and ends.
  EXPECT_EQ(command.SetRunMode(CNetSimCommand::RUN_STOP), CNetSimCommand::RUN_STEP);
  command.Signal();
  worker.join();
  EXPECT_EQ(eEnd, ENetSimEnd::Completed);
  EXPECT_EQ(Causes(), 4u);
  EXPECT_EQ(mLog.Texts(), (std::vector<std::string>{"Simulation is completed"}));
}

TEST_F(NetRunTest, RunModeGoLetsAPausedRunGoOnToDuration) {
  mpCommand = std::make_unique<CNetSimCommand>(Net("@ DURATION = 30000\n" + std::string(ONE_LINK)), Host(),
                                              CNetSimCommand::RUN_STEP, 1u);
  CNetSimCommand& command = *mpCommand;
  ENetSimEnd eEnd = ENetSimEnd::RunFailed;
  std::thread worker([&] { eEnd = command.SimulationWorker(); });
  ASSERT_TRUE(WaitForCauses(1));
  command.SetRunMode(CNetSimCommand::RUN_GO);
  command.Signal();
  worker.join();
  EXPECT_EQ(eEnd, ENetSimEnd::Completed);
  EXPECT_EQ(command.SimulationReport(), "Total simulation Time = 30000.000\n\n*****Vars*****\n@DURATION = 30000\n\n"
                                        "*****Channels*****\n\n*****Links*****\n" +
                                            OneLinkReport(3));
}

TEST_F(NetRunTest, CancelEndsAPausedCommandWithoutAWord) {
  const std::string strOut = mDir.Path("out.txt");
  mpCommand = std::make_unique<CNetSimCommand>(
      Net("@ DURATION = 30000\n@ FILEOUT = \"" + strOut + "\"\n" + std::string(ONE_LINK)), Host(),
      CNetSimCommand::RUN_STEP, 1u);
  ENetSimEnd eEnd = ENetSimEnd::RunFailed;
  std::thread worker([&] { eEnd = mpCommand->SimulationWorker(); });
  ASSERT_TRUE(WaitForCauses(1));
  mpCommand->Cancel();
  worker.join();
  EXPECT_EQ(eEnd, ENetSimEnd::Cancelled);
  EXPECT_EQ(Causes(), 2u);  // the event the signal released, then the end
  EXPECT_TRUE(mLog.Texts().empty());
  EXPECT_TRUE(mPrompts.Records().empty());
  EXPECT_FALSE(std::filesystem::exists(strOut));
}

TEST_F(NetRunTest, AKernelErrorEndsTheRunWithItsMessage) {
  // 200 link names do not fit in the kernel's name space.
  std::string strText = "@ DURATION = 1000\n@ FILEOUT = \"" + mDir.Path("out.txt") + "\"\n";
  for (uint32_t k = 1; k <= 200; ++k) strText += Format("L ( %u ) , ( 1000000 0 1000 0 F ) ;\n", k);
  EXPECT_EQ(Simulate(strText), ENetSimEnd::RunFailed);
  EXPECT_EQ(mPrompts.Messages(), (std::vector<std::string>{"Simulation error at s_time 0.000\nEmpty Name space"}));
  EXPECT_EQ(mLog.Texts(), (std::vector<std::string>{"Simulation error at s_time 0.000", "  Empty Name space"}));
  EXPECT_FALSE(std::filesystem::exists(mDir.Path("out.txt")));
  // The kernel wrote its lines to the display stream.
  EXPECT_NE(mDisplay.Text().find("Empty Name space"), std::string::npos);
}

TEST_F(NetRunTest, TheSeedOfACommandSeedsEverySimulatorOfIt) {
  Net(ONE_LINK);
  const auto draws = [this](std::optional<uint32_t> uSeed) {
    CNetSimCommand command(mstrNet, Host(), CNetSimCommand::RUN_GO, uSeed);
    std::vector<int> values;
    for (int iRun = 0; iRun < 2; ++iRun) {
      command.PrepareRun();
      for (int i = 0; i < 5; ++i) values.push_back(command.Simulator()->Generator().random(0, 1000000));
    }
    return values;
  };
  const std::vector<int> five = draws(5u);
  // Both simulators of the command start from the seed.
  EXPECT_TRUE(std::equal(five.begin(), five.begin() + 5, five.begin() + 5));
  EXPECT_EQ(draws(5u), five);
  EXPECT_NE(draws(6u), five);
}

// Six runs whose lengths differ: the first is the longest, so that later runs end before it.
// DURATION d gives d / 10000 bursts, the report of the run at a clock of d.
const char* const UNEVEN_SWEEP = "# DURATION = ( 300000 10000 20000 )\n# B = ( x y )\n";
const uint32_t UNEVEN_DURATIONS[] = {300000, 300000, 10000, 10000, 20000, 20000};
const char* const UNEVEN_B[] = {"x", "y", "x", "y", "x", "y"};

TEST_F(NetRunTest, ASweepOnSeveralThreadsWritesWhatTheSequentialSweepWrites) {
  const std::string strOut = mDir.Path("sweep.txt");
  for (const unsigned uJobs : {0u, 1u, 4u, 16u}) {
    ClearRecords();
    WriteBytes(strOut, "an older file\n");
    EXPECT_EQ(Simulate("@ FILEOUT = \"" + strOut + "\"\n" + UNEVEN_SWEEP + ONE_LINK, CNetSimCommand::RUN_GO, uJobs),
              ENetSimEnd::Completed);
    std::vector<std::string> log = {"Number of iterations: 6"};
    std::vector<std::string> progress = {"runs 6"};
    std::string strExpected;
    for (int i = 0; i < 6; ++i) {
      const std::string strIteration = Format("DURATION=%u, B=%s", UNEVEN_DURATIONS[i], UNEVEN_B[i]);
      log.push_back("  Iteration data: " + strIteration);
      progress.push_back("iteration " + strIteration);
      strExpected += Format("Total simulation Time = %u.000\n\n*****Vars*****\n@B = %s\n@DURATION = %u\n@FILEOUT = ",
                            UNEVEN_DURATIONS[i], UNEVEN_B[i], UNEVEN_DURATIONS[i]) +
                     strOut + "\n\n*****Channels*****\n\n*****Links*****\n" + OneLinkReport(UNEVEN_DURATIONS[i] / 10000) +
                     "\n";
    }
    log.push_back(strOut + " file generated ");
    log.push_back("End of Simulation");
    progress.push_back("iteration ");
    EXPECT_EQ(mLog.Texts(), log) << uJobs;
    EXPECT_EQ(mProgress, progress) << uJobs;
    EXPECT_EQ(mPrompts.Messages(), (std::vector<std::string>{"End of Simulation"})) << uJobs;
    EXPECT_EQ(ReadBytes(strOut), strExpected + REDUCED_HEAD + "\n") << uJobs;
    // Finished runs are counted up to all six, never twice the same count.
    ASSERT_FALSE(mFinished.empty()) << uJobs;
    EXPECT_TRUE(std::is_sorted(mFinished.begin(), mFinished.end())) << uJobs;
    EXPECT_EQ(std::adjacent_find(mFinished.begin(), mFinished.end()), mFinished.end()) << uJobs;
    EXPECT_EQ(mFinished.back(), 6u) << uJobs;
    // After the sweep, the objects of the run that does not take place: an empty report.
    EXPECT_EQ(mpCommand->SimulationReport(),
              "Total simulation Time = 0.000\n\n*****Vars*****\n\n*****Channels*****\n\n*****Links*****\n")
        << uJobs;
  }
}

TEST_F(NetRunTest, AFailedRunOfASweepOnThreadsEndsItAsTheSequentialSweepDoes) {
  // The second run names link 7, which the node does not have. The third run has no DURATION:
  // it would go on for ever, so it must be abandoned when the second fails.
  const std::string strOut = mDir.Path("out.txt");
  for (const unsigned uJobs : {1u, 4u}) {
    ClearRecords();
    std::filesystem::remove(strOut);
    mpCommand = std::make_unique<CNetSimCommand>(
        Net("@ FILEOUT = \"" + strOut + "\"\n# DURATION = ( 10000 0 )\n# L = ( 1 7 )\n"
            "L ( @ L ) , ( 1000000 100 1000 0 F WFQ ) , ( 50 )\nN ( 1 ) , ( 1 )\n"),
        Host(), CNetSimCommand::RUN_GO, 1u);
    mpCommand->SetJobs(uJobs);
    EXPECT_EQ(SimulateGuarded(), ENetSimEnd::RunFailed) << uJobs;
    EXPECT_EQ(mLog.Texts(), (std::vector<std::string>{"Number of iterations: 4", "  Iteration data: DURATION=10000, L=1",
                                                      "  Iteration data: DURATION=10000, L=7"}))
        << uJobs;
    EXPECT_EQ(mPrompts.Messages(),
              (std::vector<std::string>{"Network file description error: 6:Link does not exist in line 5"}))
        << uJobs;
    EXPECT_EQ(mProgress, (std::vector<std::string>{"runs 4", "iteration DURATION=10000, L=1",
                                                   "iteration DURATION=10000, L=7"}))
        << uJobs;
    // The first run's report and nothing else: no REDUCED INFO.
    EXPECT_EQ(ReadBytes(strOut), "Total simulation Time = 10000.000\n\n*****Vars*****\n@DURATION = 10000\n@FILEOUT = " +
                                     strOut + "\n@L = 1\n\n*****Channels*****\n\n*****Links*****\n" + OneLinkReport(1) +
                                     "\n")
        << uJobs;
  }
}

TEST_F(NetRunTest, AKernelErrorInASweepOnThreadsIsWrittenAloneInItsPlace) {
  // 200 link names do not fit in the kernel's name space: both runs fail, and both go on at
  // once, but only the first one's display lines, box and log lines come out.
  std::string strText = "@ DURATION = 1000\n@ FILEOUT = \"" + mDir.Path("out.txt") + "\"\n# A = ( 1 2 )\n";
  for (uint32_t k = 1; k <= 200; ++k) strText += Format("L ( %u ) , ( 1000000 0 1000 0 F ) ;\n", k);
  EXPECT_EQ(Simulate(strText, CNetSimCommand::RUN_GO, 2), ENetSimEnd::RunFailed);
  EXPECT_EQ(mPrompts.Messages(), (std::vector<std::string>{"Simulation error at s_time 0.000\nEmpty Name space"}));
  EXPECT_EQ(mLog.Texts(), (std::vector<std::string>{"Number of iterations: 2", "  Iteration data: A=1",
                                                    "Simulation error at s_time 0.000", "  Empty Name space"}));
  const std::string strDisplay = mDisplay.Text();
  const size_t uAt = strDisplay.find("Empty Name space");
  ASSERT_NE(uAt, std::string::npos);
  EXPECT_EQ(strDisplay.find("Empty Name space", uAt + 1), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(mDir.Path("out.txt")));
}

// Runs without DURATION go on until the run mode or Cancel ends them.
const char* const ENDLESS_SWEEP = "# A = ( 1 2 3 4 5 6 )\n";

TEST_F(NetRunTest, CancelEndsASweepOnThreadsWithoutAWord) {
  const std::string strOut = mDir.Path("out.txt");
  mpCommand = std::make_unique<CNetSimCommand>(Net("@ FILEOUT = \"" + strOut + "\"\n" + std::string(ENDLESS_SWEEP) + ONE_LINK),
                                              Host(), CNetSimCommand::RUN_GO, 1u);
  mpCommand->SetJobs(3);
  EXPECT_EQ(SimulateGuarded([this] {
              for (int i = 0; i < 10000 && Causes() < 3000; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
              mpCommand->Cancel();
            }),
            ENetSimEnd::Cancelled);
  EXPECT_GE(Causes(), 3000u);
  // The first run's line was written when its turn came; nothing after it.
  EXPECT_EQ(mLog.Texts(), (std::vector<std::string>{"Number of iterations: 6", "  Iteration data: A=1"}));
  EXPECT_TRUE(mPrompts.Records().empty());
  EXPECT_FALSE(std::filesystem::exists(strOut));
}

TEST_F(NetRunTest, StopEndsTheRunsInProgressOfASweepOnThreadsAndTheNextOnesGoOn) {
  mpCommand = std::make_unique<CNetSimCommand>(Net(std::string(ENDLESS_SWEEP) + ONE_LINK), Host(),
                                              CNetSimCommand::RUN_GO, 1u);
  mpCommand->SetJobs(2);
  // Every run is endless: the sweep ends only if each stop ends the runs then going on and the
  // runs after them start running again.
  const ENetSimEnd eEnd = SimulateGuarded([&] {
    for (int i = 0; i < 3000 && !mbWorkerEnded; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      mpCommand->SetRunMode(CNetSimCommand::RUN_STOP);
    }
  });
  EXPECT_EQ(eEnd, ENetSimEnd::Completed);
  std::vector<std::string> log = {"Number of iterations: 6"};
  for (int a = 1; a <= 6; ++a) log.push_back(Format("  Iteration data: A=%d", a));
  log.push_back("End of Simulation");
  EXPECT_EQ(mLog.Texts(), log);
  EXPECT_EQ(mFinished.back(), 6u);
}

TEST_F(NetRunTest, StepPausesEveryRunOfASweepOnThreadsUntilTheModeChanges) {
  mpCommand = std::make_unique<CNetSimCommand>(Net(std::string(ENDLESS_SWEEP) + ONE_LINK), Host(),
                                              CNetSimCommand::RUN_GO, 1u);
  mpCommand->SetJobs(3);
  uint32_t uPaused = 0, uLater = 0, uStepped = 0;
  const ENetSimEnd eEnd = SimulateGuarded([&] {
    for (int i = 0; i < 10000 && Causes() < 1000; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    mpCommand->SetRunMode(CNetSimCommand::RUN_STEP);
    // Each run handles at most one more event, then waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    uPaused = Causes();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    uLater = Causes();
    // One signal, one more event of one run.
    mpCommand->Signal();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    uStepped = Causes();
    // A stop releases every waiting run, which ends after one more event; the later runs
    // start running; the cancel ends them.
    mpCommand->SetRunMode(CNetSimCommand::RUN_STOP);
    for (int i = 0; i < 10000 && muFinished < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    mpCommand->Cancel();
  });
  EXPECT_EQ(eEnd, ENetSimEnd::Cancelled);
  EXPECT_FALSE(mpCommand->Waiting());
  EXPECT_EQ(uLater, uPaused);
  EXPECT_EQ(uStepped, uPaused + 1);
  // The three stopped runs were written; the ones started after them ran until the cancel.
  EXPECT_GE(muFinished.load(), 3u);
  ASSERT_GE(mLog.Texts().size(), 4u);
  EXPECT_EQ(mLog.Texts()[3], "  Iteration data: A=3");
}

TEST_F(NetRunTest, ARunRangeHandsItsRunsToTheHostAndWritesNoFile) {
  const std::string strOut = mDir.Path("sweep.txt");
  for (const unsigned uJobs : {1u, 3u}) {
    ClearRecords();
    std::vector<SNetSimRunResult> results;
    SNetSimHost host = Host();
    host.partial = [&results](const SNetSimRunResult& result) { results.push_back(result); };
    CNetSimCommand command(Net("@ FILEOUT = \"" + strOut + "\"\n" + std::string(UNEVEN_SWEEP) + ONE_LINK), host,
                           CNetSimCommand::RUN_GO, 1u);
    command.SetJobs(uJobs);
    command.SetRunRange(2, 4);
    EXPECT_EQ(command.SimulationWorker(), ENetSimEnd::Completed) << uJobs;
    EXPECT_EQ(mLog.Texts(), (std::vector<std::string>{"Number of iterations: 6", "  Iteration data: DURATION=300000, B=y",
                                                      "  Iteration data: DURATION=10000, B=x",
                                                      "  Iteration data: DURATION=10000, B=y"}))
        << uJobs;
    EXPECT_TRUE(mPrompts.Records().empty()) << uJobs;
    EXPECT_FALSE(std::filesystem::exists(strOut)) << uJobs;
    ASSERT_EQ(results.size(), 3u) << uJobs;
    for (uint32_t i = 0; i < 3; ++i) {
      const uint32_t uRun = 2 + i;
      const SNetSimRunResult& r = results[i];
      const uint32_t uDuration = UNEVEN_DURATIONS[uRun - 1];
      EXPECT_EQ(r.uRun, uRun);
      EXPECT_EQ(r.strIteration, Format("DURATION=%u, B=%s", uDuration, UNEVEN_B[uRun - 1]));
      EXPECT_FALSE(r.bFailed);
      EXPECT_EQ(r.fileOut, strOut);
      EXPECT_EQ(r.strReport, Format("Total simulation Time = %u.000\n\n*****Vars*****\n@B = %s\n@DURATION = %u\n@FILEOUT = ",
                                    uDuration, UNEVEN_B[uRun - 1], uDuration) +
                                 strOut + "\n\n*****Channels*****\n\n*****Links*****\n" + OneLinkReport(uDuration / 10000));
      EXPECT_EQ(r.strRows, "");  // no channel, no rows
    }
  }
}

TEST_F(NetRunTest, ARunRangeOutsideTheSweepIsRefused) {
  const struct {
    std::string strText;
    uint32_t uFirst, uLast;
    std::string strBox;
  } cases[] = {
      {std::string(UNEVEN_SWEEP) + ONE_LINK, 5, 7, "The runs 5-7 are not in the sweep of 6 runs"},
      {std::string(UNEVEN_SWEEP) + ONE_LINK, 3, 2, "The runs 3-2 are not in the sweep of 6 runs"},
      {std::string(UNEVEN_SWEEP) + ONE_LINK, 0, 2, "The runs 0-2 are not in the sweep of 6 runs"},
      {"@ DURATION = 10\n" + std::string(ONE_LINK), 1, 1, ""},
  };
  for (const auto& c : cases) {
    ClearRecords();
    const std::string strPath = Net(c.strText);
    CNetSimCommand command(strPath, Host(), CNetSimCommand::RUN_GO, 1u);
    command.SetRunRange(c.uFirst, c.uLast);
    EXPECT_EQ(command.SimulationWorker(), ENetSimEnd::FileError) << c.strBox;
    const std::string strBox = c.strBox.empty()
                                   ? "The runs 1-1 are not in a sweep: " + strPath + " has no iteration variables (it is one run)"
                                   : c.strBox;
    EXPECT_EQ(mPrompts.Messages(), (std::vector<std::string>{strBox}));
    EXPECT_TRUE(mLog.Texts().empty()) << c.strBox;
  }
}

// The results of the runs of the uneven sweep writing to strOut, as each run leaves them.
std::vector<SNetSimRunResult> UnevenResults(const std::string& strOut) {
  std::vector<SNetSimRunResult> results;
  for (uint32_t i = 0; i < 6; ++i) {
    SNetSimRunResult& r = results.emplace_back();
    r.uRun = i + 1;
    r.strIteration = Format("DURATION=%u, B=%s", UNEVEN_DURATIONS[i], UNEVEN_B[i]);
    r.fileOut = strOut;
    r.strReport = Format("report %u\n", i + 1);
    r.strRows = Format("rows of %u\n", i + 1);
  }
  return results;
}

TEST_F(NetRunTest, MergedRunsGiveTheFileLogAndBoxesOfTheWholeSweep) {
  const std::string strOut = mDir.Path("merged.txt");
  WriteBytes(strOut, "an older file\n");
  EXPECT_EQ(MergeNetSimRuns(6, UnevenResults(strOut), Host()), ENetSimEnd::Completed);
  std::vector<std::string> log = {"Number of iterations: 6"};
  std::string strFile;
  std::string strRows;
  for (uint32_t i = 0; i < 6; ++i) {
    log.push_back(Format("  Iteration data: DURATION=%u, B=%s", UNEVEN_DURATIONS[i], UNEVEN_B[i]));
    strFile += Format("report %u\n\n", i + 1);
    strRows += Format("rows of %u\n", i + 1);
  }
  log.push_back(strOut + " file generated ");
  log.push_back("End of Simulation");
  EXPECT_EQ(mLog.Texts(), log);
  EXPECT_EQ(mPrompts.Messages(), (std::vector<std::string>{"End of Simulation"}));
  EXPECT_EQ(ReadBytes(strOut), strFile + REDUCED_HEAD + strRows + "\n");

  // Another file named: every report goes there, and the log names it.
  ClearRecords();
  const std::string strOther = mDir.Path("other.txt");
  EXPECT_EQ(MergeNetSimRuns(6, UnevenResults(strOut), Host(), strOther), ENetSimEnd::Completed);
  EXPECT_EQ(ReadBytes(strOther), strFile + REDUCED_HEAD + strRows + "\n");
  EXPECT_EQ(mLog.Texts()[7], strOther + " file generated ");

  // A failed run: the box, its log lines and its display lines, then nothing.
  ClearRecords();
  std::vector<SNetSimRunResult> failing = UnevenResults(strOut);
  failing[2].bFailed = true;
  failing[2].bLogFailure = true;
  failing[2].strFailure = "Simulation error at s_time 0.000\nEmpty Name space";
  failing[2].strDisplay = "\n**** the kernel's lines\n";
  failing.resize(3);
  EXPECT_EQ(MergeNetSimRuns(6, failing, Host()), ENetSimEnd::RunFailed);
  std::vector<std::string> failedLog(log.begin(), log.begin() + 4);
  failedLog.push_back("Simulation error at s_time 0.000");
  failedLog.push_back("  Empty Name space");
  EXPECT_EQ(mLog.Texts(), failedLog);
  EXPECT_EQ(mPrompts.Messages(), (std::vector<std::string>{failing[2].strFailure}));
  EXPECT_EQ(mDisplay.Text(), failing[2].strDisplay);
  EXPECT_EQ(ReadBytes(strOut), "report 1\n\nreport 2\n\n");
}

TEST(NetSimPart, ATextHoldsEveryByteOfItsRuns) {
  SNetSimPart part;
  part.strNet = "data/sweep one.net";
  part.strKey = NetSimSweepKey("L ( 1 )\n", 7u);
  part.uRuns = 9;
  part.uFirst = 4;
  part.uLast = 5;
  SNetSimRunResult a;
  a.uRun = 4;
  a.strIteration = "A=1, B=x";
  a.fileOut = "out.txt";
  // Line ends, field-like lines and a zero byte inside the texts.
  a.strReport = "Total\n\nend 0\nrun 3\n" + std::string(1, '\0') + "last";
  a.strRows = "\n";
  a.strSimInfo = "PT";
  SNetSimRunResult b;
  b.uRun = 5;
  b.bFailed = true;
  b.bLogFailure = true;
  b.strFailure = "Simulation error at s_time 0.000\nEmpty Name space";
  b.strDisplay = "\n**** lines\n";
  part.results = {a, b};
  SNetSimPart back;
  std::string strError;
  ASSERT_TRUE(ReadNetSimPart(NetSimPartText(part), back, strError)) << strError;
  EXPECT_EQ(back.strNet, part.strNet);
  EXPECT_EQ(back.strKey, part.strKey);
  EXPECT_EQ(std::tie(back.uRuns, back.uFirst, back.uLast), std::tie(part.uRuns, part.uFirst, part.uLast));
  ASSERT_EQ(back.results.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const SNetSimRunResult& x = back.results[i];
    const SNetSimRunResult& y = part.results[i];
    EXPECT_EQ(std::tie(x.uRun, x.strIteration, x.strDisplay, x.bFailed, x.strFailure, x.bLogFailure, x.fileOut,
                       x.strReport, x.strSimInfo, x.strRows),
              std::tie(y.uRun, y.strIteration, y.strDisplay, y.bFailed, y.strFailure, y.bLogFailure, y.fileOut,
                       y.strReport, y.strSimInfo, y.strRows))
        << i;
  }
  EXPECT_FALSE(back.results[1].fileOut.has_value());
}

TEST(NetSimPart, TextsThatAreNoWholePartAreRefused) {
  SNetSimPart part;
  part.strNet = "s.net";
  part.strKey = NetSimSweepKey("x", std::nullopt);
  part.uRuns = 3;
  part.uFirst = 1;
  part.uLast = 2;
  part.results.resize(2);
  part.results[0].uRun = 1;
  part.results[1].uRun = 2;
  const std::string strText = NetSimPartText(part);
  SNetSimPart shorter = part;
  shorter.results.pop_back();
  SNetSimPart wrongRun = part;
  wrongRun.results[1].uRun = 3;
  SNetSimPart pastRuns = part;
  pastRuns.uLast = 4;
  const struct {
    std::string strText;
    std::string strError;
  } cases[] = {
      {"Total simulation Time = 1.000\n", "is not a part of a netsim sweep (tarve-cli netsim --runs)"},
      {strText.substr(0, strText.size() - 7), "is cut short (the run that wrote it did not finish)"},
      {strText.substr(0, strText.size() / 2), "is damaged (a field is not well formed)"},
      {NetSimPartText(shorter), "lacks runs of its range 1-2"},
      {NetSimPartText(wrongRun), "holds its runs out of order (run 3)"},
      {NetSimPartText(pastRuns), "does not say which runs of which sweep it holds"},
  };
  for (const auto& c : cases) {
    SNetSimPart back;
    std::string strError;
    EXPECT_FALSE(ReadNetSimPart(c.strText, back, strError)) << c.strError;
    EXPECT_EQ(strError, c.strError);
  }
}

TEST(NetSimPart, TheKeyTellsFilesAndSeedsApart) {
  EXPECT_EQ(NetSimSweepKey("a", 1u), NetSimSweepKey("a", 1u));
  EXPECT_NE(NetSimSweepKey("a", 1u), NetSimSweepKey("b", 1u));
  EXPECT_NE(NetSimSweepKey("a", 1u), NetSimSweepKey("a", 2u));
  EXPECT_NE(NetSimSweepKey("a", 1u), NetSimSweepKey("a", std::nullopt));
  // FNV-1a of no byte is its offset basis.
  EXPECT_EQ(NetSimSweepKey("", std::nullopt), "cbf29ce484222325 -");
}

// A part of runs uFirst to uLast of a sweep of uRuns, each run a result of its own.
SNetSimPart Part(uint32_t uRuns, uint32_t uFirst, uint32_t uLast, const std::string& strKey = "k") {
  SNetSimPart part;
  part.strKey = strKey;
  part.uRuns = uRuns;
  part.uFirst = uFirst;
  part.uLast = uLast;
  for (uint32_t u = uFirst; u <= uLast; ++u) {
    part.results.emplace_back().uRun = u;
    part.results.back().strIteration = Format("A=%u", u);
  }
  return part;
}

TEST(NetSimPart, PartsJoinInRunOrderOnlyWhenTheyCoverTheSweepOnce) {
  SNetSimPart failing = Part(6, 3, 4);
  failing.results[0].bFailed = true;
  failing.results.pop_back();
  const struct {
    std::vector<SNetSimPart> parts;
    std::string strError;  // empty: they join
    std::vector<uint32_t> runs;
  } cases[] = {
      {{Part(6, 4, 6), Part(6, 1, 1), Part(6, 2, 3)}, "", {1, 2, 3, 4, 5, 6}},
      {{Part(6, 1, 6)}, "", {1, 2, 3, 4, 5, 6}},
      // Runs after a failed one are left out, as the sweep writes none of them.
      {{Part(6, 1, 2), failing, Part(6, 5, 6)}, "", {1, 2, 3}},
      {{Part(6, 1, 3), Part(6, 3, 6)}, "The runs 1-3 of p1 and 3-6 of p2 overlap", {}},
      {{Part(6, 1, 2), Part(6, 4, 6)}, "The runs 3-3 are in no part", {}},
      {{Part(6, 2, 6)}, "The runs 1-1 are in no part", {}},
      {{Part(6, 1, 2), Part(6, 3, 5)}, "The runs 6-6 are in no part", {}},
      {{Part(6, 1, 2), Part(6, 3, 6, "other")},
       "p1 and p2 are parts of different sweeps (another network file, seed or number of runs)", {}},
      {{Part(6, 1, 2), Part(7, 3, 7)},
       "p1 and p2 are parts of different sweeps (another network file, seed or number of runs)", {}},
      {{}, "No part to join", {}},
  };
  for (const auto& c : cases) {
    std::vector<SNetSimRunResult> results;
    uint32_t uRuns = 0;
    std::string strError;
    const bool bJoined = JoinNetSimParts(c.parts, {"p1", "p2", "p3"}, results, uRuns, strError);
    EXPECT_EQ(bJoined, c.strError.empty()) << c.strError;
    EXPECT_EQ(strError, c.strError);
    std::vector<uint32_t> runs;
    for (const SNetSimRunResult& r : results) runs.push_back(r.uRun);
    if (bJoined) {
      EXPECT_EQ(runs, c.runs) << c.strError;
      EXPECT_EQ(uRuns, 6u);
    }
  }
}

TEST_F(NetRunTest, TheSampledTraceGetsOneLineInEvery1002AndTheLastLineIsKept) {
  // Every line through the full trace, and the sampled ones beside it, over the runs of a sweep:
  // the count goes on from one run to the next.
  std::vector<std::string> all, sampled;
  SNetSimHost host = Host();
  host.trace = [&](const std::string&, const std::string& strLine) { all.push_back(strLine); };
  host.sampled = [&](const std::string& strTag, const std::string& strLine) {
    EXPECT_EQ(strLine.substr(15, 10), Format("%10s", strTag.c_str()).substr(0, 10));
    sampled.push_back(strLine);
  };
  CNetSimCommand command(Net("@ DURATION = 300000\n# A = ( 1 2 )\n" + std::string(ONE_LINK)), std::move(host),
                         CNetSimCommand::RUN_GO, 1u);
  EXPECT_EQ(command.LastTraceLine(), "");
  ASSERT_EQ(command.SimulationWorker(), ENetSimEnd::Completed);
  ASSERT_GT(all.size(), 3u * 1002u);
  std::vector<std::string> expected;
  for (size_t i = 1001; i < all.size(); i += 1002) expected.push_back(all[i]);
  EXPECT_EQ(sampled, expected);
  EXPECT_EQ(command.LastTraceLine(), all.back());
}

TEST_F(NetRunTest, WithoutATraceNoLineIsMade) {
  SNetSimHost host = Host();
  host.trace = nullptr;
  CNetSimCommand command(Net("@ DURATION = 1000\n" + std::string(ONE_LINK)), std::move(host), CNetSimCommand::RUN_GO,
                         1u);
  ASSERT_EQ(command.SimulationWorker(), ENetSimEnd::Completed);
  ASSERT_NE(command.Simulator(), nullptr);
  EXPECT_FALSE(command.Simulator()->Tracing());
  EXPECT_EQ(command.LastTraceLine(), "");
}

TEST(NetSimSeedSetting, ReadsTheSeedKeyOfTheSimulatorSection) {
  TempDir dir;
  const struct {
    const char* pszFile;
    std::optional<uint32_t> uSeed;
  } cases[] = {
      {"", std::nullopt},
      {"[NetSimulation]\nSeed=42\n", 42u},
      {"[netsimulation]\nseed = 4294967295\n", 4294967295u},
      {"[NetSimulation]\nSeed=\n", std::nullopt},
      {"[NetSimulation]\nSeed=abc\n", std::nullopt},
      {"[NetSimulation]\nSeed=-1\n", std::nullopt},
      {"[NetSimulation]\nSeed=4294967296\n", std::nullopt},
      {"[Network]\nSeed=42\n", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::string strPath = dir.Path("TARVE.ini");
    WriteBytes(strPath, c.pszFile);
    EXPECT_EQ(NetSimSeedSetting(CSettings(strPath)), c.uSeed) << c.pszFile;
  }
}

}  // namespace
}  // namespace tarve
