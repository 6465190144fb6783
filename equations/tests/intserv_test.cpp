#include "equations/intserv.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarve {
namespace {

// A path and flow whose bounds come out in round numbers: b - M = 9000, p - r = 3000,
// M + Ctot = 2000, Dtot = 0.5.
constexpr double B = 10000.0, P = 4000.0, R0 = 1000.0, CTOT = 1000.0, DTOT = 0.5, M = 1000.0;

STokenBucket Bucket(double dB, double dR, double dP) { return {dB, dR, dP}; }

SNetworkPath Path(double dCtot, double dDtot, double dM) {
  SNetworkPath path;
  path.dCtot = dCtot;
  path.dDtot = dDtot;
  path.uM = static_cast<uint32_t>(dM);
  return path;
}

const STokenBucket FLOW = Bucket(B, R0, P);
const SNetworkPath PATH = Path(CTOT, DTOT, M);

TEST(IetfDelay, BelowThePeakAddsTheBurstTerm) {
  // 9000 x 2000 / (3000 x 2000) + 2000 / 2000 + 0.5
  EXPECT_EQ(IetfDelay(2000.0, FLOW, PATH), 4.5);
}

TEST(IetfDelay, AtOrAboveThePeakIgnoresBucketAndTokenRate) {
  for (double dR : {P, 2.0 * P}) {
    const double dExpected = (M + CTOT) / dR + DTOT;
    EXPECT_EQ(IetfDelay(dR, FLOW, PATH), dExpected) << dR;
    EXPECT_EQ(IetfDelay(dR, Bucket(5.0 * B, 3.0 * R0, P), PATH), dExpected) << dR;
  }
}

TEST(IetfRate, SolvesTheDelayBoundBelowThePeak) {
  // Step 1 gives 2000 / 4 = 500 < p; step 3 gives (9000 x 4000 + 2000 x 3000) / (4 x 3000 + 9000).
  EXPECT_EQ(IetfRate(4.5, FLOW, PATH), 2000.0);
  const double dR = IetfRate(3.0, FLOW, PATH);
  EXPECT_NEAR(IetfDelay(dR, FLOW, PATH), 3.0, 1e-12);
}

struct SRateCase {
  const char* pszName;
  double dD, dB, dP, dR0, dCtot, dM;
  double dExpected;
};

class IetfRateCases : public ::testing::TestWithParam<SRateCase> {};

TEST_P(IetfRateCases, GivesTheReservation) {
  const SRateCase& c = GetParam();
  EXPECT_EQ(IetfRate(c.dD, Bucket(c.dB, c.dR0, c.dP), Path(c.dCtot, DTOT, c.dM)), c.dExpected);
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
  const double dR = IetfRate(DTOT, FLOW, PATH);
  EXPECT_TRUE(std::isinf(dR));
  EXPECT_GT(dR, 0.0);
}

TEST(BurstFreeRate, IsIetfRateWithoutBucket) {
  for (double dD : {0.25, 0.5, 0.75, 1.5, 4.5, 100.0}) {
    const double dExpected = IetfRate(dD, Bucket(0.0, 0.0, 0.0), PATH);
    const double dR = BurstFreeRate(dD, PATH);
    EXPECT_EQ(dR, dExpected) << dD;  // D = Dtot: both infinite
  }
  EXPECT_EQ(BurstFreeRate(4.5, PATH), 500.0);
  EXPECT_EQ(BurstFreeRate(0.25, PATH), 0.0);
}

TEST(PgDelay, SigmaBelowThePeakPacketSizeAtIt) {
  const STokenBucket sigma = Bucket(9000.0, R0, P);
  EXPECT_EQ(PgDelay(2000.0, sigma, PATH), 10000.0 / 2000.0 + DTOT);
  EXPECT_EQ(PgDelay(P, sigma, PATH), 2000.0 / P + DTOT);
  EXPECT_EQ(PgDelay(2.0 * P, sigma, PATH), 2000.0 / (2.0 * P) + DTOT);
}

TEST(PgRate, IsNotClipped) {
  EXPECT_EQ(PgRate(5.5, Bucket(9000.0, R0, P), PATH), 2000.0);
  EXPECT_EQ(PgRate(5.5, Bucket(0.0, R0, P), PATH), 0.0);
  // A delay below Dtot gives a negative reservation.
  EXPECT_EQ(PgRate(0.25, Bucket(9000.0, R0, P), PATH), -40000.0);
}

// Every argument must reach its place: with distinct values any exchange changes the result.
TEST(Selectors, ForwardEachArgumentToItsPlace) {
  const double dR = 3.0e6, dB = 70000.0, dR0 = 1.1e6, dM = 12000.0, dP = 7.0e6, dCtot = 36000.0, dDtot = 0.0031;
  const STokenBucket flow = Bucket(dB, dR0, dP);
  const SNetworkPath path = Path(dCtot, dDtot, dM);
  EXPECT_EQ(DelayBound(dR, flow, path, false), IetfDelay(dR, flow, path));
  EXPECT_EQ(DelayBound(dR, flow, path, true), PgDelay(dR, flow, path));
  // Above the peak the Parekh-Gallager delay takes M instead of sigma.
  EXPECT_EQ(DelayBound(8.0e6, flow, path, true), (dM + dCtot) / 8.0e6 + dDtot);
  const double dD = 0.05;
  EXPECT_EQ(RequiredRate(dD, flow, path, false), IetfRate(dD, flow, path));
  EXPECT_EQ(RequiredRate(dD, flow, path, true), PgRate(dD, flow, path));
  // The values above are sensitive to each field: the results are not those of a
  // neighbouring order.
  EXPECT_NE(IetfDelay(dR, flow, path), IetfDelay(dR, Bucket(dB, dP, dR0), path));
  EXPECT_NE(IetfRate(dD, flow, path), IetfRate(dD, flow, Path(dDtot, dCtot, dM)));
  EXPECT_NE(PgDelay(dR, flow, path), PgDelay(dR, Bucket(dM, dR0, dP), Path(dCtot, dDtot, dB)));
  // Hand-computed values, so that a selector calling a wrong function also fails.
  EXPECT_NEAR(RequiredRate(dD, flow, path, true), (dB + dCtot) / (dD - dDtot), 1e-6);
  EXPECT_NEAR(DelayBound(dR, flow, path, false),
              (dB - dM) * (dP - dR) / ((dP - dR0) * dR) + (dM + dCtot) / dR + dDtot, 1e-15);
}

}  // namespace
}  // namespace tarve
