/*
 * Drives CAdmissionTest, the base class that keeps the flow table, the failure count and the
 * bandwidth statistics, through a scripted subclass so that its bookkeeping is checked without any
 * real admission rule. A test calls Reset, then AddFlow and TestFlow for each flow, RemoveFlow on
 * departures, UpdateStatistics at each event and Finish at the end. The hooks log themselves in
 * mCalls, and Table prints the flows that remain, so both the order of calls and the stored data
 * can be compared exactly. The means are multiples of 0.5, which keeps the double sums exact and
 * lets the tests use EXPECT_EQ.
 */
#include "admission/admission_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/format.h"

namespace tarve {
namespace {

// A test whose decisions are given in advance and which records every hook it receives.
// Its add hook halves the delay into mdD and, for a positive delay, gives the flow a
// reservation of 100 + position and a one-segment envelope (rho = delay, sigma = 1).
class CScriptedTest : public CAdmissionTest {
 public:
  // The default needs ask nothing of a load, so TwoLoads passes although it has neither envelope
  // samples nor segments.
  explicit CScriptedTest(AdmissionTestParameters& params, SLoadNeeds needs = {}) : CAdmissionTest(params, needs) {}
  // Padded with blanks to 11 characters, like the names of the real tests. The texts of
  // LoadProblem show it without the padding.
  const char* GetName() const override { return "Scripted   "; }
  char GetCode() const override { return 'X'; }

  std::deque<bool> mVerdicts;  // Admit answers these in order, then true
  // One text per hook call, in the order received. The tests compare these texts literally, so a
  // changed format here breaks their expectations.
  std::vector<std::string> mCalls;
  // Time that Admit sleeps, zero for none. The sleep lies inside the decision, so it must show up
  // in TestTime.
  std::chrono::milliseconds mAdmitTime{0};

