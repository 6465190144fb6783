#include "admission/slack_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "base/random15.h"

namespace tarve {
namespace {

// Flows on a link of 4000 b/s with a horizon of 10 s; every expected slack below is worked
// out by hand from S(t) = C x t - sum_i E_i(t - D_i).
constexpr uint32_t C = 4000;
constexpr double HORIZON = 10.0;

struct SFlow {
  std::vector<double> sigma, rho;
  uint32_t Count() const { return static_cast<uint32_t>(rho.size()); }
};

// Two segments, 3000 b/s from 0 and 1000 b/s above a burst of 2000 bits: they meet at t = 1.
const SFlow TWO_SEGMENTS{{0.0, 2000.0}, {3000.0, 1000.0}};

std::vector<SSlackPoint> Copy(const CSlackCurve& curve) {
  return std::vector<SSlackPoint>(curve.Points().begin(), curve.Points().end());
}

void ExpectPoints(const CSlackCurve& curve, const std::vector<SSlackPoint>& expected) {
  ASSERT_EQ(curve.Count(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(curve.Points()[i].mdTime, expected[i].mdTime) << "point " << i;
    EXPECT_EQ(curve.Points()[i].mdSlack, expected[i].mdSlack) << "point " << i;
    EXPECT_EQ(curve.Points()[i].muRefs, expected[i].muRefs) << "point " << i;
  }
}

bool Admit(CSlackCurve& curve, const SFlow& flow, double dDelay, uint32_t uC = C, uint32_t uM = 0) {
  return RCEDFAdmit(curve, flow.sigma, flow.rho, flow.Count(), dDelay, uC, uM, HORIZON);
}

void Release(CSlackCurve& curve, const SFlow& flow, double dDelay, uint32_t uC = C, uint32_t uM = 0) {
  RCEDFRelease(curve, flow.sigma, flow.rho, flow.Count(), dDelay, uC, uM, HORIZON);
}

// The curve of TWO_SEGMENTS delayed by 1 s: breakpoints 1, 2 and the horizon.
const std::vector<SSlackPoint> ONE_FLOW{{1.0, 4000.0, 1}, {2.0, 5000.0, 1}, {10.0, 29000.0, 1}};

TEST(SlackPoints, InsertMergesEqualTimesAndRemoveTakesOne) {
  CSlackCurve curve;
  EXPECT_FALSE(SlackInsertPoint(curve, 3.0, 30.0));
  EXPECT_FALSE(SlackInsertPoint(curve, 1.0, 10.0));
  EXPECT_FALSE(SlackInsertPoint(curve, 2.0, 20.0));
  EXPECT_TRUE(SlackInsertPoint(curve, 1.0, 99.0));
  ExpectPoints(curve, {{1.0, 10.0, 2}, {2.0, 20.0, 1}, {3.0, 30.0, 1}});
  SlackRemovePoint(curve, 0);
  ExpectPoints(curve, {{2.0, 20.0, 1}, {3.0, 30.0, 1}});
  SlackClear(curve);
  EXPECT_TRUE(curve.Empty());
}

TEST(EnvelopeBreakpoints, ZeroCrossingIntersectionsAndHorizon) {
  std::vector<double> sigma{-3000.0, 1000.0, 0.0}, rho{3000.0, 1000.0, 0.0}, x(3);
  EnvelopeBreakpoints(sigma, rho, x, 2, HORIZON);
  EXPECT_EQ(x, (std::vector<double>{1.0, 2.0, 10.0}));
  EXPECT_EQ(sigma[2], 1000.0);
  EXPECT_EQ(rho[2], 1000.0);
}

TEST(RCEDFAdmit, FirstFlowBecomesTheCurveAndMAdjustsTheDeadline) {
  struct SCase {
    double dDelay;
    uint32_t uM;
  } cases[] = {{1.0, 0}, {1.5, 2000}};  // 1.5 - 2000 / 4000 = 1
  for (const SCase& c : cases) {
    CSlackCurve curve;
    EXPECT_TRUE(Admit(curve, TWO_SEGMENTS, c.dDelay, C, c.uM));
    ExpectPoints(curve, ONE_FLOW);
    Release(curve, TWO_SEGMENTS, c.dDelay, C, c.uM);
    EXPECT_TRUE(curve.Empty());
  }
}

TEST(RCEDFAdmit, EqualBreakpointsOnlyRaiseReferencesAndReleaseRestores) {
  CSlackCurve curve;
  ASSERT_TRUE(Admit(curve, TWO_SEGMENTS, 1.0));
  EXPECT_EQ(SlackMinShift(curve, TWO_SEGMENTS.sigma, TWO_SEGMENTS.rho, 2, HORIZON), 0.0);
  ASSERT_TRUE(Admit(curve, TWO_SEGMENTS, 1.0));
  ExpectPoints(curve, {{1.0, 4000.0, 2}, {2.0, 2000.0, 2}, {10.0, 18000.0, 2}});
  Release(curve, TWO_SEGMENTS, 1.0);
  ExpectPoints(curve, ONE_FLOW);
}

TEST(RCEDFAdmit, NewPointsBeforeTheCurveAndInsideIt) {
  struct SCase {
    const char* name;
    SFlow flow;
    double dDelay;
    std::vector<SSlackPoint> expected;
  } cases[] = {
      // 500 t - 250 from 0.5 s: a new first point at C x 0.5 - 0; the old points lose E'(t).
      {"before", {{0.0}, {500.0}}, 0.5, {{0.5, 2000.0, 1}, {1.0, 3750.0, 1}, {2.0, 4250.0, 1}, {10.0, 24250.0, 2}}},
      // 1000 t - 1500 from 1.5 s: the new point takes the old curve halfway from 4000 to 5000;
      // the point at 1 s lies before the delayed envelope and keeps its slack.
      {"inside", {{0.0}, {1000.0}}, 1.5, {{1.0, 4000.0, 1}, {1.5, 4500.0, 1}, {2.0, 4500.0, 1}, {10.0, 20500.0, 2}}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CSlackCurve curve;
    ASSERT_TRUE(Admit(curve, TWO_SEGMENTS, 1.0));
    EXPECT_EQ(SlackMinShift(curve, c.flow.sigma, c.flow.rho, 1, HORIZON), 0.0);
    ASSERT_TRUE(Admit(curve, c.flow, c.dDelay));
    ExpectPoints(curve, c.expected);
    Release(curve, c.flow, c.dDelay);
    ExpectPoints(curve, ONE_FLOW);
  }
}

TEST(SlackMinShift, CurvePointsAgainstTheEnvelope) {
  // 4000 t reaches the slacks 4000, 5000, 29000 of one flow's curve at 1, 1.25 and 7.25 s:
  // the curve's last point comes 2.75 s after the envelope.
  CSlackCurve curve;
  ASSERT_TRUE(Admit(curve, TWO_SEGMENTS, 1.0));
  EXPECT_EQ(SlackMinShift(curve, std::vector<double>{0.0}, std::vector<double>{4000.0}, 1, HORIZON), 2.75);
}

TEST(RCEDFAdmit, MinimumShiftDecidesAndEqualityPasses) {
  // Two flows leave (1, 4000) (2, 2000) (10, 18000). The envelope 0, 3000, 12000 at 0, 1, 10
  // s reaches 2000 at 2/3 s (1 1/3 s early) and the curve reaches 3000 at 2.5 s, 1.5 s after
  // the envelope: the shift is 1.5 s.
  CSlackCurve curve;
  ASSERT_TRUE(Admit(curve, TWO_SEGMENTS, 1.0));
  ASSERT_TRUE(Admit(curve, TWO_SEGMENTS, 1.0));
  EXPECT_EQ(SlackMinShift(curve, TWO_SEGMENTS.sigma, TWO_SEGMENTS.rho, 2, HORIZON), 1.5);
  const std::vector<SSlackPoint> before = Copy(curve);
  EXPECT_FALSE(Admit(curve, TWO_SEGMENTS, 1.25));
  ExpectPoints(curve, before);
  // At 1.5 s the flow fits and leaves a slack of exactly 0 at 2.5 s.
  EXPECT_TRUE(Admit(curve, TWO_SEGMENTS, 1.5));
  ExpectPoints(curve, {{1.0, 4000.0, 2}, {1.5, 3000.0, 1}, {2.0, 500.0, 2}, {2.5, 0.0, 1}, {10.0, 7500.0, 3}});
}

TEST(RCEDFAdmit, FlowThatWouldLeaveANegativeSlackIsRejectedAndLeavesTheCurve) {
  struct SCase {
    const char* name;
    SFlow first;
    double dFirstDelay;
    uint32_t uC;
    SFlow flow;
    double dDelay;
  } cases[] = {
      // Empty curve: 2000 b/s on a 1000 b/s link leaves 10000 - 18000 at the horizon.
      {"empty curve", {}, 0.0, 1000, {{0.0}, {2000.0}}, 1.0},
      // A curve flat at 5000 from 5 s: the shift is 0, but the new point at 2 s would get
      // 1000 x 2 - 3000.
      {"before the curve", {{0.0}, {1000.0}}, 5.0, 1000, {{0.0, 2900.0}, {3000.0, 100.0}}, 1.0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CSlackCurve curve;
    if (!c.first.rho.empty()) {
      ASSERT_TRUE(Admit(curve, c.first, c.dFirstDelay, c.uC));
    }
    const std::vector<SSlackPoint> before = Copy(curve);
    if (!curve.Empty()) {
      EXPECT_EQ(SlackMinShift(curve, c.flow.sigma, c.flow.rho, 2, HORIZON), 0.0);
    }
    EXPECT_FALSE(Admit(curve, c.flow, c.dDelay, c.uC));
    ExpectPoints(curve, before);
  }
}

TEST(RCEDFAdmit, NonPositiveAdjustedDeadlineIsRejected) {
  CSlackCurve curve;
  EXPECT_FALSE(Admit(curve, TWO_SEGMENTS, 0.5, C, 2000));  // 0.5 - 0.5 = 0
  EXPECT_FALSE(Admit(curve, TWO_SEGMENTS, 0.0));
  EXPECT_TRUE(curve.Empty());
}

TEST(RCEDFAdmit, TightLinkNeverGoesBelowZeroAndEmptiesWhenAllLeave) {
  // Four-segment flows of about 1 Mb/s (peaks of 4 to 12 Mb/s) on a 3 Mb/s link over the real
  // horizon: arrivals until the link refuses most of them, an admitted flow leaving after
  // every third arrival.
  constexpr uint32_t LINK = 3000000;
  CRandom15 random(1);
  CSlackCurve curve;
  struct SAdmitted {
    SFlow flow;
    double dDelay;
  };
  std::vector<SAdmitted> admitted;
  uint32_t uRefused = 0;
  uint32_t uAccepted = 0;
  for (int i = 0; i < 400; ++i) {
    const double r = 500000.0 + static_cast<double>(random.Next()) * 30.0;
    const double b = 20000.0 + static_cast<double>(random.Next()) * 5.0;
    const SFlow flow{{0.0, b, 3.0 * b, 7.0 * b}, {8.0 * r, 4.0 * r, 2.0 * r, r}};
    const double dDelay = 0.01 + static_cast<double>(random.Next()) / 32767.0 * 0.5;
    const std::vector<SSlackPoint> before = Copy(curve);
    if (RCEDFAdmit(curve, flow.sigma, flow.rho, 4, dDelay, LINK, 0, SLACK_HORIZON)) {
      admitted.push_back({flow, dDelay});
      ++uAccepted;
    } else {
      ++uRefused;
      ExpectPoints(curve, before);
    }
    for (const SSlackPoint& point : curve.Points()) ASSERT_GE(point.mdSlack, 0.0) << "arrival " << i;
    if (i % 3 == 2 && !admitted.empty()) {
      const size_t uLeaving = random.Next() % admitted.size();
      const SAdmitted& leaving = admitted[uLeaving];
      RCEDFRelease(curve, leaving.flow.sigma, leaving.flow.rho, 4, leaving.dDelay, LINK, 0, SLACK_HORIZON);
      admitted.erase(admitted.begin() + static_cast<std::ptrdiff_t>(uLeaving));
    }
  }
  EXPECT_GT(uRefused, 100u) << uAccepted;
  EXPECT_GT(uAccepted, 50u) << uRefused;
  for (const SAdmitted& leaving : admitted)
    RCEDFRelease(curve, leaving.flow.sigma, leaving.flow.rho, 4, leaving.dDelay, LINK, 0, SLACK_HORIZON);
  EXPECT_TRUE(curve.Empty());
}

TEST(SlackAddFlow, ReportsANegativeSlackButKeepsTheFlow) {
  CSlackCurve curve;
  const SFlow flow{{0.0}, {2000.0}};
  EXPECT_FALSE(SlackAddFlow(curve, flow.sigma, flow.rho, 1, 1.0, HORIZON, 1000));
  ExpectPoints(curve, {{1.0, 1000.0, 1}, {10.0, -8000.0, 1}});
}

// A segment repeated in a flow's envelope adds nothing to it, but its breakpoints are not
// numbers: 1000 / 0 where only the burst differs, 0 / 0 where the segment repeats exactly. Such
// a flow joins a curve like the flow without the repeats, plus a point at infinity and one
// that is not a number, both after the others and both with a slack that is not a number.
TEST(SlackAddFlow, RepeatedSegmentsAddTheFlowWithoutThemAndPointsThatAreNotNumbers) {
  CSlackCurve curve;
  ASSERT_TRUE(Admit(curve, TWO_SEGMENTS, 1.0));
  ExpectPoints(curve, ONE_FLOW);
  const SFlow repeated{{0.0, 2000.0, 3000.0, 3000.0}, {3000.0, 1000.0, 1000.0, 1000.0}};
  EXPECT_TRUE(SlackAddFlow(curve, repeated.sigma, repeated.rho, repeated.Count(), 1.0, HORIZON, C));
  ASSERT_EQ(curve.Count(), 5u);
  const std::vector<SSlackPoint> finite{{1.0, 4000.0, 2}, {2.0, 2000.0, 2}, {10.0, 18000.0, 2}};
  for (size_t i = 0; i < finite.size(); ++i) {
    EXPECT_EQ(curve.Points()[i].mdTime, finite[i].mdTime) << "point " << i;
    EXPECT_EQ(curve.Points()[i].mdSlack, finite[i].mdSlack) << "point " << i;
    EXPECT_EQ(curve.Points()[i].muRefs, finite[i].muRefs) << "point " << i;
  }
  EXPECT_EQ(curve.Points()[3].mdTime, std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(curve.Points()[3].mdSlack));
  EXPECT_TRUE(std::isnan(curve.Points()[4].mdTime));
  EXPECT_TRUE(std::isnan(curve.Points()[4].mdSlack));
}

// Removing a flow walks the curve once: it gives back E(t) = 2t - 2 (2 b/s delayed by 1 s) at
// every point from its first breakpoint to its last and drops a reference at each breakpoint
// it meets in turn. A breakpoint missing from the curve (the horizon 2.5) is never met, so the
// walk goes on to the end without giving back anything past the envelope's end.
TEST(SlackRemoveFlow, GivesBackTheEnvelopeAndDropsTheBreakpointsItMeets) {
  const struct {
    double dHorizon;
    std::vector<SSlackPoint> after;
  } cases[] = {
      {3.0, {{0.0, 10.0, 1}, {2.0, 32.0, 1}}},
      {2.5, {{0.0, 10.0, 1}, {2.0, 32.0, 1}, {3.0, 40.0, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dHorizon);
    CSlackCurve curve;
    for (int i = 0; i < 4; ++i) SlackInsertPoint(curve, i, 10.0 * (i + 1));
    SlackRemoveFlow(curve, std::vector<double>{0.0}, std::vector<double>{2.0}, 1, 1.0, c.dHorizon);
    ExpectPoints(curve, c.after);
  }
}

TEST(ShapeEnvelope, DelayBudgetRewritesTheEnvelope) {
  struct SCase {
    const char* name;
    std::vector<double> rho, sigma;
    double dDelay;
    uint32_t uDivisor;
    double dShaping;
    std::vector<double> rhoOut, sigmaOut;
  } cases[] = {
      // Divisor 1: no budget, nothing changes.
      {"no budget", {3000.0, 1000.0}, {0.0, 2000.0}, 1.0, 1, 0.0, {3000.0, 1000.0}, {0.0, 2000.0}},
      // Budget 2 s = last burst / last rate: a constant-rate flow.
      {"constant rate", {3000.0, 1000.0}, {0.0, 2000.0}, 4.0, 2, 2.0, {1000.0}, {0.0}},
      // Budget 1 s: E(1) = 3000 reached by 1500 b/s at 2 s; the last bucket drops to 1000.
      {"shaper rate", {3000.0, 1000.0}, {0.0, 2000.0}, 2.0, 2, 1.0, {1500.0, 1000.0}, {0.0, 1000.0}},
      // Budget 1 s: E(1) = 4000 over 2 s gives 2000 b/s, which absorbs the 2000 b/s segment.
      {"absorbed segment",
       {4000.0, 2000.0, 1000.0},
       {0.0, 2000.0, 4000.0},
       2.0,
       2,
       1.0,
       {2000.0, 1000.0},
       {0.0, 3000.0}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    SEdfFlow flow;
    flow.mdRho = c.rho;
    flow.mdSigma = c.sigma;
    flow.muNumSeg = static_cast<uint32_t>(c.rho.size());
    EXPECT_EQ(ShapeEnvelope(flow, c.dDelay, c.uDivisor), c.dShaping);
    ASSERT_EQ(flow.muNumSeg, c.rhoOut.size());
    for (uint32_t k = 0; k < flow.muNumSeg; ++k) {
      EXPECT_EQ(flow.mdRho[k], c.rhoOut[k]) << k;
      EXPECT_EQ(flow.mdSigma[k], c.sigmaOut[k]) << k;
    }
  }
}

// Three envelope points over 0.25, 1 and 2 s: 1000, 2500 and 3000 bits, hull rates 2000 and
// 500 b/s, peak 4000 b/s.
CEnvelopePoints ThreePoints() {
  CEnvelopePoints ep;
  ep.mdPeak = 4000.0;
  ep.muNumPoints = 3;
  ep.mdInterval = 0.25;
  ep.muIntervals[0] = 1;
  ep.muIntervals[1] = 4;
  ep.muIntervals[2] = 8;
  ep.mdRho[0] = 2000.0;
  ep.mdRho[1] = 500.0;
  ep.mdE[0] = 1000.0;
  ep.mdE[1] = 2500.0;
  ep.mdE[2] = 3000.0;
  return ep;
}

TEST(FixedBurstFlowEnvelope, PeakThenTheRateOfAThousandPackets) {
  // 1000 packets of 2 bits: the bucket of 2000 bits is the tangent of rate 500 at 1 s.
  SEdfFlow flow;
  FixedBurstFlowEnvelope(ThreePoints(), 2, flow);
  ASSERT_EQ(flow.muNumSeg, 2u);
  EXPECT_EQ(flow.mdRho, (std::vector<double>{4000.0, 500.0}));
  EXPECT_EQ(flow.mdSigma, (std::vector<double>{0.0, 2000.0}));
}

TEST(HullFlowEnvelope, FirstSegmentsOfTheHull) {
  const CEnvelopePoints ep = ThreePoints();
  struct SCase {
    uint32_t uRequested, uBuilt;
  } cases[] = {{3, 2}, {1, 1}};
  for (const SCase& c : cases) {
    SEdfFlow flow;
    HullFlowEnvelope(ep, c.uRequested, flow);
    ASSERT_EQ(flow.muNumSeg, c.uBuilt);
    EXPECT_EQ(flow.mdRho[0], 2000.0);
    EXPECT_EQ(flow.mdSigma[0], 500.0);  // 1000 - 2000 x 0.25
    if (c.uBuilt > 1) {
      EXPECT_EQ(flow.mdRho[1], 500.0);
      EXPECT_EQ(flow.mdSigma[1], 2000.0);  // 2500 - 500 x 1
    }
  }
}

}  // namespace
}  // namespace tarve
