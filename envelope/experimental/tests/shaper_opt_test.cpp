/*
 * Runs the shaper optimisation dialog's OnFind without a window and checks the values, prompts and
 * log lines it leaves. Network and MakeTrace build the inputs, and the tests share the four-frame
 * trace of Example(), so their figures can be followed by hand. Each test creates its log capture
 * and recording prompts before the call, so that they catch what it writes. Refused input, a
 * used-up delay budget and an unsolvable network or raw trace have tests of their own, beside one
 * successful run whose expected values are recomputed with OptimalReservationTrace.
 */
#include "envelope/experimental/shaper_optimisation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "base/log.h"
#include "envelope/reservation/optimal_reservation.h"
#include "traffic/leaky_bucket.h"
#include "traffic/trace_files.h"

namespace tarve {
namespace {

using Lines = std::vector<std::string>;

SNetworkPath Network(double dCtot, double dDtot, double dM) {
  SNetworkPath network;
  network.dCtot = dCtot;
  network.dDtot = dDtot;
  network.uM = static_cast<uint32_t>(dM);
  return network;
}

// Samples are rates in b/s, not frame sizes: a sample times the interval gives the bits of a
// frame, so 7500 at 0.04 s is 300 bits. Peak and mean are derived here, so they agree with the
// samples.
TracePtr MakeTrace(std::vector<double> samples, double dInterval = 0.04) {
  auto pTrace = std::make_shared<CTrace>();
  pTrace->mdInterval = dInterval;
  // The count is taken before the samples are moved into the trace, as a moved-from vector has no
  // dependable size.
  pTrace->muNumFrames = static_cast<uint32_t>(samples.size());
  pTrace->mpdSamples = std::move(samples);
  double dMean = 0.0;
  uint32_t uPeakIndex = 0;
  pTrace->mdPeak = TraceStatistics(pTrace->mpdSamples, dMean, uPeakIndex);
  pTrace->mdMean = dMean;
  return pTrace;
}

// Frames 50, 300, 0, 80 bits at 0.04 s; a shaper of 2500 b/s (100 bits per interval) sends
// 50, 100, 100, 100 and one more interval of 80: the largest backlog is 200 bits.
TracePtr Example() { return MakeTrace({1250.0, 7500.0, 0.0, 2000.0}); }

// A new dialog for each case means that a zero muShaperSigma shows a refused call stored no shaper
// result.
TEST(ShaperOptimisationDlg, RefusesMissingInputs) {
  const SNetworkPath network = Network(10.0, 0.01, 5.0);
  struct SCase {
    double dD;
    uint32_t uSRho;
    const char* pszMessage;
    EIcon eIcon;
  } cases[] = {
      {1.0, 0, "Introduce Rho or delay value", EIcon::Information},
      {0.0, 2500, "Introduce Rho or delay value", EIcon::Information},
      {-1.0, 2500, "Introduce Rho or delay value", EIcon::Information},
      // 20 b/s sends no whole bit in 0.04 s: the shaper would never drain.
      {1.0, 20, RHO_TOO_SMALL, EIcon::Warning},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszMessage);
    CShaperOptimisationDlg dlg(Example(), network);
    dlg.mdD = c.dD;
    dlg.muSRho = c.uSRho;
    CLogCapture log;
    CRecordingPrompts prompts;
    EXPECT_FALSE(dlg.OnFind(prompts));
    EXPECT_EQ(prompts.Messages(), Lines{c.pszMessage});
    EXPECT_EQ(prompts.Records()[0].eIcon, c.eIcon);
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_EQ(dlg.muShaperSigma, 0u);
  }
}

// HUGE_VAL is above zero, so it gets past the test for a missing delay and meets a check of its
// own. The refusal is the sole log line, so it comes before the shaper's Sigma line. miNetR stays
// 0, unlike the -1 that a failed network search leaves.
TEST(ShaperOptimisationDlg, InfiniteDelayIsNoSolution) {
  const SNetworkPath network = Network(10.0, 0.01, 5.0);
  CShaperOptimisationDlg dlg(Example(), network);
  dlg.mdD = HUGE_VAL;
  dlg.muSRho = 2500;
  CLogCapture log;
  CRecordingPrompts prompts;
  EXPECT_FALSE(dlg.OnFind(prompts));
  EXPECT_EQ(prompts.Messages(), Lines{"There is no solution\nThe delay is not a finite number"});
  EXPECT_EQ(prompts.Records().at(0).eIcon, EIcon::Warning);
  EXPECT_EQ(log.Texts(), Lines{"  NO SOLUTION: The delay is not a finite number"});
  EXPECT_EQ(dlg.miNetR, 0);
}

TEST(ShaperOptimisationDlg, NetworkReservationUsesTheWholeShapedTrace) {
  const SNetworkPath network = Network(10.0, 0.01, 5.0);
  CShaperOptimisationDlg dlg(Example(), network);
  dlg.mdD = 0.2;
  dlg.muSRho = 2500;
  CLogCapture log;
  CRecordingPrompts prompts;
  ASSERT_TRUE(dlg.OnFind(prompts));
  EXPECT_TRUE(prompts.Messages().empty());
  EXPECT_EQ(dlg.muShaperSigma, 200u);
  // The 200 bits of backlog leave at 2500 b/s in 0.08 s.
  EXPECT_EQ(dlg.mdShaperDelay, 0.08);
  // One interval longer than the trace.
  EXPECT_EQ(dlg.Shaped(), (std::vector<double>{1250.0, 2500.0, 2500.0, 2500.0, 2000.0}));

  const std::vector<double>& shaped = dlg.Shaped();
  // The network gets what the shaper leaves of the delay, 0.2 - 0.08 = 0.12 s, and the peak is now
  // the shaper rate, not 7500. Writing 0.12 here could differ in the last bit.
  const SReservation net = OptimalReservationTrace(shaped, 0.04, 0.2 - 0.08, 2500.0, network, true);
  const double dNetR = net.dR, dSigma = net.dSigma;
  EXPECT_EQ(dlg.miNetR, static_cast<int64_t>(std::trunc(dNetR)));
  EXPECT_EQ(dlg.muNetB, static_cast<uint32_t>(std::trunc(dSigma)));
  // Without the fifth interval the queue is too small. At 1444 b/s, or 57.76 bits per interval,
  // the three full intervals leave 3 * 42.24 = 126.72 bits and the last adds 22.24: 148.96, logged
  // as 148.
  const double dCutR =
      OptimalReservationTrace(std::span<const double>(shaped).first(4), 0.04, 0.2 - 0.08, 2500.0, network, true).dR;
  EXPECT_NE(std::trunc(dCutR), std::trunc(dNetR));  // the fixture tells the two apart

  // No shape: the whole delay on the raw trace, values truncated.
  const SReservation raw = OptimalReservationTrace(Example()->mpdSamples, 0.04, 0.2, 7500.0, network, true);
  const double dRawR = raw.dR, dRawSigma = raw.dSigma;
  // The ratios below are built from the truncated values: R = 1347 and b = 246 give a raw delay of
  // about 0.18263 s. The untruncated pair would not match exactly.
  const double dR = std::trunc(dRawR), dB = std::trunc(dRawSigma);
  EXPECT_EQ(dlg.miRawR, static_cast<int64_t>(dR));
  EXPECT_EQ(dlg.muRawB, static_cast<uint32_t>(dB));
  EXPECT_EQ(dlg.mdRawDelay, dB / dR);
  EXPECT_EQ(dlg.mdTotalDelay, 0.01 + (10.0 + 5.0 + 200.0) / dR);
  // The rate that sends M + Ctot = 15 bits in the time left after Dtot and the raw delay: 15 over
  // about 0.007372 s, cut to 2034.
  EXPECT_EQ(dlg.mdRPrime, std::trunc((5.0 + 10.0) / (0.2 - 0.01 - dB / dR)));
  // The total delay formula at the shaper rate: 0.01 + 215 / 2500 = 0.096 s.
  EXPECT_EQ(dlg.mdDRho, 0.01 + (10.0 + 5.0 + 200.0) / 2500.0);

  // D is the 0.12 s left after the shaper, although the raw line under it was searched with the
  // full 0.2 s.
  EXPECT_EQ(log.Texts(), (Lines{
                             "  Sigma = 200 Delay = 0.080000",
                             "Bandwidth reservation optimisation (ITERATIVE METHOD) using Parekh and Galaguer equation",
                             "  D =     0.1200s  Ctot =         10 Dtot = 0.01000000 M = 5bits ...",
                             "  No Smoothing results R =       1347 b =        246  Iterations = 7 ",
                             "  R =       1444 b =        148  Iterations = 11 ",
                         }));
}

// The budget is 0.05 - 0.08 = -0.03 s. No raw line is logged, so the failure comes before the raw
// search, yet the old 77 must still be cleared.
TEST(ShaperOptimisationDlg, ShaperDelayBeyondTheBudgetLeavesNoNetworkDelay) {
  const SNetworkPath network = Network(10.0, 0.01, 5.0);
  CShaperOptimisationDlg dlg(Example(), network);
  dlg.mdD = 0.05;  // the shaper alone takes 0.08 s
  dlg.muSRho = 2500;
  dlg.miRawR = 77;  // left from an earlier run
  CLogCapture log;
  CRecordingPrompts prompts;
  EXPECT_FALSE(dlg.OnFind(prompts));
  EXPECT_EQ(prompts.Messages(), Lines{"There is no solution\nThe Network delay is less than 0.0"});
  EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Error);
  EXPECT_EQ(log.Texts(), (Lines{
                             "  Sigma = 200 Delay = 0.080000",
                             "Bandwidth reservation optimisation (ITERATIVE METHOD) using Parekh and Galaguer equation",
                             "  D =    -0.0300s  Ctot =         10 Dtot = 0.01000000 M = 5bits ...",
                             "  NO SOLUTION: nThe Network delay is less than 0.0",
                         }));
  // Only the shaper's values are shown.
  EXPECT_EQ(dlg.muShaperSigma, 200u);
  EXPECT_EQ(dlg.mdShaperDelay, 0.08);
  EXPECT_EQ(dlg.miRawR, 0);
  EXPECT_EQ(dlg.miNetR, 0);
}

