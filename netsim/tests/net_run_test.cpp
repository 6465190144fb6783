#include "netsim/net_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/format.h"
#include "base/log.h"
#include "netsim/kernel/tests/kernel_streams.h"
#include "traffic/tests/test_files.h"

namespace tarve {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// One link of 1 Mb/s with a 100 us delay and 1000-bit packets at load 50: five background
// flows of 100 000 b/s, each sending one packet every 10 ms from time 0. The five packets of a
// burst leave one after the other (1 ms each) and arrive 1.1, 2.1, ... 5.1 ms after the burst.
const char* const ONE_LINK =
    "L ( 1 ) , ( 1000000 100 1000 0 F WFQ ) , ( 50 )\n"
    "N ( 1 ) , ( 1 )\n";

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
    return host;
  }

  ENetSimEnd Simulate(const std::string& strText, int iRunMode = CNetSimCommand::RUN_GO) {
    mpCommand = std::make_unique<CNetSimCommand>(Net(strText), Host(), iRunMode, 1u);
    return mpCommand->SimulationWorker();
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
