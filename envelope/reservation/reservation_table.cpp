#include "envelope/reservation/reservation_table.h"

#include "base/format.h"
#include "envelope/reservation/table_sweep.h"

namespace tarve {

namespace {

// A blank and one value of a row.
void AppendField(std::string& strText, const char* pszConversion, double dValue) {
  strText += ' ';
  strText += FormatFinite(pszConversion, dValue);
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

void LogReservationParameters(double dD, const SNetworkPath& path) {
  LogMessage("  D = %10.4fs  Ctot = %10.0f Dtot = %4.8f M = %ubits ...", dD, path.dCtot, path.dDtot, path.uM);
}

bool ReservationInputsIncomplete(double dD, const SNetworkPath& path) {
  return dD == 0.0 || path.dCtot == 0.0 || path.dDtot == 0.0 || path.uM == 0;
}

void ReportReservationNoSolution(CPrompts& prompts) {
  prompts.MessageBox(NO_SOLUTION_MESSAGE, EIcon::Error);
  LogLine(NO_SOLUTION_LOG);
}

// A search answers for a finite delay only (an infinite one asks for a reservation of 0),
// and a reservation of 0 or one that is not a finite number is none.
CSolutionCheck ReservationDelayCheck(double dD) {
  CSolutionCheck check;
  check.Finite("The delay", dD);
  return check;
}

// The table of an optimal reservation over the delays of a sweep, in column or line format.
// Values that are not finite numbers (a burst-free reservation at D = Dtot, a utilisation of
// a reservation of 0) are written as "-" in their column's width.
std::string ReservationTableText(const CEnvelopePoints& ep, const SNetworkPath& path,
                                 const std::vector<SReservationSweepRow>& rows, bool bLineFormat) {
  std::string strText =
      Format("Network parameters : Ctot = %f Dtot = %f M = %u\n", path.dCtot, path.dDtot, path.uM);
  strText += Format("Traffic MeanRate = %12.2f  PeakRate = %10.0f\n", ep.mdMean, ep.mdPeak);
  if (bLineFormat) {
    strText += "\nD(s):";
    for (const SReservationSweepRow& row : rows) strText += Format(" %10.4f ", row.dD);
    strText += "\nb(bits):";
    for (const SReservationSweepRow& row : rows) AppendField(strText, "%12.0f", row.dSigma);
    strText += "\nR(b/s):";
    for (const SReservationSweepRow& row : rows) AppendField(strText, "%14.0f", row.dR);
    strText += "\nU(%):";
    for (const SReservationSweepRow& row : rows) AppendField(strText, "%5.2f", row.dU);
    strText += "\n";
  } else {
    strText += "       D(s) | sigma(bits)|   rho=R(b/s) |  U(%)  \n";
    strText += "------------|------------|--------------|--------\n";
    for (const SReservationSweepRow& row : rows) {
      strText += Format("%10.4f", row.dD);
      AppendField(strText, "%12.0f", row.dSigma);
      AppendField(strText, "%14.0f", row.dR);
      AppendField(strText, "%8.2f", row.dU);
      strText += '\n';
    }
  }
  return strText;
}

}  // namespace tarve
