/*
 * Checks the admission simulation at three levels: the set of tests built from the ticked choices,
 * the run itself and the dialog that logs single points and sweeps. A run draws arrivals from a
 * generator seeded with 0 and offers each flow to the whole set, after which CollectResult reads
 * the figures. Because the draws repeat, results are compared for exact equality between runs,
 * threads and runners; only measured times are left out. The dialog tests capture the log and
 * check its lines by position, so the layout of the report is part of what they fix.
 */
#include "admission/admission_sim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "admission/admission_sim_dlg.h"
#include "base/format.h"
#include "base/log.h"
#include "base/random15.h"

namespace tarve {
namespace {

using Lines = std::vector<std::string>;

// The sample workload of the repository: news_small (10 flows) and onoff_small (4 flows),
// each with 1500 or more envelope samples and 4 segments.
CWorkload SampleWorkload() {
  // The path is relative, so the tests must be started from a directory that has the samples two
  // levels up. EXPECT is used because the ASSERT macros return without a value and do not compile
  // in a function that returns one.
  CWorkload workload;
  CRecordingPrompts prompts;
  const bool bRead = workload.LoadListFile(prompts, "../../samples/workload.wde");
  EXPECT_TRUE(bRead);
  return workload;
}

// A file that cannot be opened gives an empty list, so callers check the number of lines before
// they index.
Lines ReadLines(const std::string& strPath) {
  Lines lines;
  std::ifstream in(strPath);
  for (std::string strLine; std::getline(in, strLine);) lines.push_back(strLine);
  return lines;
}

// The log lines of body(), without their time prefix.
template <class Body>
Lines Logged(Body&& body) {
  // The capture covers just the call of body(), and the texts are taken while it still exists.
  CLogCapture log;
  body();
  return log.Texts();
}

AdmissionSimParameters SmallRun(const CWorkload& workload, uint32_t uFlows) {
  AdmissionSimParameters sim;
  // The parameters keep a pointer to the workload, so it must outlive every run that uses them.
  sim.pWorkload = &workload;
  sim.uUsableLoads = UsableLoads(workload);
  sim.uFlows = uFlows;
  sim.dLoad = 20.0;
  sim.uC = 60000000;
  return sim;
}

// The abort flag is never set and there is no arrival callback, so the run goes to its natural end
// on the calling thread. Progress is thrown away, and an error text fails the test at once.
ESimRunEnd RunOnce(const AdmissionSimParameters& sim, CAdmissionTestSet& tests) {
  SSimProgress progress;
  const std::atomic<bool> bAbort{false};
  std::string strError;
  const ESimRunEnd eEnd = RunAdmissionSimulation(sim, tests, progress, bAbort, nullptr, strError);
  EXPECT_EQ(strError, "");
  return eEnd;
}

const SimTestChoice ALL = {true, true, true, true, true, true, true, true};

// The eight choices select E, F, C, G, S, T, H and L in that order. P and M are present even when
// nothing is ticked.
TEST(AdmissionTestSet, TickedTestsInColumnOrderThenTheConstantRateOnes) {
  EXPECT_EQ(CAdmissionTestSet(ALL).Codes(), "EFCGSTHLPM");
  EXPECT_EQ(CAdmissionTestSet(SimTestChoice{}).Codes(), "PM");
  // The third and fifth ticks stand for C and S, so the set holds those two plus the two
  // constant-rate tests.
  CAdmissionTestSet two({false, false, true, false, true, false, false, false});
  ASSERT_EQ(two.Count(), 4u);
  EXPECT_STREQ(two.Test(0).GetName(), "EDF(C.Hull)");
  EXPECT_STREQ(two.Test(1).GetName(), "GPS(S.Opt) ");
  EXPECT_STREQ(two.Test(2).GetName(), "CBR(Peak)  ");
  EXPECT_STREQ(two.Test(3).GetName(), "CBR(Mean)  ");
  // One column alone, as a parallel run builds it.
  const char* const names[] = {"EDF(C.Hull)", "GPS(S.Opt) ", "CBR(Peak)  ", "CBR(Mean)  "};
  for (size_t c = 0; c < 4; ++c) {
    // The column counts within the chosen set and not among the eight ticks: here column 0 is the
    // convex hull test and column 2 is CBR(Peak).
    CAdmissionTestSet one({false, false, true, false, true, false, false, false}, c);
    ASSERT_EQ(one.Count(), 1u);
    EXPECT_STREQ(one.Test(0).GetName(), names[c]);
  }
}

TEST(UsableLoads, CountingStopsAtTheFirstLoadWithoutFlows) {
  CWorkload workload;
  workload.muNumLoads = 3;
  workload.mLoads[0].muN = 2;
  workload.mLoads[1].muN = 0;
  workload.mLoads[2].muN = 5;
  // Load 2 has flows, but it lies behind the empty load 1 and so does not count.
  EXPECT_EQ(UsableLoads(workload), 1u);
  workload.mLoads[0].muN = 0;
  EXPECT_EQ(UsableLoads(workload), 0u);
}

// The flows trace shows the draws of the generator seeded with 0, in their order: load,
// delay, duration, next arrival (hops are fixed here), each u = value / 32767.
TEST(AdmissionSimulation, FlowsTraceHeaderAndTheDrawsInTheirOrder) {
  const CWorkload workload = SampleWorkload();
  AdmissionSimParameters sim = SmallRun(workload, 30);
  sim.bTrace = true;
  sim.strTracePath = ::testing::TempDir() + "flows_trace_test.log";
  CAdmissionTestSet tests(ALL);
  ASSERT_EQ(RunOnce(sim, tests), ESimRunEnd::Finished);
  const Lines lines = ReadLines(sim.strTracePath);
  // Four header lines, then one line for each of the 30 arrivals.
  ASSERT_EQ(lines.size(), 4u + 30u);
  EXPECT_EQ(lines[0], "Traffic trace");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2],
            "Load  Deadline(s)   Duration(s)     StartTime(s)   Hops Sigma(bits)     Rho(b/s)  Peak(b/s)  EFCGSTHLPM");
  EXPECT_EQ(lines[3], std::string(109, '-'));

