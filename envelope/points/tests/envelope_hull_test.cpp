/*
 * Checks how BuildEnvelopePoints reduces an envelope E(k) to the vertices of its upper hull, each
 * with window length, E and the slope to the next vertex. Some envelopes come from
 * ComputeEmpiricalEnvelope, others are written by hand so that slopes are exact. Points turns a
 * result into a list that can be compared and printed, while Junk and SameRecord show that a
 * refused input leaves the record as it was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "envelope/points/empirical_envelope.h"
#include "envelope/points/envelope_points.h"

namespace tarve {
namespace {

struct SPoint {
  uint32_t uWindow;
  double dE;
  double dRho;
  // Compares the doubles exactly, so expected values have to be formed by the same arithmetic as
  // the results.
  bool operator==(const SPoint&) const = default;
};

std::vector<SPoint> Points(const CEnvelopePoints& ep) {
  std::vector<SPoint> points;
  // The second bound keeps the loop inside the arrays even if muNumPoints is wrong, such as the
  // 4242 set by Junk.
  for (uint32_t i = 0; i < ep.muNumPoints && i < MAX_ENVELOPE_POINTS; ++i)
    points.push_back({ep.muIntervals[i], ep.mdE[i], ep.mdRho[i]});
  return points;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SPoint.
void PrintTo(const SPoint& p, std::ostream* pOut) { *pOut << "(" << p.uWindow << ", " << p.dE << ", " << p.dRho << ")"; }

std::vector<double> Envelope(const std::vector<double>& samples, double dInterval) {
  std::vector<double> envelope(samples.size() + 1);
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that returns one.
  EXPECT_TRUE(ComputeEmpiricalEnvelope(samples, dInterval, envelope));
  return envelope;
}

// Values unlike any expected result, so that a slot left uncleared or a field written by mistake
// shows up.
CEnvelopePoints Junk() {
  CEnvelopePoints ep;
  ep.muIntervals.fill(0xdeadbeef);
  ep.mdRho.fill(-3.5);
  ep.mdE.fill(-7.25);
  ep.muNumPoints = 4242;
  ep.mdInterval = 9.0;
  ep.mdPeak = 11.0;
  ep.mdMean = 12.0;
  return ep;
}

// Goes field by field, so padding between the fields plays no part.
bool SameRecord(const CEnvelopePoints& a, const CEnvelopePoints& b) {
  return a.muIntervals == b.muIntervals && std::memcmp(a.mdRho.data(), b.mdRho.data(), sizeof a.mdRho) == 0 &&
         std::memcmp(a.mdE.data(), b.mdE.data(), sizeof a.mdE) == 0 && a.muNumPoints == b.muNumPoints &&
         a.mdInterval == b.mdInterval && a.mdPeak == b.mdPeak && a.mdMean == b.mdMean;
}

// A constant trace lies on its first segment: the set is its two ends. A fractional rate
// gives sums with rounding errors far below the tolerance.
TEST(EnvelopeHull, ConstantTraceGivesTwoPoints) {
  for (double dRate : {1500000.0, 1234567.89}) {
    SCOPED_TRACE(dRate);
    const double d = 0.04;
    const std::vector<double> samples(50, dRate);
    CEnvelopePoints ep = Junk();
    ASSERT_EQ(BuildEnvelopePoints(Envelope(samples, d), 50, d, ep), EHullResult::Ok);
    const double dE1 = dRate * d;
    // The slope is written as dE1 / d because rate x d / d may differ from the rate in the last
    // bit; the comparison with dRate below allows for that.
    EXPECT_EQ(Points(ep), (std::vector<SPoint>{{0, 0.0, dE1 / d}, {50, dE1, 0.0}}));
    EXPECT_DOUBLE_EQ(ep.mdRho[0], dRate);
    EXPECT_EQ(ep.mdInterval, d);
    EXPECT_EQ(ep.mdPeak, 11.0) << "peak and mean belong to the caller";
    EXPECT_EQ(ep.mdMean, 12.0);
    EXPECT_EQ(ep.muIntervals[2], 0u) << "slots beyond n are cleared";
    EXPECT_EQ(ep.mdE[999], 0.0);
  }
}

TEST(EnvelopeHull, TwoSamples) {
  const double d = 0.04;
  CEnvelopePoints ep;
  ASSERT_EQ(BuildEnvelopePoints(Envelope({300000.0, 700000.0}, d), 2, d, ep), EHullResult::Ok);
  // E(1) is the larger sample times d, 700000 x 0.04 = 28000. Its window of 1 is the last one and
  // is therefore stored as N = 2.
  const double dE1 = 700000.0 * d;
  EXPECT_EQ(Points(ep), (std::vector<SPoint>{{0, 0.0, dE1 / d}, {2, dE1, 0.0}}));
}

// Hulls of hand-made envelopes (d = 1 s), so that the slopes are exact.
TEST(EnvelopeHull, ScanKeepsDropsAndSkips) {
  struct SHullCase {
    const char* pszName;
    std::vector<double> envelope;  // E(0 .. N-1)
    std::vector<SPoint> expected;
  };
  // The tolerance on slopes is 1e-7, and a candidate within it counts as collinear and is skipped.
  // In the case that drops a vertex, (2, 12) has slope 2 from (1, 10), but (3, 24) rises by 12
  // from there, so vertex 2 goes and the slope from point 1 becomes 14 / 2 = 7. In the collinear
  // run, 3 and 4 continue the slope 5 and are skipped, leaving (26 - 15) / 3 from vertex 2.
  const SHullCase cases[] = {
      // The wrapped window of (10, 0, 0, 10): (2, 20) lies on the first segment and is not
      // kept; (3, 20) is then measured from (1, 10), giving 5 and not 0.
      {"wrapping trace", {0, 10, 20, 20}, {{0, 0, 10}, {1, 10, 5}, {4, 20, 0}}},
      {"within the tolerance above", {0, 10, 20 + 0.5e-7, 25}, {{0, 0, 10}, {1, 10, 7.5}, {4, 25, 0}}},
      {"within the tolerance below", {0, 10, 20 - 0.5e-7, 25}, {{0, 0, 10}, {1, 10, 7.5}, {4, 25, 0}}},
      {"beyond the first slope: points 0 and 1 stay", {0, 10, 20 + 2e-7, 25}, {{0, 0, 10}, {1, 10, 7.5}, {4, 25, 0}}},
      {"just below the tolerance: kept",
       {0, 10, 20 - 2e-7, 25},
       {{0, 0, 10}, {1, 10, (20 - 2e-7) - 10}, {2, 20 - 2e-7, 25 - (20 - 2e-7)}, {4, 25, 0}}},
      {"a later candidate drops a vertex", {0, 10, 12, 24, 25}, {{0, 0, 10}, {1, 10, 7}, {3, 24, 1}, {5, 25, 0}}},
      {"a collinear run keeps its first vertex",
       {0, 10, 15, 20, 25, 26},
       {{0, 0, 10}, {1, 10, 5}, {2, 15, 11.0 / 3.0}, {6, 26, 0}}},
      {"drops down to point 1", {0, 10, 11, 12, 13, 40}, {{0, 0, 10}, {1, 10, 7.5}, {6, 40, 0}}},
  };
  for (const SHullCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    CEnvelopePoints ep;
    const uint32_t uN = static_cast<uint32_t>(c.envelope.size());
    ASSERT_EQ(BuildEnvelopePoints(c.envelope, uN, 1.0, ep), EHullResult::Ok);
    EXPECT_EQ(Points(ep), c.expected);
  }
}

TEST(EnvelopeHull, InvariantsOnARandomTrace) {
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double d = 0.04;
  const uint32_t uN = 3001;
  std::vector<double> samples(uN);
  double dPeak = 0.0;
  for (uint32_t i = 0; i < uN; ++i) {
    const double dFrame = (i % 12 == 0) ? 150000.0 + unit(random) * 260000.0 : 8000.0 + unit(random) * 65000.0;
    samples[i] = std::floor(dFrame / d);
    dPeak = std::max(dPeak, samples[i]);
  }
  const std::vector<double> envelope = Envelope(samples, d);
  CEnvelopePoints ep;
  ASSERT_EQ(BuildEnvelopePoints(envelope, uN, d, ep), EHullResult::Ok);
  const uint32_t n = ep.muNumPoints;
  ASSERT_GE(n, 3u);
  EXPECT_EQ(ep.muIntervals[0], 0u);
  EXPECT_EQ(ep.mdE[0], 0.0);
  EXPECT_EQ(ep.muIntervals[1], 1u);
  EXPECT_EQ(ep.mdE[1], envelope[1]);
  // The same expression as in the builder, hence exact equality; the peak comparison below goes
  // through a product and a quotient and needs a few units of rounding.
  EXPECT_EQ(ep.mdRho[0], (envelope[1] - envelope[0]) / d);
  EXPECT_DOUBLE_EQ(ep.mdRho[0], dPeak);
  EXPECT_EQ(ep.muIntervals[n - 1], uN);
  EXPECT_EQ(ep.mdRho[n - 1], 0.0);
  for (uint32_t i = 1; i < n; ++i) {
    EXPECT_LT(ep.muIntervals[i - 1], ep.muIntervals[i]) << i;
    if (i < n - 1) {
      EXPECT_EQ(ep.mdE[i], envelope[ep.muIntervals[i]]) << i;
      // Consecutive slopes must fall by at least the tolerance, otherwise the later vertex would
      // have been skipped as collinear.
      EXPECT_LE(ep.mdRho[i], ep.mdRho[i - 1] - 1e-7) << i;
      EXPECT_GE(ep.mdRho[i], 0.0) << i;
    }
  }
  // The hull lies on or above every E(k), up to the tolerance per step of window.
  uint32_t j = 0;
  for (uint32_t k = 0; k < uN; ++k) {
    while (j + 2 < n && ep.muIntervals[j + 1] <= k) ++j;
    // Height of the hull at window k, on the segment that starts at vertex j. j stops at n - 2,
    // the last vertex with a segment after it.
    const double dHull = ep.mdE[j] + ep.mdRho[j] * (static_cast<double>(k - ep.muIntervals[j]) * d);
    // Skipped candidates may lie above the hull by up to 1e-7 in slope, which grows with the
    // window: at k = 3000 it is about 1.2e-5. The fixed 1e-6 absorbs rounding.
    EXPECT_LE(envelope[k], dHull + 1e-7 * d * (k + 1) + 1e-6) << k;
  }
}

// A strictly concave envelope has a vertex at every window: N = 1000 fits, N = 1001 does not.
TEST(EnvelopeHull, TooManyVerticesOrTooShortLeaveTheRecord) {
  for (uint32_t uN : {1000u, 1001u, 5000u}) {
    SCOPED_TRACE(uN);
    std::vector<double> envelope(uN + 1, 0.0);
    // Each step adds 1e6 - k, one less than the step before, so no vertex can be dropped. These
    // are whole numbers far below 2^53, so the sums are exact.
    for (uint32_t k = 1; k < uN; ++k) envelope[k] = envelope[k - 1] + (1e6 - k);
    CEnvelopePoints ep = Junk();
    const EHullResult eResult = BuildEnvelopePoints(envelope, uN, 1.0, ep);
    if (uN <= MAX_ENVELOPE_POINTS) {
      ASSERT_EQ(eResult, EHullResult::Ok);
      EXPECT_EQ(ep.muNumPoints, uN);
      EXPECT_EQ(ep.muIntervals[uN - 1], uN);
      // The last segment runs from window N-2 to N-1; for N = 1000 its slope is 999001.
      EXPECT_EQ(ep.mdRho[uN - 2], 1e6 - (uN - 1));
    } else {
      EXPECT_EQ(eResult, EHullResult::TooManyPoints);
      // The overflow appears only during the scan, yet the record must still equal a fresh Junk,
      // so no partial result may reach it.
      EXPECT_TRUE(SameRecord(ep, Junk()));
    }
  }
  for (uint32_t uN : {0u, 1u}) {
    CEnvelopePoints ep = Junk();
    std::vector<double> envelope(2, 0.0);
    EXPECT_EQ(BuildEnvelopePoints(envelope, uN, 0.04, ep), EHullResult::TooShort);
    EXPECT_TRUE(SameRecord(ep, Junk()));
  }
}

}  // namespace
}  // namespace tarve
