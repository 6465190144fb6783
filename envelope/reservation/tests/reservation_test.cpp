#include "envelope/reservation/optimal_reservation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "envelope/sigma/sigma_rho.h"
#include "envelope/tests/reservation_fixture.h"

namespace tarve {
namespace {

using test::FourPoints;
using test::PathOf;

struct SEpCase {
  const char* pszName;
  double dD, dCtot, dDtot, dM;
  bool bPg;
  double dR, dSigma;
  uint32_t uIterations;
};

// R and sigma of the EP method: the bisection ends on point k = hi, where the closed form
// (E_k + Ctot) / (D - Dtot + T_k) is the fixed point R = PgRate(sigma'(R)).
TEST(OptimalReservationEP, EndsOnTheTangentThroughPointHi) {
  const SEpCase cases[] = {
      // mid 2: R = 13 > 1, hi = 2; mid 1: R = 7 > 3, hi = 1; k = 1: R = 10 / 2.
      {"short delay", 1.0, 0.0, 0.0, 1.0, true, 5.0, 5.0, 2},
      // mid 2: R = 1.3 > 1, hi = 2; mid 1: R = 0.7 < 3, lo = 1; k = 2: R = 16 / 13.
      {"long delay", 10.0, 0.0, 0.0, 1.0, true, 16.0 / 13.0, 16.0 - 3.0 * (16.0 / 13.0), 2},
      // Path terms: k = 1, R = (10 + 2) / (1 - 0.5 + 1).
      {"with Ctot and Dtot", 1.0, 2.0, 0.5, 1.0, true, 8.0, 2.0, 2},
      // Ctot = 0 passes the feasibility test for any D above Dtot.
      {"Ctot 0 just above Dtot", 0.5 + 1e-9, 0.0, 0.5, 1.0, true, 10.0 / (1.0 + 1e-9), 10.0 - 10.0 / (1.0 + 1e-9), 2},
  };
  const CEnvelopePoints ep = FourPoints();
  for (const SEpCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    const SReservation result = OptimalReservationEP(ep, c.dD, PathOf(c.dCtot, c.dDtot, c.dM), c.bPg);
    EXPECT_DOUBLE_EQ(result.dR, c.dR);
    EXPECT_DOUBLE_EQ(result.dSigma, c.dSigma);
    EXPECT_EQ(result.uIterations, c.uIterations);
    // The answer is the fixed point: the sigma'(R) bucket needs exactly R.
    EXPECT_NEAR(SigmaFromEnvelopePoints(ep, result.dR), result.dSigma, 1e-9);
  }
}

TEST(OptimalReservationEP, TieAtTheFirstProbeRunsToTheCapAndStaysOnTheLastPoint) {
  // D = 13: the first probe (point 2, rho 1, sigma 13) needs exactly 1 b/s, so neither bound
  // moves; the search runs 1001 times with hi still past the points, and the last point is
  // used: R = 19 / (13 + 6) = 1, sigma = 19 - 6 = 13.
  const CEnvelopePoints ep = FourPoints();
  const SReservation result = OptimalReservationEP(ep, 13.0, PathOf(0.0, 0.0, 1.0), true);
  EXPECT_DOUBLE_EQ(result.dR, 1.0);
  EXPECT_DOUBLE_EQ(result.dSigma, 13.0);
  EXPECT_EQ(result.uIterations, MAX_RESERVATION_ITERATIONS);
}

struct SInfeasible {
  const char* pszName;
  double dD, dCtot, dDtot;
};

const SInfeasible INFEASIBLE[] = {
    {"D below Dtot", 0.4, 0.0, 0.5},
    {"Ctot / (D - Dtot) above the peak", 5.0, 100.0, 0.0},  // 20 b/s > 10 b/s
    {"D equal to Dtot with Ctot", 0.5, 1.0, 0.5},
    {"D equal to Dtot without Ctot", 0.5, 0.0, 0.5},  // 0 / 0: no time left for any burst
    {"D not a number", std::nan(""), 0.0, 0.0},
};

TEST(OptimalReservation, InfeasibleDelaysGiveMinusOneAndNothingElse) {
  const CEnvelopePoints ep = FourPoints();
  const std::vector<double> trace = {10.0, 0.0, 10.0};
  for (const SInfeasible& c : INFEASIBLE) {
    SCOPED_TRACE(c.pszName);
    const SNetworkPath path = PathOf(c.dCtot, c.dDtot, 1.0);
    for (bool bPg : {false, true}) {
      for (const SReservation& result :
           {OptimalReservationEP(ep, c.dD, path, bPg), OptimalReservationInterpolation(ep, c.dD, path, bPg),
            OptimalReservationTrace(trace, 1.0, c.dD, 10.0, path, bPg)}) {
        EXPECT_EQ(result.dR, -1.0);
        EXPECT_EQ(result.dSigma, 0.0);
        EXPECT_EQ(result.uIterations, 0u);
      }
    }
  }
}

TEST(OptimalReservation, FallsBackToTheBurstFreeRate) {
  const CEnvelopePoints ep = FourPoints();
  struct SCase {
    const char* pszName;
    double dD, dCtot, dDtot, dM, dR, dSigma;
  } cases[] = {
      // EP: R = 16/13, sigma 12.31 >= M = 1: kept.
      {"sigma at least M", 10.0, 0.0, 0.0, 1.0, 16.0 / 13.0, 16.0 - 48.0 / 13.0},
      // EP sigma 12.31 < M = 20: sigma 0 and (M + Ctot) / (D - Dtot).
      {"sigma below M", 10.0, 0.0, 0.0, 20.0, 2.0, 0.0},
      // EP k = 1: R = 12 / 1.25 = 9.6, sigma 0.4 < 1: (1 + 2) / 0.25.
      {"sigma below M with path terms", 0.75, 2.0, 0.5, 1.0, 12.0, 0.0},
      // No solution (D < Dtot): the burst-free rate is negative, so 0.
      {"D below Dtot", 0.25, 2.0, 0.5, 1.0, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    const SReservation result = OptimalReservation(ep, c.dD, PathOf(c.dCtot, c.dDtot, c.dM), true);
    EXPECT_DOUBLE_EQ(result.dR, c.dR);
    EXPECT_DOUBLE_EQ(result.dSigma, c.dSigma);
  }
  // D = Dtot: the fallback's reservation is infinite, never -1.
  EXPECT_TRUE(std::isinf(OptimalReservation(ep, 0.5, PathOf(2.0, 0.5, 1.0), true).dR));
}

TEST(OptimalReservationInterpolation, BisectsOnTheRateUntilTheIntegerPartsAgree) {
  const CEnvelopePoints ep = FourPoints();
  const SNetworkPath path = PathOf(0.0, 0.0, 1.0);
  // Parekh-Gallager, D = 10: rho 5 (R 0.5), 2.5 (R 0.85), 1.25: sigma 12.25, R 1.225, both
  // integer parts 1.
  SReservation result = OptimalReservationInterpolation(ep, 10.0, path, true);
  EXPECT_DOUBLE_EQ(result.dR, 1.225);
  EXPECT_EQ(result.dSigma, 12.25);
  EXPECT_EQ(result.uIterations, 3u);
  // An exact tie at the first probe (rho 5, sigma 5, D 1) ends at once.
  result = OptimalReservationInterpolation(ep, 1.0, path, true);
  EXPECT_EQ(result.dR, 5.0);
  EXPECT_EQ(result.uIterations, 1u);
  // IETF, D = 10, M = 1: the rates 5, 2.5 and 1.25 give no reservation (0, below r), 0.625
  // and 0.9375 need more, 1.09375 (sigma 12.71875) needs 126.09375 / 100.78125.
  result = OptimalReservationInterpolation(ep, 10.0, path, false);
  EXPECT_DOUBLE_EQ(result.dR, 126.09375 / 100.78125);
  EXPECT_EQ(result.dSigma, 12.71875);
  EXPECT_EQ(result.uIterations, 6u);
}

TEST(OptimalReservationTrace, ReturnsTheRateNeededAtTheLastMidpoint) {
  // v = 10, 0, 10, 0 at d = 1: sigma(rho) = 20 - 3 rho for rho <= 5, so with D = 2 the
  // Parekh-Gallager fixed point is R = 4. The search stops when R = sigma / 2 and the
  // midpoint rho = (20 - sigma) / 3 share their integer part.
  const std::vector<double> v = {10.0, 0.0, 10.0, 0.0};
  const SNetworkPath path = PathOf(0.0, 0.0, 1.0);
  SReservation result = OptimalReservationTrace(v, 1.0, 2.0, 10.0, path, true);
  EXPECT_NEAR(result.dR, 4.0, 1.0);
  EXPECT_DOUBLE_EQ(result.dR, result.dSigma / 2.0);
  EXPECT_EQ(std::trunc(result.dR), std::trunc((20.0 - result.dSigma) / 3.0));
  EXPECT_GT(result.uIterations, 1u);
  EXPECT_LE(result.uIterations, MAX_RESERVATION_ITERATIONS);
  // An exact tie at the first midpoint (rho 5, sigma 5, D 1) ends at once with R = rho.
  result = OptimalReservationTrace(v, 1.0, 1.0, 10.0, path, true);
  EXPECT_EQ(result.dR, 5.0);
  EXPECT_EQ(result.dSigma, 5.0);
  EXPECT_EQ(result.uIterations, 1u);
}

TEST(OptimalReservationTrace, SmallFixedPointsAndAnEmptyBucket) {
  // Parekh-Gallager on the envelope points, D = 2 with Ctot 2, Dtot 0.5: R = (12 - rho) / 1.5
  // has its fixed point at 4.8; rho 5, 2.5, 3.75, 4.375, 4.6875 (R 4.875).
  const CEnvelopePoints ep = FourPoints();
  const SReservation result = OptimalReservationInterpolation(ep, 2.0, PathOf(2.0, 0.5, 1.0), true);
  EXPECT_EQ(result.dR, 4.875);
  EXPECT_EQ(result.dSigma, 5.3125);
  EXPECT_EQ(result.uIterations, 5u);
  // A trace of zeros has no bucket: Parekh-Gallager needs 0 at every rate, and 0 and the
  // midpoints stay apart until they fall below 1.
  const std::vector<double> zeros(8, 0.0);
  const SReservation zero = OptimalReservationTrace(zeros, 1.0, 1.0, 10.0, PathOf(0.0, 0.0, 1.0), true);
  EXPECT_EQ(zero.dR, 0.0);
  EXPECT_EQ(zero.uIterations, 4u);  // 5, 2.5, 1.25, 0.625
}

}  // namespace
}  // namespace tarve
