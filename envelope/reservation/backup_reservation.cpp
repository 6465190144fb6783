/*
 * Computes a table of primary and backup reservations over a sweep of delays and writes it to a
 * file. OnGenerateFile validates the inputs, collects the delays and builds the whole text in
 * memory before a single write. Each delay passes through BackupReservation for the numbers and
 * BackupRowText for the layout. A missing reservation travels as a NaN through the arithmetic and
 * becomes "-" only when printed.
 */
#include "envelope/reservation/backup_reservation.h"

#include <limits>
#include <utility>
#include <vector>

#include "base/format.h"
#include "base/log.h"
#include "base/table_file.h"
#include "envelope/piecewise/piecewise_dlg.h"
#include "envelope/reservation/optimal_reservation.h"
#include "envelope/reservation/table_sweep.h"

namespace tarve {

namespace {

// No reservation meets a delay that is not above Dtot (nor one that is not positive): it has
// none, not the 0 of the burst-free fallback, and prints as "-".
double Reservation(const CEnvelopePoints& ep, double dD, const SNetworkPath& path) {
  // The comparisons are negated so that a NaN delay is caught too.
  if (!(dD > 0.0) || !(dD > path.dDtot)) return std::numeric_limits<double>::quiet_NaN();
  return OptimalReservation(ep, dD, path, true).dR;
}

}  // namespace

SBackupRow BackupReservation(const CEnvelopePoints& ep, double dD, double dReduction, double dPhi,
                             const SNetworkPath& path) {
  SBackupRow row;
  row.dD = dD;
  row.dR = Reservation(ep, dD, path);
  row.dDBackup = dD * dReduction;
  row.dRBackup = Reservation(ep, row.dDBackup, path);
  // With R = 100, R' = 200 and Phi = 0.25 the total is 50 + 100 = 150 and the saving (200 - 150) /
  // 200 = 25%. A total above R' gives a negative saving.
  row.dTotal = dPhi * row.dRBackup + row.dR;
  row.dSavings = (row.dRBackup - row.dTotal) / row.dRBackup * 100.0;
  return row;
}

std::string BackupRowText(const SBackupRow& row) {
  return Format("%10.4f ", row.dD) + FormatFinite("%14.0f", row.dR) + Format("   %10.4f ", row.dDBackup) +
         FormatFinite("%14.0f", row.dRBackup) + " " + FormatFinite("%14.0f", row.dTotal) + "     " +
         FormatFinite("%7.4f", row.dSavings) + "\n";
}

CBackupReservationDlg::CBackupReservationDlg(const CEnvelopePoints& ep, std::string strBaseName,
                                             const SNetworkPath& path)
    : mPath(path), mEnvelopePoints(ep), mstrBaseName(std::move(strBaseName)) {}

bool CBackupReservationDlg::OnGenerateFile(CPrompts& prompts) const {
  // d0 and Phi may be zero, but a zero Reduction would make every d' zero, which has no
  // reservation.
  if (mdD1 == 0.0 || mdIncD == 0.0 || mdReduction == 0.0) {
    prompts.MessageBox(BACKUP_RANGE_MESSAGE, EIcon::Warning);
    return false;
  }
  std::vector<double> delays;
  if (!CheckSweep(prompts, mdD0, mdD1, mdIncD, ESweepRun::Upwards, BACKUP_RANGE_MESSAGE, BACKUP_INC_MESSAGE, delays))
    return false;
  const std::string strPath = FilePath();
  // Asked before the table file is opened, so a refusal leaves the input untouched.
  if (!MayOverwriteInput(prompts, mInput, strPath)) return false;
  CTableFile file(prompts, strPath);
  if (!file.IsOpen()) return false;
  const CEnvelopePoints& ep = mEnvelopePoints;
  std::string strText = Format("Network parameters : Ctot = %f Dtot = %f M = %u\n", mPath.dCtot, mPath.dDtot, mPath.uM);
  strText += Format("Traffic MeanRate = %12.2f  PeakRate = %10.0f\n", ep.mdMean, ep.mdPeak);
  strText += Format("Reduction = %8.6f  Phi = %8.6f\n", mdReduction, mdPhi);
  LogMessage("Backup reservation file generation   ");
  LogMessage("  D0 = %10.8f  D1 = %10.8f  IncD = %10.8f Reduction = %f", mdD0, mdD1, mdIncD, mdReduction);
  strText += "       D(s) |       R(b/s) |      D'(s) |      R'(b/s) |    Total R   |  %Savings\n";
  strText += "------------|--------------|------------|--------------|--------------|-------------\n";
  for (double d : delays) strText += BackupRowText(BackupReservation(ep, d, mdReduction, mdPhi, mPath));
  file.Write(strText);
  // The result of Write is not looked at; success is what Close reports.
  return file.Close();
}

}  // namespace tarve
