/*
 * Finds the smallest reservation for one delay, either from the samples of a trace or from
 * envelope points, and sweeps the envelope-point answer over a range of delays for a table or
 * charts. A search checks its inputs, runs, checks the rate it found and then overwrites rate,
 * bucket and iterations together, so these fields describe the same search. The sweeps leave those
 * fields alone and hand their rows to the table writer or the charts.
 */
#include "envelope/reservation/reservation_dlg.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "base/format.h"
#include "base/log.h"
#include "base/table_file.h"
#include "envelope/reservation/optimal_reservation.h"
#include "envelope/reservation/table_sweep.h"
#include "envelope/tool_charts.h"
#include "equations/solution.h"

namespace tarve {


// "IntServ Optimal Reservation"

CIntServOptimalDlg::CIntServOptimalDlg(TracePtr pTrace, const SNetworkPath& path)
    : mPath(path), mpTrace(std::move(pTrace)) {}

bool CIntServOptimalDlg::OnFind(CPrompts& prompts) {
  // The negated comparison also refuses a delay that is not a number. This exit shows no message
  // and leaves the fields of the last search in place; an infinite delay passes here and is left
  // to ReservationDelayCheck.
  if (!(mdD > 0.0) || !mpTrace) return false;
  LogMessage("Bandwidth reservation optimisation (ITERATIVE METHOD) %s",
             mbPg ? "using Parekh and Galaguer equation" : "using IETF equation");
  LogReservationParameters(mdD, mPath);
  const CTrace& trace = *mpTrace;
  // A view, not a copy: mpTrace keeps the samples alive during the search. Taking the smaller
  // count prevents a read past the vector when muNumFrames exceeds the samples held.
  const std::span<const double> samples(trace.mpdSamples.data(),
                                        std::min<size_t>(trace.muNumFrames, trace.mpdSamples.size()));
  SReservation found = NO_RESERVATION;
  CSolutionCheck check = ReservationDelayCheck(mdD);
  if (check.IsSolution()) {
    // Scoped to this block, so the wait cursor object is gone before a report below opens a
    // message box.
    CWaitCursor wait(prompts);
    found = OptimalReservationTrace(samples, trace.mdInterval, mdD, trace.mdPeak, mPath, mbPg);
    if (found.dR != -1.0) check.Positive("The reservation", found.dR);
  }
  const double dR = found.dR;
  if (!check.IsSolution()) {
    mdR = -1.0;
    mdSigma = 0.0;
    muIterations = 0;
    return check.Report(prompts);
  }
  if (dR == -1.0) {
    // The fields show -1 rather than the results of an earlier delay.
    mdR = -1.0;
    mdSigma = 0.0;
    muIterations = 0;
    ReportReservationNoSolution(prompts);
    return false;
  }
  // Kept unrounded, unlike the envelope-point searches, which round the rate and the bucket up to
  // whole units.
  mdR = dR;
  mdSigma = found.dSigma;
  muIterations = found.uIterations;
  LogLine("  R = " + FormatFinite("%10.2f", mdR) + " b = " + FormatFinite("%10.0f", mdSigma) +
          Format("  Iterations = %u ", muIterations));
  return true;
}

// "Optimal Reservation utilities"

COptimalReservationDlg::COptimalReservationDlg(const CEnvelopePoints& ep, std::string strBaseName,
                                               const SNetworkPath& path)
    : mPath(path), mEnvelopePoints(ep), mstrBaseName(std::move(strBaseName)) {}

bool COptimalReservationDlg::OnIterative(CPrompts& prompts) { return Search(prompts, false); }
bool COptimalReservationDlg::OnEPMethod(CPrompts& prompts) { return Search(prompts, true); }

// Both buttons share this path; bEP picks the method and its texts, and mbPg the equation. The
// input test refuses zeros alone, so a delay that is not a number gets past it and is caught by
// ReservationDelayCheck.
bool COptimalReservationDlg::Search(CPrompts& prompts, bool bEP) {
  if (ReservationInputsIncomplete(mdD, mPath)) {
    prompts.MessageBox(bEP ? "Please, introduce a delay" : "Please, introduce network parameters or delay",
                       EIcon::Warning);
    return false;
  }
  const char* pszEquation = mbPg ? "using Parekh and Galaguer equation" : "using IETF equation";
  LogMessage(bEP ? "Bandwidth reservation optimisation (EP method) %s"
                 : "Bandwidth reservation optimisation (Interpolation method) %s",
             pszEquation);
  LogReservationParameters(mdD, mPath);
  SReservation found;
  CSolutionCheck check = ReservationDelayCheck(mdD);
  double dRounded = -1.0;
  if (check.IsSolution()) {
    found = bEP ? OptimalReservationEP(mEnvelopePoints, mdD, mPath, mbPg)
                : OptimalReservationInterpolation(mEnvelopePoints, mdD, mPath, mbPg);
    // Rounding up keeps the rate from falling below the one found, and leaves the -1 of a failed
    // search unchanged for the test further down.
    dRounded = std::ceil(found.dR);
    if (dRounded != -1.0) check.Positive("The reservation", dRounded);
  }
  if (!check.IsSolution()) {
    mdR = -1.0;
    mdSigma = 0.0;
    muIterations = 0;
    return check.Report(prompts);
  }
  if (dRounded == -1.0) {
    mdR = -1.0;
    mdSigma = 0.0;
    muIterations = 0;
    ReportReservationNoSolution(prompts);
    return false;
  }
  mdR = dRounded;
  mdSigma = std::ceil(found.dSigma);
  muIterations = found.uIterations;
  LogLine("  R = rho = " + FormatFinite("%10.2f", mdR) + (bEP ? " Sigma = " : " b = ") +
          FormatFinite("%10.0f", mdSigma) + Format("  Iterations = %u ", muIterations));
  return true;
}

bool COptimalReservationDlg::OnGenerateFile(CPrompts& prompts) {
  return GenerateReservationTable(prompts, FilePath(), mInput, "Optimal reservation file generation ", mEnvelopePoints, mPath,
                       mdD0, mdD1, mdIncD, mbLineFormat,
                       [&](double dD) { return OptimalReservation(mEnvelopePoints, dD, mPath, mbPg); });
}

bool COptimalReservationDlg::SweepRows(CPrompts& prompts, bool bPg, std::vector<SReservationSweepRow>& rows) const {
  rows.clear();
  std::vector<double> delays;
  if (!TableDelays(prompts, mdD0, mdD1, mdIncD, delays)) return false;
  rows.reserve(delays.size());
  for (double dD : delays)
    rows.push_back(ReservationTableRow(dD, mPath.dDtot, mEnvelopePoints.mdMean,
                            [&](double d) { return OptimalReservation(mEnvelopePoints, d, mPath, bPg); }));
  return true;
}

std::vector<SChart> COptimalReservationDlg::OnPlot(CPrompts& prompts) const {
  std::vector<SReservationSweep> sweeps{{mbPg ? "Parekh-Gallager" : "IETF", {}}};
  if (!SweepRows(prompts, mbPg, sweeps[0].rows)) return {};
  // Both charts are drawn from the same rows, so the sweep is computed once.
  return {ReservationSweepChart(sweeps, false), ReservationSweepChart(sweeps, true)};
}

}  // namespace tarve
