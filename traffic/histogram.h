// "Calculate Histogram...": the samples sorted into equal-width classes from 0 to the peak.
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

// Counts the samples into counts.size() classes (at least one) and returns the class width,
// the integer part of peak / classes. Class i takes the samples whose quotient by the width
// has the integer part i; the last class also takes every larger quotient. With width 0 every
// sample goes to the last class.
uint32_t TraceHistogram(std::span<const double> samples, std::span<uint32_t> counts);

// The file's text: line layout ("Write in lines") or table layout.
std::string HistogramText(std::span<const uint32_t> counts, uint32_t uWidth, size_t uSamples, bool bLines);

// Asked for when "Classes" is 0.
constexpr const char* HISTOGRAM_NO_CLASSES = "Please, introduce a number of classes of at least 1";
// The most classes a histogram is counted into: the file holds one row (or value) per class.
constexpr uint32_t MAX_HISTOGRAM_CLASSES = 100000;
// Asked for when "Classes" is above MAX_HISTOGRAM_CLASSES.
constexpr const char* HISTOGRAM_TOO_MANY_CLASSES = "Please, introduce a number of classes of at most 100000";

class CHistogramDlg {
 public:
  // The window works on the trace it was opened with, whatever is loaded later.
  explicit CHistogramDlg(TracePtr pTrace);

  uint32_t muClasses = 20;    // "Classes"
  uint32_t muBinSize = 0;     // "bin size(bits) =", read-only: the width of the last "&Write file"
  bool mbWriteInLines = false;  // "Write in lines"

  // "&Write file": writes the trace's .hst file and reports. True when it was written.
  bool OnWriteFile(CPrompts& prompts);
  // "Plot": the trace's samples in muClasses classes (HistogramChart), computed as the file
  // computes them but without writing it; nothing, after the warning "&Write file" shows, for
  // 0 classes or more than MAX_HISTOGRAM_CLASSES.
  std::optional<SChart> OnPlot(CPrompts& prompts) const;

  const CTrace& Trace() const { return *mpTrace; }

 private:
  TracePtr mpTrace;
};

}  // namespace tarve
