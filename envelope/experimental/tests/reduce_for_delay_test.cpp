/*
 * Checks the clipping search against a plain version without cached passes, then the dialog logic
 * built on it. The search tests call ReduceForDelay directly and choose R0 and D1 to drive the
 * bisection to either end of [0, 1] or to stop it through the progress callback. The dialog tests
 * set the fields, call OnReduce and compare the prompts, the log lines and the values left in the
 * fields. The bursty trace has 200 samples, so the number clipped changes only when x crosses a
 * multiple of 0.005.
 */
#include "envelope/experimental/reduce_for_delay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "base/log.h"
#include "envelope/reservation/optimal_reservation.h"
#include "equations/intserv.h"
#include "traffic/reduction.h"
#include "traffic/trace_files.h"

namespace tarve {
namespace {

using Lines = std::vector<std::string>;

// The path stores M as an unsigned integer, so a fraction passed here would be dropped.
SNetworkPath Network(double dCtot, double dDtot, double dM) {
  SNetworkPath network;
  network.dCtot = dCtot;
  network.dDtot = dDtot;
  network.uM = static_cast<uint32_t>(dM);
  return network;
}

// A bursty trace: a low floor with a few high peaks, 0.04 s intervals.
std::vector<double> Bursty() {
  std::vector<double> v;
  // The nine peaks lie at multiples of 23, from 21000 up to 113074, over a floor of at most 1222.
  // They all differ, so each further clipped peak can lower the next peak.
  for (int i = 0; i < 200; ++i) v.push_back(1000.0 + 37.0 * (i % 7) + (i % 23 == 0 ? 20000.0 + 500.0 * i : 0.0));
  return v;
}

TracePtr MakeTrace(std::vector<double> samples) {
  auto pTrace = std::make_shared<CTrace>();
  pTrace->mdInterval = 0.04;
  pTrace->muNumFrames = static_cast<uint32_t>(samples.size());
  pTrace->mpdSamples = std::move(samples);
  double dMean = 0.0;
  uint32_t uPeakIndex = 0;
  // OnReduce takes the peak from the trace and does not measure it again, so it has to be set here
  // from the same samples.
  pTrace->mdPeak = TraceStatistics(pTrace->mpdSamples, dMean, uPeakIndex);
  pTrace->mdMean = dMean;
  return pTrace;
}

// The search written out plainly: every pass clips a fresh copy and runs its reservation.
double PlainReduceForDelay(double dR0, const std::vector<double>& v, double d, double dD1, double& dDelay,
                           const SNetworkPath& path, uint32_t& uIterations, bool bPg) {
  double dLo = 0.0, dHi = 1.0, dPrev = 0.0, dX = 0.0;
  const double dN = static_cast<double>(v.size());
  uIterations = 0;
  for (;;) {
    dX = (dLo + dHi) / 2.0;
    // ReduceTrace changes its argument in place; clipping the previous copy again would add up the
    // reductions.
    std::vector<double> copy(v);
    ReduceTrace(copy, dX);
    double dMean = 0.0;
    uint32_t uIndex = 0;
    const double dPeak = TraceStatistics(copy, dMean, uIndex);
    const SReservation found = OptimalReservationTrace(copy, d, dD1, dPeak, path, bPg);
    const double dB = found.dSigma, dR = found.dR;
    // A rate of -1 means no reservation. The delay then counts as 0, which the comparison below
    // takes as met, so the search clips less.
    dDelay = dR != -1.0 ? DelayBound(dR0, {dB, dR, dPeak}, path, bPg) : 0.0;
    if (dDelay <= dD1)
      dHi = dX;
    else
      dLo = dX;
    ++uIterations;
    // Tested after the increment, so it stops at 101 passes, the same bound as
    // MAX_REDUCTION_ITERATIONS. The comparison of x times N needs the value of the pass before,
    // hence dPrev is updated only after it.
    if (uIterations > 100 || dX * dN == dPrev * dN || std::fabs(dDelay - dD1) / dD1 <= 0.01) break;
    dPrev = dX;
  }
  return dX;
}

// The cases cover both delay equations and required delays from slightly to far below the initial
// one.
TEST(ReduceForDelay, AgreesWithThePlainSearch) {
  const std::vector<double> v = Bursty();
  double dMean = 0.0;
  uint32_t uIndex = 0;
  const double dPeak = TraceStatistics(v, dMean, uIndex);
  struct SCase {
    double dD0, dD1;
    bool bPg;
  } cases[] = {{0.5, 0.3, true}, {0.5, 0.2, true}, {0.4, 0.1, false}, {1.0, 0.9, false}, {0.5, 0.05, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dD0 << " -> " << c.dD1 << (c.bPg ? " P&G" : " IETF"));
    const SNetworkPath path = Network(500.0, 0.01, 100.0);
    const double dR0 = OptimalReservationTrace(v, 0.04, c.dD0, dPeak, path, c.bPg).dR;
    // R0 is what every obtained delay is computed with; without a positive rate the comparison
    // would say nothing.
    ASSERT_GT(dR0, 0.0);
    // A start value that no search returns, so a delay left unset would show up as a mismatch.
    double dPlainDelay = -7.0;
    uint32_t uPlainIterations = 0;
    const SDelayReduction reduction = ReduceForDelay(dR0, v, 0.04, c.dD1, path, c.bPg);
    const double dPlainX = PlainReduceForDelay(dR0, v, 0.04, c.dD1, dPlainDelay, path, uPlainIterations, c.bPg);
    // Exact equality is intended: a cached pass must give the very same double as a repeated
    // reservation search, since the delay decides which half of the interval is kept.
    EXPECT_EQ(reduction.dX, dPlainX);
    EXPECT_EQ(reduction.dObtainedDelay, dPlainDelay);
    EXPECT_EQ(reduction.uIterations, uPlainIterations);
    EXPECT_GE(reduction.dX, 0.0);
    EXPECT_LE(reduction.dX, 1.0);
  }
}

TEST(ReduceForDelay, SearchEndsAtItsBound) {
  const std::vector<double> v = Bursty();
  struct SCase {
    const char* pszName;
    double dR0, dD1, dCtot, dDtot;
    // 0 stands for an unspecified count: the search must then only stop before the bound.
    uint32_t uIterations;
    // A negative dDelay leaves the obtained delay unchecked.
    double dX, dDelay;
  } cases[] = {
      // A huge R0 leaves every obtained delay far below D1: the search clips less and less
      // (x halves, x x N never repeats) until the bound of 101 passes.
      {"always below D1", 1e12, 0.5, 500.0, 0.01, MAX_REDUCTION_ITERATIONS, std::ldexp(1.0, -101), -1.0},
      // D1 below Dtot: no clipped copy has a reservation, the obtained delay is 0.
      {"no reservation for D1", 5000.0, 0.005, 500.0, 0.01, MAX_REDUCTION_ITERATIONS, std::ldexp(1.0, -101), 0.0},
      // A tiny R0 leaves every obtained delay above D1 (with Ctot 0 every clipped copy has a
      // reservation): x climbs to 1 and stops when it no longer moves, well before the bound.
      {"always above D1", 1.0, 0.5, 0.0, 0.01, 0, 1.0, -1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    uint32_t uCalls = 0, uLast = 0;
    const SDelayReduction reduction =
        ReduceForDelay(c.dR0, v, 0.04, c.dD1, Network(c.dCtot, c.dDtot, 100.0), true, [&](uint32_t u) {
          ++uCalls;
          uLast = u;
          return true;
        });
    const double dX = reduction.dX, dDelay = reduction.dObtainedDelay;
    const uint32_t uIterations = reduction.uIterations;
    if (c.uIterations) {
      EXPECT_EQ(uIterations, c.uIterations);
    } else {
      EXPECT_LT(uIterations, MAX_REDUCTION_ITERATIONS);
    }
    // Clipping less at each pass gives x = 0.5, 0.25, 0.125 and so on, thus 2 to the power -101 at
    // pass 101. Clipping more gives 0.5, 0.75, 0.875 until rounding makes the midpoint exactly 1.
    EXPECT_EQ(dX, c.dX);
    if (c.dDelay >= 0.0) {
      EXPECT_EQ(dDelay, c.dDelay);
    }
    // Progress is told after every pass but the last.
    EXPECT_EQ(uCalls, uIterations - 1);
    // Passes are numbered from 1, so the last number told equals the number of calls.
    EXPECT_EQ(uLast, uIterations - 1);
  }
}

TEST(ReduceForDelay, ProgressCanEndTheSearch) {
  const std::vector<double> v = Bursty();
  // With this R0 each pass halves x. The callback accepts passes 1 and 2 and refuses the third, so
  // the result is that of x = 0.5 / 2 / 2 = 0.125.
  const SDelayReduction reduction = ReduceForDelay(1e12, v, 0.04, 0.5, Network(500.0, 0.01, 100.0), true,
                                                   [](uint32_t u) { return u < 3; });
  EXPECT_EQ(reduction.uIterations, 3u);
  EXPECT_EQ(reduction.dX, 0.125);
}

TEST(ReduceForDelayDlg, RefusesMissingDelays) {
  const SNetworkPath network = Network(500.0, 0.01, 100.0);
  // NAN fails every comparison, so it is refused only because the check is written as not greater
  // than 0.
  const double cases[][2] = {{0.0, 0.2}, {0.5, 0.0}, {-1.0, 0.2}, {0.5, -0.2}, {NAN, 0.2}};
  for (const auto& c : cases) {
    CReduceForDelayDlg dlg(MakeTrace(Bursty()), network);
    dlg.mdD0 = c[0];
    dlg.mdD1 = c[1];
    CLogCapture log;
    CRecordingPrompts prompts;
    EXPECT_FALSE(dlg.OnReduce(prompts));
    EXPECT_EQ(prompts.Messages(), Lines{"Please, enter the delays values"});
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning);
    // The refusal comes before the title line is logged.
    EXPECT_TRUE(log.Texts().empty());
  }
}

TEST(ReduceForDelayDlg, InitialDelayWithoutSolutionIsReported) {
  // D0 below Dtot: no reservation exists; the reduction is not attempted.
  const SNetworkPath network = Network(500.0, 0.01, 100.0);
  CReduceForDelayDlg dlg(MakeTrace(Bursty()), network);
  dlg.mdD0 = 0.005;
  // Positive, so that the check for missing delays passes and the initial reservation is really
  // tried.
  dlg.mdD1 = 0.002;
  // Leftovers of an earlier run: a failure must replace them rather than show them beside the new
  // R0.
  dlg.mdReduction = 12.0;
  dlg.muIterations = 4;
  CLogCapture log;
  CRecordingPrompts prompts;
  EXPECT_FALSE(dlg.OnReduce(prompts));
  EXPECT_EQ(log.Texts(), (Lines{"Reduce traffic for delay", "  Optimal bandwidth reservation for initial delay 0.00500000s...",
                                "  NO SOLUTION for the initial delay: The reservation is greater than the peak rate"}));
  EXPECT_EQ(prompts.Messages(),
            Lines{"There is no solution for the initial delay\nThe reservation is greater than the peak rate"});
  EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Error);
  // R0 keeps the -1 of the failed search, while the other results become not a number.
  EXPECT_EQ(dlg.mdR0, -1.0);
  EXPECT_TRUE(std::isnan(dlg.mdReduction));
  EXPECT_TRUE(std::isnan(dlg.mdObtainedDelay));
  EXPECT_EQ(dlg.muIterations, 0u);
}

// Targets no clipping can meet are no solution, not a reduction of 0 % with a delay of 0.
TEST(ReduceForDelayDlg, UnreachableRequiredDelayIsNoSolution) {
  const SNetworkPath network = Network(500.0, 0.01, 100.0);
  const char* const TITLE = "Reduce traffic for delay";
  const char* const INITIAL = "  Optimal bandwidth reservation for initial delay 0.50000000s...";
  struct SCase {
    double dD0, dD1;
    Lines log;
    const char* pszMessage;
  };
  // Each row stops at a different depth. A required delay below or equal to Dtot is refused after
  // the initial reservation, so its log has no reduction line. 0.012 passes that check, runs the
  // whole search and fails on its obtained delay of 0. The infinite initial delay is refused
  // before any reservation is computed.
  const SCase cases[] = {
      {0.5, 0.005, {TITLE, INITIAL, "  NO SOLUTION: The required delay is not above Dtot (0.01000000 s)"},
       "There is no solution\nThe required delay is not above Dtot (0.01000000 s)"},
      {0.5, 0.01, {TITLE, INITIAL, "  NO SOLUTION: The required delay is not above Dtot (0.01000000 s)"},
       "There is no solution\nThe required delay is not above Dtot (0.01000000 s)"},
      // 500 / (0.012 - 0.01) = 250000 b/s is above the peak of every clipped copy.
      {0.5,
       0.012,
       {TITLE, INITIAL, "  Reduce for delay 0.01200000...",
        "  NO SOLUTION: The reservation for the required delay is greater than the peak of the clipped traffic"},
       "There is no solution\nThe reservation for the required delay is greater than the peak of the clipped traffic"},
      {HUGE_VAL,
       0.3,
       {TITLE, "  Optimal bandwidth reservation for initial delay        infs...",
        "  NO SOLUTION for the initial delay: The delay is not a finite number"},
       "There is no solution for the initial delay\nThe delay is not a finite number"},
  };
  for (const SCase& c : cases) {
    CReduceForDelayDlg dlg(MakeTrace(Bursty()), network);
    dlg.mdD0 = c.dD0;
    dlg.mdD1 = c.dD1;
    dlg.mbPg = true;
    CLogCapture log;
    CRecordingPrompts prompts;
    EXPECT_FALSE(dlg.OnReduce(prompts)) << c.dD1;
    EXPECT_EQ(log.Texts(), c.log) << c.dD1;
    EXPECT_EQ(prompts.Messages(), Lines{c.pszMessage}) << c.dD1;
    // These refusals come from the solution check and carry a warning icon, unlike the error icon
    // for an initial delay without reservation.
    EXPECT_EQ(prompts.Records().at(0).eIcon, EIcon::Warning) << c.dD1;
    EXPECT_TRUE(std::isnan(dlg.mdReduction)) << c.dD1;
    EXPECT_TRUE(std::isnan(dlg.mdObtainedDelay)) << c.dD1;
    // For 0.012 the search did make passes and the fields were filled, so this also shows that
    // they are cleared afterwards.
    EXPECT_EQ(dlg.muIterations, 0u) << c.dD1;
  }
}

TEST(ReduceForDelayDlg, ReduceLogsItsBlockAndShowsTheReductionsCount) {
  const SNetworkPath network = Network(500.0, 0.01, 100.0);
  CReduceForDelayDlg dlg(MakeTrace(Bursty()), network);
  dlg.mdD0 = 0.5;
  dlg.mdD1 = 0.3;
  dlg.mbPg = true;
  CLogCapture log;
  CRecordingPrompts prompts;
  ASSERT_TRUE(dlg.OnReduce(prompts));
  EXPECT_TRUE(prompts.Messages().empty());
  // The initial reservation and the reduction, as the library computes them.
  const CTrace& t = dlg.Trace();
  const SNetworkPath path = Network(500.0, 0.01, 100.0);
  const SReservation initial = OptimalReservationTrace(t.mpdSamples, 0.04, 0.5, t.mdPeak, path, true);
  const double dR0 = initial.dR;
  const uint32_t uI0 = initial.uIterations;
  // Called with the R0 found above and without progress, as OnReduce does here, so the values
  // below can be compared exactly.
  const SDelayReduction reduction = ReduceForDelay(dR0, t.mpdSamples, 0.04, 0.3, path, true);
  const double dX = reduction.dX, dDelay = reduction.dObtainedDelay;
  const uint32_t uIterations = reduction.uIterations;
  EXPECT_EQ(dlg.mdR0, dR0);
  // The search returns a fraction; the field holds a percentage.
  EXPECT_EQ(dlg.mdReduction, dX * 100.0);
  EXPECT_EQ(dlg.mdObtainedDelay, dDelay);
  EXPECT_EQ(dlg.muIterations, uIterations);
  EXPECT_NE(uIterations, uI0);  // "I :" is the reduction's count
  // Fatal on a mismatch, because the lines below index the log.
  ASSERT_EQ(log.Texts().size(), 4u);
  EXPECT_EQ(log.Texts()[0], "Reduce traffic for delay");
  EXPECT_EQ(log.Texts()[1], "  Optimal bandwidth reservation for initial delay 0.50000000s...");
  EXPECT_EQ(log.Texts()[2], "  Reduce for delay 0.30000000...");
  // 3 % of 200 is 6 clipped samples. Clipping 5 leaves the delay above 0.3 s, and 6 brings it to
  // 0.263 s, about 12 % below. Neither is within 1 % of the target, so the bisection closes in on
  // x = 0.03 until x times N repeats at pass 60.
  EXPECT_EQ(log.Texts()[3], "  Reduction = 3.0000% Obtained delay = 0.26303692 Optimal bandwidth =       9477bps Iteration = 60");
}

}  // namespace
}  // namespace tarve
