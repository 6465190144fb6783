// "Synthetic aggregate generation": a sinusoid around a mean with uniform noise, or a shape
// repeated by an oversampling factor with noise, written as a bandwidth trace (.wrk).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "aggregation/composite_aggregate_dlg.h"
#include "base/chart.h"
#include "base/prompts.h"

namespace tarve {

class CSyntheticAggregateDlg {
 public:
  double mdMean = 0.0;            // "Mean (b/s) :"
  double mdAmplitude = 0.0;       // "Amplitude (b/s) :"
  double mdPeriod = 0.0;          // "Period (s) :"
  double mdPhase = 0.0;           // "Phase [0-2pi] :"
  double mdNoiseU0 = 0.0;         // "White Noise bounds (b/s) U0:"
  double mdNoiseU1 = 0.0;         // "U1:"
  double mdDuration = 100.0;      // "Duration (s) :"
  double mdTrafficPeriod = 0.04;  // "Traffic period (s) :"
  double mdShapePeriod = 0.0;     // "Shape Period (s)"
  uint32_t muOversampling = 1;    // "Oversampling  :"
  double mdShapeNoiseU0 = 0.0;    // noise bounds of the shaped generation
  double mdShapeNoiseU1 = 0.0;
  // Read-only.
  std::string mstrShapeFile;
  uint32_t muPeak = 0;   // "Peak (b/s)"
  uint32_t muMean = 0;   // "Mean (b/s)"
  double mdRatio = 0.0;  // "Ratio"

  // "Generate" of the sinusoid group.
  bool OnGenerateSinusoid(CPrompts& prompts);
  bool OnTrafficShape(CPrompts& prompts);
  bool ReadShapeFile(CPrompts& prompts, const std::string& strPath);
  // "Generate" of the shape group.
  bool OnGenerateShaped(CPrompts& prompts);
  bool OnGenerateFile(CPrompts& prompts);

  const std::vector<double>& Aggregate() const { return mAggregate; }
  double SlotWidth() const { return mdSlotWidth; }
  const SWorkloadShape& Shape() const { return mShape; }
  // Samples of the last aggregate stored as 0 because they were negative.
  uint32_t Clipped() const { return muClipped; }
  std::optional<SChart> AggregateChart() const;

 private:
  std::vector<double> mAggregate;
  double mdSlotWidth = 0.04;
  uint32_t muClipped = 0;
  SWorkloadShape mShape;
};

}  // namespace tarve
