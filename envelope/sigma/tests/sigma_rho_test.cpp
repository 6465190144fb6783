#include "envelope/sigma/sigma_rho.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "envelope/tests/points_fixture.h"

namespace tarve {
namespace {

using test::ExactPoints;  // windows of 0, 0.5 and 1.5 s holding 0, 100 and 175 bits

TEST(SigmaFromEnvelopePoints, TakesTheFirstPointWhoseRateIsNotAboveRho) {
  const CEnvelopePoints ep = ExactPoints();
  struct SCase {
    double dRho, dSigma;
  };
  const double dNaN = std::numeric_limits<double>::quiet_NaN();
  const SCase cases[] = {
      {0.0, 175.0},    // the E of the last point
      {50.0, 100.0},   // 175 - 1.5 x 50 at the last point
      {75.0, 62.5},    // equal to a segment rate: that point, 100 - 0.5 x 75
      {100.0, 50.0},   // 100 - 0.5 x 100
      {199.0, 0.5},    // still point 1
      {200.0, 0.0},    // at the peak: point 0
      {1e9, 0.0},      // above the peak
      {-10.0, 175.0},  // a negative rate is taken as 0
      {dNaN, 175.0},   // so is a rate that is not a number
  };
  for (const SCase& c : cases) EXPECT_EQ(SigmaFromEnvelopePoints(ep, c.dRho), c.dSigma) << "rho " << c.dRho;
}

TEST(SigmaFromEnvelopePoints, NeverReadsBeyondTheLastPoint) {
  // A record whose last rate is not 0 (not one the hull builds): a rate below it stops at the
  // last point instead of running past the points.
  CEnvelopePoints ep = ExactPoints();
  ep.mdRho[2] = 10.0;
  ep.mdRho[3] = 0.0, ep.mdE[3] = 1e9;  // beyond n: must not be read
  EXPECT_EQ(SigmaFromEnvelopePoints(ep, 0.0), 175.0);
  ep.muNumPoints = 0;
  EXPECT_EQ(SigmaFromEnvelopePoints(ep, 5.0), 0.0);
}

TEST(RhoFromEnvelopePoints, BisectsOverThePointsAndRoundsUp) {
  const CEnvelopePoints ep = ExactPoints();
  struct SCase {
    double dSigma, dRho;
    uint32_t uIterations;
  };
  const SCase cases[] = {
      {100.0, 50.0, 2},     // lo 1 then hi 2: slope through point 2 with intercept 100
      {50.0, 100.0, 1},     // hi 1 at once
      {0.0, 200.0, 1},      // a zero bucket needs the peak rate
      {120.0, 37.0, 2},     // (175 - 120) / 1.5 = 36.67, rounded up
      {62.5, 75.0, 1001},   // exact match at point 1: no bound moves, the step limit ends it,
                            // and hi = n is taken back to the last point
      {175.0, 0.0, 1001},   // exact match at the last point's bucket (rate 0)
      {175.5, -1.0, 0},     // more than the bucket at rate 0
  };
  for (const SCase& c : cases) {
    uint32_t uIterations = 12345;
    EXPECT_EQ(RhoFromEnvelopePoints(ep, c.dSigma, &uIterations), c.dRho) << "sigma " << c.dSigma;
    EXPECT_EQ(uIterations, c.uIterations) << "sigma " << c.dSigma;
  }
  EXPECT_EQ(RhoFromEnvelopePoints(ep, 100.0), 50.0);  // the count is optional
}

TEST(RhoFromEnvelopePoints, ASetWithoutASegmentHasNoSolution) {
  CEnvelopePoints ep = ExactPoints();
  ep.muNumPoints = 1;
  EXPECT_EQ(RhoFromEnvelopePoints(ep, 0.0), -1.0);
  ep.muNumPoints = 0;
  EXPECT_EQ(RhoFromEnvelopePoints(ep, 0.0), -1.0);
}

TEST(MaxBacklog, LargestQueueOfTheFluidQueue) {
  struct SCase {
    std::vector<double> v;
    double dInterval, dRho, dBacklog;
  };
  const SCase cases[] = {
      {{10, 0, 10}, 1.0, 5.0, 5.0},    // 5, 0, 5
      {{10, 0, 10}, 1.0, 0.0, 20.0},   // rate 0: every bit of the trace
      {{10, 0, 10}, 1.0, 10.0, 0.0},   // at the peak nothing waits
      {{10, 0, 10}, 0.5, 5.0, 2.5},    // 2.5, 0, 2.5 bits at half-second intervals
      {{0, 10, 10}, 1.0, 4.0, 12.0},   // no wrap-around: 0, 6, 12
      {{}, 1.0, 1.0, 0.0},
  };
  for (const SCase& c : cases) EXPECT_EQ(MaxBacklog(c.v, c.dInterval, c.dRho), c.dBacklog);
}

TEST(MaxBacklog, AddsTheArrivalsToTheQueueBeforeTheDrain) {
  // (v x d + q) - rho x d: the other groupings round this sum differently
  // (1.0000000000511554e16 and 1.0000000000511556e16).
  const std::vector<double> v = {511562.0, 1.0000000000000006e16};
  EXPECT_EQ(MaxBacklog(v, 1.0, 7.0), 1.0000000000511552e16);
  std::vector<double> out(3);
  const std::vector<double> w = {123.0, 511562.0, 1.0000000000000006e16};
  BacklogSeries(w, out, 1.0, 7.0);
  EXPECT_EQ(out[2], 1.0000000000511552e16);
}

TEST(BacklogSeries, LeavesTheFirstSampleOut) {
  struct SCase {
    std::vector<double> v;
    double dInterval, dRho;
    std::vector<double> expected;
  };
  const SCase cases[] = {
      {{10, 0, 10}, 1.0, 5.0, {0, 0, 5}},
      {{99, 3, 1, 8}, 2.0, 2.0, {0, 2, 0, 12}},  // never below 0
      {{7}, 1.0, 0.0, {0}},
  };
  for (const SCase& c : cases) {
    std::vector<double> out(c.v.size(), -1.0);
    BacklogSeries(c.v, out, c.dInterval, c.dRho);
    EXPECT_EQ(out, c.expected);
  }
  std::vector<double> none;
  BacklogSeries(std::vector<double>{}, none, 1.0, 1.0);  // nothing to write
}

TEST(RhoFromBacklog, BisectsOverTheRateUntilTheIntegerPartsAgree) {
  const std::vector<double> v = {10, 0, 10};
  struct SCase {
    double dSigma, dRho;
    uint32_t uIterations;
  };
  const SCase cases[] = {
      {5.0, 5.0, 1},      // mid 5 gives 5 at once
      {3.0, 7.0, 3},      // 5 -> 7.5 -> 6.25 (backlog 3.75: integer part 3), rounded up
      {3.9, 7.0, 3},      // the same integer part ends it at the same step
      {0.0, 10.0, 4},     // 5, 7.5, 8.75, 9.375 (backlog 0.625)
      {20.0, 1.0, 54},    // the whole trace: 20 - 3 x mid reaches 20 once mid is below its ulp
      {-2.0, 10.0, 1001}, // a bucket below -1 is never matched: the step limit ends it
      {20.5, -1.0, 0},    // more than every bit of the trace
  };
  for (const SCase& c : cases) {
    uint32_t uIterations = 12345;
    EXPECT_EQ(RhoFromBacklog(v, 1.0, 10.0, c.dSigma, &uIterations), c.dRho) << "sigma " << c.dSigma;
    EXPECT_EQ(uIterations, c.uIterations) << "sigma " << c.dSigma;
  }
}

}  // namespace
}  // namespace tarve
