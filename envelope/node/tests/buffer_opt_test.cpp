#include "envelope/node/buffer_opt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/random15.h"
#include "envelope/node/buffer_opt_dlg.h"
#include "envelope/sigma/sigma_rho.h"
#include "traffic/tests/test_files.h"

namespace tarve {
namespace {

using test::ReadBytes;
using test::TempDir;
using Lines = std::vector<std::string>;

// A hull of three points at a 1 s interval: peak segment 1000 b/s up to T = 1 s (E = 1000
// bits), then 400 b/s up to T = 5 s (E = 2600 bits).
CEnvelopePoints ThreePoints() {
  CEnvelopePoints ep;
  ep.muNumPoints = 3;
  ep.muIntervals[0] = 0;
  ep.muIntervals[1] = 1;
  ep.muIntervals[2] = 5;
  ep.mdRho[0] = 1000.0;
  ep.mdRho[1] = 400.0;
  ep.mdRho[2] = 0.0;
  ep.mdE[0] = 0.0;
  ep.mdE[1] = 1000.0;
  ep.mdE[2] = 2600.0;
  ep.mdInterval = 1.0;
  ep.mdPeak = 1000.0;
  ep.mdMean = 500.0;
  return ep;
}

TEST(BufferAllocationEP, SharesSpareCapacityByLongestWindowFirst) {
  const CEnvelopePoints ep = ThreePoints();
  struct SCase {
    uint32_t uC;
    uint32_t uRate0, uRate1, uTotal;
  } cases[] = {
      {500, 300, 300, 2200},   // below the reservations: no spare capacity
      {600, 300, 300, 2200},   // exactly the reservations: sigma(300) = 2600 - 5 x 300 each
      {700, 400, 300, 1700},   // flow 0 (tie on T = 5 s, lowest number) reaches the 400 b/s segment
      {800, 400, 400, 1200},   // then flow 1, the only one still on T = 5 s
      {900, 500, 400, 1100},   // both on T = 1 s: flow 0 takes the rest part way to 1000 b/s
      {2000, 1000, 1000, 0},   // the peaks: no buffer
      {5000, 1000, 1000, 0},   // above the peaks: the spare left over is not given out
  };
  for (const SCase& c : cases) {
    std::vector<SBufferFlow> flows(2);
    for (SBufferFlow& flow : flows) {
      flow.pPoints = &ep;
      flow.uReservation = 300;
    }
    EXPECT_EQ(BufferAllocationEP(flows, c.uC), c.uTotal) << c.uC;
    EXPECT_EQ(flows[0].uRate, c.uRate0) << c.uC;
    EXPECT_EQ(flows[1].uRate, c.uRate1) << c.uC;
    EXPECT_EQ(flows[0].uBucket + flows[1].uBucket, c.uTotal) << c.uC;
  }
}

TEST(BufferAllocationPresti, GivesWholeTypesTheirPeakLongestBurstFirst) {
  struct SCase {
    uint32_t uC;
    uint32_t uTotal, uRateA, uRateB;
  } cases[] = {
      {1000, 5200, 300, 500},  // below sum(N x R) = 1100: every type keeps R and sigma
      {1100, 5200, 300, 500},  // exactly sum(N x R): c = R at position 0
      {2000, 3400, 300, 1400}, // B (Ton 2 s) first: sigma 3000 - 2 x 900
      {3000, 1572, 500, 2000}, // B at its peak, A: 1100 - trunc(1100 / 700 x 200) = 786, twice
      {4000, 0, 1000, 2000},   // sum(N x Peak)
      {9000, 0, 1000, 2000},   // above
  };
  for (const SCase& c : cases) {
    SBufferType types[2] = {{1000, 300, 1100, 2, 0}, {2000, 500, 3000, 1, 0}};
    EXPECT_EQ(BufferAllocationPresti(types, c.uC), c.uTotal) << c.uC;
    EXPECT_EQ(types[0].uRate, c.uRateA) << c.uC;
    EXPECT_EQ(types[1].uRate, c.uRateB) << c.uC;
  }
}

TEST(BufferAllocationPresti, EqualBurstsKeepTypeOrder) {
  // Both Ton = 1 s: A comes first, takes its peak, and B gets the rest.
  SBufferType types[2] = {{1000, 0, 1000, 1, 0}, {2000, 0, 2000, 1, 0}};
  EXPECT_EQ(BufferAllocationPresti(types, 1500), 1500u);
  EXPECT_EQ(types[0].uRate, 1000u);
  EXPECT_EQ(types[0].uSigma, 0u);
  EXPECT_EQ(types[1].uRate, 500u);
  EXPECT_EQ(types[1].uSigma, 1500u);
}

// Five flows whose buckets of 1.1e9 bits each add up beyond 32 bits: the hull of ThreePoints
// scaled by 10^6, at its 3e8 b/s reservation.
TEST(BufferAllocation, TotalsBeyondThirtyTwoBitsAreNotWrapped) {
  CEnvelopePoints ep = ThreePoints();
  for (uint32_t i = 0; i < 3; ++i) ep.mdRho[i] *= 1e6, ep.mdE[i] *= 1e6;
  ep.mdPeak *= 1e6;
  std::vector<SBufferFlow> flows(5);
  for (SBufferFlow& flow : flows) {
    flow.pPoints = &ep;
    flow.uReservation = 300000000;
  }
  EXPECT_EQ(BufferAllocationEP(flows, 1500000000u), 5500000000u);
  EXPECT_EQ(flows[4].uBucket, 1100000000u);
  SBufferType types[] = {{1000000000, 300000000, 1100000000, 5, 0}};
  EXPECT_EQ(BufferAllocationPresti(types, 1500000000u), 5500000000u);
}

TEST(BurstTime, RefusesAReservationAtThePeak) {
  EXPECT_DOUBLE_EQ(BurstTime(1000, 1500, 500), 1.0);
  EXPECT_EQ(BurstTime(1000, 500, 500), 0.0);
  EXPECT_EQ(BurstTime(1000, 400, 500), 0.0);  // no wrapped difference
}

TEST(MultiplexBacklog, AddsTheActiveQueuesAtEachTime) {
  // Flow 0: q = 5, 0, 5 at t = 0, 1, 2. Flow 1 starts at t = 1 and never drains: 10, 20.
  const std::vector<double> v0 = {10, 0, 10}, v1 = {10, 10};
  const double* samples[] = {v0.data(), v1.data()};
  const uint32_t counts[] = {3, 2};
  const double rates[] = {5, 0};
  const uint32_t offsets[] = {0, 1};
  CMultiplexWorkspace work;
  EXPECT_EQ(MultiplexBacklog(samples, counts, rates, offsets, 1.0, work), 25.0);
  EXPECT_EQ(MultiplexBacklogPlain(samples, counts, rates, offsets, 1.0), 25.0);
  // A flow that ends stops counting: with flow 1 delayed to t = 3, the sums are 5, 0, 5, 10, 20.
  const uint32_t late[] = {0, 3};
  EXPECT_EQ(MultiplexBacklog(samples, counts, rates, late, 1.0, work), 20.0);
}

TEST(MultiplexBacklog, EqualsThePlainDefinitionBitForBit) {
  CRandom15 random(12345);
  auto next = [&random] { return random.Next(); };
  std::vector<std::vector<double>> traces(7);
  std::vector<const double*> samples;
  std::vector<uint32_t> counts;
  std::vector<double> rates;
  for (size_t i = 0; i < traces.size(); ++i) {
    traces[i].resize(50 + next() % 300);
    for (double& v : traces[i]) v = static_cast<double>(next()) * 37.3;
    samples.push_back(traces[i].data());
    counts.push_back(static_cast<uint32_t>(traces[i].size()));
    rates.push_back(static_cast<double>(next()) * 30.1);
  }
  CMultiplexWorkspace work;
  for (uint32_t r = 0; r < 6; ++r) {
    std::vector<uint32_t> offsets;
    for (size_t i = 0; i < samples.size(); ++i) offsets.push_back(r * 5u * static_cast<uint32_t>(i) + next() % 3);
    const double dFast = MultiplexBacklog(samples, counts, rates, offsets, 0.04, work);
    EXPECT_EQ(dFast, MultiplexBacklogPlain(samples, counts, rates, offsets, 0.04)) << r;
    EXPECT_GT(dFast, 0.0);
  }
}

TEST(SimulateNodeBuffer, RunsShiftFlowsByFiveSamplesPerRun) {
  const std::vector<double> v0 = {100, 0, 0, 0, 0, 0, 100, 100}, v1 = {100, 100, 0, 0, 0, 0, 0, 0, 0, 100};
  const double* samples[] = {v0.data(), v1.data()};
  const uint32_t counts[] = {8, 10};
  const double rates[] = {50, 50};
  // One run: all flows start together, max and mean are the same.
  SNodeBuffer buffer = SimulateNodeBuffer(samples, counts, rates, 1, 1.0);
  const uint32_t zero[] = {0, 0};
  EXPECT_EQ(buffer.dMax, MultiplexBacklogPlain(samples, counts, rates, zero, 1.0));
  EXPECT_EQ(buffer.dMean, buffer.dMax);
  std::vector<uint32_t> runs;
  buffer = SimulateNodeBuffer(samples, counts, rates, 3, 1.0, [&runs](uint32_t u) { runs.push_back(u); });
  const double dMax = buffer.dMax, dMean = buffer.dMean;
  double dWantMax = 0, dWantMean = 0;
  for (uint32_t r = 0; r < 3; ++r) {
    const uint32_t offsets[] = {0, r * 5};
    const double b = MultiplexBacklogPlain(samples, counts, rates, offsets, 1.0);
    dWantMax = std::max(dWantMax, b);
    dWantMean = dWantMean + b / 3.0;
  }
  EXPECT_EQ(dMax, dWantMax);
  EXPECT_EQ(dMean, dWantMean);
  EXPECT_EQ(runs, (std::vector<uint32_t>{1, 2, 3}));
}

// The window's logic on the three fixture types (data/*.vpd with their .wrt traces).
class BufferOptDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dlg.mstrFolder = dir.Path("").substr(0, dir.Path("").size() - 1);
    dlg.mstrPath = {"data/lambs.vpd", "data/soccer.vpd", "data/news.vpd", "data/missing.vpd", ""};
  }
  TempDir dir;
  CBufferOptDlg dlg;
  CRecordingPrompts prompts;
  CLogCapture log;
};