TEST(ShaperOptimisationDlg, NetworkWithoutSolutionIsReported) {
  // The network's share 0.12 - 0.08 = 0.04 s is not above Dtot 0.05 s.
  const SNetworkPath network = Network(10.0, 0.05, 5.0);
  CShaperOptimisationDlg dlg(Example(), network);
  dlg.mdD = 0.12;
  dlg.muSRho = 2500;
  CLogCapture log;
  CRecordingPrompts prompts;
  EXPECT_FALSE(dlg.OnFind(prompts));
  EXPECT_EQ(prompts.Messages(), Lines{"There is no solution\nThe reservation is greater than the peak rate"});
  EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Error);
  // Fatal on a wrong size, because the next line reads index 4.
  ASSERT_EQ(log.Texts().size(), 5u);
  EXPECT_EQ(log.Texts()[4], "  NO SOLUTION: The reservation is greater than the peak rate");
  EXPECT_EQ(dlg.miNetR, -1);
}

TEST(ShaperOptimisationDlg, RawTraceWithoutSolutionPrintsMinusOne) {
  // Ctot / (D - Dtot) = 2000 / 0.19 is above the raw peak 7500: the raw trace has no
  // reservation, and its derived values are not numbers (the window shows "-").
  const SNetworkPath network = Network(2000.0, 0.01, 5.0);
  CShaperOptimisationDlg dlg(Example(), network);
  dlg.mdD = 0.2;
  dlg.muSRho = 2500;
  CLogCapture log;
  CRecordingPrompts prompts;
  EXPECT_FALSE(dlg.OnFind(prompts));
  ASSERT_GE(log.Texts().size(), 4u);
  EXPECT_EQ(log.Texts()[3], "  No Smoothing results R =         -1 b =          0  Iterations = 0 ");
  EXPECT_EQ(dlg.miRawR, -1);
  // NaN compares unequal even to itself, so EXPECT_EQ could not test for it.
  EXPECT_TRUE(std::isnan(dlg.mdRawDelay));
  EXPECT_TRUE(std::isnan(dlg.mdTotalDelay));
  EXPECT_TRUE(std::isnan(dlg.mdRPrime));
}

}  // namespace
}  // namespace tarve
