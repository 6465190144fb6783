// The logic of the reservation windows, without a toolkit:
//  - "IntServ Optimal Reservation" (CIntServOptimalDlg): the iterative method on the loaded trace;
//  - "Optimal Reservation utilities" (COptimalReservationDlg): interpolation and EP methods on
//    the envelope points, and the table of the optimal reservation over a range of delays
//    (base name + "rfd").
// "Optimal Shaper Reservation" is in optimal_shaper_dlg.h; what both envelope-point windows
// share (their table, its delays and messages) is in reservation_table.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/chart.h"
#include "base/input_file.h"
#include "base/prompts.h"
#include "envelope/points/envelope_points.h"
#include "envelope/reservation/reservation_table.h"
#include "equations/network_params.h"
#include "equations/network_path.h"
#include "traffic/trace.h"

namespace tarve {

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

}  // namespace tarve
