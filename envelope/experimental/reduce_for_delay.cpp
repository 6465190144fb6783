#include "envelope/experimental/reduce_for_delay.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "envelope/reservation/optimal_reservation.h"
#include "equations/intserv.h"
#include "equations/solution.h"
#include "traffic/reduction.h"
#include "traffic/trace_files.h"

namespace tarve {

namespace {

// The obtained delay of one clipping count, kept so that a later pass with the same count
// does not repeat its reservation search.
struct SPass {
  uint32_t uClipped = 0;
  double dDelay = 0.0;
  bool bValid = false;
};

}  // namespace

SDelayReduction ReduceForDelay(double dR0, std::span<const double> samples, double dInterval, double dD1,
                               const SNetworkPath& path, bool bPg, const ReductionProgress& progress) {
  assert(dD1 > 0.0 && "dD1 > 0.0");
  const double dN = static_cast<double>(samples.size());
  std::vector<double> clipped(samples.size());
  SPass cache[2];
  uint32_t uNextSlot = 0;
  double dLo = 0.0, dHi = 1.0, dPreviousX = 0.0, dX = 0.0, dDelay = 0.0;
  uint32_t uIterations = 0;
  for (;;) {
    dX = (dLo + dHi) / 2.0;
    // ReduceTrace clips the integer part of N x x samples: the same count gives the same copy.
    const uint32_t uClipped = TruncU32(dN * dX);
    const SPass* pKnown = nullptr;
    for (const SPass& pass : cache)
      if (pass.bValid && pass.uClipped == uClipped) pKnown = &pass;
    if (pKnown) {
      dDelay = pKnown->dDelay;
    } else {
      std::copy(samples.begin(), samples.end(), clipped.begin());
      ReduceTrace(clipped, dX);
      double dMean = 0.0;
      uint32_t uPeakIndex = 0;
      const double dPeak = TraceStatistics(clipped, dMean, uPeakIndex);
      const SReservation found = OptimalReservationTrace(clipped, dInterval, dD1, dPeak, path, bPg);
      dDelay = found.dR != -1.0 ? DelayBound(dR0, {found.dSigma, found.dR, dPeak}, path, bPg) : 0.0;
      cache[uNextSlot] = SPass{uClipped, dDelay, true};
      uNextSlot = 1 - uNextSlot;
    }
    if (dDelay <= dD1)
      dHi = dX;  // clip less
    else
      dLo = dX;  // clip more
    ++uIterations;
    if (uIterations >= MAX_REDUCTION_ITERATIONS || dX * dN == dPreviousX * dN ||
        std::fabs(dDelay - dD1) / dD1 <= 0.01)
      break;
    if (progress && !progress(uIterations)) break;
    dPreviousX = dX;
  }
  return {dX, dDelay, uIterations};
}

CReduceForDelayDlg::CReduceForDelayDlg(TracePtr pTrace, const SNetworkPath& path)
    : mPath(path), mpTrace(std::move(pTrace)) {}

bool CReduceForDelayDlg::OnReduce(CPrompts& prompts, const ReductionProgress& progress) {
  if (!(mdD0 > 0.0) || !(mdD1 > 0.0)) {
    prompts.MessageBox(DELAYS_MISSING, EIcon::Warning);
    return false;
  }
  const CTrace& trace = *mpTrace;
  const double dDtot = mPath.dDtot;
  constexpr double NO_NUMBER = std::numeric_limits<double>::quiet_NaN();
  // Without a result the fields show no number rather than a reduction of 0.
  auto noResult = [this] {
    mdReduction = NO_NUMBER;
    mdObtainedDelay = NO_NUMBER;
    muIterations = 0;
  };
  LogMessage("Reduce traffic for delay");
  LogMessage("  Optimal bandwidth reservation for initial delay %10.8fs...", mdD0);
  if (!CSolutionCheck().Finite("The delay", mdD0).Report(prompts, "for the initial delay")) {
    noResult();
    return false;
  }
  mdR0 = OptimalReservationTrace(trace.mpdSamples, trace.mdInterval, mdD0, trace.mdPeak, mPath, mbPg).dR;
  if (mdR0 == -1.0) {
    // Clipping cannot be measured against a reservation that does not exist.
    noResult();
    LogLine(INITIAL_DELAY_NO_SOLUTION_LOG);
    prompts.MessageBox(INITIAL_DELAY_NO_SOLUTION, EIcon::Error);
    return false;
  }
  // The IETF search ends at 0 for a long initial delay: no rate to serve the trace at.
  if (!CSolutionCheck().Positive("The reservation", mdR0).Report(prompts, "for the initial delay")) {
    noResult();
    return false;
  }
  // No clipping brings the delay down to Dtot: every clipped copy would have no reservation,
  // which the search takes as a delay met.
  if (!CSolutionCheck().DelayAbove("The required delay", mdD1, "Dtot", dDtot).Report(prompts)) {
    noResult();
    return false;
  }
  LogMessage("  Reduce for delay %10.8f...", mdD1);
  bool bStopped = false;
  ReductionProgress watch;
  if (progress)
    watch = [&](uint32_t uIteration) {
      if (progress(uIteration)) return true;
      bStopped = true;
      return false;
    };
  const SDelayReduction reduction = ReduceForDelay(mdR0, trace.mpdSamples, trace.mdInterval, mdD1, mPath, mbPg, watch);
  mdObtainedDelay = reduction.dObtainedDelay;
  muIterations = reduction.uIterations;
  mdReduction = reduction.dX * 100.0;
  if (bStopped) return false;
  // An obtained delay of 0 is that of a clipped copy without reservation for D1.
  if (!CSolutionCheck()
           .Require(mdObtainedDelay > 0.0, "The reservation for the required delay is greater than the peak of the clipped traffic")
           .Report(prompts)) {
    noResult();
    return false;
  }
  LogMessage("  Reduction = %6.4f%% Obtained delay = %10.8f Optimal bandwidth = %10.0fbps Iteration = %u", mdReduction,
             mdObtainedDelay, mdR0, muIterations);
  return true;
}

}  // namespace tarve
