/*
 * Lowers the highest samples of a trace to one shared value, then works out rates, frame sizes and
 * a burst ratio from the lowered copy. OnReduce has to succeed first: it stores the source trace
 * and the reduced copy as a pair, and the text, file and plot methods give an empty result until
 * that pair exists. Output names and intervals come from the stored source, so loading another
 * trace in between does not mix the two.
 */
#include "traffic/reduction.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "traffic/derived_files.h"
#include "traffic/tool_charts.h"
#include "traffic/trace_files.h"
#include "traffic/traffic_info_dlg.h"

namespace tarve {

// For 100, 200, 150, 300, 50 and a fraction of 0.4, k is 2: 300 and 200 are picked, both are
// marked -1, and both end as 200.
void ReduceTrace(std::span<double> values, double dFraction) {
  const uint32_t uK = TruncU32(static_cast<double>(values.size()) * dFraction);
  // Repeated peak searches take the samples above 0 in the order (value descending, index
  // ascending); one selection over that order gives the same k samples.
  std::vector<uint32_t> positive;
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i] > 0.0) positive.push_back(static_cast<uint32_t>(i));
  double dLast = 0.0;
  if (uK > 0) {
    if (uK <= positive.size()) {
      // Breaking ties by index makes this a strict total order, so the k chosen samples are unique
      // even though nth_element leaves each side unsorted.
      auto Before = [&values](uint32_t a, uint32_t b) {
        return values[a] > values[b] || (values[a] == values[b] && a < b);
      };
      auto itKth = positive.begin() + (uK - 1);
      std::nth_element(positive.begin(), itKth, positive.end(), Before);
      // The k-th value must be read here, before the marking loop overwrites its sample with -1.
      dLast = values[*itKth];
      positive.resize(uK);
    }
    // else: the searches after the last sample above 0 find the peak 0, so every sample
    // above 0 is lowered to 0.
    for (uint32_t uIndex : positive) values[uIndex] = -1.0;
  }
  for (double& dValue : values)
    if (dValue == -1.0) dValue = dLast;
}

CTrafficReductionDlg::CTrafficReductionDlg(const CTrafficBar& bar)
    : mCurrentTrace([&bar] { return bar.Trace(); }) {}

CTrafficReductionDlg::CTrafficReductionDlg(std::function<TracePtr()> currentTrace)
    : mCurrentTrace(std::move(currentTrace)) {}

std::string CTrafficReductionDlg::BurstRateText() const {
  if (!HasReduced()) return {};
  return mbBurstRateDefined ? Format("%.15g", mdBurstRate) : std::string(BURST_RATE_UNDEFINED);
}

void CTrafficReductionDlg::OnReduce(CPrompts& prompts) {
  if (mdReduction == 0.0) {
    prompts.MessageBox(REDUCTION_MISSING, EIcon::Warning);
    return;
  }
  // The negated form also turns away NaN, for which both comparisons are false.
  if (!(mdReduction > 0.0 && mdReduction <= 100.0)) {
    prompts.MessageBox(REDUCTION_OUT_OF_RANGE, EIcon::Warning);
    return;
  }
  const TracePtr pTrace = mCurrentTrace ? mCurrentTrace() : nullptr;
  if (!pTrace) return;
  mpReducedFrom = pTrace;
  mReduced = pTrace->mpdSamples;
  LogLine("Traffic reduction...");
  ReduceTrace(mReduced, mdReduction / 100.0);

  double dMean = 0.0;
  uint32_t uPeakIndex = 0;
  const double dPeak = TraceStatistics(mReduced, dMean, uPeakIndex);
  // Fractions are dropped before anything is derived, so frames and burst rate follow the whole
  // rates shown: a mean of 140 b/s at 0.04 s gives 5.6, rounded to 6 bits.
  muPeakRate = TruncU32(dPeak);
  muMeanRate = TruncU32(dMean);
  const double dInterval = pTrace->mdInterval;
  muMaxFrame = RoundU32(dInterval * muPeakRate);
  muMeanFrame = RoundU32(muMeanRate * dInterval);
  mbBurstRateDefined = muMeanRate != 0;
  mdBurstRate = mbBurstRateDefined ? static_cast<double>(muPeakRate) / muMeanRate : 0.0;

  LogMessage("  Reduction = %6.4f%%", mdReduction);
  const std::string strStats = Format("  Peak rate= %u b/s  Mean Rate= %u b/s    Max.Frame = %u bits  Mean Frame = %u bits",
                                      muPeakRate, muMeanRate, muMaxFrame, muMeanFrame);
  if (mbBurstRateDefined)
    LogLine(strStats + Format(" Burst rate = %10.2f", mdBurstRate));
  else
    LogLine(strStats + " Burst rate = " + BURST_RATE_UNDEFINED);
}

bool CTrafficReductionDlg::OnWriteToFile(CPrompts& prompts) {
  if (!mpReducedFrom) return false;
  const CTrace& trace = *mpReducedFrom;
  // The question comes before the title line, so a refusal leaves the log untouched.
  if (!MayOverwrite(prompts, trace, trace.mstrRedPath)) return false;
  LogLine("Reduced traffic file generation (as bandwidth)...");
  return WriteDerivedFile(
      prompts, trace.mstrRedPath, mReduced, mbInALine,
      "The reduced traffic file has been correctly generated (as bandwidth)\nFilename <%s>\n\t**%s**");
}

std::optional<SChart> CTrafficReductionDlg::OnPlot() const {
  if (!HasReduced()) return std::nullopt;
  return ReducedTraceChart(mpReducedFrom->mpdSamples, mReduced, mpReducedFrom->mdInterval);
}

}  // namespace tarve