TEST_F(BufferOptDlgTest, ReadsEachTypeAndReportsAMissingFile) {
  dlg.ReadAllTypes(prompts);
  EXPECT_EQ(log.Texts(), (Lines{"Reading Envelope Points 0...", "  The filename is: data/lambs.vpd ",
                                "Reading Envelope Points 1...", "  The filename is: data/soccer.vpd ",
                                "Reading Envelope Points 2...", "  The filename is: data/news.vpd ",
                                "Reading Envelope Points 3...", "  File error: data/missing.vpd"}));
  EXPECT_EQ(prompts.Messages(), (Lines{"File error reading the envelope points\ndata/missing.vpd: the file does not exist"}));
  EXPECT_EQ(dlg.mbHavePoints, (std::array<bool, 5>{true, true, true, false, false}));
  EXPECT_EQ(dlg.DisplayName(0), "lambs.vpd");
  // "Load" cancelled: the name is cleared, the points stay.
  EXPECT_FALSE(dlg.OnLoad(1, prompts));
  EXPECT_EQ(dlg.mstrPath[1], "");
  EXPECT_TRUE(dlg.mbHavePoints[1]);
  prompts.QueueFile("data/news.vpd");
  EXPECT_TRUE(dlg.OnLoad(4, prompts));
  EXPECT_EQ(dlg.DisplayName(4), "news.vpd");
}

