// "Sigma(rho) utilities": sigma(rho) as the largest backlog of the loaded trace drained at rate
// rho, its inverse by bisection over the rate, and the backlog after each sample written as a
// buffer time file ("%s%1.0f.buf"), without a toolkit.
#pragma once

#include <cstdint>
#include <string>

#include "base/chart.h"
#include "base/prompts.h"
#include "traffic/trace.h"

namespace tarve {

// The rates at which "Plot" of "Sigma(rho) utilities" takes the backlog: one pass each.
constexpr uint32_t SIGMA_PLOT_RATES = 200;

class CSigmaRhoDlg {
 public:
  // The window keeps the trace it was opened on, so that loading another one never frees the
  // samples it reads.
  explicit CSigmaRhoDlg(TracePtr pTrace);

  double mdSigmaRho = 0.0;   // "rho (b/s):" of "Get sigma -->"
  double mdSigma = 0.0;      // "sigma (bits) :" of "Get sigma -->", the result
  double mdRhoSigma = 0.0;   // "sigma (bits) :" of "Get Rho -->"
  double mdRho = 0.0;        // "rho (b/s):" of "Get Rho -->", the result (-1: no solution)
  double mdFileRho = 0.0;    // "Rho (b/s):" of "Generate"
  bool mbInALine = false;    // "In a line"

  // "Get sigma -->": mdSigma = MaxBacklog at mdSigmaRho (not rounded). A negative rate is no
  // solution (mdSigma then holds no number); false then.
  bool OnGetSigma(CPrompts& prompts);
  // "Get Rho -->": mdRho = RhoFromBacklog for mdRhoSigma. A bucket above the one needed at
  // rate 0, or a negative one, has no rate: mdRho = -1, and the "  NO SOLUTION: " line and a
  // warning say why. False then.
  bool OnGetRho(CPrompts& prompts);
  // "Generate": the backlog series at mdFileRho to BufferPath(). True when written.
  bool OnGenerate(CPrompts& prompts) const;
  // "Plot": sigma(rho) of the trace at SIGMA_PLOT_RATES rates from 0 to its peak rate, with
  // the last "Get sigma -->" marked (none before the first: its sigma is still 0).
  SChart OnPlot() const;

  // The trace's base name followed by the rate printed with "%1.0f" and ".buf".
  std::string BufferPath() const;
  const CTrace& Trace() const { return *mpTrace; }
  const TracePtr& TracePointer() const { return mpTrace; }

 private:
  TracePtr mpTrace;
};

}  // namespace tarve