  CRandom15 source(0);
  const auto u = [&] { return static_cast<double>(source.Next()) / 32767.0; };
  // The exponential variate by inversion. A draw of exactly 0 is replaced, since log(0) would give
  // an infinite time.
  const auto expntl = [&](double x) {
    double v = u();
    if (v == 0.0) v = 1e-10;
    return -x * std::log(v);
  };
  // Simulated time in whole microseconds. The fraction of each interval is cut off, so the
  // expected start times must be summed the same way and not as doubles.
  int64_t iArrival = 0;
  for (int k = 0; k < 3; ++k) {
    // The load is the integer part of a uniform draw over the two usable loads. The 0.00001 keeps
    // the largest draw, u = 1, at 1.99999 and so at index 1 instead of 2.
    const double dLoad = 0.0 + (2.0 - 0.00001 - 0.0) * u();
    const double dDelay = 0.1 + (1.5 - 0.1) * u();
    const double dDuration = expntl(100.0);
    // Mean time between arrivals: a mean duration of 100 s at an offered load of 20 Erlangs gives
    // one arrival every 5 s.
    const double dNext = expntl(100.0 / 20.0);
    const std::string strLine = lines[4 + k];
    // The compared part is 2 + 13 + 12 + 15 + 5 characters of fields plus four gaps of two, 55 in
    // all. The swapped order of any two draws would change these columns.
    EXPECT_EQ(strLine.substr(0, 55), Format("%2u  %13.6f  %12.6f  %15.6f  %5u", static_cast<uint32_t>(dLoad), dDelay,
                                            dDuration, static_cast<double>(iArrival) / 1e6, 1u))
        << "arrival " << k + 1;
    // The tests' part: sigma, rho and peak of "GPS(S.Opt) ", then one verdict per test.
    const std::string strVerdicts = strLine.substr(strLine.size() - 10);
    // One character for each of the ten tests in ALL. Only the alphabet is checked here, not the
    // verdicts themselves.
    EXPECT_EQ(strVerdicts.find_first_not_of(".X"), std::string::npos) << strLine;
    iArrival += static_cast<int64_t>(dNext * 1e6);
    // A departure due before the next arrival takes a draw of nothing, so the sequence of
    // draws is the arrivals' alone.
  }
  std::remove(sim.strTracePath.c_str());
}

