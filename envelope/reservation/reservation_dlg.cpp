#include "envelope/reservation/reservation_dlg.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "base/format.h"
#include "base/log.h"
#include "base/table_file.h"
#include "envelope/reservation/optimal_reservation.h"
#include "envelope/reservation/optimal_shaper.h"
#include "envelope/reservation/table_sweep.h"
#include "envelope/tool_charts.h"
#include "equations/solution.h"

namespace tarve {

namespace {

using SRow = SReservationSweepRow;

// One row of a table. No reservation meets a delay that is not above Dtot (nor one that is
// not positive): such a row has no bucket, no reservation and no utilisation, written as "-"
// like every value that is not a number, rather than the 0 of the burst-free fallback.
template <class ReservationAt>
SRow TableRow(double dD, double dDtot, double dMean, ReservationAt reservationAt) {
  SRow row{dD, 0.0, 0.0, 0.0};
  if (!(dD > 0.0) || !(dD > dDtot)) {
    row.dSigma = row.dR = row.dU = std::numeric_limits<double>::quiet_NaN();
    return row;
  }
  const SReservation reservation = reservationAt(dD);
  row.dSigma = reservation.dSigma;
  row.dR = reservation.dR;
  row.dU = dMean / row.dR * 100.0;
  return row;
}

void LogParameters(double dD, const SNetworkPath& path) {
  LogMessage("  D = %10.4fs  Ctot = %10.0f Dtot = %4.8f M = %ubits ...", dD, path.dCtot, path.dDtot, path.uM);
}

bool NetworkIncomplete(double dD, const SNetworkPath& path) {
  return dD == 0.0 || path.dCtot == 0.0 || path.dDtot == 0.0 || path.uM == 0;
}

// A blank and one value of a row.
void AppendField(std::string& strText, const char* pszConversion, double dValue) {
  strText += ' ';
  strText += FormatFinite(pszConversion, dValue);
}

// The table of an optimal reservation over the delays of a sweep, in column or line format.
// Values that are not finite numbers (a burst-free reservation at D = Dtot, a utilisation of
// a reservation of 0) are written as "-" in their column's width.
std::string TableText(const CEnvelopePoints& ep, const SNetworkPath& path, const std::vector<SRow>& rows,
                      bool bLineFormat) {
  std::string strText =
      Format("Network parameters : Ctot = %f Dtot = %f M = %u\n", path.dCtot, path.dDtot, path.uM);
  strText += Format("Traffic MeanRate = %12.2f  PeakRate = %10.0f\n", ep.mdMean, ep.mdPeak);
  if (bLineFormat) {
    strText += "\nD(s):";
    for (const SRow& row : rows) strText += Format(" %10.4f ", row.dD);
    strText += "\nb(bits):";
    for (const SRow& row : rows) AppendField(strText, "%12.0f", row.dSigma);
    strText += "\nR(b/s):";
    for (const SRow& row : rows) AppendField(strText, "%14.0f", row.dR);
    strText += "\nU(%):";
    for (const SRow& row : rows) AppendField(strText, "%5.2f", row.dU);
    strText += "\n";
  } else {
    strText += "       D(s) | sigma(bits)|   rho=R(b/s) |  U(%)  \n";
    strText += "------------|------------|--------------|--------\n";
    for (const SRow& row : rows) {
      strText += Format("%10.4f", row.dD);
      AppendField(strText, "%12.0f", row.dSigma);
      AppendField(strText, "%14.0f", row.dR);
      AppendField(strText, "%8.2f", row.dU);
      strText += '\n';
    }
  }
  return strText;
}

// "Generate file" of both envelope-point windows; reservationAt(d) gives one row's sigma and R.
template <class ReservationAt>
bool GenerateTable(CPrompts& prompts, const std::string& strPath, const SInputFile& input, const char* pszTitle,
                   const CEnvelopePoints& ep, const SNetworkPath& path, double dD0, double dD1, double dIncD,
                   bool bLineFormat, ReservationAt reservationAt) {
  std::vector<double> delays;
  if (!TableDelays(prompts, dD0, dD1, dIncD, delays)) return false;
  if (!MayOverwriteInput(prompts, input, strPath)) return false;
  CTableFile file(prompts, strPath);
  if (!file.IsOpen()) return false;
  LogLine(std::string(pszTitle) + (bLineFormat ? "in line format" : "in column format"));
  LogMessage("  D0 = %10.8f  D1 = %10.8f  IncD = %10.8f ", dD0, dD1, dIncD);
  std::vector<SRow> rows;
  rows.reserve(delays.size());
  for (double dD : delays) rows.push_back(TableRow(dD, path.dDtot, ep.mdMean, reservationAt));
  file.Write(TableText(ep, path, rows, bLineFormat));
  return file.Close();
}

void ReportNoSolution(CPrompts& prompts) {
  prompts.MessageBox(NO_SOLUTION_MESSAGE, EIcon::Error);
  LogLine(NO_SOLUTION_LOG);
}

// A search answers for a finite delay only (an infinite one asks for a reservation of 0),
// and a reservation of 0 or one that is not a finite number is none.
CSolutionCheck DelayCheck(double dD) {
  CSolutionCheck check;
  check.Finite("The delay", dD);
  return check;
}

}  // namespace

bool TableDelays(CPrompts& prompts, double dD0, double dD1, double dIncD, std::vector<double>& delays) {
  delays.clear();
  if (dD1 == 0.0 || dIncD == 0.0) {
    prompts.MessageBox(RESERVATION_RANGE_MESSAGE, EIcon::Warning);
    return false;
  }
  return CheckSweep(prompts, dD0, dD1, dIncD, ESweepRun::TowardsX1, RESERVATION_RANGE_MESSAGE, SWEEP_MESSAGE, delays);
}

// "IntServ Optimal Reservation"

CIntServOptimalDlg::CIntServOptimalDlg(TracePtr pTrace, const SNetworkPath& path)
    : mPath(path), mpTrace(std::move(pTrace)) {}

bool CIntServOptimalDlg::OnFind(CPrompts& prompts) {
  if (!(mdD > 0.0) || !mpTrace) return false;
  LogMessage("Bandwidth reservation optimisation (ITERATIVE METHOD) %s",
             mbPg ? "using Parekh and Galaguer equation" : "using IETF equation");
  LogParameters(mdD, mPath);
  const CTrace& trace = *mpTrace;
  const std::span<const double> samples(trace.mpdSamples.data(),
                                        std::min<size_t>(trace.muNumFrames, trace.mpdSamples.size()));
  SReservation found = NO_RESERVATION;
  CSolutionCheck check = DelayCheck(mdD);
  if (check.IsSolution()) {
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
    ReportNoSolution(prompts);
    return false;
  }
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

bool COptimalReservationDlg::Search(CPrompts& prompts, bool bEP) {
  if (NetworkIncomplete(mdD, mPath)) {
    prompts.MessageBox(bEP ? "Please, introduce a delay" : "Please, introduce network parameters or delay",
                       EIcon::Warning);
    return false;
  }
  const char* pszEquation = mbPg ? "using Parekh and Galaguer equation" : "using IETF equation";
  LogMessage(bEP ? "Bandwidth reservation optimisation (EP method) %s"
                 : "Bandwidth reservation optimisation (Interpolation method) %s",
             pszEquation);
  LogParameters(mdD, mPath);
  SReservation found;
  CSolutionCheck check = DelayCheck(mdD);
  double dRounded = -1.0;
  if (check.IsSolution()) {
    found = bEP ? OptimalReservationEP(mEnvelopePoints, mdD, mPath, mbPg)
                : OptimalReservationInterpolation(mEnvelopePoints, mdD, mPath, mbPg);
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
    ReportNoSolution(prompts);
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
  return GenerateTable(prompts, FilePath(), mInput, "Optimal reservation file generation ", mEnvelopePoints, mPath,
                       mdD0, mdD1, mdIncD, mbLineFormat,
                       [&](double dD) { return OptimalReservation(mEnvelopePoints, dD, mPath, mbPg); });
}

bool COptimalReservationDlg::SweepRows(CPrompts& prompts, bool bPg, std::vector<SReservationSweepRow>& rows) const {
  rows.clear();
  std::vector<double> delays;
  if (!TableDelays(prompts, mdD0, mdD1, mdIncD, delays)) return false;
  rows.reserve(delays.size());
  for (double dD : delays)
    rows.push_back(TableRow(dD, mPath.dDtot, mEnvelopePoints.mdMean,
                            [&](double d) { return OptimalReservation(mEnvelopePoints, d, mPath, bPg); }));
  return true;
}

// "Optimal Shaper Reservation"

COptimalShaperDlg::COptimalShaperDlg(const CEnvelopePoints& ep, std::string strBaseName,
                                     const SNetworkPath& path)
    : mPath(path), mEnvelopePoints(ep), mstrBaseName(std::move(strBaseName)) {}

bool COptimalShaperDlg::OnOptimalShaper(CPrompts& prompts) {
  if (NetworkIncomplete(mdD, mPath)) {
    prompts.MessageBox("Please, introduce a delay", EIcon::Warning);
    return false;
  }
  if (mdSigmaN != 0.0) return false;  // the method covers a network bucket of 0 only
  LogMessage("Shaper Bandwidth reservation optimisation (Interval method) ***Sigma(n) = 0***");
  LogParameters(mdD, mPath);
  SReservation found;
  CSolutionCheck check = DelayCheck(mdD);
  double dRounded = -1.0;
  if (check.IsSolution()) {
    found = OptimalShaperEP(mEnvelopePoints, mdD, mPath);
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
    ReportNoSolution(prompts);
    return false;
  }
  mdShaperRho = mdNetworkRho = dRounded;
  mdShaperSigma = std::ceil(found.dSigma);
  muIterations = found.uIterations;
  LogLine("  Rho(s) = Rho(n) = R = " + FormatFinite("%10.2f", dRounded) + " Sigma(s) = " +
          FormatFinite("%10.0f", mdShaperSigma) + Format("  Iterations = %u ", muIterations));
  return true;
}

bool COptimalShaperDlg::OnGenerateFile(CPrompts& prompts) {
  return GenerateTable(prompts, FilePath(), mInput, "Optimal shaper reservation file generation ", mEnvelopePoints,
                       mPath, mdD0, mdD1, mdIncD, mbLineFormat,
                       [&](double dD) { return OptimalShaper(mEnvelopePoints, dD, mPath); });
}

std::vector<SChart> COptimalReservationDlg::OnPlot(CPrompts& prompts) const {
  std::vector<SReservationSweep> sweeps{{mbPg ? "Parekh-Gallager" : "IETF", {}}};
  if (!SweepRows(prompts, mbPg, sweeps[0].rows)) return {};
  return {ReservationSweepChart(sweeps, false), ReservationSweepChart(sweeps, true)};
}

}  // namespace tarve
