// "Sigma'(rho) utilities": sigma'(rho) and its inverse on a set of envelope points, and the
// table of sigma'(rho) over a range of rates ("bfr"), without a toolkit.
#pragma once

#include <string>

#include "base/chart.h"
#include "base/input_file.h"
#include "base/prompts.h"
#include "envelope/points/envelope_points.h"

namespace tarve {

class CSigmaPrimeDlg {
 public:
  // The window holds its own copy of the points and of the base name (a path ending in a dot
  // to which "bfr" is appended).
  CSigmaPrimeDlg(const CEnvelopePoints& ep, std::string strBaseName);

  CEnvelopePoints mEnvelopePoints;
  std::string mstrBaseName;
  double mdRho = 0.0;     // "Rho (b/s):"
  double mdSigma = 0.0;   // "Sigma (bits):"
  double mdRho0 = 0.0;    // "Rho0 :"
  double mdRho1 = 0.0;    // "Rho1 :"
  double mdIncRho = 0.0;  // "Inc Rho :"
  bool mbLineFormat = false;  // "Line format generation"
  // The file the points came from (the trace they were computed from or the .vpd file they
  // were read from): an output that would replace it is written only after a Yes.
  SInputFile mInput;

  // "Get sigma -->": mdSigma = sigma'(mdRho) rounded up. A negative rate is set to 0 first.
  void OnGetSigma();
  // "<- Get Rho": mdRho = rho(mdSigma). A bucket above the one needed at rate 0, or a
  // negative one, has no rate: mdRho = -1, and the "  NO SOLUTION: " line and a warning say
  // why. False then.
  bool OnGetRho(CPrompts& prompts);
  // "Generate...": the table of sigma'(rho) for rho = Rho0, Rho0 + Inc Rho, ... while rho <= Rho1
  // to base name + "bfr". True when written.
  bool OnGenerate(CPrompts& prompts) const;

  std::string TablePath() const { return mstrBaseName + "bfr"; }

  // The (rho, sigma) pair of the last "Get sigma -->" or "<- Get Rho"; false before any and
  // after a rho(sigma) without solution (-1).
  bool LastComputation(double& pdRho, double& pdSigma) const;

  // "Plot": sigma'(rho) over Rho0 .. Rho1, or over 0 .. the peak rate while no range is given
  // (Rho0 = Rho1), with the last computation marked.
  SChart OnPlot() const;

 private:
  bool mbHaveLast = false;
  double mdLastRho = 0.0, mdLastSigma = 0.0;
};

// Shown by "Generate..." when the range or the increment is missing.
constexpr const char* SIGMA_RANGE_MESSAGE = "Please, introduce the range values and increment for rho";

}  // namespace tarve