TEST(AdmissionSimulation, TwoRunsOfTheSameParametersGiveTheSameResults) {
  const CWorkload workload = SampleWorkload();
  AdmissionSimParameters sim = SmallRun(workload, 400);
  sim.bHopsDist = true;
  CAdmissionTestSet tests(ALL);
  // This covers state that could leak between runs: a reused set must be cleared fully by the run,
  // or its second result would differ from that of the fresh set.
  ASSERT_EQ(RunOnce(sim, tests), ESimRunEnd::Finished);
  const SSimPointResult first = CollectResult(tests, sim.uFlows);
  // The same set again (reset by the run) and a fresh set.
  ASSERT_EQ(RunOnce(sim, tests), ESimRunEnd::Finished);
  const SSimPointResult again = CollectResult(tests, sim.uFlows);
  CAdmissionTestSet fresh(ALL);
  ASSERT_EQ(RunOnce(sim, fresh), ESimRunEnd::Finished);
  const SSimPointResult other = CollectResult(fresh, sim.uFlows);
  for (const SSimPointResult* p : {&again, &other}) {
    EXPECT_EQ(p->failRatio, first.failRatio);
    EXPECT_EQ(p->meanBW, first.meanBW);
    EXPECT_EQ(p->peakBW, first.peakBW);
  }
  // A link of 60 Mb/s for 20 Erlangs of flows of 1 to 7 Mb/s: some tests reject.
  double dMostFailures = 0.0;
  for (double d : first.failRatio) dMostFailures = std::max(dMostFailures, d);
  // Guards against an empty comparison: if no test rejected anything, equal failure ratios would
  // prove little.
  EXPECT_GT(dMostFailures, 0.0);
}

// As the progress window runs it: the run on a worker thread, its progress and the tests'
// counts read whole from another thread while it goes on, and "Abort" from that thread. A run
// watched to its end gives the results and the texts of a run nobody watched. The test's own
// signals are relaxed atomics: they order nothing between the threads.
TEST(AdmissionSimulation, ProgressIsReadAndTheRunAbortedFromAnotherThread) {
  const CWorkload workload = SampleWorkload();
  const AdmissionSimParameters sim = SmallRun(workload, 2000);
  // The unwatched run is the reference that the watched run must reproduce.
  CAdmissionTestSet alone(ALL);
  SSimProgress aloneProgress;
  const std::atomic<bool> bNoAbort{false};
  std::string strError;
  ASSERT_EQ(RunAdmissionSimulation(sim, alone, aloneProgress, bNoAbort, nullptr, strError), ESimRunEnd::Finished);
  const SSimPointResult expected = CollectResult(alone, sim.uFlows);
  const SSimProgressTexts expectedTexts = MakeProgressTexts(aloneProgress, alone, sim.uFlows, sim.uFlows, 0);

  for (const bool bAbortIt : {false, true}) {
    SCOPED_TRACE(bAbortIt ? "aborted" : "to the end");
    CAdmissionTestSet tests(ALL);
    SSimProgress progress;
    std::atomic<bool> bAbort{false};
    std::atomic<uint32_t> uReads{0};
    std::atomic<bool> bOver{false};
    ESimRunEnd eEnd = ESimRunEnd::Failed;
    std::string strRunError;
    std::thread worker([&] {
      // Called inside the run, on the worker thread. Holding arrival 1000 of 2000 keeps a fast run
      // from ending before the watcher has read it three times or, in the abort case, before the
      // flag is set.
      const auto onArrival = [&](uint32_t k) {
        // Halfway, the run waits until the watcher has read it, or for "Abort".
        if (k == sim.uFlows / 2)
          while (bAbortIt ? !bAbort.load() : uReads.load(std::memory_order_relaxed) < 3) std::this_thread::yield();
      };
      // eEnd and strRunError are plain variables written by the worker. The watcher reads them
      // only after join, which provides the ordering that the relaxed bOver does not.
      eEnd = RunAdmissionSimulation(sim, tests, progress, bAbort, onArrival, strRunError);
      bOver.store(true, std::memory_order_relaxed);
    });
    while (!bOver.load(std::memory_order_relaxed)) {
      // Loaded once and passed on, because the worker keeps advancing the counter. The text is
      // then checked against the same k it was made from.
      const uint32_t k = progress.muFlow.load(std::memory_order_relaxed);
      const SSimProgressTexts texts = MakeProgressTexts(progress, tests, k, sim.uFlows, 0);
      EXPECT_EQ(texts.strFlows, Format("Flows %8u/%8u", k, sim.uFlows));
      // Each test contributes one line, so a text read in the middle of the run must still be
      // complete.
      EXPECT_EQ(std::count(texts.strTests.begin(), texts.strTests.end(), '\n'), static_cast<long>(tests.Count()));
      uReads.fetch_add(1, std::memory_order_relaxed);
      // The worker cannot pass arrival 1000 without the flag, so the run is sure to be cut short
      // and muFlow stays below 2000.
      if (bAbortIt && k >= 100) bAbort = true;
    }
    worker.join();
    EXPECT_EQ(strRunError, "");
    EXPECT_GE(uReads.load(), 3u);
    if (bAbortIt) {
      EXPECT_EQ(eEnd, ESimRunEnd::Aborted);
      EXPECT_LT(progress.muFlow.load(), sim.uFlows);
      continue;
    }
    ASSERT_EQ(eEnd, ESimRunEnd::Finished);
    const SSimPointResult result = CollectResult(tests, sim.uFlows);
    EXPECT_EQ(result.failRatio, expected.failRatio);
    EXPECT_EQ(result.meanUtil, expected.meanUtil);
    EXPECT_EQ(result.meanBW, expected.meanBW);
    EXPECT_EQ(result.peakBW, expected.peakBW);
    const SSimProgressTexts texts = MakeProgressTexts(progress, tests, sim.uFlows, sim.uFlows, 0);
    EXPECT_EQ(texts.strTests, expectedTexts.strTests);
    EXPECT_EQ(texts.strStatistics, expectedTexts.strStatistics);
    EXPECT_EQ(texts.strSimTime, expectedTexts.strSimTime);
  }
}

