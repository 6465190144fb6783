/*
 * Builds an aggregate without any traces, either from a sinusoid with noise or from a workload
 * shape with noise. Both generators test their parameters and the number of slots first, so a
 * refusal leaves the last result alone. They then fill the same aggregate, slot width, clipped
 * count and figures, so the chart and the output file show whichever ran last. A shape must have
 * been read before the shaped generator can run.
 */
#include "aggregation/synthetic_aggregate_dlg.h"

#include <cmath>

#include "aggregation/aggregate.h"
#include "aggregation/aggregate_chart.h"
#include "base/log.h"

namespace tarve {

namespace {

constexpr const char* MISSING_PARAMETERS = "Please, introduce parameters for Synthetic Sinuoidal aggregation";

// Stays silent at 0, so the line appears only when samples were changed.
void LogClipped(uint32_t uClipped) {
  if (uClipped > 0) LogMessage("  %u negative samples stored as 0", uClipped);
}

}  // namespace

bool CSyntheticAggregateDlg::OnGenerateSinusoid(CPrompts& prompts) {
  // Written as a negated "greater than" so that NaN is refused too; a test for "<= 0" would let it
  // through.
  if (!(mdDuration > 0.0) || !(mdTrafficPeriod > 0.0) || !(mdMean > 0.0)) {
    prompts.MessageBox(MISSING_PARAMETERS, EIcon::Warning);
    return false;
  }
  // A sinusoid of period 0 has no value; with no amplitude it is not needed.
  if (mdAmplitude != 0.0 && (mdPeriod == 0.0 || !std::isfinite(mdPeriod))) {
    prompts.MessageBox("Please, introduce the period of the sinusoid: it cannot be 0 with an amplitude",
                       EIcon::Warning);
    return false;
  }
  // The slots are counted before any is built, so an oversized request is refused without
  // allocating it.
  const uint64_t uSlots = SinusoidSlotCount(mdDuration, mdTrafficPeriod);
  if (uSlots > MAX_AGGREGATE_SLOTS) {
    prompts.MessageBox(AggregateRefusalText(EAggregateRefusal::TooManySlots, false, uSlots), EIcon::Warning);
    return false;
  }
  {
    CWaitCursor wait(prompts);
    LogMessage("Synthetic traffic aggregation Mean =%.0f b/s  Amplitude =%.0f b/s  Period =%.3f s Phase = %.0f "
               "White Noise = [%.2f,%.2f] Duration = %.2f Traffic Period = %f ",
               mdMean, mdAmplitude, mdPeriod, mdPhase, mdNoiseU0, mdNoiseU1, mdDuration, mdTrafficPeriod);
    SinusoidAggregate(mdMean, mdAmplitude, mdPeriod, mdPhase, mdNoiseU0, mdNoiseU1, mdDuration, mAggregate,
                      mdTrafficPeriod, &muClipped);
    // One slot lasts one traffic period, so the width follows the parameter just used and not
    // AGGREGATE_STEP.
    mdSlotWidth = mdTrafficPeriod;
  }
  LogClipped(muClipped);
  LogAggregateResults(mAggregate, muPeak, muMean, mdRatio);
  return true;
}

bool CSyntheticAggregateDlg::OnTrafficShape(CPrompts& prompts) {
  const std::optional<std::string> strPath = prompts.OpenFile(WORKLOAD_SHAPE_FILTER);
  if (!strPath) return false;
  return ReadShapeFile(prompts, *strPath);
}

bool CSyntheticAggregateDlg::ReadShapeFile(CPrompts& prompts, const std::string& strPath) {
  const bool bRead = ReadTrafficShape(prompts, strPath, mShape);
  // The name is taken over after a failed read too; OnGenerateShaped goes by the values alone.
  mstrShapeFile = mShape.strFileName;
  return bRead;
}

bool CSyntheticAggregateDlg::OnGenerateShaped(CPrompts& prompts) {
  // An oversampling of 0 would give no sample at all: it is a missing parameter too.
  if (mShape.values.empty() || !(mdShapePeriod > 0.0) || muOversampling == 0) {
    prompts.MessageBox(MISSING_PARAMETERS, EIcon::Warning);
    return false;
  }
  // Widened before the multiplication, so the product cannot wrap at 32 bits: 70000 values at an
  // oversampling of 70000 make 4900000000 slots, which must reach the test below intact.
  const uint64_t uSlots = static_cast<uint64_t>(mShape.values.size()) * muOversampling;
  if (uSlots > MAX_AGGREGATE_SLOTS) {
    prompts.MessageBox(AggregateRefusalText(EAggregateRefusal::TooManySlots, false, uSlots), EIcon::Warning);
    return false;
  }
  {
    CWaitCursor wait(prompts);
    LogMessage("Synthetic shaped traffic aggregation Traffic =%s Shape Period =%f sWhite Noise = [%.2f,%.2f] "
               "Oversampling = %u ",
               mstrShapeFile.c_str(), mdShapePeriod, mdShapeNoiseU0, mdShapeNoiseU1, muOversampling);
    ShapedSyntheticAggregate(mShape.values, mdShapeNoiseU0, mdShapeNoiseU1, mAggregate, muOversampling, &muClipped);
    // The period is the time of one shape value, divided among its samples. A period of 60 s with
    // an oversampling of 4 gives slots of 15 s, and 24 values then make 96 slots, or 1440 s.
    mdSlotWidth = mdShapePeriod / static_cast<double>(muOversampling);
  }
  LogClipped(muClipped);
  LogAggregateResults(mAggregate, muPeak, muMean, mdRatio);
  return true;
}

bool CSyntheticAggregateDlg::OnGenerateFile(CPrompts& prompts) { return GenerateAggregateFile(prompts, mAggregate); }

std::optional<SChart> CSyntheticAggregateDlg::AggregateChart() const {
  if (mAggregate.empty()) return std::nullopt;
  return tarve::AggregateChart("Synthetic aggregate", mAggregate, mdSlotWidth);
}

}  // namespace tarve
