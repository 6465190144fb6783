// "Reduce traffic for delay": how much of a trace's largest samples must be clipped so that
// the trace, served at the reservation it needs for an initial delay, meets a shorter delay.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/prompts.h"
#include "equations/network_path.h"
#include "traffic/trace.h"

namespace tarve {

// The most clippings the search makes.
constexpr uint32_t MAX_REDUCTION_ITERATIONS = 101;

// Called after each clipping with the number done so far; returning false ends the search
// there (its x and obtained delay are those of the last clipping).
using ReductionProgress = std::function<bool(uint32_t uIteration)>;

// Bisection on the clipped fraction x in [0, 1]: each pass clips a copy of the trace with
// ReduceTrace (x), finds its reservation r' and bucket b' for D1 on the clipped copy (peak p'
// of the copy) and takes the obtained delay D' = DelayBound (R0, b', r', M, p', Ctot, Dtot)
// (0 when the clipped copy has no reservation for D1). D' <= D1 clips less, otherwise more.
// Stops after MAX_REDUCTION_ITERATIONS passes, when x x N equals that of the previous pass, or
// when |D' - D1| / D1 <= 0.01. Two passes that clip the same number of samples give the same
// D', so a pass whose count was already evaluated reuses that result instead of a new
// reservation.
struct SDelayReduction {
  double dX = 0.0;              // the clipped fraction of the last pass
  double dObtainedDelay = 0.0;  // its D'
  uint32_t uIterations = 0;     // the passes made
};
SDelayReduction ReduceForDelay(double dR0, std::span<const double> samples, double dInterval, double dD1,
                               const SNetworkPath& path, bool bPg, const ReductionProgress& progress = {});

constexpr const char* DELAYS_MISSING = "Please, enter the delays values";
constexpr const char* INITIAL_DELAY_NO_SOLUTION =
    "There is no solution for the initial delay\nThe reservation is greater than the peak rate";
constexpr const char* INITIAL_DELAY_NO_SOLUTION_LOG =
    "  NO SOLUTION for the initial delay: The reservation is greater than the peak rate";
constexpr const char* REDUCE_HELP_TEXT =
    "Calculate the reduction in the traffic in order to obtain the desired  delay in an iterative method.";

// The logic of "Reduce traffic for delay *** IN BETA TEST ***".
class CReduceForDelayDlg {
 public:
  // Keeps the trace it was opened on (a later load does not free its samples); computes with
  // mPath, which the window sets to the current path before each button.
  CReduceForDelayDlg(TracePtr pTrace, const SNetworkPath& path);

  SNetworkPath mPath;

  double mdD0 = 0.0;             // "Initial delay (s):"
  double mdD1 = 0.0;             // "Required delay (s):"
  double mdReduction = 0.0;      // "Reduction % :"
  double mdR0 = 0.0;             // "Optimal reservation :"; -1 when the initial delay has none
  bool mbPg = false;             // "Use Parekh eq."
  uint32_t muIterations = 0;     // "I :", the reduction's passes
  double mdObtainedDelay = 0.0;  // "Obtained delay :"

  // "Reduce". False when refused, when the initial delay has no solution, or when progress
  // ended the search early (the fields then show the last pass). A required delay not above
  // Dtot, and a reduction whose last clipped copy has no reservation for it, are no solution
  // too: the "Reduction % :" and "Obtained delay :" fields then hold no number.
  bool OnReduce(CPrompts& prompts, const ReductionProgress& progress = {});

  const CTrace& Trace() const { return *mpTrace; }

 private:
  TracePtr mpTrace;
};

}  // namespace tarve
