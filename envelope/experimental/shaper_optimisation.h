// "Bandwidth optimisation using traffic shaper": the reservation of the raw trace against that
// of the trace smoothed by a leaky-bucket shaper of rate SRho, the delay budget split between
// the shaper and the network.
#pragma once

#include <cstdint>
#include <vector>

#include "base/prompts.h"
#include "equations/network_path.h"
#include "traffic/trace.h"

namespace tarve {

constexpr const char* SHAPER_OPT_MISSING = "Introduce Rho or delay value";
constexpr const char* NETWORK_DELAY_NEGATIVE = "There is no solution\nThe Network delay is less than 0.0";
constexpr const char* NETWORK_DELAY_NEGATIVE_LOG = "  NO SOLUTION: nThe Network delay is less than 0.0";

class CShaperOptimisationDlg {
 public:
  // Keeps the trace it was opened on; computes with mPath, which the window sets to the
  // current path before each button.
  CShaperOptimisationDlg(TracePtr pTrace, const SNetworkPath& path);

  SNetworkPath mPath;

  double mdD = 0.0;       // "Delay (s):"
  uint32_t muSRho = 0;    // "SRho (b/s):"
  // "Shaper"
  uint64_t muShaperSigma = 0;    // "Sigma (b):", the shaper's largest backlog
  double mdShaperDelay = 0.0;    // "Delay  (s):", sigma / SRho
  // "No shape": the whole delay on the raw trace (R -1 when it has no solution; the values
  // derived from R are then not numbers and show as "-")
  uint32_t muRawB = 0;           // "b (bits) :"
  int64_t miRawR = 0;            // "R (b/s):"
  double mdRawDelay = 0.0;       // "Delay(s):", b / R
  double mdTotalDelay = 0.0;     // "Total Delay(s):", Dtot + (Ctot + M + sigma) / R
  // "Network": the shaped trace with the network's share of the delay
  uint32_t muNetB = 0;           // "b (bits) :"
  int64_t miNetR = 0;            // "R (b/s):"; -1 without solution
  double mdRPrime = 0.0;         // "R' (b/s):", (M + Ctot) / (D - Dtot - b / R) of the raw trace,
                                 // truncated; not a number when no positive rate answers
  double mdDRho = 0.0;           // "D(Rho):", Dtot + (Ctot + M + sigma) / SRho
  // "Write" and "In one file" have no effect.
  bool mbInOneFile = false;

  // "Find -->". False when refused or without solution.
  bool OnFind(CPrompts& prompts);

  // The shaped trace of the last "Find -->", as rates (it can be longer than the trace).
  const std::vector<double>& Shaped() const { return mShaped; }

 private:
  TracePtr mpTrace;
  std::vector<double> mShaped;
};

}  // namespace tarve
