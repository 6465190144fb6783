// What the two envelope-point reservation windows ("Optimal Reservation utilities" and
// "Optimal Shaper Reservation") share: their messages, the delays of their table over a range,
// the table's rows and text, the parameter line of a search and its no-solution report.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "base/input_file.h"
#include "base/log.h"
#include "base/prompts.h"
#include "base/table_file.h"
#include "envelope/points/envelope_points.h"
#include "envelope/reservation/optimal_reservation.h"
#include "equations/network_path.h"
#include "equations/solution.h"

namespace tarve {

constexpr const char* RESERVATION_RANGE_MESSAGE = "Please, introduce the range values and increment for d";
constexpr const char* NO_SOLUTION_MESSAGE = "There is no solution\nThe reservation is greater than the peak rate";
constexpr const char* NO_SOLUTION_LOG = "  NO SOLUTION: The reservation is greater than the peak rate";
constexpr const char* SWEEP_MESSAGE = "Please, introduce an increment that leads from d0 to d1";

// The delays of a reservation table: from d0 in steps of inc (each step adds inc to the
// previous value), while d <= d1 when d1 > d0, otherwise while d >= d1 + inc. False, with no
// delays, after a warning, when d1 or the increment is 0 or a value is not a finite number
// (RESERVATION_RANGE_MESSAGE), when the increment does not lead from d0 towards d1 or is too
// small to change the delay (SWEEP_MESSAGE), or when the table would have more than
// MAX_SWEEP_ROWS rows.
bool TableDelays(CPrompts& prompts, double dD0, double dD1, double dIncD, std::vector<double>& delays);

// One delay of a table: the delay, the bucket and the reservation the table's equation gives
// for it, and the utilisation mean / R x 100 (%). A delay not above Dtot has no reservation:
// its bucket, reservation and utilisation are not numbers.
struct SReservationSweepRow {
  double dD = 0.0, dSigma = 0.0, dR = 0.0, dU = 0.0;
};

// The parameter line of a search: "  D = ...s  Ctot = ... Dtot = ... M = ...bits ...".
void LogReservationParameters(double dD, const SNetworkPath& path);
// True when a search lacks an input: a delay of 0, or a path without Ctot, Dtot or M.
bool ReservationInputsIncomplete(double dD, const SNetworkPath& path);
// NO_SOLUTION_MESSAGE in an error box and NO_SOLUTION_LOG in the log.
void ReportReservationNoSolution(CPrompts& prompts);
// A search answers for a finite delay only (an infinite one asks for a reservation of 0).
CSolutionCheck ReservationDelayCheck(double dD);

// The table of an optimal reservation over the delays of a sweep, in column or line format.
// Values that are not finite numbers are written as "-" in their column's width.
std::string ReservationTableText(const CEnvelopePoints& ep, const SNetworkPath& path,
                                 const std::vector<SReservationSweepRow>& rows, bool bLineFormat);

// One row of a table. No reservation meets a delay that is not above Dtot (nor one that is
// not positive): such a row has no bucket, no reservation and no utilisation, written as "-"
// like every value that is not a number, rather than the 0 of the burst-free fallback.
template <class ReservationAt>
SReservationSweepRow ReservationTableRow(double dD, double dDtot, double dMean, ReservationAt reservationAt) {
  SReservationSweepRow row{dD, 0.0, 0.0, 0.0};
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

// "Generate file" of both envelope-point windows; reservationAt(d) gives one row's sigma and R.
template <class ReservationAt>
bool GenerateReservationTable(CPrompts& prompts, const std::string& strPath, const SInputFile& input, const char* pszTitle,
                   const CEnvelopePoints& ep, const SNetworkPath& path, double dD0, double dD1, double dIncD,
                   bool bLineFormat, ReservationAt reservationAt) {
  std::vector<double> delays;
  if (!TableDelays(prompts, dD0, dD1, dIncD, delays)) return false;
  if (!MayOverwriteInput(prompts, input, strPath)) return false;
  CTableFile file(prompts, strPath);
  if (!file.IsOpen()) return false;
  LogLine(std::string(pszTitle) + (bLineFormat ? "in line format" : "in column format"));
  LogMessage("  D0 = %10.8f  D1 = %10.8f  IncD = %10.8f ", dD0, dD1, dIncD);
  std::vector<SReservationSweepRow> rows;
  rows.reserve(delays.size());
  for (double dD : delays) rows.push_back(ReservationTableRow(dD, path.dDtot, ep.mdMean, reservationAt));
  file.Write(ReservationTableText(ep, path, rows, bLineFormat));
  return file.Close();
}

}  // namespace tarve
