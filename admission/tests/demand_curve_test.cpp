#include "admission/demand_curve.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarve {
namespace {

// A step of 0.25 s keeps every grid time and fraction exact.
constexpr double DT = 0.25;

SEdfFlow Samples(const std::vector<double>& E, double dD) {
  SEdfFlow flow;
  flow.mSamples = E;
  flow.mdD = dD;
  return flow;
}

TEST(EDFDemandAdmit, DeadlineOnTheGridTakesTheSampleItself) {
  // 0.08 s is two steps of 0.04 s exactly: the fraction is 1 and the demand at t is E[t - 2].
  const std::vector<double> E{0.0, 100.0, 200.0, 300.0, 400.0};
  CDemandCurve curve(6);
  EXPECT_TRUE(EDFDemandAdmit(curve, E, 5, 0.08, 0.04, 1000000, 0));
  EXPECT_EQ(curve.mdDemand, (std::vector<double>{0.0, 0.0, 0.0, 100.0, 200.0, 300.0}));
  EXPECT_EQ(curve.mdTotal, 200.0);  // E[5 - 1 - 2]
}

TEST(EDFDemandAdmit, FractionOfAStepAndTheLastSampleHeld) {
  // 0.3125 s is 1.25 steps: 0.25 E[k] + 0.75 E[k - 1] with k = t - 1, at most 4.
  const std::vector<double> E{0.0, 100.0, 200.0, 300.0, 400.0};
  CDemandCurve curve(8);
  EXPECT_TRUE(EDFDemandAdmit(curve, E, 5, 0.3125, DT, 1000000, 0));
  EXPECT_EQ(curve.mdDemand, (std::vector<double>{0.0, 0.0, 25.0, 125.0, 225.0, 325.0, 325.0, 325.0}));
  EXPECT_EQ(curve.mdTotal, 300.0);
}

TEST(EDFDemandTest, EqualityPassesAndARejectedFlowLeavesTheCurve) {
  // 400 b/s over 0.25 s steps sends 100 t bits. A first flow, two steps late, demands 1 bit
  // at t = 4 and 5; the flow tested demands 25, 125, 225, 325 at t = 2 .. 5 (the fraction
  // above), so a packet of 174 bits fills instants 4 and 5 exactly.
  const std::vector<double> E{0.0, 100.0, 200.0, 300.0, 400.0};
  // Over a curve of 4 instants the link sends 400 bits; E[7] is the flow's long-run demand.
  const std::vector<double> LONG{0.0, 100.0, 200.0, 300.0, 400.0, 400.0, 400.0, 400.0};
  const std::vector<double> LONGER{0.0, 100.0, 200.0, 300.0, 400.0, 400.0, 400.0, 401.0};
  struct SCase {
    const char* name;
    const std::vector<double>* samples;
    double dD;
    uint32_t uSize, uM;
    bool bAdmitted;
  } cases[] = {
      {"demand equal", &E, 0.3125, 6, 174, true},
      {"demand above", &E, 0.3125, 6, 175, false},
      {"rate equal", &LONG, 0.0, 4, 0, true},
      {"rate above", &LONGER, 0.0, 4, 0, false},
      {"deadline beyond the samples", &E, 1.25, 6, 0, false},
      {"negative deadline", &E, -0.25, 6, 0, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CDemandCurve curve(c.uSize);
    const std::vector<double> E0{0.0, 0.0, 1.0};
    ASSERT_TRUE(EDFDemandTest(curve, E0, 3, 0.5, DT, 400, 0));
    const CDemandCurve before = curve;
    const uint32_t n = static_cast<uint32_t>(c.samples->size());
    EXPECT_EQ(EDFDemandTest(curve, *c.samples, n, c.dD, DT, 400, c.uM), c.bAdmitted);
    if (!c.bAdmitted) {
      EXPECT_EQ(curve.mdDemand, before.mdDemand);
      EXPECT_EQ(curve.mdTotal, before.mdTotal);
    } else {
      EDFDemandRelease(curve, *c.samples, n, c.dD, DT);
      EXPECT_EQ(curve.mdDemand, before.mdDemand);
      EXPECT_EQ(curve.mdTotal, before.mdTotal);
    }
  }
}

TEST(EDFBatch, UtilisationDemandAndExact) {
  // Flow 1 (one step late) demands 100, 200 at t = 2, 3 and 200 in the long run; flow 2
  // demands 50, 100, 100 at t = 1, 2, 3 and 100 in the long run. N = 4 instants.
  const std::vector<double> E1{0.0, 100.0, 200.0, 300.0};
  const std::vector<double> E2{0.0, 50.0, 100.0};
  const std::vector<SEdfFlow> flows{Samples(E1, 0.25), Samples(E2, 0.0)};
  struct SCase {
    uint32_t uC, uM;
    bool bUtilisation, bDemand;
  } cases[] = {
      {300, 0, true, false},  // 300 / (300 x 0.25 x 4) = 1; 150 < 200 at t = 2
      {299, 0, false, false},
      {400, 0, true, true},   // 100 t against 50, 200, 300: equal at t = 2 and 3
      {400, 1, true, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.uC << " b/s, M " << c.uM);
    EXPECT_EQ(EDFUtilisationCondition(flows, DT, c.uC), c.bUtilisation);
    EXPECT_EQ(EDFDemandCondition(flows, DT, c.uC, c.uM), c.bDemand);
    EXPECT_EQ(EDFExactSchedulable(flows, DT, c.uC, c.uM), c.bUtilisation && c.bDemand);
  }
}

TEST(EDFBatch, NoFlowOrNoInstantHolds) {
  EXPECT_TRUE(EDFUtilisationCondition({}, DT, 1000));
  EXPECT_TRUE(EDFDemandCondition({}, DT, 1000, 5000));
  const std::vector<double> E{0.0};
  const std::vector<SEdfFlow> flows{Samples(E, 0.0)};
  EXPECT_TRUE(EDFExactSchedulable(flows, DT, 1000, 5000));
  // A deadline past the samples cannot be read: the flow set is refused.
  const std::vector<SEdfFlow> late{Samples(E, 0.25)};
  EXPECT_FALSE(EDFUtilisationCondition(late, DT, 1000));
}

TEST(EDFEnvelopeSchedulable, LongRunRateThenTheGrid) {
  // Horizon 1 s, four steps: instants 0.25, 0.5, 0.75. Flow 1: 400 t + 10, 0.25 s late
  // (nothing at 0.25 itself); flow 2: min(200 t, 100 t + 25). Demand 50, 185, 310; long run
  // 410 + 125.
  SEdfFlow one;
  one.mdRho = {400.0};
  one.mdSigma = {10.0};
  one.muNumSeg = 1;
  one.mdD = 0.25;
  SEdfFlow two;
  two.mdRho = {200.0, 100.0};
  two.mdSigma = {0.0, 25.0};
  two.muNumSeg = 2;
  const std::vector<SEdfFlow> flows{one, two};
  struct SCase {
    uint32_t uC, uM;
    bool bSchedulable;
  } cases[] = {
      {535, 0, true},    // long run exactly C x horizon
      {534, 0, false},   // long run above
      {600, 100, true},  // 150 = 50 + 100 at 0.25 s
      {600, 101, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.uC << " b/s, M " << c.uM);
    EXPECT_EQ(EDFEnvelopeSchedulable(flows, DT, c.uC, c.uM, 1.0), c.bSchedulable);
  }
}

}  // namespace
}  // namespace tarve
