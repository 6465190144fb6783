#include "admission/evaluate_tests_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admission/tests/admission_points_fixture.h"
#include "base/log.h"

namespace tarve {
namespace {

using Lines = std::vector<std::string>;

const char* const TABLE_HEAD = "      Traffic name  |  N | sigma(bits)|  rho=R(bps)|   Peak(bps)";
const char* const TABLE_RULE = "--------------------|----|------------|------------|------------";

// One load "alpha" on the hand points (peak 1000 b/s): N flows of delay 2.25 s, samples of
// a flow sending 40 bits per 0.04 s step, and the segments (1000, 0), (400, 700); then a load
// "idle" without flows.
CWorkload HandWorkload(uint32_t uN, bool bEnv = true, bool bSegments = true) {
  CWorkload workload;
  workload.muNumLoads = 2;
  const char* names[] = {"alpha", "idle"};
  for (uint32_t j = 0; j < 2; ++j) {
    workload.mLoadPoints[j] = test::HandPoints();
    workload.mLoads[j].msName = names[j];
    workload.mLoads[j].muPeak = 1000;
    workload.mLoads[j].muMean = 250;
    workload.mLoads[j].mdDelay = 2.25;
    if (bEnv) {
      workload.mpEnvSamples[j] = {0.0, 40.0, 80.0, 120.0, 160.0};
      workload.muEnvCount[j] = 5;
    }
    if (bSegments) {
      workload.mpSegRho[j] = {1000.0, 400.0};
      workload.mpSegSigma[j] = {0.0, 700.0};
      workload.muSegCount[j] = 2;
    }
  }
  workload.mLoads[0].muN = uN;
  workload.mLoads[1].muN = 0;
  workload.UpdateTotals();
  return workload;
}

// M = 100, MTU = 250 and C = 1000 on one hop: Ctot = 100, Dtot = 0.25, and the reservation of
// a 2.25 s delay is r = 400, b = 700.
CEvaluateTestsDlg HandDlg(CWorkload* pWorkload) {
  CEvaluateTestsDlg dlg(pWorkload);
  dlg.muM = 100;
  dlg.muMTU = 250;
  dlg.muBW = 1000;
  return dlg;
}

TEST(EvaluateTestsDlg, StartsWithTheWindowsDefaults) {
  const CEvaluateTestsDlg dlg(nullptr);
  EXPECT_EQ(dlg.muBW, 155000000u);
  EXPECT_EQ(dlg.muMTU, 428u);
  EXPECT_EQ(dlg.muM, 428u);
  EXPECT_EQ(dlg.muHops, 1u);
  EXPECT_EQ(dlg.mdCtot, 0.0);
  EXPECT_EQ(dlg.mdDtot, 0.0);
  EXPECT_EQ(dlg.muSegments, 4u);
  for (bool bOK : dlg.mbOK) EXPECT_FALSE(bOK);
}

TEST(EvaluateTestsDlg, GPSLogsItsBlockAndWritesTheReservationsIntoTheWorkload) {
  CWorkload workload = HandWorkload(2);
  CEvaluateTestsDlg dlg = HandDlg(&workload);
  CRecordingPrompts prompts;
  CLogCapture log;
  EXPECT_TRUE(dlg.OnGPS(prompts));
  EXPECT_EQ(log.Texts(), (Lines{"WFQ Schedulability Test...", TABLE_HEAD, TABLE_RULE,
                                "               alpha    2          700          400         1000 ", "Test OK"}));
  EXPECT_TRUE(dlg.OK(EEvaluateTest::GPS));
  EXPECT_EQ(dlg.mdCtot, 100.0);
  EXPECT_EQ(dlg.mdDtot, 0.25);
  EXPECT_EQ(workload.mLoads[0].muR, 400u);
  EXPECT_EQ(workload.mLoads[0].muB, 700u);
  EXPECT_EQ(workload.muTotalR, 800u);
  EXPECT_EQ(workload.muTotalB, 1400u);
  EXPECT_TRUE(prompts.Records().empty());
}

// Three flows reserve 1200 b/s of the 1000: the box is cleared again.
TEST(EvaluateTestsDlg, GPSFailsAndClearsItsBoxWhenTheReservationsExceedTheLink) {
  CWorkload workload = HandWorkload(3);
  CEvaluateTestsDlg dlg = HandDlg(&workload);
  dlg.mbOK[static_cast<uint32_t>(EEvaluateTest::GPS)] = true;
  CRecordingPrompts prompts;
  CLogCapture log;
  EXPECT_FALSE(dlg.OnGPS(prompts));
  EXPECT_EQ(log.Texts().back(), "Test FAIL");
  EXPECT_EQ(log.Texts()[3], "               alpha    3          700          400         1000 ");
  EXPECT_FALSE(dlg.OK(EEvaluateTest::GPS));
}

// k0 = 2 and f = 1 at D = 0.08 s; two flows demand 80 bits at t = 0.12 s and 160 bits at
// 0.16 s, where the link sends 120 and 160 bits at C = 1000: equality passes, one bit of M
// more fails.
TEST(EvaluateTestsDlg, EDFExactLogsNodesAndPeaksAndPassesOnEquality) {
  struct SCase {
    uint32_t uM;
    const char* pszVerdict;
  };
  for (const SCase& c : {SCase{0, "Test OK"}, SCase{1, "Test FAIL"}}) {
    SCOPED_TRACE(c.uM);
    CWorkload workload = HandWorkload(2);
    workload.mLoads[0].mdDelay = 0.08;
    CEvaluateTestsDlg dlg = HandDlg(&workload);
    dlg.muM = c.uM;
    CRecordingPrompts prompts;
    CLogCapture log;
    EXPECT_EQ(dlg.OnEDFExact(prompts), c.uM == 0);
    EXPECT_EQ(log.Texts(), (Lines{"EDF Schedulability Test...", "Number of nodes 1",
                                  "      Traffic name  |  N |   Peak(bps)", "--------------------|----|------------",
                                  "               alpha    2         1000 ", c.pszVerdict}));
    EXPECT_EQ(dlg.mdCtot, 0.0);  // no error terms computed
    EXPECT_TRUE(prompts.Records().empty());
  }
}

// The envelope ((1000, 0), (r, b)) at D = 2.25 s; at C = 2500 b/s Dtot = 0.1 s, so
// r = 1600 / 4.15 = 385.54 and b = 1500 - 2 x 385.54 = 728.92. Before D only the packet M = 100 is demanded, exactly the 100 bits of the
// first step at 2500 b/s, 40 too many at 1000 b/s. Six flows fit; seven take 1.08 of the link
// over the horizon.
TEST(EvaluateTestsDlg, RCEDFLBDecidesOnTheReservationsTokenBuckets) {
  struct SCase {
    uint32_t uC, uN;
    bool bOK;
    const char* pszRow;
  };
  for (const SCase& c : {SCase{2500, 6, true, "               alpha    6          728          385         1000 "},
                         SCase{2500, 7, false, "               alpha    7          728          385         1000 "},
                         SCase{1000, 1, false, "               alpha    1          700          400         1000 "}}) {
    SCOPED_TRACE(testing::Message() << c.uC << " " << c.uN);
    CWorkload workload = HandWorkload(c.uN);
    CEvaluateTestsDlg dlg = HandDlg(&workload);
    dlg.muBW = c.uC;
    CRecordingPrompts prompts;
    CLogCapture log;
    EXPECT_EQ(dlg.OnRCEDFLB(prompts), c.bOK);
    ASSERT_EQ(log.Texts().size(), 5u);
    EXPECT_EQ(log.Texts()[0], "EDF LB Schedulability Test...");
    EXPECT_EQ(log.Texts()[3], c.pszRow);
    EXPECT_EQ(log.Texts()[4], c.bOK ? "Test OK" : "Test FAIL");
    EXPECT_EQ(dlg.OK(EEvaluateTest::RCEDFLB), c.bOK);
    EXPECT_TRUE(prompts.Records().empty());
  }
}

TEST(EvaluateTestsDlg, RCEDFLBFailsWithoutNetworkParameters) {
  CWorkload workload = HandWorkload(2);
  CEvaluateTestsDlg dlg = HandDlg(&workload);
  dlg.muMTU = 0;
  CRecordingPrompts prompts;
  CLogCapture log;
  EXPECT_FALSE(dlg.OnRCEDFLB(prompts));
  EXPECT_EQ(prompts.Messages(), (Lines{"Please, introduce network parameters"}));
  EXPECT_EQ(log.Texts(), (Lines{"EDF LB Schedulability Test...", TABLE_HEAD, TABLE_RULE,
                                "               alpha    2            0            0         1000 ", "Test FAIL"}));
}

// The last segment's 700 / 400 = 1.75 s is below 0.999 x 2.25 s: each flow becomes a constant
// rate of 400 b/s, two fit in 1000 b/s and three do not.
TEST(EvaluateTestsDlg, STSAdmitsAShortBurstAsAConstantRateFlow) {
  for (uint32_t uN : {1u, 2u, 3u}) {
    SCOPED_TRACE(uN);
    CWorkload workload = HandWorkload(uN);
    CEvaluateTestsDlg dlg = HandDlg(&workload);
    CRecordingPrompts prompts;
    CLogCapture log;
    EXPECT_EQ(dlg.OnRCEDFSTS(prompts), uN <= 2);
    EXPECT_EQ(log.Texts()[0], "RCEDF(STS)Schedulability Test...");
    EXPECT_EQ(log.Texts().back(), uN <= 2 ? "Test OK" : "Test FAIL");
  }
}

TEST(EvaluateTestsDlg, RefusesWithoutWorkloadOrWithoutTheDataATestNeeds) {
  struct SCase {
    bool bWorkload, bEnv, bSegments;
    uint32_t uHops;
    EEvaluateTest eTest;
    const char* pszMessage;
    uint32_t uSegments = 4;
  };
  const SCase cases[] = {
      {false, true, true, 1, EEvaluateTest::GPS, "Error obtaining workload information"},
      {true, false, true, 1, EEvaluateTest::EDFExact,
       "The load 0 (alpha) has no empirical envelope: read its .env file before running this test"},
      {true, true, false, 1, EEvaluateTest::RCEDFSTS,
       "The load 0 (alpha) has no segments envelope: read its .tse file before running this test"},
      {true, true, false, 1, EEvaluateTest::RCEDFSHS,
       "The load 0 (alpha) has no segments envelope: read its .tse file before running this test"},
      {true, true, true, 0, EEvaluateTest::EDFExact, "The EDF tests need a hop count of at least 1"},
      {true, true, true, 0, EEvaluateTest::EDFHull, "The EDF tests need a hop count of at least 1"},
      {true, true, true, 1, EEvaluateTest::EDFHull, "Please, introduce a number of segments from 1 to 999", 0},
      {true, true, true, 1, EEvaluateTest::EDFHull, "Please, introduce a number of segments from 1 to 999",
       4294967295u},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszMessage);
    CWorkload workload = HandWorkload(1, c.bEnv, c.bSegments);
    CEvaluateTestsDlg dlg = HandDlg(c.bWorkload ? &workload : nullptr);
    dlg.muHops = c.uHops;
    dlg.muSegments = c.uSegments;
    dlg.mbOK.fill(true);
    CRecordingPrompts prompts;
    CLogCapture log;
    EXPECT_FALSE(dlg.OnTest(c.eTest, prompts));
    EXPECT_EQ(prompts.Messages(), (Lines{c.pszMessage}));
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_FALSE(dlg.OK(c.eTest));
  }
}

// Loads without flows show no table row, and with no flow at all the flow-by-flow tests pass.
TEST(EvaluateTestsDlg, AWorkloadWithoutFlowsLogsOnlyTheHeaders) {
  CWorkload workload = HandWorkload(0);
  CEvaluateTestsDlg dlg = HandDlg(&workload);
  CRecordingPrompts prompts;
  CLogCapture log;
  EXPECT_TRUE(dlg.OnEDFHull(prompts));
  EXPECT_EQ(log.Texts(), (Lines{"EDF(Concave Hull)Schedulability Test   Segments = 4...", TABLE_HEAD, TABLE_RULE,
                                "Test OK"}));
}

TEST(EvaluateTestsDlg, TestAllRunsTheEightButtonsInItsOrderAndTicksEachBox) {
  CWorkload workload = HandWorkload(2);
  workload.mLoads[0].mdDelay = 0.08;
  CEvaluateTestsDlg dlg = HandDlg(&workload);
  dlg.muM = 0;  // EDF (Exact) passes as above; the GPS tests miss their parameters
  CRecordingPrompts prompts;
  CLogCapture log;
  dlg.OnTestAll(prompts);
  Lines headers, verdicts;
  for (const std::string& strLine : log.Texts()) {
    if (strLine.find("Schedulability Test") != std::string::npos) headers.push_back(strLine);
    if (strLine.rfind("Test ", 0) == 0) verdicts.push_back(strLine);
  }
  EXPECT_EQ(headers, (Lines{"WFQ Schedulability Test...", "WFQ(SH) Schedulability Test...",
                            "EDF Schedulability Test...", "EDF LB Schedulability Test...",
                            "RCEDF(SHS)Schedulability Test...", "RCEDF(STS)Schedulability Test...",
                            "EDF(Concave Hull)Schedulability Test   Segments = 4...",
                            "EDF(Fixed Burst)Schedulability Test   ..."}));
  ASSERT_EQ(verdicts.size(), 8u);
  for (uint32_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(EvaluateTestLabel(TEST_ALL_ORDER[i]));
    EXPECT_EQ(dlg.OK(TEST_ALL_ORDER[i]), verdicts[i] == "Test OK");
  }
  EXPECT_FALSE(dlg.OK(EEvaluateTest::GPS));
  EXPECT_TRUE(dlg.OK(EEvaluateTest::EDFExact));
}

}  // namespace
}  // namespace tarve
