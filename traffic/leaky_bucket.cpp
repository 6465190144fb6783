/*
 * Passes a trace through a shaper that sends at most a fixed number of bits per interval and
 * queues the rest. One loop serves both a trial pass, which only measures how long the queue takes
 * to drain, and the real pass, which stores the output. The dialog converts samples to frame
 * sizes, uses the trial to refuse a rho with too long a drain, then shapes, converts back to
 * bandwidth and writes the file.
 */
#include "traffic/leaky_bucket.h"

#include <algorithm>
#include <cassert>

#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/table_file.h"
#include "traffic/derived_files.h"
#include "traffic/tool_charts.h"
#include "traffic/trace_files.h"

namespace tarve {

// The fraction is dropped: rho 101 with an interval of 0.5 allows 50 bits, not 50.5.
uint32_t LeakyBucketCap(double dRho, double dInterval) { return TruncU32(dRho * dInterval); }

namespace {

// The shaper over the frames: returns the backlog left at the end and sets the largest one.
// pdOutput, when given, receives one entry per frame.
uint64_t ShapeFrames(std::span<const double> frames, uint64_t uCap, uint64_t& uLargest, double* pdOutput) {
  uint64_t uBacklog = 0;
  uLargest = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    const uint64_t uFrame = TruncU32(frames[i]);
    // A frame that passes directly keeps its fractional part in the output, while the other branch
    // works in whole bits. The backlog stays 0, so the largest value needs no update.
    if (uBacklog == 0 && uFrame <= uCap) {
      if (pdOutput) pdOutput[i] = frames[i];
    } else {
      // With cap 50, frames 80, 30, 10 leave as 50, 50, 20; the backlog after each is 30, 10, 0,
      // so the largest is 30.
      uBacklog = uBacklog + uFrame;
      const uint64_t uSent = uBacklog < uCap ? uBacklog : uCap;
      if (pdOutput) pdOutput[i] = static_cast<double>(uSent);
      uBacklog = uBacklog - uSent;
      uLargest = std::max(uLargest, uBacklog);
    }
  }
  return uBacklog;
}

uint64_t DrainIntervals(uint64_t uBacklog, uint64_t uCap) {
  // Rounds up through the remainder, so 120 bits at cap 50 need 3 intervals; adding cap - 1 before
  // dividing could wrap near the 64-bit limit.
  return uBacklog > 0 && uCap > 0 ? uBacklog / uCap + (uBacklog % uCap != 0 ? 1 : 0) : 0;
}

}  // namespace

uint64_t LeakyBucketDrainIntervals(std::span<const double> frames, double dRho, double dInterval) {
  const uint64_t uCap = LeakyBucketCap(dRho, dInterval);
  uint64_t uLargest = 0;
  // The null output makes this a measuring pass without storage.
  return DrainIntervals(ShapeFrames(frames, uCap, uLargest, nullptr), uCap);
}

uint64_t ShapeLeakyBucket(std::span<const double> frames, std::vector<double>& output, double dRho,
                          double dInterval) {
  const uint64_t uCap = LeakyBucketCap(dRho, dInterval);
  uint64_t uLargest = 0;
  // The vector must have its full size before ShapeFrames writes through the raw pointer.
  output.assign(frames.size(), 0.0);
  uint64_t uBacklog = ShapeFrames(frames, uCap, uLargest, output.data());
  assert((uBacklog == 0 || uCap > 0) && "cap > 0");
  const uint64_t uDrain = DrainIntervals(uBacklog, uCap);
  assert(uDrain <= MAX_DRAIN_INTERVALS && "drain <= MAX_DRAIN_INTERVALS");
  if (uDrain > 0 && uDrain <= MAX_DRAIN_INTERVALS) {
    output.reserve(output.size() + static_cast<size_t>(uDrain));
    // The strict comparison leaves 1 to cap bits for the final entry: 120 at cap 50 appends 50,
    // 50, 20, and 100 appends 50, 50 with no trailing zero. The number of entries thus equals
    // uDrain.
    while (uBacklog > uCap) {
      output.push_back(static_cast<double>(uCap));
      uBacklog -= uCap;
    }
    output.push_back(static_cast<double>(uBacklog));
  }
  return uLargest;
}

CLeakyBucketDlg::CLeakyBucketDlg(TracePtr pTrace) : mpTrace(std::move(pTrace)) {}

std::string CLeakyBucketDlg::FileName() const { return Format("%ssLB", mpTrace->GetBaseName().c_str()); }

bool CLeakyBucketDlg::OnGenerateFile(CPrompts& prompts) {
  if (muRho == 0) {
    prompts.MessageBox("Introduce Rho value", EIcon::Information);
    return false;
  }
  const CTrace& trace = *mpTrace;
  const double dInterval = trace.mdInterval;
  // A nonzero rho can still give cap 0, for example rho 10 with an interval of 0.05.
  if (LeakyBucketCap(muRho, dInterval) == 0) {
    prompts.MessageBox(RHO_TOO_SMALL, EIcon::Warning);
    return false;
  }
  std::vector<double> frames(trace.mpdSamples);
  BandwidthToFrames(frames, dInterval);
  // Runs before any output is allocated, so a rho with an excessive drain is refused while Sigma,
  // Delay and the last shaped output are still unchanged.
  const uint64_t uDrain = LeakyBucketDrainIntervals(frames, muRho, dInterval);
  if (uDrain > MAX_DRAIN_INTERVALS) {
    prompts.MessageBox(Format("Rho is too small for this trace: the shaper would need %llu intervals after the trace "
                              "to drain its backlog, and the output can hold at most %llu",
                              static_cast<unsigned long long>(uDrain),
                              static_cast<unsigned long long>(MAX_DRAIN_INTERVALS)),
                       EIcon::Warning);
    return false;
  }
  LogMessage("Traffic shaped generation %s", mbInOneLine ? "in one line " : "in one column");
  std::vector<double> output;
  const uint64_t uLargest = ShapeLeakyBucket(frames, output, muRho, dInterval);
  muSigma = uLargest;
  // Rho was checked against 0 above; 30 bits at 100 b/s give 0.3 s.
  mdDelay = static_cast<double>(muSigma) / muRho;
  const std::string strFile = FileName();
  LogMessage("  Sigma = %llu Delay = %f", static_cast<unsigned long long>(muSigma), mdDelay);
  FramesToBandwidth(output, dInterval);
  // Kept before the overwrite question, so the plot is available even if the user answers No or
  // the write fails.
  mShaped = output;
  if (!MayOverwrite(prompts, trace, strFile)) return false;
  return ReportFileWrite(prompts, strFile, WriteNumbers(strFile, output, mbInOneLine));
}

std::optional<SChart> CLeakyBucketDlg::OnPlot() const {
  if (!CanPlot()) return std::nullopt;
  return ShapedTraceChart(mpTrace->mpdSamples, mShaped, mpTrace->mdInterval);
}

}  // namespace tarve