TEST(AdmissionSimulation, OneFlowOffersNothingAndHopsCoverTheirRange) {
  const CWorkload workload = SampleWorkload();
  CAdmissionTestSet tests(SimTestChoice{});
  // With a single flow the tests end with no failure and a peak of 0, so that flow is neither
  // admitted nor rejected by them.
  AdmissionSimParameters sim = SmallRun(workload, 1);
  ASSERT_EQ(RunOnce(sim, tests), ESimRunEnd::Finished);
  EXPECT_EQ(tests.Test(0).Failures(), 0u);
  EXPECT_EQ(tests.Test(0).PeakBW(), 0.0);

  sim = SmallRun(workload, 200);
  // 200 arrivals over five possible values are plenty to meet each one, and the fixed seed makes
  // the outcome the same every time.
  sim.bHopsDist = true;
  sim.uHopsLow = 1;
  sim.uHopsHigh = 5;
  sim.bTrace = true;
  sim.strTracePath = ::testing::TempDir() + "flows_hops_test.log";
  ASSERT_EQ(RunOnce(sim, tests), ESimRunEnd::Finished);
  std::set<int> hops;
  const Lines lines = ReadLines(sim.strTracePath);
  // The hops field ends at column 54, so the cut at 52 holds its last three characters. stoi skips
  // the leading blanks and stops at the first character that is not a digit.
  for (size_t i = 4; i < lines.size(); ++i) hops.insert(std::stoi(lines[i].substr(52, 5)));
  EXPECT_EQ(hops, (std::set<int>{1, 2, 3, 4, 5}));
  std::remove(sim.strTracePath.c_str());
}

TEST(AdmissionSimulation, RefusedBeforeTheRun) {
  CWorkload workload = SampleWorkload();
  CAdmissionTestSet tests(ALL);
  AdmissionSimParameters sim = SmallRun(workload, 10);
  EXPECT_EQ(SimulationRefusal(sim, tests), "");
  sim.uUsableLoads = 0;
  EXPECT_EQ(SimulationRefusal(sim, tests),
            "There is no load to draw flows from: the first load of the workload has no flow (N = 0)");
  // The change reaches sim through its pointer to the workload. uUsableLoads goes back to 2 so
  // that the missing load does not mask the segment check and load 1 is among those examined.
  workload.muSegCount[1] = 3;
  sim.uUsableLoads = 2;
  EXPECT_EQ(SimulationRefusal(sim, tests), "Load \"onoff_small\" has 3 segments; the test RC-EDF(STS) needs 4");
}

