#include "admission/rate_tests.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "admission/tests/admission_points_fixture.h"

namespace tarve {
namespace {

using test::HandPoints;

// One load of the hand-made points; the link as given.
AdmissionTestParameters OneLoad(uint32_t uC, uint32_t uM = 100, uint32_t uMTU = 250) {
  AdmissionTestParameters params;
  params.uC = uC;
  params.uM = uM;
  params.uMTU = uMTU;
  params.loads.resize(1);
  params.loads[0].strName = "hand";
  params.loads[0].points = HandPoints();
  return params;
}

// Offers uFlows flows of the load with uHops hops and delay dDelay; returns how many are admitted.
uint32_t Offer(CAdmissionTest& test, uint32_t uFlows, uint32_t uHops = 1, double dDelay = 1.0, uint32_t uFirst = 1) {
  uint32_t uAdmitted = 0;
  for (uint32_t uFlow = uFirst; uFlow < uFirst + uFlows; ++uFlow) {
    test.AddFlow(uFlow, 0, uHops, dDelay, 10.0, 0.0);
    if (test.TestFlow(uFlow)) ++uAdmitted;
  }
  return uAdmitted;
}

TEST(RateTests, NamesAndCodes) {
  AdmissionTestParameters params = OneLoad(1000);
  const CCBRPeakTest peak(params);
  const CCBRMeanTest mean(params);
  const CGPSOptimTest optim(params);
  const CGPSSubOptTest subopt(params);
  EXPECT_STREQ(peak.GetName(), "CBR(Peak)  ");
  EXPECT_EQ(peak.GetCode(), 'P');
  EXPECT_STREQ(mean.GetName(), "CBR(Mean)  ");
  EXPECT_EQ(mean.GetCode(), 'M');
  EXPECT_STREQ(optim.GetName(), "GPS(Optim) ");
  EXPECT_EQ(optim.GetCode(), 'G');
  EXPECT_STREQ(subopt.GetName(), "GPS(S.Opt) ");
  EXPECT_EQ(subopt.GetCode(), 'S');
}

// The peak rate 1000.75 reserves 1000 b/s, the mean 250.9 reserves 250 b/s: a flow that
// brings the total exactly to C is admitted, one b/s less capacity rejects it.
TEST(RateTests, ConstantRateTestsAdmitUpToTheCapacityIncluded) {
  struct SCase {
    bool bPeak;
    uint32_t uC, uAdmitted;
  };
  const SCase cases[] = {
      {true, 3000, 3}, {true, 2999, 2}, {true, 999, 0},
      {false, 1000, 4}, {false, 1249, 4}, {false, 1250, 5}, {false, 249, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.bPeak ? "peak" : "mean") << " C = " << c.uC);
    AdmissionTestParameters params = OneLoad(c.uC);
    std::unique_ptr<CReservedRateTest> test;
    if (c.bPeak) test = std::make_unique<CCBRPeakTest>(params);
    else test = std::make_unique<CCBRMeanTest>(params);
    test->Reset();
    EXPECT_EQ(Offer(*test, 8), c.uAdmitted);
    EXPECT_EQ(test->TotalReserved(), c.uAdmitted * (c.bPeak ? 1000u : 250u));
    EXPECT_EQ(test->Failures(), 8 - c.uAdmitted);
    EXPECT_EQ(test->NumFlows(), c.uAdmitted);
    if (c.uAdmitted > 0) {
      EXPECT_EQ(test->Flow(0).uReserved, c.bPeak ? 1000u : 250u);
    }
  }
}

TEST(RateTests, ADepartureReturnsItsReservationAndARejectedFlowNone) {
  AdmissionTestParameters params = OneLoad(2000);
  auto test = std::make_unique<CCBRPeakTest>(params);
  test->Reset();
  EXPECT_EQ(Offer(*test, 3), 2u);
  EXPECT_FALSE(test->RemoveFlow(3, true));
  EXPECT_EQ(test->TotalReserved(), 2000u);
  EXPECT_TRUE(test->RemoveFlow(1, true));
  EXPECT_EQ(test->TotalReserved(), 1000u);
  EXPECT_EQ(Offer(*test, 2, 1, 1.0, 4), 1u);
  EXPECT_EQ(test->TotalReserved(), 2000u);
  test->Reset();
  EXPECT_EQ(test->TotalReserved(), 0u);
}

// 3e9 + 3e9 wraps around 2^32 to 1705032704, below C: the second flow must still be refused.
TEST(RateTests, TheSumOfTheReservationsNeverWrapsAroundTheCapacity) {
  AdmissionTestParameters params = OneLoad(4000000000u);
  params.loads[0].points.mdPeak = 3000000000.0;
  auto test = std::make_unique<CCBRPeakTest>(params);
  test->Reset();
  EXPECT_EQ(Offer(*test, 2), 1u);
  EXPECT_EQ(test->TotalReserved(), 3000000000u);
}

// The optimal reservation of the hand-made points over H hops (per hop Ctot += M = 100,
// Dtot += MTU / C = 250 / 1000): the tangent through the last point gives
// (1500 + Ctot) / (D - Dtot + 2); a short delay ends on the middle point,
// (1000 + Ctot) / (D - Dtot + 1); with M = 800 the bucket 1000 - 600 falls below M and the
// burst-free rate (M + Ctot) / (D - Dtot) applies; a delay below Dtot has no rate at all.
TEST(RateTests, GpsOptimReservesTheOptimalRateOverTheFlowsHops) {
  struct SCase {
    uint32_t uHops, uM;
    double dDelay;
    uint32_t uReserved;  // 0: rejected
  };
  const SCase cases[] = {
      {0, 100, 2.0, 375},    // 1500 / 4
      {1, 100, 2.25, 400},   // 1600 / 4
      {2, 100, 2.5, 425},    // 1700 / 4
      {0, 100, 0.5, 666},    // 1000 / 1.5, truncated
      {1, 800, 2.25, 800},   // 1600 / 2, burst-free
      {1, 100, 0.125, 0},    // D < Dtot = 0.25
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "H = " << c.uHops << " M = " << c.uM << " D = " << c.dDelay);
    AdmissionTestParameters params = OneLoad(1000, c.uM);
    auto test = std::make_unique<CGPSOptimTest>(params);
    test->Reset();
    EXPECT_EQ(Offer(*test, 1, c.uHops, c.dDelay), c.uReserved > 0 ? 1u : 0u);
    EXPECT_EQ(test->TotalReserved(), c.uReserved);
    if (c.uReserved > 0) {
      EXPECT_EQ(test->Flow(0).uReserved, c.uReserved);
      EXPECT_EQ(test->Flow(0).dD, c.dDelay);
    }
  }
}

