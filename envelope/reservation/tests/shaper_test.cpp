#include "envelope/reservation/optimal_shaper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "envelope/reservation/optimal_reservation.h"
#include "envelope/tests/reservation_fixture.h"

namespace tarve {
namespace {

using test::FourPoints;
using test::PathOf;

TEST(OptimalShaperEP, EndsOnTheTangentThroughPointHi) {
  const CEnvelopePoints ep = FourPoints();
  struct SCase {
    const char* pszName;
    double dD, dCtot, dDtot, dM, dR, dSigma;
    uint32_t uIterations;
  } cases[] = {
      // mid 2: (1 + 16 - 3) / 1 = 14 > 2, hi = 2; mid 1: (1 + 10 - 3) / 3 = 2.67 > 2, hi = 1;
      // k = 1: R = (10 + 1) / 3.
      {"two seconds", 2.0, 0.0, 0.0, 1.0, 11.0 / 3.0, 10.0 - 11.0 / 3.0, 2},
      // Just above (M + Ctot) / peak + Dtot = 0.1: the first segment, R close to the peak.
      {"just feasible", 0.1000001, 0.0, 0.0, 1.0, 11.0 / 1.1000001, 10.0 - 11.0 / 1.1000001, 2},
      // Long delay: mid 2: 14 < 100, lo = 2; mid 3: rate 0, infinite delay, hi = 3.
      {"long delay", 100.0, 0.0, 0.0, 1.0, 20.0 / 106.0, 19.0 - 6.0 * 20.0 / 106.0, 2},
      // D = 14 ties with the first probe: the cap, and the last point in place of hi = n.
      {"tie", 14.0, 0.0, 0.0, 1.0, 1.0, 13.0, MAX_RESERVATION_ITERATIONS},
      // Path terms: mid 2: (1 + 2 + 13) / 1 + 0.5 > 4, hi = 2; mid 1: (3 + 7) / 3 + 0.5 < 4,
      // lo = 1; k = 2: R = (16 + 2 + 1) / (3.5 + 3).
      {"with Ctot and Dtot", 4.0, 2.0, 0.5, 1.0, 19.0 / 6.5, 16.0 - 3.0 * 19.0 / 6.5, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    const SReservation result = OptimalShaperEP(ep, c.dD, PathOf(c.dCtot, c.dDtot, c.dM));
    EXPECT_DOUBLE_EQ(result.dR, c.dR);
    EXPECT_DOUBLE_EQ(result.dSigma, c.dSigma);
    EXPECT_EQ(result.uIterations, c.uIterations);
  }
}

TEST(OptimalShaperEP, NoSolutionGivesMinusOneAndNothingElse) {
  const CEnvelopePoints ep = FourPoints();
  struct SCase {
    const char* pszName;
    double dD, dCtot, dDtot, dM;
  } cases[] = {
      {"D below Dtot", 0.4, 0.0, 0.5, 1.0},
      {"network alone too slow at the peak", 0.05, 0.0, 0.0, 1.0},  // 1 / 10 > 0.05
      {"path terms too slow at the peak", 1.0, 8.0, 0.2, 1.0},      // 0.9 + 0.2 > 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    const SReservation result = OptimalShaperEP(ep, c.dD, PathOf(c.dCtot, c.dDtot, c.dM));
    EXPECT_EQ(result.dR, -1.0);
    EXPECT_EQ(result.dSigma, 0.0);
    EXPECT_EQ(result.uIterations, 0u);
  }
}

TEST(OptimalShaper, FallsBackToTheBurstFreeRateBelowM) {
  const CEnvelopePoints ep = FourPoints();
  // Long delay, M = 20: EP gives R = 39 / 106 and sigma_s = 19 - 6 R = 16.8 < 20.
  SReservation result = OptimalShaper(ep, 100.0, PathOf(0.0, 0.0, 20.0));
  EXPECT_DOUBLE_EQ(result.dR, 0.2);
  EXPECT_EQ(result.dSigma, 0.0);
  // The same delay with M = 1 keeps the EP answer.
  result = OptimalShaper(ep, 100.0, PathOf(0.0, 0.0, 1.0));
  EXPECT_DOUBLE_EQ(result.dR, 20.0 / 106.0);
  EXPECT_GT(result.dSigma, 1.0);
  // No solution: the burst-free rate, never -1.
  result = OptimalShaper(ep, 0.05, PathOf(0.0, 0.0, 1.0));
  EXPECT_DOUBLE_EQ(result.dR, 20.0);
  EXPECT_EQ(result.dSigma, 0.0);
}

}  // namespace
}  // namespace tarve