TEST_F(BufferOptDlgTest, NodeErrorTerms) {
  dlg.muNodes = 3;
  dlg.OnCalculateCtotDtot(prompts);
  EXPECT_EQ(log.Texts(), (Lines{"Network node parameters Bandwidth= 10000000 bps   MTU= 10000 bits   M= 10000 bits  Nodes= 3",
                                "  Ctot =      30000 Dtot= 0.003000"}));
  EXPECT_EQ(dlg.muC, 10000000u);
  log.Clear();
  dlg.muMTU = 0;
  dlg.mdCtot = 7;
  dlg.OnCalculateCtotDtot(prompts);
  EXPECT_EQ(prompts.Messages(), (Lines{"Please, introduce network parameters"}));
  EXPECT_EQ(log.Texts().back(), "  Ctot =          7 Dtot= 0.003000");
}

TEST_F(BufferOptDlgTest, MoreNodesThanTheLimitAreRefused) {
  const struct {
    uint32_t uNodes;
    bool bAccepted;
  } cases[] = {{10000, true}, {10001, false}, {4294967295u, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uNodes);
    dlg.muNodes = c.uNodes;
    dlg.mdCtot = 7;
    prompts.Clear();
    log.Clear();
    dlg.OnCalculateCtotDtot(prompts);
    EXPECT_EQ(prompts.Messages(), c.bAccepted ? Lines{} : Lines{"Please, introduce at most 10000 nodes"});
    EXPECT_EQ(dlg.mdCtot, c.bAccepted ? 1e8 : 7.0);  // 10000 hops of M = 10000 bits
  }
  dlg.ReadAllTypes(prompts);
  dlg.mdD = 0.5;
  prompts.Clear();
  EXPECT_FALSE(dlg.OnCalculate(prompts));
  EXPECT_EQ(prompts.Messages(), (Lines{"Please, introduce at most 10000 nodes"}));
}