// Flows without hops (Ctot = Dtot = 0) at D = 2 reserve 1500 / 4 = 375 b/s whatever C: on
// C = 750 the second brings the total exactly to C and is admitted.
TEST(RateTests, GpsAdmitsAReservationThatFillsTheLinkExactly) {
  struct SCase {
    uint32_t uC, uAdmitted;
  };
  for (const SCase& c : {SCase{750, 2}, SCase{749, 1}, SCase{1125, 3}}) {
    SCOPED_TRACE(c.uC);
    AdmissionTestParameters params = OneLoad(c.uC);
    auto test = std::make_unique<CGPSOptimTest>(params);
    test->Reset();
    EXPECT_EQ(Offer(*test, 4, 0, 2.0), c.uAdmitted);
    EXPECT_EQ(test->TotalReserved(), 375 * c.uAdmitted);
  }
  AdmissionTestParameters params = OneLoad(750);
  auto test = std::make_unique<CGPSOptimTest>(params);
  test->Reset();
  EXPECT_EQ(Offer(*test, 3, 0, 2.0), 2u);
  EXPECT_TRUE(test->RemoveFlow(2, true));
  EXPECT_EQ(test->TotalReserved(), 375u);
  EXPECT_EQ(Offer(*test, 1, 0, 2.0, 4), 1u);
}

// The optimal shaper reservation: the tangent through the last point gives
// (1500 + Ctot + M) / (D - Dtot + 2) with the shaper bucket 1500 - 2 R; a short delay ends on
// the middle point, (1000 + Ctot + M) / (D - Dtot + 1); with M = 800 the bucket falls below M
// and the burst-free rate applies with bucket 0. Each decision leaves its bucket, rate and
// the load's peak for the flows trace, admitted or not.
TEST(RateTests, GpsSubOptReservesTheShaperRateAndLeavesItForTheFlowsTrace) {
  struct SCase {
    uint32_t uC, uHops, uM;
    double dDelay;
    uint32_t uReserved;  // 0: rejected
    double dSigma, dRho;
  };
  const SCase cases[] = {
      {1000, 1, 100, 2.25, 425, 650.0, 425.0},                 // 1700 / 4
      {400, 0, 100, 2.0, 400, 700.0, 400.0},                   // 1600 / 4, without hops
      {399, 0, 100, 2.0, 0, 700.0, 400.0},                     // the same, on a link too small
      {1000, 0, 100, 0.5, 733, 266.666666666666667, 733.333333333333333},  // 1100 / 1.5
      {1000, 1, 800, 2.25, 800, 0.0, 800.0},                   // 1600 / 2, burst-free
      {1000, 1, 100, 0.125, 0, 0.0, 0.0},                      // D < Dtot = 0.25
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "C = " << c.uC << " H = " << c.uHops << " M = " << c.uM
                                    << " D = " << c.dDelay);
    AdmissionTestParameters params = OneLoad(c.uC, c.uM);
    params.dTraceSigma = -7.0, params.dTraceRho = -7.0, params.dTracePeak = -7.0;
    auto test = std::make_unique<CGPSSubOptTest>(params);
    test->Reset();
    EXPECT_EQ(Offer(*test, 1, c.uHops, c.dDelay), c.uReserved > 0 ? 1u : 0u);
    EXPECT_EQ(test->TotalReserved(), c.uReserved);
    EXPECT_DOUBLE_EQ(params.dTraceSigma, c.dSigma);
    EXPECT_DOUBLE_EQ(params.dTraceRho, c.dRho);
    EXPECT_EQ(params.dTracePeak, 1000.75);
  }
}

// Without hops at D = 2 the shaper rate is (1500 + 100) / 4 = 400 b/s whatever C.
TEST(RateTests, GpsSubOptAdmitsUpToTheCapacityIncluded) {
  struct SCase {
    uint32_t uC, uAdmitted;
  };
  for (const SCase& c : {SCase{800, 2}, SCase{799, 1}}) {
    SCOPED_TRACE(c.uC);
    AdmissionTestParameters params = OneLoad(c.uC);
    auto test = std::make_unique<CGPSSubOptTest>(params);
    test->Reset();
    EXPECT_EQ(Offer(*test, 3, 0, 2.0), c.uAdmitted);
    EXPECT_EQ(test->TotalReserved(), 400 * c.uAdmitted);
  }
}

}  // namespace
}  // namespace tarve
