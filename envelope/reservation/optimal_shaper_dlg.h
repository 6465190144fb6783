// "Optimal Shaper Reservation" (COptimalShaperDlg), without a toolkit: the shaper with a
// network bucket of 0 for a delay, and its table over a range of delays (base name + "sfd").
#pragma once

#include <cstdint>
#include <string>

#include "base/input_file.h"
#include "base/prompts.h"
#include "envelope/points/envelope_points.h"
#include "envelope/reservation/reservation_table.h"
#include "equations/network_path.h"

namespace tarve {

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
