/*
 * Sorts a trace's samples into equal-width classes, formats the counts with their percentages and
 * writes the text to a file. Counting and formatting are free functions without user interaction;
 * the dialog class checks the class count, calls them in turn and reports. Plotting applies the
 * same limits but hands the counting to the chart builder.
 */
#include "traffic/histogram.h"

#include <cassert>
#include <cstdio>

#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "traffic/derived_files.h"
#include "traffic/tool_charts.h"
#include "traffic/trace_files.h"

namespace tarve {

// With samples 10, 25, 100 and 4 classes the width is 25: 10 falls in class 0, 25 in class 1, and
// 100 has quotient 4, which is moved back to class 3.
uint32_t TraceHistogram(std::span<const double> samples, std::span<uint32_t> counts) {
  assert(!counts.empty() && "classes > 0");
  // Where assertions are compiled out, this return still prevents the division by zero classes and
  // the wrap of uClasses - 1.
  if (counts.empty()) return 0;
  const uint32_t uClasses = static_cast<uint32_t>(counts.size());
  double dMean = 0.0;
  uint32_t uPeakIndex = 0;
  const double dPeak = TraceStatistics(samples, dMean, uPeakIndex);
  // Truncation makes the classes slightly narrow: a peak of 103 over 4 classes gives 25, not
  // 25.75, so the last class covers 75 up to 103.
  const uint32_t uWidth = TruncU32(dPeak / uClasses);
  for (uint32_t& uCount : counts) uCount = 0;
  for (double dSample : samples) {
    // A peak below the number of classes gives width 0, which must not be used as a divisor.
    uint32_t uClass = uWidth == 0 ? uClasses - 1 : TruncU32(dSample / uWidth);
    if (uClass >= uClasses) uClass = uClasses - 1;
    ++counts[uClass];
  }
  return uWidth;
}

std::string HistogramText(std::span<const uint32_t> counts, uint32_t uWidth, size_t uSamples, bool bLines) {
  // The shares are computed from the integer counts; the cumulative share adds the exact
  // values of the shares, not their printed roundings.
  const double dN = static_cast<double>(uSamples);
  std::vector<double> pct(counts.size()), cum(counts.size());
  double dRunning = 0.0;
  for (size_t i = 0; i < counts.size(); ++i) {
    pct[i] = static_cast<double>(counts[i]) * 100.0 / dN;
    // Three equal classes each print 33.33, yet the running sum ends at 100.00 because it adds the
    // unrounded shares.
    dRunning = dRunning + pct[i];
    cum[i] = dRunning;
  }
  // A bound is width x class; it is kept in 64 bits so that a width near the 32-bit limit
  // cannot wrap (the text is the same as "%u" whenever the bound fits 32 bits).
  auto Bound = [uWidth](size_t i) { return static_cast<unsigned long long>(uWidth) * i; };
  std::string strText;
  if (bLines) {
    strText += "Classes:";
    for (size_t i = 0; i < counts.size(); ++i) strText += Format(" %llu", Bound(i));
    strText += "\nCounts:";
    for (uint32_t uCount : counts) strText += Format(" %u", uCount);
    // The headings are appended directly instead of going through Format, so their percent signs
    // stand single.
    strText += "\n%:";
    for (double d : pct) strText += Format(" %6.2f", d);
    strText += "\n%Cumulative:";
    for (double d : cum) strText += Format(" %6.2f", d);
    strText += "\n";
  } else {
    strText += "   Classes |      Count |      % |  %Cumulative \n";
    strText += "----------------------------------------------- \n";
    for (size_t i = 0; i < counts.size(); ++i)
      strText += Format("%10llu | %10u | %6.2f | %6.2f\n", Bound(i), counts[i], pct[i], cum[i]);
  }
  return strText;
}

CHistogramDlg::CHistogramDlg(TracePtr pTrace) : mpTrace(std::move(pTrace)) {}

bool CHistogramDlg::OnWriteFile(CPrompts& prompts) {
  // Both limits are checked before the counts are allocated, since muClasses sets the size of that
  // vector.
  if (muClasses == 0) {
    prompts.MessageBox(HISTOGRAM_NO_CLASSES, EIcon::Warning);
    return false;
  }
  if (muClasses > MAX_HISTOGRAM_CLASSES) {
    prompts.MessageBox(HISTOGRAM_TOO_MANY_CLASSES, EIcon::Warning);
    return false;
  }
  const CTrace& trace = *mpTrace;
  std::vector<uint32_t> counts(muClasses);
  const uint32_t uWidth = TraceHistogram(trace.mpdSamples, counts);
  // The bin size is updated before the overwrite question, so it shows the new width even when the
  // user answers No.
  muBinSize = uWidth;
  const std::string& strPath = trace.mstrHstPath;
  // The question has to precede fopen, because mode "wb" empties an existing file at once.
  if (!MayOverwrite(prompts, trace, strPath)) return false;

  std::FILE* pFile = std::fopen(strPath.c_str(), "wb");
  if (!pFile) {
    prompts.MessageBox(Format("File error\nFile %s", strPath.c_str()), EIcon::Error);
    return false;
  }
  LogLine("Histogram file generation (as bandwidth)...");
  const std::string strText = HistogramText(counts, uWidth, trace.mpdSamples.size(), mbWriteInLines);
  bool bWritten = std::fwrite(strText.data(), 1, strText.size(), pFile) == strText.size();
  // Buffered data may fail to reach the disk only at closing, so the result of fclose counts too.
  // It stands first in the condition so that the file is closed even after a short write.
  bWritten = std::fclose(pFile) == 0 && bWritten;
  if (!bWritten) {
    prompts.MessageBox(Format("File error\nFile %s", strPath.c_str()), EIcon::Error);
    return false;
  }

  const char* pszWords = SeparatorWords(mbWriteInLines);
  const std::string strConfirmation =
      Format("The histogram file has been correctly generated (as bandwidth)\nFilename <%s>\n\t**%s**",
             strPath.c_str(), pszWords);
  LogMessage("  Class = %u   Bin Size = %u", muClasses, uWidth);
  LogMessage("  Filename = <%s>   %s", strPath.c_str(), pszWords);
  prompts.MessageBox(strConfirmation, EIcon::Information);
  return true;
}

// Being const, this leaves muBinSize at the width of the last write.
std::optional<SChart> CHistogramDlg::OnPlot(CPrompts& prompts) const {
  if (muClasses == 0) {
    prompts.MessageBox(HISTOGRAM_NO_CLASSES, EIcon::Warning);
    return std::nullopt;
  }
  if (muClasses > MAX_HISTOGRAM_CLASSES) {
    prompts.MessageBox(HISTOGRAM_TOO_MANY_CLASSES, EIcon::Warning);
    return std::nullopt;
  }
  return HistogramChart(*mpTrace, muClasses);
}

}  // namespace tarve
