// "Generate Leaky Bucket Shaped Traffic": the trace passed through a leaky bucket of rate rho.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/chart.h"
#include "base/prompts.h"
#include "traffic/trace.h"

namespace tarve {

// The bits the shaper may send in one interval: integer part of rho x d.
uint32_t LeakyBucketCap(double dRho, double dInterval);

// Shapes the frames (sizes in bits) with cap = LeakyBucketCap(rho, d) bits per interval and
// returns the largest backlog in bits, measured after each interval's departure. output
// receives one entry per frame plus, while a backlog remains at the end, cap per appended
// interval and then the remainder. A frame that arrives with nothing waiting and fits in cap
// passes unchanged. The backlog is counted in 64 bits, so a sum of frames beyond 2^32 bits
// does not wrap; below that the results are those of 32-bit arithmetic. With cap 0 a
// remaining backlog could never drain, and a drain longer than MAX_DRAIN_INTERVALS would not
// fit in memory: no interval is appended then (callers refuse such a rho first, with
// LeakyBucketDrainIntervals).
uint64_t ShapeLeakyBucket(std::span<const double> frames, std::vector<double>& output, double dRho,
                          double dInterval);

// The number of intervals ShapeLeakyBucket appends after the trace: the backlog left at its
// end divided by cap, rounded up (0 when nothing is left or cap is 0). Nothing is allocated.
uint64_t LeakyBucketDrainIntervals(std::span<const double> frames, double dRho, double dInterval);

// The most intervals the shaped output may have after the trace (80 MB of samples).
constexpr uint64_t MAX_DRAIN_INTERVALS = 10000000;

// Refusal of a rho that cannot send one bit per interval.
constexpr const char* RHO_TOO_SMALL =
    "Rho is too small: the shaper must send at least one bit per interval (Rho x I >= 1)";

class CLeakyBucketDlg {
 public:
  explicit CLeakyBucketDlg(TracePtr pTrace);

  uint32_t muRho = 0;       // "Rho (b/s):"
  uint64_t muSigma = 0;     // "Sigma (b):", read-only
  double mdDelay = 0.0;     // "Delay (s):", read-only: sigma / rho
  bool mbInOneLine = false; // "In one line"

  // "Generate file": shapes the trace and writes base name + "sLB". True when written.
  bool OnGenerateFile(CPrompts& prompts);

  std::string FileName() const;
  const CTrace& Trace() const { return *mpTrace; }
  // The output of the last shaping (b/s per interval, as written), empty before any.
  const std::vector<double>& Shaped() const { return mShaped; }
  // "Plot": the trace against the output of the last "Generate file" (ShapedTraceChart);
  // nothing before the first, when CanPlot is false.
  bool CanPlot() const { return !mShaped.empty(); }
  std::optional<SChart> OnPlot() const;

 private:
  TracePtr mpTrace;
  std::vector<double> mShaped;
};

}  // namespace tarve