TEST_F(BufferOptDlgTest, CalculateOptimiseAndTheTwoEdgesOfTheCapacity) {
  dlg.ReadAllTypes(prompts);
  prompts.Clear();
  EXPECT_FALSE(dlg.OnCalculate(prompts));
  EXPECT_EQ(prompts.Messages(), (Lines{"Please, introduce a delay"}));
  prompts.Clear();
  dlg.mdD = 0.5;
  log.Clear();
  ASSERT_TRUE(dlg.OnCalculate(prompts));
  EXPECT_TRUE(prompts.Messages().empty());
  uint32_t uSigma = 0, uR = 0, uPeak = 0, uSigmaAtR = 0;
  for (size_t j = 0; j < 3; ++j) {
    // The Envelope Points method takes the buckets at the truncated reservations.
    uSigmaAtR += 5 * TruncU32(SigmaFromEnvelopePoints(dlg.mEnvelopePoints[j], dlg.muR[j]));
    EXPECT_GT(dlg.muR[j], 0u);
    EXPECT_LT(dlg.muR[j], dlg.muPeak[j]);
    EXPECT_EQ(dlg.mdTon[j], static_cast<double>(dlg.muSigma[j]) / (dlg.muPeak[j] - dlg.muR[j]));
    uSigma += 5 * dlg.muSigma[j];
    uR += 5 * dlg.muR[j];
    uPeak += 5 * dlg.muPeak[j];
  }
  EXPECT_EQ(dlg.muTotalSigma, uSigma);
  EXPECT_EQ(dlg.muTotalR, uR);
  EXPECT_EQ(dlg.muTotalPeak, uPeak);
  // Rows 4 and 5 have no flows and are left out of the table.
  ASSERT_EQ(log.Texts().size(), 6u);
  EXPECT_EQ(log.Texts()[1], "      Traffic name  |  N |     b(bits)|      R(bps)|   Peak(bps)|     Ton(s) ");
  EXPECT_EQ(log.Texts()[3].substr(0, 26), "      data/lambs.vpd    5 ");

  struct SCase {
    uint32_t uC;
    bool bAll;  // true: every flow at its reservation; false: no buffer
  } cases[] = {{uR, true}, {uPeak, false}, {uPeak + 1000000, false}};
  for (const SCase& c : cases) {
    dlg.muC = c.uC;
    log.Clear();
    ASSERT_TRUE(dlg.OnOptimise(prompts));
    EXPECT_EQ(dlg.muEP, c.bAll ? uSigmaAtR : 0u) << c.uC;
    EXPECT_EQ(dlg.muPresti, c.bAll ? uSigma : 0u) << c.uC;
    EXPECT_EQ(log.Texts(), (Lines{"Optimise buffer nodes for C = " + std::to_string(c.uC) + "...",
                                  "  Envelope Points method...", "    B = " + std::to_string(dlg.muEP),
                                  "  Presti method...", "    B = " + std::to_string(dlg.muPresti)}));
    EXPECT_EQ(dlg.muC0, uR);
    EXPECT_EQ(dlg.muC1, uPeak);
  }
  // In between, the Envelope Points method needs no more buffer than Presti's.
  dlg.muC = (uR + uPeak) / 2;
  ASSERT_TRUE(dlg.OnOptimise(prompts));
  EXPECT_GT(dlg.muPresti, 0u);
  EXPECT_LE(dlg.muEP, dlg.muPresti);
  // Below the total reservation: refused.
  dlg.muC = uR - 1;
  dlg.muEP = 77;
  EXPECT_FALSE(dlg.OnOptimise(prompts));
  EXPECT_EQ(dlg.muEP, 77u);
  EXPECT_EQ(prompts.Messages().back(),
            "C = " + std::to_string(uR - 1) + " b/s is below the total reservation of the flows (" +
                std::to_string(uR) + " b/s): there is no spare capacity to share");
}