 protected:
  void OnReset() override { mCalls.push_back("reset"); }
  // A delay of 0 deliberately leaves the reservation and envelope of the position unwritten.
  // Anything Table then prints for them would be left over from an earlier flow.
  void OnAddFlow(uint32_t puFlowIndex, uint32_t uLoad, double dDelay) override {
    mCalls.push_back(Format("add %u load %u delay %g", puFlowIndex, uLoad, dDelay));
    mdD[puFlowIndex] = dDelay / 2.0;
    if (dDelay > 0.0) {
      muReserved[puFlowIndex] = 100 + puFlowIndex;
      mpRho[puFlowIndex] = std::make_unique<double[]>(1);
      mpSigma[puFlowIndex] = std::make_unique<double[]>(1);
      mpRho[puFlowIndex][0] = dDelay;
      mpSigma[puFlowIndex][0] = 1.0;
      muNumSeg[puFlowIndex] = 1;
    }
  }
  bool Admit(uint32_t uPos) override {
    mCalls.push_back(Format("admit %u", uPos));
    if (mAdmitTime.count() > 0) std::this_thread::sleep_for(mAdmitTime);
    if (mVerdicts.empty()) return true;
    const bool bVerdict = mVerdicts.front();
    mVerdicts.pop_front();
    return bVerdict;
  }
  void OnRemoveFlow(uint32_t uPos) override { mCalls.push_back(Format("remove %u", uPos)); }
  void OnFinish() override { mCalls.push_back("finish"); }
};

// Two loads: load 0 of mean 1000.5 b/s, load 1 of mean 250 b/s.
AdmissionTestParameters TwoLoads() {
  // The capacity of 1000 b/s is below the mean of load 0 alone. This does no harm, as the verdicts
  // come from the script and uC matters here only for the utilisation.
  AdmissionTestParameters params;
  params.uC = 1000;
  params.loads.resize(2);
  params.loads[0].strName = "video";
  params.loads[0].points.mdMean = 1000.5;
  params.loads[1].strName = "audio";
  params.loads[1].points.mdMean = 250.0;
  return params;
}

// The flows of a table as "flow/load/hops/mean/D/duration/start/reserved/rho" lines.
std::vector<std::string> Table(const CAdmissionTest& test) {
  std::vector<std::string> rows;
  for (uint32_t i = 0; i < test.NumFlows(); ++i) {
    const SFlowView flow = test.Flow(i);
    // The string made by Format for rho is a temporary that lives until the end of the whole
    // push_back expression, so its c_str() is still valid when the outer Format reads it. Moving
    // it into a separate pointer variable would leave that pointer dangling.
    rows.push_back(Format("%u/%u/%u/%g/%g/%g/%g/%u/%s", flow.uFlowNum, flow.uLoad, flow.uHops, flow.dFlowMean,
                          flow.dD, flow.dDuration, flow.dStartTime, flow.uReserved,
                          flow.rho.empty() ? "-" : Format("%g", flow.rho[0]).c_str()));
  }
  return rows;
}

TEST(AdmissionTest, AnAdmittedFlowStaysAndARejectedOneIsCountedOnceAndRemoved) {
  AdmissionTestParameters params = TwoLoads();
  auto test = std::make_unique<CScriptedTest>(params);
  test->Reset();
  EXPECT_EQ(test->mCalls, std::vector<std::string>{"reset"});

  // Position 0 gets D = 0.5 / 2 = 0.25, reservation 100 + 0 and rho 0.5, which is the row expected
  // from Table further down.
  ASSERT_TRUE(test->AddFlow(7, 1, 3, 0.5, 30.0, 10.0));
  EXPECT_EQ(test->NumFlows(), 1u);
  EXPECT_TRUE(test->TestFlow(7));
  EXPECT_EQ(test->CurrentBW(), 250.0);

  test->mVerdicts = {false};
  ASSERT_TRUE(test->AddFlow(8, 0, 2, 0.25, 40.0, 11.0));
  // The new flow is already in the table before its decision, so the count is 2 here. The false
  // verdict in TestFlow takes it out again and the bandwidth stays at 250.
  EXPECT_EQ(test->NumFlows(), 2u);
  EXPECT_FALSE(test->TestFlow(8));
  EXPECT_EQ(test->Failures(), 1u);
  EXPECT_EQ(test->CurrentBW(), 250.0);
  EXPECT_EQ(Table(*test), std::vector<std::string>{"7/1/3/250/0.25/30/10/100/0.5"});
  // The rejected flow's removal does not reach the test's own state, and its departure
  // finds nothing.
  EXPECT_FALSE(test->RemoveFlow(8, true));
  EXPECT_EQ(test->Failures(), 1u);
  EXPECT_EQ(test->mCalls, (std::vector<std::string>{"reset", "add 0 load 1 delay 0.5", "admit 0",
                                                    "add 1 load 0 delay 0.25", "admit 1"}));
  // A flow that is not in the table is not decided.
  EXPECT_FALSE(test->TestFlow(99));
  EXPECT_EQ(test->Failures(), 1u);
  EXPECT_EQ(test->mCalls.size(), 5u);
}

TEST(AdmissionTest, RemovingTheFirstOfThreeKeepsTheOthersInOrderWithTheirData) {
  AdmissionTestParameters params = TwoLoads();
  auto test = std::make_unique<CScriptedTest>(params);
  test->Reset();
  test->AddFlow(1, 0, 1, 2.0, 5.0, 0.0);
  test->TestFlow(1);
  test->AddFlow(2, 1, 2, 4.0, 6.0, 1.0);
  test->TestFlow(2);
  test->AddFlow(3, 0, 3, 8.0, 7.0, 2.0);
  test->TestFlow(3);
  // 1000.5 + 250 + 1000.5 for the three admitted flows.
  EXPECT_EQ(test->CurrentBW(), 2251.0);

  EXPECT_TRUE(test->RemoveFlow(1, true));
  // The hook receives the position in the table, not the flow number: flow 1 was at position 0.
  EXPECT_EQ(test->mCalls.back(), "remove 0");
  EXPECT_EQ(test->CurrentBW(), 1250.5);
  // Reservations 101 and 102 were written for positions 1 and 2. They stay with flows 2 and 3
  // after these move down to 0 and 1, which shows that the data is moved and not computed again.
  EXPECT_EQ(Table(*test), (std::vector<std::string>{"2/1/2/250/2/6/1/101/4", "3/0/3/1000.5/4/7/2/102/8"}));

  // The position the shift left free holds nothing of the flow that was there: a flow whose
  // hook writes no reservation or envelope has none.
  test->AddFlow(4, 1, 4, 0.0, 8.0, 3.0);
  EXPECT_EQ(Table(*test).back(), "4/1/4/250/0/8/3/0/-");

  // Departures of the middle and the last flow.
  EXPECT_TRUE(test->RemoveFlow(3, true));
  // Flow 3 sits at position 1 since the first removal, and taking it out moves flow 4 from
  // position 2 to 1.
  EXPECT_EQ(test->mCalls.back(), "remove 1");
  EXPECT_TRUE(test->RemoveFlow(4, false));
  EXPECT_EQ(Table(*test), std::vector<std::string>{"2/1/2/250/2/6/1/101/4"});
  EXPECT_EQ(test->CurrentBW(), 250.0);
}

TEST(AdmissionTest, TheTwoThousandAndFirstFlowIsRefusedAsAFailure) {
  AdmissionTestParameters params = TwoLoads();
  auto test = std::make_unique<CScriptedTest>(params);
  test->Reset();
  // Each flow is decided before the next one is added, so the table is filled with admitted flows
  // only.
  for (uint32_t uFlow = 1; uFlow <= MAX_FLOWS; ++uFlow) {
    ASSERT_TRUE(test->AddFlow(uFlow, 1, 1, 1.0, 1.0, 0.0));
    ASSERT_TRUE(test->TestFlow(uFlow));
  }
  EXPECT_EQ(test->NumFlows(), 2000u);
  const size_t uCalls = test->mCalls.size();

  // A full table refuses in AddFlow and counts the failure there. The TestFlow that follows finds
  // no such flow and must not count it a second time, and neither call reaches a hook.
  EXPECT_FALSE(test->AddFlow(2001, 1, 1, 1.0, 1.0, 0.0));
  EXPECT_EQ(test->Failures(), 1u);
  EXPECT_EQ(test->NumFlows(), 2000u);
  EXPECT_FALSE(test->TestFlow(2001));
  EXPECT_EQ(test->Failures(), 1u);
  EXPECT_EQ(test->mCalls.size(), uCalls);
  EXPECT_EQ(test->CurrentBW(), 2000 * 250.0);
  // The last flow is at position 1999, hence a reservation of 100 + 1999 = 2099.
  EXPECT_EQ(Table(*test).back(), "2000/1/1/250/0.5/1/0/2099/1");

  // Once a flow has left there is room again.
  EXPECT_TRUE(test->RemoveFlow(1, true));
  EXPECT_TRUE(test->AddFlow(2002, 0, 1, 1.0, 1.0, 0.0));
  EXPECT_TRUE(test->TestFlow(2002));
  // After flow 1 has left, 1999 flows remain, so the newcomer takes position 1999 and again
  // reserves 2099.
  EXPECT_EQ(Table(*test).back(), "2002/0/1/1000.5/0.5/1/0/2099/1");
}

TEST(AdmissionTest, AFlowOfALoadOutsideTheRunIsRefusedAsAFailure) {
  AdmissionTestParameters params = TwoLoads();
  auto test = std::make_unique<CScriptedTest>(params);
  test->Reset();
  // The run has loads 0 and 1 only, so load 2 is one past the end. The refusal comes before the
  // add hook.
  EXPECT_FALSE(test->AddFlow(1, 2, 1, 1.0, 1.0, 0.0));
  EXPECT_EQ(test->Failures(), 1u);
  EXPECT_EQ(test->NumFlows(), 0u);
  EXPECT_EQ(test->mCalls, std::vector<std::string>{"reset"});
}

// Events at 0, 10, 10, 20 and 40: the bandwidth in force over each interval is integrated,
// two events at one time change only the peak.
TEST(AdmissionTest, UpdateStatisticsIntegratesTheBandwidthInForceBeforeEachEvent) {
  AdmissionTestParameters params = TwoLoads();
  auto test = std::make_unique<CScriptedTest>(params);
  test->Reset();
  struct SStep {
    double dNow, dElapsed;
    double dArea, dMean, dPeak;
  };
  const SStep steps[] = {
      {0.0, 0.0, 0.0, 0.0, 0.0},            // then flow 1 (250) arrives
      {10.0, 10.0, 2500.0, 250.0, 250.0},   // then flow 2 (1000.5) arrives
      {10.0, 0.0, 2500.0, 250.0, 1250.5},   // then flow 2 leaves
      {20.0, 10.0, 5000.0, 250.0, 1250.5},  // then flow 1 leaves
      {40.0, 20.0, 5000.0, 125.0, 1250.5},
  };
  // The statistics are brought up to date before the table changes, because the interval just
  // ended belongs to the old bandwidth. At 20 the area is 2500 + 250 * 10 = 5000, and the idle
  // stretch to 40 adds nothing, so the mean falls to 5000 / 40 = 125.
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    test->UpdateStatistics(steps[i].dNow, steps[i].dElapsed);
    EXPECT_EQ(test->BWArea(), steps[i].dArea);
    EXPECT_EQ(test->MeanBW(), steps[i].dMean);
    EXPECT_EQ(test->PeakBW(), steps[i].dPeak);
    if (i == 0) test->AddFlow(1, 1, 1, 1.0, 30.0, 0.0), test->TestFlow(1);
    if (i == 1) test->AddFlow(2, 0, 1, 1.0, 30.0, 10.0), test->TestFlow(2);
    if (i == 2) test->RemoveFlow(2, true);
    if (i == 3) test->RemoveFlow(1, true);
  }
  // A percentage: the mean of 125 b/s on a capacity of 1000 b/s.
  EXPECT_EQ(test->MeanUtilisation(), 12.5);
}

TEST(AdmissionTest, FinishGivesTheFailureRatioOfTheOfferedFlows) {
  AdmissionTestParameters params = TwoLoads();
  params.uOfferedFlows = 4;
  auto test = std::make_unique<CScriptedTest>(params);
  test->Reset();
  test->mVerdicts = {true, false, false, false};
  for (uint32_t uFlow = 1; uFlow <= 4; ++uFlow) {
    test->AddFlow(uFlow, 0, 1, 1.0, 1.0, 0.0);
    test->TestFlow(uFlow);
  }
  test->Finish();
  EXPECT_EQ(test->mCalls.back(), "finish");
  EXPECT_EQ(test->Failures(), 3u);
  // Three rejections out of four offered flows. The divisor is uOfferedFlows from the parameters.
  EXPECT_EQ(test->FailRatio(), 0.75);
}

TEST(AdmissionTest, ATestThatAdmitsNothingReportsNoBandwidthAndAFailureRatioOfOne) {
  AdmissionTestParameters params = TwoLoads();
  params.uOfferedFlows = 3;
  auto test = std::make_unique<CScriptedTest>(params);
  test->Reset();
  test->mVerdicts = {false, false, false};
  for (uint32_t uFlow = 1; uFlow <= 3; ++uFlow) {
    // Each update falls after the previous flow was rejected and removed, so the undecided flow
    // never enters the area or the peak.
    test->UpdateStatistics(uFlow * 10.0, 10.0);
    test->AddFlow(uFlow, 0, 1, 1.0, 1.0, 0.0);
    EXPECT_FALSE(test->TestFlow(uFlow));
  }
  test->Finish();
  EXPECT_EQ(test->MeanBW(), 0.0);
  EXPECT_EQ(test->PeakBW(), 0.0);
  EXPECT_EQ(test->FailRatio(), 1.0);
  EXPECT_EQ(test->NumFlows(), 0u);
}

TEST(AdmissionTest, ResetClearsTheRunButKeepsMeanBandwidthAndFailureRatio) {
  AdmissionTestParameters params = TwoLoads();
  params.uOfferedFlows = 2;
  auto test = std::make_unique<CScriptedTest>(params);
  test->Reset();
  test->mVerdicts = {true, false};
  test->AddFlow(1, 0, 1, 1.0, 1.0, 0.0);
  test->TestFlow(1);
  test->AddFlow(2, 0, 1, 1.0, 1.0, 0.0);
  test->TestFlow(2);
  test->UpdateStatistics(4.0, 4.0);
  test->Finish();
  ASSERT_EQ(test->MeanBW(), 1000.5);
  ASSERT_EQ(test->FailRatio(), 0.5);

  // The second Reset must leave MeanBW and FailRatio readable, while the counters and sums they
  // were computed from go back to zero.
  test->Reset();
  EXPECT_EQ(test->Failures(), 0u);
  EXPECT_EQ(test->NumFlows(), 0u);
  EXPECT_EQ(test->BWArea(), 0.0);
  EXPECT_EQ(test->CurrentBW(), 0.0);
  EXPECT_EQ(test->PeakBW(), 0.0);
  EXPECT_EQ(test->TestTime(), 0.0);
  EXPECT_EQ(test->MeanBW(), 1000.5);
  EXPECT_EQ(test->FailRatio(), 0.5);
  EXPECT_EQ(test->mCalls.back(), "reset");
  // The admitted flow has gone with its data.
  EXPECT_FALSE(test->RemoveFlow(1, true));
  // Flow 3 reuses position 0, where flow 1 had a reservation of 100 and an envelope. With a delay
  // of 0 the hook writes neither, so the row must end in 0 and "-".
  test->AddFlow(3, 1, 1, 0.0, 1.0, 0.0);
  EXPECT_EQ(Table(*test), std::vector<std::string>{"3/1/1/250/0/1/0/0/-"});
}

TEST(AdmissionTest, TheDecisionTimeIsSummedAndSharedOverTheOfferedFlows) {
  AdmissionTestParameters params = TwoLoads();
  params.uOfferedFlows = 4;
  auto test = std::make_unique<CScriptedTest>(params);
  test->Reset();
  test->mAdmitTime = std::chrono::milliseconds(5);
  test->mVerdicts = {true, false};
  for (uint32_t uFlow = 1; uFlow <= 2; ++uFlow) {
    test->AddFlow(uFlow, 0, 1, 1.0, 1.0, 0.0);
    test->TestFlow(uFlow);
  }
  // Two decisions of at least 5 ms each, the rejected one included. The upper bound is loose
  // because a busy machine can stretch a sleep.
  EXPECT_GE(test->TestTime(), 0.010);
  EXPECT_LT(test->TestTime(), 5.0);
  // Divided by the 4 offered flows, although only 2 were decided.
  EXPECT_EQ(test->MeanTestTime(), test->TestTime() / 4.0);
}

TEST(AdmissionTest, WithoutOfferedFlowsOrCapacityTheRatiosAreZero) {
  AdmissionTestParameters params = TwoLoads();
  // Both divisors are missing, as uOfferedFlows is not set either. The ratios must come out as 0
  // and not as infinity or NaN, while MeanBW, which divides by time, still works.
  params.uC = 0;
  auto test = std::make_unique<CScriptedTest>(params);
  test->Reset();
  test->AddFlow(1, 0, 1, 1.0, 1.0, 0.0);
  test->TestFlow(1);
  test->UpdateStatistics(1.0, 1.0);
  test->Finish();
  EXPECT_EQ(test->MeanBW(), 1000.5);
  EXPECT_EQ(test->MeanUtilisation(), 0.0);
  EXPECT_EQ(test->MeanTestTime(), 0.0);
  EXPECT_EQ(test->FailRatio(), 0.0);
}

// A test that reads 1000 envelope samples and the run's segments of every load.
TEST(AdmissionTest, ALoadWithoutTheSamplesOrSegmentsATestReadsIsRefused) {
  const std::vector<double> samples999(999, 1.0), samples1000(1000, 1.0);
  const std::vector<double> four(4, 1.0), three(3, 1.0);
  struct SCase {
    const std::vector<double>* pSamples;
    const std::vector<double>* pRates;
    const std::vector<double>* pBursts;
    const char* pszProblem;
  };
  // Both the rates and the bursts must have enough segments, so each is cut short in its own case.
  // The cases hold pointers to the vectors above, which outlive them.
  const SCase cases[] = {
      {&samples1000, &four, &four, ""},
      {&samples999, &four, &four, "Load \"video\" has 999 envelope samples; the test Scripted needs 1000"},
      {&samples1000, &three, &four, "Load \"video\" has 3 segments; the test Scripted needs 4"},
      {&samples1000, &four, &three, "Load \"video\" has 3 segments; the test Scripted needs 4"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszProblem);
    AdmissionTestParameters params = TwoLoads();
    for (SAdmissionLoad& load : params.loads) {
      load.envelope = samples1000;
      load.segmentRates = four;
      load.segmentBursts = four;
    }
    // Only load 0 is altered, so the flow of load 1 added at the end shows that a bad load is
    // refused by itself and does not block the others.
    params.loads[0].envelope = *c.pSamples;
    params.loads[0].segmentRates = *c.pRates;
    params.loads[0].segmentBursts = *c.pBursts;
    auto test = std::make_unique<CScriptedTest>(params, SLoadNeeds{1000, true});
    // The problem can be read before Reset, straight after construction. In the run it appears as
    // a counted failure of AddFlow.
    EXPECT_EQ(test->LoadProblem(), c.pszProblem);
    test->Reset();
    const bool bFits = std::string(c.pszProblem).empty();
    EXPECT_EQ(test->AddFlow(1, 0, 1, 1.0, 1.0, 0.0), bFits);
    EXPECT_EQ(test->Failures(), bFits ? 0u : 1u);
    EXPECT_EQ(test->NumFlows(), bFits ? 1u : 0u);
    // The other load is fine either way.
    EXPECT_TRUE(test->AddFlow(2, 1, 1, 1.0, 1.0, 0.0));
  }
}

TEST(AdmissionTest, ATestThatReadsOnlyEnvelopePointsRunsOnAnyLoad) {
  AdmissionTestParameters params = TwoLoads();
  auto test = std::make_unique<CScriptedTest>(params);
  EXPECT_EQ(test->LoadProblem(), "");
  test->Reset();
  EXPECT_TRUE(test->AddFlow(1, 0, 1, 1.0, 1.0, 0.0));
}

}  // namespace
}  // namespace tarve
