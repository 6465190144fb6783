/*
 * Runs one shaper search for the delay in mdD, or writes a table of shaper reservations over a
 * range of delays. A search refuses missing inputs first, then checks the delay and the rounded
 * rate, and stores its results last. It calls OptimalShaperEP, which can find nothing, while the
 * table calls OptimalShaper, whose burst-free fallback fills such rows.
 */
#include "envelope/reservation/optimal_shaper_dlg.h"

#include <cmath>
#include <utility>

#include "base/format.h"
#include "base/log.h"
#include "envelope/reservation/optimal_shaper.h"

namespace tarve {

// "Optimal Shaper Reservation"

COptimalShaperDlg::COptimalShaperDlg(const CEnvelopePoints& ep, std::string strBaseName,
                                     const SNetworkPath& path)
    : mPath(path), mEnvelopePoints(ep), mstrBaseName(std::move(strBaseName)) {}

bool COptimalShaperDlg::OnOptimalShaper(CPrompts& prompts) {
  if (ReservationInputsIncomplete(mdD, mPath)) {
    prompts.MessageBox("Please, introduce a delay", EIcon::Warning);
    return false;
  }
  if (mdSigmaN != 0.0) return false;  // the method covers a network bucket of 0 only
  LogMessage("Shaper Bandwidth reservation optimisation (Interval method) ***Sigma(n) = 0***");
  LogReservationParameters(mdD, mPath);
  SReservation found;
  CSolutionCheck check = ReservationDelayCheck(mdD);
  double dRounded = -1.0;
  if (check.IsSolution()) {
    found = OptimalShaperEP(mEnvelopePoints, mdD, mPath);
    // -1 is already whole, so NO_RESERVATION survives the rounding; the positive check skips it so
    // that it gets the no-solution report below.
    dRounded = std::ceil(found.dR);
    if (dRounded != -1.0) check.Positive("The reservation", dRounded);
  }
  mdNetworkSigma = 0.0;
  if (!check.IsSolution()) {
    mdShaperRho = mdNetworkRho = -1.0;
    mdShaperSigma = 0.0;
    muIterations = 0;
    return check.Report(prompts);
  }
  if (dRounded == -1.0) {
    mdShaperRho = mdNetworkRho = -1.0;
    mdShaperSigma = 0.0;
    muIterations = 0;
    ReportReservationNoSolution(prompts);
    return false;
  }
  mdShaperRho = mdNetworkRho = dRounded;
  // The bucket comes from the unrounded rate: with E = 2000, T = 0.5, Ctot + M = 1500 and D - Dtot
  // = 0.4, R = 3500 / 0.9 = 3888.9 is stored as 3889 and sigma = 2000 - 1944.4 = 55.6 as 56.
  mdShaperSigma = std::ceil(found.dSigma);
  muIterations = found.uIterations;
  LogLine("  Rho(s) = Rho(n) = R = " + FormatFinite("%10.2f", dRounded) + " Sigma(s) = " +
          FormatFinite("%10.0f", mdShaperSigma) + Format("  Iterations = %u ", muIterations));
  return true;
}

bool COptimalShaperDlg::OnGenerateFile(CPrompts& prompts) {
  return GenerateReservationTable(prompts, FilePath(), mInput, "Optimal shaper reservation file generation ", mEnvelopePoints,
                       mPath, mdD0, mdD1, mdIncD, mbLineFormat,
                       [&](double dD) { return OptimalShaper(mEnvelopePoints, dD, mPath); });
}

}  // namespace tarve
