// The logic of the reservation windows, without a toolkit:
//  - "IntServ Optimal Reservation" (CIntServOptimalDlg): the iterative method on the loaded trace;
//  - "Optimal Reservation utilities" (COptimalReservationDlg): interpolation and EP methods on
//    the envelope points, and the table of the optimal reservation over a range of delays
//    (base name + "rfd");
//  - "Optimal Shaper Reservation" (COptimalShaperDlg): the shaper with a network bucket of 0,
//    and its table (base name + "sfd").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/chart.h"
#include "base/input_file.h"
#include "base/prompts.h"
#include "envelope/points/envelope_points.h"
#include "equations/network_params.h"
#include "equations/network_path.h"
#include "traffic/trace.h"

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

class CIntServOptimalDlg {
 public:
  // The window keeps the trace it was opened on (a later load does not free its samples); it
  // computes with mPath, which the window sets to the current path before each button.
  CIntServOptimalDlg(TracePtr pTrace, const SNetworkPath& path);

  SNetworkPath mPath;

  double mdD = 0.0;       // "D (s) :"
  bool mbPg = true;       // the window always uses the Parekh-Gallager form; tarve-cli may not
  double mdSigma = 0.0;   // "sigma (bits) :"
  double mdR = 0.0;       // "R = rho = (b/s):"; -1 after a search without solution
  uint32_t muIterations = 0;  // "I :"

  // "Find -->": the iterative method on the trace (Parekh-Gallager form unless mbPg is cleared). False when nothing was computed or
  // there is no solution.
  bool OnFind(CPrompts& prompts);

 private:
  TracePtr mpTrace;
};

// One delay of a table: the delay, the bucket and the reservation the table's equation gives
// for it, and the utilisation mean / R x 100 (%). A delay not above Dtot has no reservation:
// its bucket, reservation and utilisation are not numbers.
struct SReservationSweepRow {
  double dD = 0.0, dSigma = 0.0, dR = 0.0, dU = 0.0;
};

class COptimalReservationDlg {
 public:
  // Computes with mPath, which the window sets to the current path before each button.
  COptimalReservationDlg(const CEnvelopePoints& ep, std::string strBaseName, const SNetworkPath& path);

  SNetworkPath mPath;
  CEnvelopePoints mEnvelopePoints;
  std::string mstrBaseName;
  double mdD = 0.0;             // "D(s) :"
  bool mbPg = false;            // "Use Parekh and Gallaguer Equation"
  double mdR = 0.0;             // "R = rho(b/s):"; -1 after a search without solution
  double mdSigma = 0.0;         // "sigma(bits):"
  uint32_t muIterations = 0;    // "Iterations:"
  double mdD0 = 0.0, mdD1 = 0.0, mdIncD = 0.0;  // "d0 :", "d1 :", "Inc d :"
  bool mbLineFormat = false;    // "Line format generation"
  // The file the points came from (the trace they were computed from or the .vpd file they
  // were read from): an output that would replace it is written only after a Yes.
  SInputFile mInput;

  bool OnIterative(CPrompts& prompts);  // the interpolation method
  bool OnEPMethod(CPrompts& prompts);
  bool OnGenerateFile(CPrompts& prompts);  // base name + "rfd", with OptimalReservation

  std::string FilePath() const { return mstrBaseName + "rfd"; }

  // The rows "Generate file" writes for the range d0, d1, Inc d, with the equation of bPg
  // (the window's choice is mbPg), computed the same way but without writing or logging.
  // False, with the warning "Generate file" shows, when the range or the increment is refused.
  bool SweepRows(CPrompts& prompts, bool bPg, std::vector<SReservationSweepRow>& rows) const;
  // "Plot": the sweep "Generate file" writes for the chosen equation, as two charts (their
  // units differ): R against the delay, then the utilisation against the delay. None, after
  // the warning of "Generate file", when the range or the increment is refused.
  std::vector<SChart> OnPlot(CPrompts& prompts) const;

 private:
  bool Search(CPrompts& prompts, bool bEP);
};

class COptimalShaperDlg {
 public:
  // Computes with mPath, which the window sets to the current path before each button.
  COptimalShaperDlg(const CEnvelopePoints& ep, std::string strBaseName, const SNetworkPath& path);

  SNetworkPath mPath;
  CEnvelopePoints mEnvelopePoints;
  std::string mstrBaseName;
  double mdD = 0.0;             // "D(s) :"
  double mdSigmaN = 0.0;        // "SigmaN(bits):", read-only, always 0
  double mdShaperRho = 0.0;     // SHAPER "rho(b/s):"; -1 after a search without solution
  double mdShaperSigma = 0.0;   // SHAPER "sigma(bits):"
  double mdNetworkRho = 0.0;    // NETWORK rate, always the shaper's
  double mdNetworkSigma = 0.0;  // NETWORK bucket, always 0
  uint32_t muIterations = 0;    // "Iterations:"
  double mdD0 = 0.0, mdD1 = 0.0, mdIncD = 0.0;
  bool mbLineFormat = false;
  // The file the points came from (the trace they were computed from or the .vpd file they
  // were read from): an output that would replace it is written only after a Yes.
  SInputFile mInput;

  bool OnOptimalShaper(CPrompts& prompts);
  bool OnGenerateFile(CPrompts& prompts);  // base name + "sfd", with OptimalShaper

  std::string FilePath() const { return mstrBaseName + "sfd"; }
};

}  // namespace tarve
