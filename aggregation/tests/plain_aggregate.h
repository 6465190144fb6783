// The dynamic and shaped aggregates exactly as defined, slot by slot with a singly linked
// list of the active flows ordered by end: the yardstick of the library's faster build, for
// the tests and the benchmark. Samples past a trace's end count as 0, as in the library.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "aggregation/aggregate.h"
#include "base/numbers.h"
#include "base/random15.h"

namespace tarve::plain {

struct SActiveFlow {
  uint32_t uTrace = 0;
  double dEnd = 0.0;
  uint64_t uPosition = 0;
  std::unique_ptr<SActiveFlow> pNext;
};

// n_f of each slot: the offered bandwidth (dynamic) or the shape value of the slot's period.
template <class OfferedAt>
uint32_t Aggregate(std::span<const std::span<const double>> traces, double dMeanDuration, double dTotal,
                   OfferedAt dOfferedAt, std::vector<double>& out, double dStep, int32_t iOversampling) {
  double dMeanRate = 0.0;
  for (const auto& samples : traces) dMeanRate += SampleMean(samples);
  dMeanRate = dMeanRate / static_cast<double>(traces.size());
  AggregationRandom().Seed(0);
  std::unique_ptr<SActiveFlow> pList;
  double t = 0.0, dNext = 0.0;
  const uint64_t g = iOversampling > 1 ? static_cast<uint64_t>(iOversampling) : 1;
  const double w = dStep / static_cast<double>(g);
  const uint64_t uSlots = TruncU64(dTotal / w);
  out.assign(uSlots, 0.0);
  for (uint64_t k = 0; t < dTotal && k < uSlots; ++k) {
    if (t >= dNext) {
      auto pFlow = std::make_unique<SActiveFlow>();
      pFlow->uTrace = TruncU32(RandUniform(0.0, static_cast<double>(traces.size()) - 0.00001));
      const double dCount = static_cast<double>(traces[pFlow->uTrace].size());
      double d = RandExponential(dMeanDuration);
      if (dCount * dStep <= d) d = (dCount - 1.0) * dStep;
      pFlow->dEnd = t + d;
      const double dFlows = dOfferedAt(t) / dMeanRate;
      dNext = t + RandExponential(dMeanDuration / dFlows);
      std::unique_ptr<SActiveFlow>* ppAt = &pList;
      while (*ppAt && (*ppAt)->dEnd < pFlow->dEnd) ppAt = &(*ppAt)->pNext;
      pFlow->pNext = std::move(*ppAt);
      *ppAt = std::move(pFlow);
    }
    while (pList && pList->dEnd <= t) pList = std::move(pList->pNext);
    double dSum = 0.0;
    for (SActiveFlow* pFlow = pList.get(); pFlow; pFlow = pFlow->pNext.get()) {
      const std::span<const double> samples = traces[pFlow->uTrace];
      const uint64_t uIndex = pFlow->uPosition / g;
      dSum += uIndex < samples.size() ? samples[uIndex] : 0.0;
      pFlow->uPosition += 1;
    }
    out[k] = dSum;
    t += w;
  }
  // A long list is freed one flow at a time, not by a chain of destructors.
  while (pList) pList = std::move(pList->pNext);
  if (iOversampling < -1) {
    std::vector<double> averaged;
    const uint32_t uCount = AverageDownsample(out, averaged, static_cast<uint32_t>(-iOversampling));
    out = std::move(averaged);
    return uCount;
  }
  return static_cast<uint32_t>(uSlots);
}

inline uint32_t DynamicAggregate(std::span<const std::span<const double>> traces, double dMeanDuration,
                                 double dOffered, uint32_t uTotalSeconds, std::vector<double>& out, double dStep,
                                 int32_t iOversampling) {
  return Aggregate(traces, dMeanDuration, static_cast<double>(uTotalSeconds), [dOffered](double) { return dOffered; },
                   out, dStep, iOversampling);
}

inline uint32_t ShapedAggregate(std::span<const std::span<const double>> traces, double dMeanDuration,
                                std::span<const double> shape, double dShapePeriod, std::vector<double>& out,
                                double dStep, int32_t iOversampling) {
  return Aggregate(
      traces, dMeanDuration, static_cast<double>(shape.size()) * dShapePeriod,
      [&](double t) {
        uint64_t uPeriod = TruncU64(t / dShapePeriod);
        if (uPeriod >= shape.size()) uPeriod = shape.size() - 1;
        return shape[uPeriod];
      },
      out, dStep, iOversampling);
}

}  // namespace tarve::plain