// "Simulate" in every mode on a runner of the calling thread.
CAdmissionSimDlg SmallDlg(const CWorkload& workload) {
  CAdmissionSimDlg dlg(&workload);
  // The remaining fields keep their defaults, which the expected header lines show: one hop,
  // delays of 0.1 to 1.5 s and a mean duration of 100 s.
  dlg.mdLoad = 20.0;
  dlg.muFlows = 300;
  dlg.muBW = 60000000;
  return dlg;
}

// The lines with the cells of the TEST TI. rows, which are wall-clock measurements, left out.
Lines WithoutTimes(const Lines& lines) {
  // bTimes is switched on by the title of the time block and off by the next title or rule. Within
  // the block each data row is cut to its label, while the title and the row of test names stay,
  // so a missing row or column name is still noticed.
  Lines out;
  bool bTimes = false;
  for (const std::string& strLine : lines) {
    // rfind with position 0 asks whether the line starts with the stars. substr(0, 12) below is
    // valid for an empty line too, because position 0 is never past the end.
    if (strLine.rfind("***", 0) == 0 || strLine == std::string(84, '=')) bTimes = strLine == "***Peak Test time***";
    const std::string strLabel = strLine.substr(0, 12);
    const bool bNames = strLabel == "        Load" || strLabel == "        Hops";
    if (strLabel == "    TEST TI." || (bTimes && !bNames && strLine.rfind("***", 0) != 0))
      out.push_back(strLabel + " <times>");
    else
      out.push_back(strLine);
  }
  return out;
}

TEST(AdmissionSimDlg, SinglePointLogsTheHeaderAndFiveRows) {
  const CWorkload workload = SampleWorkload();
  CAdmissionSimDlg dlg = SmallDlg(workload);
  // The fourth tick alone, so the table has three columns: GPS(Optim) and the two constant-rate
  // tests.
  dlg.mTests = {false, false, false, true, false, false, false, false};
  CRecordingPrompts prompts;
  CDirectSimRunner runner;
  const Lines lines = Logged([&] { EXPECT_TRUE(dlg.OnSimulate(prompts, runner)); });
  // A blank line, a rule, two header lines, the names, five rows and the closing rule.
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], std::string(84, '='));
  EXPECT_EQ(lines[2],
            "Simulations of Schedulabilty  Link capacity = 60000000 Flows = 300 Delay = 0.100000,1.500000s  Duration = "
            "100.000000");
  EXPECT_EQ(lines[3], " Load 20.00 Hops 1");
  // Every cell is "%12s " of the 11-character name.
  EXPECT_EQ(lines[4], std::string(13, ' ') + " GPS(Optim)  " + " CBR(Peak)   " + " CBR(Mean)   ");
  const char* labels[] = {"CALL ACCEP. ", " MEAN UTIL. ", "   MEAN BW. ", "   PEAK BW. ", "   TEST TI. "};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(lines[5 + i].substr(0, 13), std::string(" ") + labels[i]) << lines[5 + i];
    // A label of 13 characters and three cells of 13 each, 52 in all. A value too wide for its
    // cell would push the columns out of line and fail here.
    EXPECT_EQ(lines[5 + i].size(), 13u + 3 * 13u) << lines[5 + i];
  }
  EXPECT_EQ(lines[10], std::string(84, '='));
  EXPECT_EQ(prompts.WaitCount(), 1);
}