// 20000 flows of the first type reserve more than 32 bits of b/s together: a capacity that
// a 32-bit total would let through is below the true total.
TEST_F(BufferOptDlgTest, TheTotalReservationIsSummedWide) {
  dlg.ReadAllTypes(prompts);
  prompts.Clear();
  dlg.mdD = 0.5;
  dlg.muN = {20000, 5, 5, 0, 0};
  ASSERT_TRUE(dlg.OnCalculate(prompts));
  const uint64_t uTotal = 20000ull * dlg.muR[0] + 5ull * dlg.muR[1] + 5ull * dlg.muR[2];
  ASSERT_GT(uTotal, uint64_t{UINT32_MAX});
  EXPECT_EQ(dlg.muTotalR, uTotal);
  EXPECT_EQ(dlg.muTotalPeak, 20000ull * dlg.muPeak[0] + 5ull * dlg.muPeak[1] + 5ull * dlg.muPeak[2]);
  EXPECT_EQ(dlg.muTotalSigma, 20000ull * dlg.muSigma[0] + 5ull * dlg.muSigma[1] + 5ull * dlg.muSigma[2]);
  dlg.muC = 3000000000u;
  log.Clear();
  EXPECT_FALSE(dlg.OnOptimise(prompts));
  const std::string strRefusal = "C = 3000000000 b/s is below the total reservation of the flows (" +
                                 std::to_string(uTotal) + " b/s): there is no spare capacity to share";
  EXPECT_EQ(prompts.Messages(), (Lines{strRefusal}));
  EXPECT_EQ(log.Texts(), (Lines{"Optimise buffer nodes for C = 3000000000...", "  " + strRefusal}));
  EXPECT_EQ(dlg.muEP, 0u);
}

TEST_F(BufferOptDlgTest, FlowCountsAboveTheLimitAreRefusedBeforeAnyWork) {
  dlg.ReadAllTypes(prompts);
  dlg.mdD = 0.5;
  const struct {
    std::array<uint32_t, BUFFER_TYPES> n;
    const char* pszRefusal;  // null: accepted
  } cases[] = {
      {{100000, 0, 0, 0, 0}, nullptr},
      {{99999, 1, 1, 0, 0}, "The node carries 100001 flows: at most 100000 flows in all can be allocated and simulated"},
      {{4294967295u, 5, 5, 0, 0},
       "The node carries 4294967305 flows: at most 100000 flows in all can be allocated and simulated"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n[0]);
    dlg.muN = c.n;
    prompts.Clear();
    log.Clear();
    EXPECT_EQ(dlg.OnCalculate(prompts), c.pszRefusal == nullptr);
    if (c.pszRefusal) {
      EXPECT_EQ(prompts.Messages(), (Lines{c.pszRefusal}));
      EXPECT_EQ(log.Texts(), (Lines{"Calculate b,r,Ton values...", std::string("  ") + c.pszRefusal}));
      for (const char* pszButton : {"simulate", "file"}) {
        SCOPED_TRACE(pszButton);
        prompts.Clear();
        dlg.muC0 = 1, dlg.muC1 = 2, dlg.muIncC = 1;
        EXPECT_FALSE(pszButton[0] == 's' ? dlg.OnSimulate(prompts) : dlg.OnGenerateFile(prompts));
        EXPECT_EQ(prompts.Messages(), (Lines{c.pszRefusal}));
      }
    } else {
      EXPECT_TRUE(prompts.Messages().empty());
    }
  }
  // Counts raised after "Calculate b,r,Ton" are refused by "Optimise ->" as well.
  dlg.muN = {5, 5, 5, 0, 0};
  ASSERT_TRUE(dlg.OnCalculate(prompts));
  dlg.muN[3] = 4294967295u;
  dlg.muC = 4000000000u;
  prompts.Clear();
  EXPECT_FALSE(dlg.OnOptimise(prompts));
  EXPECT_EQ(prompts.Messages(),
            (Lines{"The node carries 4294967310 flows: at most 100000 flows in all can be allocated and simulated"}));
}

