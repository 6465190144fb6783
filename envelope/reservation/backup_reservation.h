// "Backup reservation": over a range of delays, the primary reservation R for d, the backup
// reservation R' for d' = Reduction x d, the total R + Phi x R' and its saving against R'
// ("rfb"). Both reservations are optimal reservations with the Parekh-Gallager form and the
// burst-free fallback.
#pragma once

#include <string>

#include "base/input_file.h"
#include "base/prompts.h"
#include "envelope/points/envelope_points.h"
#include "equations/network_params.h"
#include "equations/network_path.h"

namespace tarve {

// A delay (d or d') not above Dtot has no reservation: R or R' is not a number, and so are
// the total and the saving.
struct SBackupRow {
  double dD = 0.0, dR = 0.0;          // delay and primary reservation
  double dDBackup = 0.0, dRBackup = 0.0;  // d' and R'
  double dTotal = 0.0;                // Phi x R' + R
  double dSavings = 0.0;              // (R' - Total) / R' x 100; not finite when R' = 0
};

SBackupRow BackupReservation(const CEnvelopePoints& ep, double dD, double dReduction, double dPhi,
                             const SNetworkPath& path);

// One row of the file; a value that is not a finite number (the saving for R' = 0) prints
// as "-" in its column.
std::string BackupRowText(const SBackupRow& row);

constexpr const char* BACKUP_RANGE_MESSAGE = "Please, introduce the range values and increment for d";
// Shown when Inc d never leads from d0 to d1.
constexpr const char* BACKUP_INC_MESSAGE = "Inc d must be a positive increment that leads from d0 to d1";

class CBackupReservationDlg {
 public:
  // The window keeps its own copy of the points; it computes with mPath, which the window
  // sets to the current path before each button.
  CBackupReservationDlg(const CEnvelopePoints& ep, std::string strBaseName, const SNetworkPath& path);

  SNetworkPath mPath;

  double mdD0 = 0.0;          // "d0 :"
  double mdD1 = 0.0;          // "d1 :"
  double mdIncD = 0.0;        // "Inc d :"
  double mdReduction = 0.5;   // "Reduction (d'=R*d)"
  double mdPhi = 0.0;         // "Phi"
  // The file the points came from (the trace they were computed from or the .vpd file they
  // were read from): an output that would replace it is written only after a Yes.
  SInputFile mInput;

  // "Generate file": the table to base name + "rfb". True when written. A range that is not
  // finite, an increment that never leads from d0 to d1 and a table of more than
  // MAX_SWEEP_ROWS rows are refused before the file is opened.
  bool OnGenerateFile(CPrompts& prompts) const;
  std::string FilePath() const { return mstrBaseName + "rfb"; }

 private:
  CEnvelopePoints mEnvelopePoints;
  std::string mstrBaseName;
};

}  // namespace tarve