TEST(AdmissionSimDlg, LoadSweepBlocksAndTheirOrder) {
  const CWorkload workload = SampleWorkload();
  CAdmissionSimDlg dlg = SmallDlg(workload);
  dlg.mTests = SimTestChoice{};
  dlg.meSweep = ESimSweep::Load;
  dlg.muLoadFrom = 10;
  dlg.muLoadTo = 20;
  dlg.muLoadInc = 5;
  CRecordingPrompts prompts;
  CDirectSimRunner runner;
  const Lines lines = Logged([&] { EXPECT_TRUE(dlg.OnSimulate(prompts, runner)); });
  // Three heading lines, the sweep line, five blocks of a title, a names line and three points,
  // and the closing rule: 30 lines. The points are loads 10, 15 and 20.
  ASSERT_EQ(lines.size(), 3u + 1 + 5 * (2 + 3) + 1);
  EXPECT_EQ(lines[3], "->LOAD ITERATION   Hops fixed 1");
  const char* titles[] = {"***Call acceptance prob.***", "***Mean utilisation***", "***Mean Bandwidth***",
                          "***Peak Bandwidth***", "***Peak Test time***"};
  for (int b = 0; b < 5; ++b) {
    const size_t uAt = 4 + 5 * b;
    EXPECT_EQ(lines[uAt], titles[b]);
    EXPECT_EQ(lines[uAt + 1], "        Load  CBR(Peak)    CBR(Mean)   ");
    EXPECT_EQ(lines[uAt + 2].substr(0, 13), "          10 ");
    EXPECT_EQ(lines[uAt + 3].substr(0, 13), "          15 ");
    EXPECT_EQ(lines[uAt + 4].substr(0, 13), "          20 ");
  }
  EXPECT_EQ(lines.back(), std::string(84, '='));
}

TEST(AdmissionSimDlg, HopSweepHeader) {
  const CWorkload workload = SampleWorkload();
  CAdmissionSimDlg dlg = SmallDlg(workload);
  dlg.mTests = SimTestChoice{};
  // Few flows are enough, as only the layout is checked.
  dlg.muFlows = 50;
  dlg.meSweep = ESimSweep::Hops;
  dlg.muHopsFrom = 2;
  dlg.muHopsTo = 3;
  CRecordingPrompts prompts;
  CDirectSimRunner runner;
  const Lines lines = Logged([&] { dlg.OnSimulate(prompts, runner); });
  ASSERT_GT(lines.size(), 8u);
  EXPECT_EQ(lines[3], "->HOPS ITERATION  Load fixed: 20.00");
  EXPECT_EQ(lines[5], "        Hops  CBR(Peak)    CBR(Mean)   ");
  EXPECT_EQ(lines[6].substr(0, 13), "           2 ");
  EXPECT_EQ(lines[7].substr(0, 13), "           3 ");
}

TEST(AdmissionSimDlg, MissingParametersAndWorkload) {
  const CWorkload workload = SampleWorkload();
  struct {
    double dLoad;
    uint32_t uFlows;
    double dLow, dHigh;
  } cases[] = {{0.0, 10, 0.1, 1.5}, {20.0, 0, 0.1, 1.5}, {20.0, 10, 0.0, 1.5}, {20.0, 10, 0.1, 0.0}};
  for (const auto& c : cases) {
    CAdmissionSimDlg dlg(&workload);
    dlg.mdLoad = c.dLoad;
    dlg.muFlows = c.uFlows;
    dlg.mdDelayLow = c.dLow;
    dlg.mdDelayHigh = c.dHigh;
    CRecordingPrompts prompts;
    CDirectSimRunner runner;
    // The refusal comes before anything is written, so the log stays empty, header included. Each
    // case has exactly one parameter at zero.
    EXPECT_TRUE(Logged([&] { EXPECT_FALSE(dlg.OnSimulate(prompts, runner)); }).empty());
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].strText, SIM_PARAMETERS_MESSAGE);
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning);
  }
  CAdmissionSimDlg none(nullptr);
  CRecordingPrompts prompts;
  CDirectSimRunner runner;
  EXPECT_FALSE(none.OnSimulate(prompts, runner));
  ASSERT_EQ(prompts.Records().size(), 1u);
  EXPECT_EQ(prompts.Records()[0].strText, "Error obtaining workload information");
}