TEST_F(BufferOptDlgTest, OptimiseNeedsReservations) {
  dlg.muC = 1000;
  EXPECT_FALSE(dlg.OnOptimise(prompts));
  EXPECT_EQ(prompts.Messages(), (Lines{"Please, calculate b,r,Ton first"}));
}

TEST_F(BufferOptDlgTest, NoOptimalReservationStopsEverything) {
  dlg.ReadAllTypes(prompts);
  prompts.Clear();
  dlg.mdD = 0.0005;  // below Dtot = 0.001
  EXPECT_FALSE(dlg.OnCalculate(prompts));
  EXPECT_EQ(prompts.Messages(),
            (Lines{"Reservation is greatest than peak rate for load 1.\n There is no optimal bandwidth "}));
  dlg.muIncC = 1;
  dlg.muC0 = 1;
  dlg.muC1 = 2;
  EXPECT_FALSE(dlg.OnGenerateFile(prompts));
  EXPECT_EQ(ReadBytes(dlg.FilePath()), "");
}

// An infinite delay asks every type for 0 b/s, and so does a delay so long that the rate
// truncates to 0: no reservation to share capacity from.
TEST_F(BufferOptDlgTest, InfiniteDelayOrZeroReservationIsNoSolution) {
  dlg.ReadAllTypes(prompts);
  for (const auto& [dD, pszReason] : {std::pair<double, const char*>{HUGE_VAL, "The delay is not a finite number"},
                                      {1e12, "The reservation of load 1 is not above 0"}}) {
    prompts.Clear();
    log.Clear();
    dlg.mdD = dD;
    EXPECT_FALSE(dlg.OnCalculate(prompts));
    EXPECT_EQ(prompts.Messages(), Lines{std::string("There is no solution\n") + pszReason});
    EXPECT_EQ(prompts.Records().at(0).eIcon, EIcon::Warning);
    EXPECT_EQ(log.Texts(), (Lines{"Calculate b,r,Ton values...", std::string("  NO SOLUTION: ") + pszReason}));
    EXPECT_FALSE(dlg.OnOptimise(prompts));  // nothing to optimise from
  }
}

TEST_F(BufferOptDlgTest, SimulationOfTheMultiplexedTraces) {
  dlg.ReadAllTypes(prompts);
  prompts.Clear();
  dlg.mdD = 0.5;
  dlg.muIterations = 0;
  EXPECT_FALSE(dlg.OnSimulate(prompts));
  EXPECT_EQ(prompts.Messages(), (Lines{"Please, enter number of iterations"}));
  dlg.muIterations = 1;
  log.Clear();
  ASSERT_TRUE(dlg.OnSimulate(prompts));
  EXPECT_EQ(prompts.WaitDepth(), 0);
  EXPECT_GT(dlg.mdMax, 0.0);
  EXPECT_EQ(dlg.mdMax, dlg.mdMean);
  const Lines& lines = log.Texts();
  ASSERT_GE(lines.size(), 6u);
  const Lines tail(lines.end() - 6, lines.end());
  EXPECT_EQ(tail, (Lines{"Read traffic traces...", "  Traffic traces data/lambs.wrt loaded",
                         "  Traffic traces data/soccer.wrt loaded", "  Traffic traces data/news.wrt loaded",
                         "Simulations of Buffer utilisation in nodes, 1 iterations",
                         // One run of the 15 flows, all from t = 0, each at the rate of its type for
                         // D = 0.5 s over one node (Ctot = 10000 bits, Dtot = 0.001 s): the largest sum
                         // of their backlogs, worked out apart by each flow's Lindley recursion.
                         " Max. Buffer 4794148 bits    Mean 4794148 bits"}));
  // A type without its trace stops the simulation.
  dlg.mstrPath[2] = dir.Path("copy.vpd");
  {
    std::ofstream(dlg.mstrPath[2], std::ios::binary) << ReadBytes("data/news.vpd");
  }
  prompts.Clear();
  EXPECT_FALSE(dlg.OnSimulate(prompts));
  EXPECT_EQ(prompts.Messages(), (Lines{"  Error reading traffic trace " + dir.Path("copy.wrt") + " "}));
}

