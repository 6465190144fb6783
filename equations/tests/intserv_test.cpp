#include "equations/intserv.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarve {
namespace {

// A path and flow whose bounds come out in round numbers: b - M = 9000, p - r = 3000,
// M + Ctot = 2000, Dtot = 0.5.
constexpr double B = 10000.0, P = 4000.0, R0 = 1000.0, CTOT = 1000.0, DTOT = 0.5, M = 1000.0;

TEST(IetfDelay, BelowThePeakAddsTheBurstTerm) {
  // 9000 x 2000 / (3000 x 2000) + 2000 / 2000 + 0.5
  EXPECT_EQ(IetfDelay(2000.0, B, P, R0, CTOT, DTOT, M), 4.5);
}

TEST(IetfDelay, AtOrAboveThePeakIgnoresBucketAndTokenRate) {
  for (double dR : {P, 2.0 * P}) {
    const double dExpected = (M + CTOT) / dR + DTOT;
    EXPECT_EQ(IetfDelay(dR, B, P, R0, CTOT, DTOT, M), dExpected) << dR;
    EXPECT_EQ(IetfDelay(dR, 5.0 * B, P, 3.0 * R0, CTOT, DTOT, M), dExpected) << dR;
  }
}

TEST(IetfRate, SolvesTheDelayBoundBelowThePeak) {
  // Step 1 gives 2000 / 4 = 500 < p; step 3 gives (9000 x 4000 + 2000 x 3000) / (4 x 3000 + 9000).
  EXPECT_EQ(IetfRate(4.5, B, P, R0, CTOT, DTOT, M), 2000.0);
  const double dR = IetfRate(3.0, B, P, R0, CTOT, DTOT, M);
  EXPECT_NEAR(IetfDelay(dR, B, P, R0, CTOT, DTOT, M), 3.0, 1e-12);
}

struct SRateCase {
  const char* pszName;
  double dD, dB, dP, dR0, dCtot, dM;
  double dExpected;
};

class IetfRateCases : public ::testing::TestWithParam<SRateCase> {};

TEST_P(IetfRateCases, GivesTheReservation) {
  const SRateCase& c = GetParam();
  EXPECT_EQ(IetfRate(c.dD, c.dB, c.dP, c.dR0, c.dCtot, DTOT, c.dM), c.dExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Regimes, IetfRateCases,
    ::testing::Values(
        // The step-1 value 2000 / 0.25 = 8000 is already above p: no burst term.
        SRateCase{"PeakRegime", 0.75, B, P, R0, CTOT, M, 8000.0},
        SRateCase{"PeakRegimeAtThePeak", 1.0, B, 2000.0 / 0.5, R0, CTOT, M, 4000.0},
        // b = 0: the burst-free reservation when it reaches r, else none.
        SRateCase{"NoBurst", 4.5, 0.0, P, 400.0, CTOT, M, 500.0},
        SRateCase{"NoBurstBelowTokenRate", 4.5, 0.0, P, 600.0, CTOT, M, 0.0},
        // (9000 x 4000 + 2000 x 1000) / (100 x 1000 + 9000) is about 349, below r = 3000.
        SRateCase{"BelowTokenRate", 100.5, B, P, 3000.0, CTOT, M, 0.0},
        // A delay below Dtot: a negative step-1 value, no reservation.
        SRateCase{"DelayBelowDtot", 0.25, B, P, R0, CTOT, M, 0.0},
        // D = Dtot with M + Ctot = 0: 0 / 0 is not a number, no reservation.
        SRateCase{"DelayAtDtotNothingToSend", DTOT, B, P, R0, 0.0, 0.0, 0.0}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST(IetfRate, DelayAtDtotNeedsAnInfiniteReservation) {
  const double dR = IetfRate(DTOT, B, P, R0, CTOT, DTOT, M);
  EXPECT_TRUE(std::isinf(dR));
  EXPECT_GT(dR, 0.0);
}

TEST(BurstFreeRate, IsIetfRateWithoutBucket) {
  for (double dD : {0.25, 0.5, 0.75, 1.5, 4.5, 100.0}) {
    const double dExpected = IetfRate(dD, 0.0, 0.0, 0.0, CTOT, DTOT, M);
    const double dR = BurstFreeRate(dD, CTOT, DTOT, M);
    EXPECT_EQ(dR, dExpected) << dD;  // D = Dtot: both infinite
  }
  EXPECT_EQ(BurstFreeRate(4.5, CTOT, DTOT, M), 500.0);
  EXPECT_EQ(BurstFreeRate(0.25, CTOT, DTOT, M), 0.0);
}

TEST(PgDelay, SigmaBelowThePeakPacketSizeAtIt) {
  EXPECT_EQ(PgDelay(2000.0, 9000.0, CTOT, DTOT, M, P), 10000.0 / 2000.0 + DTOT);
  EXPECT_EQ(PgDelay(P, 9000.0, CTOT, DTOT, M, P), 2000.0 / P + DTOT);
  EXPECT_EQ(PgDelay(2.0 * P, 9000.0, CTOT, DTOT, M, P), 2000.0 / (2.0 * P) + DTOT);
}

TEST(PgRate, IsNotClipped) {
  EXPECT_EQ(PgRate(5.5, 9000.0, CTOT, DTOT), 2000.0);
  EXPECT_EQ(PgRate(5.5, 0.0, CTOT, DTOT), 0.0);
  // A delay below Dtot gives a negative reservation.
  EXPECT_EQ(PgRate(0.25, 9000.0, CTOT, DTOT), -40000.0);
}

// Every argument must reach its place: with distinct values any exchange changes the result.
TEST(Selectors, ForwardEachArgumentToItsPlace) {
  const double dR = 3.0e6, dB = 70000.0, dR0 = 1.1e6, dM = 12000.0, dP = 7.0e6, dCtot = 36000.0, dDtot = 0.0031;
  EXPECT_EQ(DelayBound(dR, dB, dR0, dM, dP, dCtot, dDtot, false), IetfDelay(dR, dB, dP, dR0, dCtot, dDtot, dM));
  EXPECT_EQ(DelayBound(dR, dB, dR0, dM, dP, dCtot, dDtot, true), PgDelay(dR, dB, dCtot, dDtot, dM, dP));
  // Above the peak the Parekh-Gallager delay takes M instead of sigma.
  EXPECT_EQ(DelayBound(8.0e6, dB, dR0, dM, dP, dCtot, dDtot, true), (dM + dCtot) / 8.0e6 + dDtot);
  const double dD = 0.05;
  EXPECT_EQ(RequiredRate(dD, dB, dR0, dM, dP, dCtot, dDtot, false), IetfRate(dD, dB, dP, dR0, dCtot, dDtot, dM));
  EXPECT_EQ(RequiredRate(dD, dB, dR0, dM, dP, dCtot, dDtot, true), PgRate(dD, dB, dCtot, dDtot));
  // The values above are sensitive to each argument: the selectors' results are not those of
  // a neighbouring order.
  EXPECT_NE(IetfDelay(dR, dB, dP, dR0, dCtot, dDtot, dM), IetfDelay(dR, dB, dR0, dP, dCtot, dDtot, dM));
  EXPECT_NE(IetfRate(dD, dB, dP, dR0, dCtot, dDtot, dM), IetfRate(dD, dB, dP, dR0, dDtot, dCtot, dM));
  EXPECT_NE(PgDelay(dR, dB, dCtot, dDtot, dM, dP), PgDelay(dR, dM, dCtot, dDtot, dB, dP));
  // Hand-computed values, so that a selector calling a wrong function also fails.
  EXPECT_NEAR(RequiredRate(dD, dB, dR0, dM, dP, dCtot, dDtot, true), (dB + dCtot) / (dD - dDtot), 1e-6);
  EXPECT_NEAR(DelayBound(dR, dB, dR0, dM, dP, dCtot, dDtot, false),
              (dB - dM) * (dP - dR) / ((dP - dR0) * dR) + (dM + dCtot) / dR + dDtot, 1e-15);
}

}  // namespace
}  // namespace tarve