// A kernel error ends the run, not the program: the sweep stops, the completed points keep
// their rows, and the error is in the log and a message box. A delay range the wrong way
// round is the variates' argument error.
TEST(AdmissionSimDlg, AFailedRunIsReportedAndTheProgramGoesOn) {
  const CWorkload workload = SampleWorkload();
  CAdmissionSimDlg dlg = SmallDlg(workload);
  dlg.mTests = SimTestChoice{};
  // The range check fails at the first delay draw, hence the time of 0.000 in the message.
  dlg.mdDelayLow = 1.5;
  dlg.mdDelayHigh = 0.1;
  CRecordingPrompts prompts;
  CDirectSimRunner runner;
  const Lines lines = Logged([&] { EXPECT_FALSE(dlg.OnSimulate(prompts, runner)); });
  // Four heading lines, the two lines of the error and the closing rule. The names line is absent
  // because no point was completed.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[4], "Simulation error at s_time 0.000");
  EXPECT_EQ(lines[5], "uniform Argument Error: a > b");
  EXPECT_EQ(lines[6], std::string(84, '='));
  ASSERT_EQ(prompts.Records().size(), 1u);
  EXPECT_EQ(prompts.Records()[0].strText, "Simulation error at s_time 0.000\nuniform Argument Error: a > b");
  EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Error);
}

// Points run on their own test sets in any order give the lines of one test set in order,
// and a sweep split in ranges merges into the whole.
class CReversedRunner : public CSimRunner {
 public:
  // Does all the work ahead of Run, from the last point to the first, with a new test set for
  // each. The loop tests i before decrementing it, which lets an unsigned index reach 0 and stop.
  void Plan(const std::vector<AdmissionSimParameters>& points, const SimTestChoice& choice) override {
    mOutcomes.resize(points.size());
    for (size_t i = points.size(); i-- > 0;) {
      CAdmissionTestSet tests(choice);
      mOutcomes[i] = CDirectSimRunner().Run(static_cast<uint32_t>(i), points[i], tests);
    }
  }
  // Only hands out the outcome planned under this index, so Plan must have been called for the
  // same points. The caller's test set stays untouched, and the report can therefore depend on
  // nothing but the returned outcome.
  SSimPointOutcome Run(uint32_t uIndex, const AdmissionSimParameters&, CAdmissionTestSet&) override {
    return mOutcomes[uIndex];
  }
  std::vector<SSimPointOutcome> mOutcomes;
};

TEST(AdmissionSimDlg, PointsOnTheirOwnAndSplitSweepsGiveTheWholeSweep) {
  const CWorkload workload = SampleWorkload();
  CAdmissionSimDlg dlg = SmallDlg(workload);
  dlg.mTests = {true, false, true, true, false, false, false, true};
  dlg.meSweep = ESimSweep::Load;
  dlg.muLoadFrom = 10;
  dlg.muLoadTo = 30;
  dlg.muLoadInc = 5;
  CRecordingPrompts prompts;
  CDirectSimRunner direct;
  CReversedRunner reversed;
  const Lines whole = Logged([&] { dlg.OnSimulate(prompts, direct); });
  // Only the measured times may differ between the two runners, so they are masked on both sides.
  EXPECT_EQ(WithoutTimes(Logged([&] { dlg.OnSimulate(prompts, reversed); })), WithoutTimes(whole));

  std::vector<Lines> parts;
  // The sweep has five points, 10 to 30 in steps of 5, numbered from 1. The later range is run
  // first so that the merge has to put the parts in order itself.
  for (auto [a, b] : {std::pair{4u, 5u}, std::pair{1u, 3u}}) {
    dlg.muFirstPoint = a;
    dlg.muLastPoint = b;
    parts.push_back(Logged([&] { dlg.OnSimulate(prompts, direct); }));
  }
  std::string strError;
  const auto merged = MergeSweepParts(parts, strError);
  ASSERT_TRUE(merged) << strError;
  // The merged report must have one heading and complete blocks, not the two partial reports one
  // after the other.
  EXPECT_EQ(WithoutTimes(*merged), WithoutTimes(whole));

  // One extra blank in the heading line with the parameters is enough to make the part foreign.
  // The message counts the parts from 1 in the order given, so parts[1] is part 2.
  parts[1][2] += " ";
  EXPECT_FALSE(MergeSweepParts(parts, strError));
  EXPECT_EQ(strError, "Part 2 is not a piece of the same sweep as part 1");
}

}  // namespace
}  // namespace tarve
