#include "envelope/piecewise/piecewise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <algorithm>
#include <vector>

#include "base/log.h"
#include "base/numbers.h"
#include "base/random15.h"
#include "envelope/piecewise/piecewise_dlg.h"
#include "envelope/sigma/sigma_rho.h"
#include "traffic/tests/test_files.h"

namespace tarve {
namespace {

using test::ReadBytes;
using test::TempDir;

// A set of points from window lengths and envelope values: rho[i] is the slope from point i
// to point i + 1, and the last rate is 0.
CEnvelopePoints MakePoints(const std::vector<uint32_t>& intervals, const std::vector<double>& values, double d) {
  CEnvelopePoints ep;
  ep.muNumPoints = static_cast<uint32_t>(intervals.size());
  for (size_t i = 0; i < intervals.size(); ++i) {
    ep.muIntervals[i] = intervals[i];
    ep.mdE[i] = values[i];
  }
  for (size_t i = 0; i + 1 < intervals.size(); ++i)
    ep.mdRho[i] = (values[i + 1] - values[i]) / (static_cast<double>(intervals[i + 1] - intervals[i]) * d);
  ep.mdInterval = d;
  ep.mdPeak = ep.mdRho[0];
  ep.mdMean = values.back() / (static_cast<double>(intervals.back()) * d);
  return ep;
}

// The points of the trace 100, 200, 150 b/s at 0.04 s: (0, 0), (1, 8), (3, 14).
// The last point's window is the trace length, so its segment is not the chord to it.
CEnvelopePoints ThreePoints() {
  CEnvelopePoints ep = MakePoints({0, 1, 3}, {0.0, 8.0, 14.0}, 0.04);
  ep.mdRho[1] = 150.0;
  return ep;
}

// A hull that bends late: the evenly spread start for three segments (segment 4) lies
// before the knee at point 6.
CEnvelopePoints KneePoints() {
  return MakePoints({0, 1, 2, 3, 4, 5, 6, 20, 27},
                    {0.0, 10000.0, 19600.0, 28800.0, 37600.0, 46000.0, 54000.0, 65200.0, 66000.0}, 0.04);
}

// Nine points of a concave hull with rates from 250 kb/s down.
CEnvelopePoints NinePoints() {
  return MakePoints({0, 1, 2, 4, 7, 11, 16, 25, 40},
                    {0.0, 10000.0, 18000.0, 31000.0, 46000.0, 60000.0, 72000.0, 84000.0, 90000.0}, 0.04);
}

double Area(const CPiecewiseLinearEnvelope& a, const double* pdRates, const double* pdDepths, uint32_t m,
            double h, double s) {
  return EnvelopeExcessArea(a.Rates(), a.Depths(), a.muNumSegments, {pdRates, m}, {pdDepths, m}, m, h, s);
}

TEST(PiecewiseLinearEnvelope, FullListHasOneSegmentPerPairOfPoints) {
  const CEnvelopePoints ep = ThreePoints();
  CPiecewiseLinearEnvelope full;
  BuildPiecewiseLinearEnvelope(ep, full);
  ASSERT_EQ(full.muNumSegments, 2u);
  EXPECT_DOUBLE_EQ(full.mdRho[0], 200.0);
  EXPECT_DOUBLE_EQ(full.mdSigma[0], 0.0);
  EXPECT_DOUBLE_EQ(full.mdRho[1], 150.0);
  EXPECT_DOUBLE_EQ(full.mdSigma[1], 8.0 - 150.0 * 0.04);

  // A count of n, or above it, becomes n - 1; a smaller one takes the highest rates.
  struct SCase {
    uint32_t uAsked, uGiven;
  } const cases[] = {{9, 8}, {50, 8}, {4, 4}, {0, 0}};
  for (const SCase& c : cases) {
    double rates[MAX_ENVELOPE_POINTS] = {}, depths[MAX_ENVELOPE_POINTS] = {};
    uint32_t uCount = c.uAsked;
    BuildPiecewiseLinearEnvelope(NinePoints(), rates, depths, uCount);
    EXPECT_EQ(uCount, c.uGiven) << c.uAsked;
    if (uCount > 0) {
      EXPECT_DOUBLE_EQ(rates[0], 250000.0);
    }
  }
}

TEST(PiecewiseLinearEnvelope, EvaluatesToTheLowestSegmentAndPassesThroughThePoints) {
  const CEnvelopePoints ep = NinePoints();
  CPiecewiseLinearEnvelope full;
  BuildPiecewiseLinearEnvelope(ep, full);
  EXPECT_EQ(full.Eval(0.0), 0.0);
  // At each point the envelope is E (to the rounding of the products).
  for (uint32_t i = 0; i + 1 < ep.muNumPoints; ++i)
    EXPECT_NEAR(full.Eval(ep.muIntervals[i] * ep.mdInterval), ep.mdE[i], 1e-6) << i;
  // Beyond the last point the last segment gives the value.
  const double t = 3.0;
  EXPECT_DOUBLE_EQ(full.Eval(t), full.mdSigma[7] + full.mdRho[7] * t);
  // An empty list bounds nothing.
  EXPECT_EQ(EvalPiecewiseLinearEnvelope({}, {}, 0, 1.0), 0.0);
}

TEST(PiecewiseLinearEnvelope, FixedBurstHasThePeakAndTheRateOfTheBurst) {
  const CEnvelopePoints ep = NinePoints();
  const CPiecewiseLinearEnvelope burst = FixedBurstEnvelope(ep, 20.0);
  EXPECT_EQ(burst.muNumSegments, 2u);
  EXPECT_EQ(burst.mdRho[0], 250000.0);
  EXPECT_EQ(burst.mdSigma[0], 0.0);
  EXPECT_EQ(burst.mdSigma[1], 20000.0);
  EXPECT_EQ(burst.mdRho[1], RhoFromEnvelopePoints(ep, 20000.0));
  EXPECT_GT(burst.mdRho[1], 0.0);
  EXPECT_LT(burst.mdRho[1], 250000.0);
  // A burst above the bucket at rate 0 (90000 bits) has no rate.
  EXPECT_EQ(FixedBurstEnvelope(ep, 100.0).mdRho[1], -1.0);
}

TEST(EnvelopeExcessArea, SumsTheRelativeExcessOverTheHorizon) {
  const double a[] = {100.0}, za[] = {0.0};
  const double b[] = {200.0}, zb[] = {0.0};
  // K = 4 points t = 0, 0.25, 0.5, 0.75; at t = 0 b_A is 0 and adds nothing; elsewhere the
  // excess is 1.
  EXPECT_DOUBLE_EQ(EnvelopeExcessArea(a, za, 1, b, zb, 1, 1.0, 0.25), 0.75);
  EXPECT_EQ(EnvelopeExcessArea(a, za, 1, b, zb, 1, 1.0, 0.0), 0.0);   // no step
  EXPECT_EQ(EnvelopeExcessArea(a, za, 1, b, zb, 1, 1.0, -0.5), 0.0);
  CPiecewiseLinearEnvelope full;
  BuildPiecewiseLinearEnvelope(NinePoints(), full);
  EXPECT_EQ(Area(full, full.mdRho.data(), full.mdSigma.data(), full.muNumSegments, 8.0, 0.04), 0.0);
}

TEST(ReduceSegments, RefusesCountsOutsideTwoToNMinusOne) {
  for (uint32_t m : {0u, 1u, 9u, 10u}) {
    double rates[MAX_ENVELOPE_POINTS], depths[MAX_ENVELOPE_POINTS];
    std::fill(std::begin(rates), std::end(rates), -7.0);
    std::fill(std::begin(depths), std::end(depths), -7.0);
    EXPECT_EQ(ReduceSegments(NinePoints(), rates, depths, m, 0.01, 8.0), 0) << m;
    EXPECT_EQ(rates[0], -7.0) << m;  // nothing written
    EXPECT_EQ(depths[1], -7.0) << m;
  }
  double small[2];
  EXPECT_EQ(ReduceSegments(NinePoints(), std::span<double>(small, 2), std::span<double>(small, 2), 3, 0.01, 8.0), 0);
}

TEST(ReduceSegments, TwoSegmentsAreTheFirstAndTheLast) {
  const CEnvelopePoints ep = NinePoints();
  CPiecewiseLinearEnvelope full;
  BuildPiecewiseLinearEnvelope(ep, full);
  double rates[2], depths[2];
  ASSERT_EQ(ReduceSegments(ep, rates, depths, 2, 0.01, 200 * ep.mdInterval), 1);
  EXPECT_EQ(rates[0], full.mdRho[0]);
  EXPECT_EQ(depths[0], full.mdSigma[0]);
  EXPECT_EQ(rates[1], full.mdRho[7]);
  EXPECT_EQ(depths[1], full.mdSigma[7]);
}

// With one inner segment and its neighbours fixed, the result is the best of the start and
// of every candidate tangent on the grid between the neighbours' rates.
TEST(ReduceSegments, ThreeSegmentsTakeTheBestCandidateTangent) {
  const CEnvelopePoints ep = KneePoints();
  const double h = 200 * ep.mdInterval, s = ep.mdInterval;
  CPiecewiseLinearEnvelope full;
  BuildPiecewiseLinearEnvelope(ep, full);
  double rates[3], depths[3];
  ASSERT_EQ(ReduceSegments(ep, rates, depths, 3, 0.01, h), 1);
  EXPECT_EQ(rates[0], full.mdRho[0]);
  EXPECT_EQ(rates[2], full.mdRho[7]);
  const double dGot = Area(full, rates, depths, 3, h, s);

  // The start: segment j - 1 with j = 2 x 8 / 3 = 5.
  double start[3] = {full.mdRho[0], full.mdRho[4], full.mdRho[7]};
  double startDepth[3] = {full.mdSigma[0], full.mdSigma[4], full.mdSigma[7]};
  double dBest = Area(full, start, startDepth, 3, h, s);
  const uint32_t hi = TruncU32(std::ceil(full.mdRho[0])), lo = TruncU32(std::ceil(full.mdRho[7]));
  const uint32_t step = (hi - lo) / 100;
  uint32_t uCandidates = 0;
  for (uint32_t r = hi; r > lo && r > step; r -= step, ++uCandidates) {
    double cand[3] = {start[0], static_cast<double>(r), start[2]};
    double candDepth[3] = {startDepth[0], static_cast<double>(TruncU32(SigmaFromEnvelopePoints(ep, r))),
                           startDepth[2]};
    dBest = std::min(dBest, Area(full, cand, candDepth, 3, h, s));
  }
  EXPECT_GE(uCandidates, 99u);
  EXPECT_EQ(dGot, dBest);
  EXPECT_LT(dGot, 0.5 * Area(full, start, startDepth, 3, h, s));
  // The tangent found touches the knee with a rate near that of the segment after it.
  EXPECT_EQ(SigmaFromEnvelopePoints(ep, rates[1]), ep.mdE[6] - 6 * 0.04 * rates[1]);
  EXPECT_LT(rates[1], 30000.0);
  // The moved segment is a tangent with whole numbers.
  EXPECT_EQ(rates[1], std::floor(rates[1]));
  EXPECT_EQ(depths[1], static_cast<double>(TruncU32(SigmaFromEnvelopePoints(ep, rates[1]))));
}

TEST(ReduceSegments, MoreSegmentsNeverOverestimateMoreThanTheStart) {
  const CEnvelopePoints ep = NinePoints();
  const double h = 200 * ep.mdInterval, s = ep.mdInterval;
  CPiecewiseLinearEnvelope full;
  BuildPiecewiseLinearEnvelope(ep, full);
  for (uint32_t m = 4; m <= 8; ++m) {
    double rates[8], depths[8], start[8], startDepth[8];
    start[0] = full.mdRho[0], startDepth[0] = full.mdSigma[0];
    for (uint32_t k = 1; k < m; ++k) {
      const uint32_t j = (k + 1) * 8 / m;
      start[k] = full.mdRho[j - 1], startDepth[k] = full.mdSigma[j - 1];
    }
    ASSERT_EQ(ReduceSegments(ep, rates, depths, m, 0.01, h), 1) << m;
    EXPECT_LE(Area(full, rates, depths, m, h, s), Area(full, start, startDepth, m, h, s)) << m;
    EXPECT_EQ(rates[0], full.mdRho[0]) << m;
    EXPECT_EQ(rates[m - 1], full.mdRho[7]) << m;
    EXPECT_EQ(depths[m - 1], full.mdSigma[7]) << m;
  }
}

// Neighbours less than 100 b/s apart give a candidate step of 0: the scan ends at once and
// the segment keeps its value.
TEST(ReduceSegments, ZeroCandidateStepKeepsTheSegment) {
  // Rates 1050, 1020, 1000 b/s, then 0.
  const CEnvelopePoints ep = MakePoints({0, 10, 20, 30}, {0.0, 420.0, 828.0, 1228.0}, 0.04);
  ASSERT_NEAR(ep.mdRho[0], 1050.0, 1e-9);
  CPiecewiseLinearEnvelope full;
  BuildPiecewiseLinearEnvelope(ep, full);
  double rates[3], depths[3];
  ASSERT_EQ(ReduceSegments(ep, rates, depths, 3, 0.01, 200 * ep.mdInterval), 1);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(rates[k], full.mdRho[k]) << k;
    EXPECT_EQ(depths[k], full.mdSigma[k]) << k;
  }
}

// The reduction by its definition: every candidate's area summed afresh with
// EnvelopeExcessArea over the whole lists.
void PlainReduceSegments(const CEnvelopePoints& ep, double* pdRates, double* pdDepths, uint32_t m, double dEps,
                         double dHorizon) {
  CPiecewiseLinearEnvelope full;
  BuildPiecewiseLinearEnvelope(ep, full);
  const uint32_t uFull = full.muNumSegments;
  const double s = ep.mdInterval;
  pdRates[0] = full.mdRho[0], pdDepths[0] = full.mdSigma[0];
  for (uint32_t k = 1; k < m; ++k) {
    const uint32_t j = (k + 1) * uFull / m;
    pdRates[k] = full.mdRho[j - 1], pdDepths[k] = full.mdSigma[j - 1];
  }
  for (;;) {
    const double dArea0 = Area(full, pdRates, pdDepths, m, dHorizon, s);
    double dBest = dArea0;
    for (uint32_t k = m - 2; k >= 1; --k) {
      const double dSavedRho = pdRates[k], dSavedSigma = pdDepths[k];
      const uint32_t hi = TruncU32(std::ceil(pdRates[k - 1])), lo = TruncU32(std::ceil(pdRates[k + 1]));
      const uint32_t step = hi > lo ? (hi - lo) / 100 : 0;
      double dCur = dBest, dBestRho = dSavedRho, dBestSigma = dSavedSigma;
      for (uint32_t r = hi; step > 0 && r > lo && r > step; r -= step) {
        pdRates[k] = r;
        pdDepths[k] = TruncU32(SigmaFromEnvelopePoints(ep, r));
        const double a = Area(full, pdRates, pdDepths, m, dHorizon, s);
        if (a < dCur) dCur = a, dBestRho = pdRates[k], dBestSigma = pdDepths[k];
      }
      if (dCur < dBest) {
        pdRates[k] = dBestRho, pdDepths[k] = dBestSigma, dBest = dCur;
      } else {
        pdRates[k] = dSavedRho, pdDepths[k] = dSavedSigma;
      }
      if (k == 1) break;
    }
    if (!(dArea0 - Area(full, pdRates, pdDepths, m, dHorizon, s) > dEps)) break;
  }
}

// A concave hull of 80 points with uneven windows, from the system's 15-bit generator.
CEnvelopePoints EightyPoints() {
  CRandom15 random(7);
  auto next = [&random] { return random.Next(); };
  std::vector<uint32_t> intervals{0};
  std::vector<double> values{0.0};
  double dSlope = 3.0e6;
  for (int i = 1; i < 80; ++i) {
    const uint32_t uStep = 1 + next() % 7;
    intervals.push_back(intervals.back() + uStep);
    values.push_back(values.back() + dSlope * uStep * 0.04);
    dSlope *= 0.90 + 0.001 * (next() % 80);
  }
  return MakePoints(intervals, values, 0.04);
}

TEST(ReduceSegments, EqualsTheReductionByItsDefinitionBitForBit) {
  CEnvelopePoints ep = EightyPoints();
  const double h = 200 * ep.mdInterval;
  const struct {
    uint32_t m;
    double dInterval;  // 0: no step to sum over, every area is 0
  } cases[] = {{2, 0.04}, {3, 0.04}, {7, 0.04}, {20, 0.04}, {79, 0.04}, {7, 0.0}};
  for (const auto& [m, dInterval] : cases) {
    SCOPED_TRACE(m);
    SCOPED_TRACE(dInterval);
    ep.mdInterval = dInterval;
    double rates[80], depths[80], plainRates[80], plainDepths[80];
    ASSERT_EQ(ReduceSegments(ep, rates, depths, m, 0.01, h), 1);
    PlainReduceSegments(ep, plainRates, plainDepths, m, 0.01, h);
    for (uint32_t k = 0; k < m; ++k) {
      EXPECT_EQ(rates[k], plainRates[k]) << k;
      EXPECT_EQ(depths[k], plainDepths[k]) << k;
    }
  }
}

// Each candidate costs a pass over the horizon's steps: the steps are bounded whatever the
// interval, and a horizon that is no finite number of them is not summed at all.
TEST(ReduceSegments, HorizonsOfTooManyStepsAreRefused) {
  const CEnvelopePoints ep = NinePoints();
  CPiecewiseLinearEnvelope full;
  BuildPiecewiseLinearEnvelope(ep, full);
  const struct {
    double dHorizon;
    bool bSummed;
  } cases[] = {{MAX_EXCESS_AREA_STEPS * 0.04, true},
               {(MAX_EXCESS_AREA_STEPS + 1) * 0.04, false},
               {HUGE_VAL, false},
               {std::nan(""), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dHorizon);
    EXPECT_EQ(std::isnan(Area(full, full.mdRho.data(), full.mdSigma.data(), 8, c.dHorizon, 0.04)), !c.bSummed);
    double rates[3] = {-7, -7, -7}, depths[3] = {-7, -7, -7};
    EXPECT_EQ(ReduceSegments(ep, rates, depths, 3, 0.01, c.dHorizon), c.bSummed ? 1 : 0);
    if (!c.bSummed) {
      EXPECT_EQ(rates[0], -7.0);  // nothing written
    }
  }
}

// The "PLE" and "PLR" files and the "Reduce Segments " window.

const char* const THREE_PLE =
    "Piecewise Linear Envelope\n"
    "n = 2\n"
    "   i  |      rho(b/s)|   sigma(bits)|\n"
    "------|--------------|--------------|\n"
    "     0           200            0\n"
    "     1           150            2\n";

TEST(PiecewiseLinearEnvelopeCommand, WritesTheTableAndConfirms) {
  struct SCase {
    bool bOneLine;
    const char* pszLast;
  } const cases[] = {{false, "Values Separated by \\n"}, {true, "Values separated by Space"}};
  for (const SCase& c : cases) {
    TempDir dir;
    const std::string strBase = dir.Path("three.");
    CRecordingPrompts prompts;
    CLogCapture log;
    ASSERT_TRUE(WritePiecewiseLinearEnvelope(prompts, ThreePoints(), strBase, c.bOneLine));
    EXPECT_EQ(ReadBytes(strBase + "PLE"), THREE_PLE);
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{"Piecewise Linear Envelope Generation FileName = " + strBase + "PLE..."});
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].strText, "The Piecewise Linear Envelope file has been correctly generated\n"
                                            "Filename <" + strBase + "PLE>\n\t**" + c.pszLast + "**");
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Information);
  }
}

