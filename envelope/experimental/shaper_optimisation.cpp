#include "envelope/experimental/shaper_optimisation.h"

#include <cmath>
#include <limits>

#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "envelope/reservation/optimal_reservation.h"
#include "envelope/reservation/reservation_dlg.h"
#include "equations/solution.h"
#include "traffic/leaky_bucket.h"
#include "traffic/trace_files.h"

namespace tarve {

namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// A reservation as the log prints it: "%10u", or -1 for no solution.
std::string ReservationText(int64_t iR) {
  return iR < 0 ? Format("%10d", -1) : Format("%10u", static_cast<uint32_t>(iR));
}

}  // namespace

CShaperOptimisationDlg::CShaperOptimisationDlg(TracePtr pTrace, const SNetworkPath& path)
    : mPath(path), mpTrace(std::move(pTrace)) {}

bool CShaperOptimisationDlg::OnFind(CPrompts& prompts) {
  if (muSRho == 0 || !(mdD > 0.0)) {
    prompts.MessageBox(SHAPER_OPT_MISSING, EIcon::Information);
    return false;
  }
  // An infinite delay would leave the network an infinite share, and a reservation of 0.
  if (!CSolutionCheck().Finite("The delay", mdD).Report(prompts)) return false;
  const CTrace& trace = *mpTrace;
  const double dInterval = trace.mdInterval;
  if (LeakyBucketCap(muSRho, dInterval) == 0) {
    // A shaper that cannot send one bit per interval never drains its backlog.
    prompts.MessageBox(RHO_TOO_SMALL, EIcon::Warning);
    return false;
  }
  const double dM = mPath.uM, dCtot = mPath.dCtot, dDtot = mPath.dDtot;
  const double dSRho = muSRho;

  // Shaper
  std::vector<double> frames(trace.mpdSamples);
  BandwidthToFrames(frames, dInterval);
  muShaperSigma = ShapeLeakyBucket(frames, mShaped, dSRho, dInterval);
  mdShaperDelay = static_cast<double>(muShaperSigma) / dSRho;
  LogMessage("  Sigma = %llu Delay = %f", static_cast<unsigned long long>(muShaperSigma), mdShaperDelay);
  const double dNetworkDelay = mdD - mdShaperDelay;
  LogMessage("Bandwidth reservation optimisation (ITERATIVE METHOD) using Parekh and Galaguer equation");
  LogMessage("  D = %10.4fs  Ctot = %10.0f Dtot = %4.8f M = %ubits ...", dNetworkDelay, dCtot, dDtot, mPath.uM);

  // No shape: the whole delay on the raw trace.
  const SReservation raw = OptimalReservationTrace(trace.mpdSamples, dInterval, mdD, trace.mdPeak, mPath, true);
  const double dRawR = raw.dR;
  const double dSigmaS = static_cast<double>(muShaperSigma);
  mdDRho = dDtot + (dCtot + dM + dSigmaS) / dSRho;
  // Only the shaper's values are shown when the network is left no delay.
  miRawR = 0, muRawB = 0, mdRawDelay = 0.0, mdTotalDelay = 0.0, mdRPrime = 0.0;
  miNetR = 0, muNetB = 0;
  if (dNetworkDelay < 0.0) {
    mdDRho = 0.0;
    prompts.MessageBox(NETWORK_DELAY_NEGATIVE, EIcon::Error);
    LogLine(NETWORK_DELAY_NEGATIVE_LOG);
    return false;
  }
  if (dRawR == -1.0) {
    miRawR = -1;
    mdRawDelay = mdTotalDelay = mdRPrime = NOT_A_NUMBER;
  } else {
    const uint32_t uR = TruncU32(dRawR);
    miRawR = uR;
    muRawB = TruncU32(raw.dSigma);
    const double dR = uR, dB = muRawB;
    mdRawDelay = dR > 0.0 ? dB / dR : NOT_A_NUMBER;
    mdTotalDelay = dR > 0.0 ? dDtot + (dCtot + dM + dSigmaS) / dR : NOT_A_NUMBER;
    const double dRest = mdD - dDtot - mdRawDelay;
    mdRPrime = dRest > 0.0 ? static_cast<double>(TruncU32((dM + dCtot) / dRest)) : NOT_A_NUMBER;
  }
  LogLine("  No Smoothing results R = " + ReservationText(miRawR) +
          Format(" b = %10u  Iterations = %u ", muRawB, raw.uIterations));

  // Network: the shaped trace, which can be longer than the raw one, over its whole length.
  FramesToBandwidth(mShaped, dInterval);
  const SReservation net = OptimalReservationTrace(mShaped, dInterval, dNetworkDelay, dSRho, mPath, true);
  const double dNetR = net.dR;
  if (dNetR == -1.0) {
    miNetR = -1;
    prompts.MessageBox(NO_SOLUTION_MESSAGE, EIcon::Error);
    LogLine(NO_SOLUTION_LOG);
    return false;
  }
  if (!CSolutionCheck().Positive("The reservation", dNetR).Report(prompts)) return false;
  miNetR = TruncU32(dNetR);
  muNetB = TruncU32(net.dSigma);
  LogMessage("  R = %10u b = %10u  Iterations = %u ", static_cast<uint32_t>(miNetR), muNetB, net.uIterations);
  return true;
}

}  // namespace tarve
