// "Reduce traffic...": the largest samples of a trace lowered to the smallest of them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/chart.h"
#include "base/prompts.h"
#include "traffic/trace.h"
#include "traffic/traffic_bar.h"

namespace tarve {

// In place, with k = integer part of n x fraction: the k largest samples above 0 (equal
// values taken in index order) become the k-th largest; when fewer than k samples are above
// 0, every sample above 0 becomes 0. Finally every value equal to -1 becomes that same value
// (the k-th largest, or 0), a sample that was -1 before the call included. With no sample
// above 0 at all nothing is lowered. Runs in O(n) on average (one selection).
void ReduceTrace(std::span<double> values, double dFraction);

// Refusals of "&Reduce".
constexpr const char* REDUCTION_MISSING = "Please, introduce the reduction rate";
constexpr const char* REDUCTION_OUT_OF_RANGE = "Please, introduce a reduction rate between 0 and 100 %";

class CTrafficReductionDlg {
 public:
  // Each "&Reduce" takes the bar's current trace (the bar outlives the window).
  explicit CTrafficReductionDlg(const CTrafficBar& bar);
  // The same with the current trace given by a function (null when none is loaded).
  explicit CTrafficReductionDlg(std::function<TracePtr()> currentTrace);

  double mdReduction = 0.0;     // "Reduction =" in %
  uint32_t muMaxFrame = 0;      // "Max. frame (bits)  ="
  uint32_t muMeanFrame = 0;     // "Mean frame (bits) ="
  uint32_t muPeakRate = 0;      // "Peak rate (b/s) =", P
  uint32_t muMeanRate = 0;      // "Mean Rate (b/s) =", A
  double mdBurstRate = 0.0;     // "Burst rate =", P / A
  bool mbBurstRateDefined = false;  // false before a reduction and when A is 0
  bool mbInALine = false;       // "In a line"

  // "&Reduce": reduces a copy of the bar's trace and fills the statistics.
  void OnReduce(CPrompts& prompts);
  // "&Write to file": writes the reduced copy to the .red file of the trace it was made
  // from; nothing before the first "&Reduce". True when written.
  bool OnWriteToFile(CPrompts& prompts);

  // The burst rate as the field shows it (BURST_RATE_UNDEFINED when A is 0, empty before
  // any reduction).
  std::string BurstRateText() const;
  bool HasReduced() const { return static_cast<bool>(mpReducedFrom); }
  const std::vector<double>& Reduced() const { return mReduced; }
  // The trace the reduced copy was made from (null before the first reduction).
  const TracePtr& ReducedFrom() const { return mpReducedFrom; }
  // "Plot": the trace of the last "&Reduce" against its reduced copy (ReducedTraceChart);
  // nothing before the first.
  std::optional<SChart> OnPlot() const;

 private:
  std::function<TracePtr()> mCurrentTrace;
  TracePtr mpReducedFrom;  // the trace of the reduced copy
  std::vector<double> mReduced;
};

}  // namespace tarve