TEST(PiecewiseLinearEnvelopeCommand, ReportsAFileThatCannotBeOpened) {
  TempDir dir;
  const std::string strBase = dir.Path("missing/three.");
  CRecordingPrompts prompts;
  CLogCapture log;
  EXPECT_FALSE(WritePiecewiseLinearEnvelope(prompts, ThreePoints(), strBase));
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"  File error: " + strBase + "PLE"});
  ASSERT_EQ(prompts.Records().size(), 1u);
  EXPECT_EQ(prompts.Records()[0].strText, "File error");
  EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Error);
}

TEST(ReduceSegmentsDlg, ListsTheFullListAndTheLatestReduction) {
  TempDir dir;
  CReduceSegmentsDlg dlg(NinePoints(), dir.Path("nine."));
  using Row = CReduceSegmentsDlg::Row;
  const std::vector<Row> rows = dlg.OriginalRows();
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0], (Row{" 0", "    250000", "             0"}));
  EXPECT_EQ(rows[1], (Row{" 1", "    200000", "          2000"}));
  EXPECT_EQ(dlg.muSegments, 0u);
  CRecordingPrompts prompts;
  CLogCapture log;

  // 0 segments: nothing at all.
  EXPECT_FALSE(dlg.OnReduceSegments(prompts));
  EXPECT_FALSE(dlg.OnWriteSegments(prompts));
  EXPECT_TRUE(log.Texts().empty());
  EXPECT_TRUE(prompts.Records().empty());
  EXPECT_FALSE(std::filesystem::exists(dlg.ReducedPath()));

  dlg.muSegments = 4;
  ASSERT_TRUE(dlg.OnReduceSegments(prompts));
  EXPECT_EQ(dlg.ReducedRows().size(), 4u);
  dlg.muSegments = 2;
  ASSERT_TRUE(dlg.OnReduceSegments(prompts));
  const std::vector<Row> expected = {rows[0], Row{" 1", rows[7][1], rows[7][2]}};
  EXPECT_EQ(dlg.ReducedRows(), expected);  // only the second result
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"  Segments reduced to : 4", "  Segments reduced to : 2"}));
  EXPECT_TRUE(prompts.Records().empty());

  log.Clear();
  ASSERT_TRUE(dlg.OnWriteSegments(prompts));
  EXPECT_EQ(log.Texts(),
            std::vector<std::string>{"Piecewise Linear Envelope Reduced FileName = " + dlg.ReducedPath() + "..."});
  EXPECT_EQ(ReadBytes(dlg.ReducedPath()),
            "Piecewise Linear Envelope Reduced\n"
            "n = 2\n"
            "   i  |      rho(b/s)|   sigma(bits)|\n"
            "------|--------------|--------------|\n"
            "     0        250000            0\n"
            "     1         10000        74000\n");
  EXPECT_TRUE(prompts.Records().empty());  // no confirmation follows
}