// Each run of the simulation shifts flow i by 5 samples more than the last: the runs and the
// span of the last one are bounded before any trace is read or any run is made.
TEST_F(BufferOptDlgTest, SimulationsBeyondTheLimitsAreRefused) {
  dlg.ReadAllTypes(prompts);
  dlg.mdD = 0.5;
  std::ifstream trace("data/lambs.wrt");
  uint64_t uSamples = 0;
  for (std::string strLine; std::getline(trace, strLine);) ++uSamples;
  ASSERT_GT(uSamples, 0u);
  const struct {
    std::array<uint32_t, BUFFER_TYPES> n;
    uint32_t uIterations;
    std::string strRefusal;
  } cases[] = {
      {{5, 5, 5, 0, 0}, 1001, "Please, enter at most 1000 iterations"},
      {{5, 5, 5, 0, 0}, 4294967295u, "Please, enter at most 1000 iterations"},
      // The last of 5000 flows starts 5 x 999 x 4999 samples after the first.
      {{5000, 0, 0, 0, 0}, 1000,
       "The last simulation run would span " + std::to_string(24970005 + uSamples) +
           " samples: at most 20000000 can be simulated (give fewer iterations or flows)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uIterations);
    dlg.muN = c.n;
    dlg.muIterations = c.uIterations;
    for (bool bFile : {false, true}) {
      SCOPED_TRACE(bFile);
      prompts.Clear();
      log.Clear();
      dlg.mbIncludeSimulation = bFile;
      dlg.muC0 = 1, dlg.muC1 = 2, dlg.muIncC = 1;
      EXPECT_FALSE(bFile ? dlg.OnGenerateFile(prompts) : dlg.OnSimulate(prompts));
      EXPECT_EQ(prompts.Messages(), (Lines{c.strRefusal}));
      for (const std::string& strLine : log.Texts()) EXPECT_EQ(strLine.find("Simulations of"), std::string::npos);
      EXPECT_FALSE(std::filesystem::exists(dlg.FilePath()));
    }
  }
}

// One flow of ThreePoints at D = 30 s with Ctot = 1 bit, Dtot = 1e-9 s: the tangent on the
// last point gives R = 2601 / 35 = 74.3 b/s and sigma = 2600 - 5 R = 2228 bits.
class BufferFileTest : public BufferOptDlgTest {
 protected:
  void SetUp() override {
    BufferOptDlgTest::SetUp();
    const std::string strPath = dir.Path("hull.vpd");
    ASSERT_TRUE(WriteEnvelopePointsFile(strPath, ThreePoints()));
    ASSERT_GT(strPath.size(), 20u);
    dlg.mstrPath = {strPath, "", "", "", ""};
    dlg.muN = {1, 0, 0, 0, 0};
    dlg.ReadAllTypes(prompts);
    dlg.muLinkBandwidth = 1000000000;
    dlg.muMTU = 1;
    dlg.muM = 1;
    dlg.mdD = 30;
    dlg.muC0 = 100;
    dlg.muC1 = 300;
    dlg.muIncC = 100;
  }
  std::string Header() const {
    return "Network parameters\n\nBandwidth = 1000000000 bps  MTU = 1 bits  M = 1 bits  Nodes = 1 bits\n"
           "Ctot = 1.000000 Dtot = 0.000000 \n***D = 30.000000 \nLoads\n"
           "      Traffic name  |  N | sigma(bits)|  rho=R(bps)|   Peak(bps)|     Ton(s) \n"
           "--------------------|----|------------|------------|------------|------------\n" +
           // The name column is 20 wide: the path of the temporary file is longer and fills it.
           dlg.mstrPath[0] + "    1         2228           74         1000 2.4060475162\n\n\n";
  }
};

TEST_F(BufferFileTest, ColumnFormatWritesTheCapacitiesBelowC1) {
  log.Clear();
  ASSERT_TRUE(dlg.OnGenerateFile(prompts));
  // C = 100: EP rate 100, sigma(100) = 2100; Presti 2228 - trunc(2.406 x 26) = 2166.
  // C = 200: EP 2600 - 5 x 200 = 1600; Presti 2228 - trunc(2.406 x 126) = 1925.
  EXPECT_EQ(ReadBytes(dlg.FilePath()), Header() +
                                           "Buffer reservation\n"
                                           "     C(b/s) | sigma(bits)|    EP      |   Presti   |      %\n"
                                           "------------|------------|------------|------------|--------\n"
                                           "         100         2228         2100         2166     3.05\n"
                                           "         200         2228         1600         1925    16.88\n");
  EXPECT_EQ(log.Texts(), (Lines{"Generating B=f(C) function in column format...", " C0 = 100  C1 = 300 IncC = 100",
                                "  The filename is: " + dlg.FilePath() + " "}));
  EXPECT_EQ(prompts.Messages().back(), "The filename is: " + dlg.FilePath());
}

TEST_F(BufferFileTest, LineFormatAndAZeroPrestiBuffer) {
  dlg.mbLineFormat = true;
  dlg.muC0 = 200;
  dlg.muC1 = 1201;
  dlg.muIncC = 800;  // 200 and 1000: at the peak both methods need no buffer
  ASSERT_TRUE(dlg.OnGenerateFile(prompts));
  EXPECT_EQ(ReadBytes(dlg.FilePath()), Header() +
                                           "\nC(s):          200         1000"
                                           "\nb:         2228         2228"
                                           "\nEP:         1600            0"
                                           "\nPresti:         1925            0"
                                           "\n%:    16.88        -");
}

TEST_F(BufferFileTest, RefusalsBeforeTheFile) {
  dlg.muIncC = 0;
  EXPECT_FALSE(dlg.OnGenerateFile(prompts));
  EXPECT_EQ(prompts.Messages().back(), "Please, introduce the C interval values.");
  dlg.muIncC = 100;
  dlg.muC0 = 50;  // below the reservation of 74 b/s
  EXPECT_FALSE(dlg.OnGenerateFile(prompts));
  EXPECT_EQ(prompts.Messages().back(),
            "C = 50 b/s is below the total reservation of the flows (74 b/s): there is no spare capacity to share");
  EXPECT_EQ(ReadBytes(dlg.FilePath()), "");
}

TEST_F(BufferFileTest, RecalculatedErrorTermsFollowTheCapacity) {
  dlg.mbRecalculate = true;
  dlg.muMTU = 100;  // Dtot = 100 / C: 1 s at C = 100, 0.5 s at C = 200
  ASSERT_TRUE(dlg.OnGenerateFile(prompts));
  const std::string strText = ReadBytes(dlg.FilePath());
  // R = 2601 / (30 - 1 + 5) = 76.5 at C = 100 and 2601 / 34.5 = 75.4 at C = 200:
  // sigma = 2600 - 5 R = 2217 and 2223.
  EXPECT_NE(strText.find("\n         100         2217 "), std::string::npos) << strText;
  EXPECT_NE(strText.find("\n         200         2223 "), std::string::npos) << strText;
  EXPECT_EQ(dlg.mdDtot, 100.0 / 1000000000.0);
  // At C = 50 b/s, Dtot = 2 s asks R = 2601 / 33 = 78 b/s: that row is left out.
  dlg.muC0 = 50;
  log.Clear();
  ASSERT_TRUE(dlg.OnGenerateFile(prompts));
  const std::string strSkipped = ReadBytes(dlg.FilePath());
  EXPECT_EQ(strSkipped.find("\n          50 "), std::string::npos) << strSkipped;
  EXPECT_NE(strSkipped.find("\n         150 "), std::string::npos) << strSkipped;
  EXPECT_NE(strSkipped.find("\n         250 "), std::string::npos) << strSkipped;
  EXPECT_EQ(log.Texts()[2], "  C = 50 b/s is below the total reservation of the flows (78 b/s): row left out");
}

}  // namespace
}  // namespace tarve