TEST(ReduceSegmentsDlg, RefusedCountsLeaveNoReducedList) {
  struct SCase {
    uint32_t uSegments;
    std::vector<std::string> messages;
  } const cases[] = {{1, {TOO_FEW_SEGMENTS_MESSAGE}}, {9, {}}, {12, {}}};
  for (const SCase& c : cases) {
    TempDir dir;
    CReduceSegmentsDlg dlg(NinePoints(), dir.Path("nine."));
    CRecordingPrompts prompts;
    dlg.muSegments = 3;
    ASSERT_TRUE(dlg.OnReduceSegments(prompts));
    CLogCapture log;
    dlg.muSegments = c.uSegments;
    EXPECT_FALSE(dlg.OnReduceSegments(prompts)) << c.uSegments;
    EXPECT_FALSE(dlg.HasReduced());
    EXPECT_TRUE(dlg.ReducedRows().empty());
    EXPECT_EQ(prompts.Messages(), c.messages);
    EXPECT_FALSE(dlg.OnWriteSegments(prompts));
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_FALSE(std::filesystem::exists(dlg.ReducedPath()));
  }
}

// 200 intervals of 1e307 s make no finite time: refused before any area is summed.
TEST(ReduceSegmentsDlg, AnIntervalWithNoFiniteHorizonIsRefused) {
  CEnvelopePoints ep = NinePoints();
  ep.mdInterval = 1e307;
  TempDir dir;
  CReduceSegmentsDlg dlg(ep, dir.Path("wide."));
  CRecordingPrompts prompts;
  CLogCapture log;
  dlg.muSegments = 3;
  EXPECT_FALSE(dlg.OnReduceSegments(prompts));
  EXPECT_FALSE(dlg.HasReduced());
  EXPECT_TRUE(log.Texts().empty());
  ASSERT_EQ(prompts.Records().size(), 1u);
  EXPECT_EQ(prompts.Records()[0].strText,
            "The interval of the envelope points (1e+307 s) is too long: 200 intervals make no finite time to compare "
            "the segments over");
  EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning);
}

TEST(ReduceSegmentsDlg, NMinusOneSegmentsStartFromTheFullList) {
  CReduceSegmentsDlg dlg(NinePoints(), "unused.");
  CRecordingPrompts prompts;
  dlg.muSegments = 8;
  ASSERT_TRUE(dlg.OnReduceSegments(prompts));
  EXPECT_EQ(dlg.ReducedRows().size(), 8u);
  // The full list is already exact up to the truncated depths: the area cannot grow.
  const CPiecewiseLinearEnvelope& r = dlg.Reduced();
  const CPiecewiseLinearEnvelope& f = dlg.Full();
  EXPECT_LE(Area(f, r.mdRho.data(), r.mdSigma.data(), 8, 8.0, 0.04), 0.0);
}

}  // namespace
}  // namespace tarve
