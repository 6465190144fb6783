#include "aggregation/aggregate.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <thread>

#include "base/format.h"
#include "base/numbers.h"
#include "base/random15.h"

namespace tarve {

double RandUniform(double dA, double dB) {
  const double dR = static_cast<double>(AggregationRandom().Next());
  return dA + ((dB - dA) * dR) / 32767.0;
}

double RandExponential(double dX) {
  const double dR = static_cast<double>(AggregationRandom().Next());
  return -dX * std::log(dR / 32767.0 + 1e-10);
}

double SampleMean(std::span<const double> values) {
  const double dN = static_cast<double>(values.size());
  double dMean = 0.0;
  for (double dValue : values) dMean += dValue / dN;
  return dMean;
}

uint32_t AverageDownsample(std::span<const double> values, std::vector<double>& out, uint32_t uK) {
  out.clear();
  if (uK == 0) return 0;
  const size_t uGroups = values.size() / uK;
  const double dK = static_cast<double>(uK);
  out.assign(uGroups, 0.0);
  for (size_t j = 0; j < uGroups; ++j) {
    double dSum = 0.0;
    for (size_t i = j * uK; i < (j + 1) * uK; ++i) dSum += values[i] / dK;
    out[j] = dSum;
  }
  return static_cast<uint32_t>(uGroups);
}

namespace {

// The largest value RandExponential can return for a mean of 1: -ln(0 / 32767 + 1e-10).
const double EXPONENTIAL_MAX_FACTOR = -std::log(1e-10);

}  // namespace

uint64_t StaticAggregateSlotBound(std::span<const SStaticFlows> traces, double dStep) {
  uint64_t uBound = 0;
  for (const SStaticFlows& flows : traces) {
    if (flows.uN == 0) continue;
    uint64_t uEnd = 0;
    if (flows.bExponential) {
      // The start is at most its largest draw; the duration is cut to the trace's length.
      uEnd = TruncU64(flows.dStart * EXPONENTIAL_MAX_FACTOR / dStep) + flows.samples.size() + 1;
    } else {
      uEnd = TruncU64(flows.dStart / dStep) + TruncU64(flows.dDuration / dStep);
    }
    uBound = std::max(uBound, uEnd);
  }
  return uBound;
}

uint32_t StaticAggregate(std::span<const SStaticFlows> traces, std::vector<double>& out, double dStep) {
  out.clear();
  if (StaticAggregateSlotBound(traces, dStep) > MAX_AGGREGATE_SLOTS) return 0;
  for (const SStaticFlows& flows : traces) {
    const size_t uCount = flows.samples.size();
    for (uint32_t n = 0; n < flows.uN; ++n) {
      double dDuration = flows.dDuration, dStart = flows.dStart;
      if (flows.bExponential) {
        dDuration = std::min(RandExponential(flows.dDuration), static_cast<double>(uCount) * dStep);
        dStart = RandExponential(flows.dStart);
      }
      const uint64_t uFirst = TruncU32(dStart / dStep);
      const uint64_t uEnd = uFirst + TruncU32(dDuration / dStep);
      if (uEnd > out.size()) out.resize(uEnd, 0.0);
      // Past the trace's end the flow sends nothing.
      const uint64_t uLast = std::min<uint64_t>(uEnd, uFirst + uCount);
      for (uint64_t k = uFirst; k < uLast; ++k) out[k] += flows.samples[k - uFirst];
    }
  }
  return static_cast<uint32_t>(out.size());
}

std::string AggregateRefusalText(EAggregateRefusal eRefusal, bool bShaped, uint64_t uIndexOrSlots) {
  switch (eRefusal) {
    case EAggregateRefusal::None:
      return {};
    case EAggregateRefusal::NoTrace:
      return "There is no trace with flows (Nº > 0) to aggregate";
    case EAggregateRefusal::ZeroMeanRate:
      return "The mean rate of the traces is 0 b/s: no number of flows can offer the bandwidth";
    case EAggregateRefusal::NoFlow:
      if (bShaped) {
        return Format("The shape value of period %llu gives no flow: every shape value must be a positive bandwidth",
                      static_cast<unsigned long long>(uIndexOrSlots + 1));
      }
      return "The offered bandwidth gives no flow: it must be positive";
    case EAggregateRefusal::TooManySlots:
      return Format("The aggregate would have %llu slots, more than the %llu it can hold",
                    static_cast<unsigned long long>(uIndexOrSlots),
                    static_cast<unsigned long long>(MAX_AGGREGATE_SLOTS));
  }
  return {};
}

namespace {

// Slot width and slot count of a dynamic or shaped aggregate.
struct SSlots {
  uint32_t uRepeat = 1;  // g: slots per trace sample
  double dWidth = 0.0;
  uint64_t uCount = 0;
};

SSlots Slots(double dTotal, double dStep, int32_t iOversampling) {
  SSlots slots;
  slots.uRepeat = iOversampling > 1 ? static_cast<uint32_t>(iOversampling) : 1;
  slots.dWidth = dStep / static_cast<double>(slots.uRepeat);
  slots.uCount = TruncU64(dTotal / slots.dWidth);
  return slots;
}

// The mean rate of the traces: the sum of their sample means over their number.
double MeanRate(std::span<const std::span<const double>> traces) {
  double dSum = 0.0;
  for (const std::span<const double>& samples : traces) dSum += SampleMean(samples);
  return dSum / static_cast<double>(traces.size());
}

SDynamicCheck CheckCommon(std::span<const std::span<const double>> traces, double dTotal, double dStep,
                          int32_t iOversampling) {
  if (traces.empty()) return {EAggregateRefusal::NoTrace, 0};
  const double dMeanRate = MeanRate(traces);
  if (!(dMeanRate > 0.0) || !std::isfinite(dMeanRate)) return {EAggregateRefusal::ZeroMeanRate, 0};
  const uint64_t uSlots = Slots(dTotal, dStep, iOversampling).uCount;
  if (uSlots > MAX_AGGREGATE_SLOTS) return {EAggregateRefusal::TooManySlots, uSlots};
  return {};
}

bool GivesFlows(double dOffered, double dMeanRate) {
  const double dFlows = dOffered / dMeanRate;
  return dFlows > 0.0 && std::isfinite(dFlows);
}

// One flow of a dynamic aggregate: its trace, the slots it is active in (first included,
// end excluded) and its end time.
struct SFlow {
  uint32_t uTrace = 0;
  uint64_t uFirstSlot = 0, uEndSlot = 0;
  double dEnd = 0.0;
};

// The arrival process of the dynamic and shaped aggregates, slot by slot as the definition
// walks it (the same draws in the same order), recording each flow with the slots it is
// active in. A flow is active from its arrival slot while its end is after the slot's time.
// dFlowsAt(t) is the number of flows n_f at time t.
template <class FlowsAt>
std::vector<SFlow> Arrivals(std::span<const std::span<const double>> traces, double dMeanDuration, double dTotal,
                            const SSlots& slots, double dStep, double dMeanRate, FlowsAt dFlowsAt) {
  AggregationRandom().Seed(0);
  std::vector<SFlow> flows;
  // Ends of the active flows, earliest first, with the flow's index.
  using SPending = std::pair<double, size_t>;
  std::priority_queue<SPending, std::vector<SPending>, std::greater<SPending>> pending;
  const double dChoices = static_cast<double>(traces.size()) - 0.00001;
  double dTime = 0.0, dNextArrival = 0.0;
  uint64_t k = 0;
  for (; k < slots.uCount && dTime < dTotal; ++k) {
    if (dTime >= dNextArrival) {
      const uint32_t uTrace =
          std::min<uint32_t>(TruncU32(RandUniform(0.0, dChoices)), static_cast<uint32_t>(traces.size() - 1));
      const double dCount = static_cast<double>(traces[uTrace].size());
      double dHolding = RandExponential(dMeanDuration);
      if (dCount * dStep <= dHolding) dHolding = (dCount - 1.0) * dStep;
      const double dFlows = dFlowsAt(dTime) / dMeanRate;
      dNextArrival = dTime + RandExponential(dMeanDuration / dFlows);
      flows.push_back({uTrace, k, 0, dTime + dHolding});
      pending.push({flows.back().dEnd, flows.size() - 1});
    }
    while (!pending.empty() && pending.top().first <= dTime) {
      flows[pending.top().second].uEndSlot = k;
      pending.pop();
    }
    dTime += slots.dWidth;
  }
  while (!pending.empty()) {
    flows[pending.top().second].uEndSlot = k;
    pending.pop();
  }
  return flows;
}

// The sum of the active flows of every slot. The definition adds, in each slot, the active
// flows in the order of the list ordered by end (a new flow before those of an equal end).
// That order is one fixed order of all flows, so adding each flow's whole contribution in
// that order gives every slot the same additions in the same order, without walking a list
// in every slot.
// Adds the part of one flow that falls in the slots [uLow, uHigh) of out. The flow sends
// sample p / g of its trace at position p (its p-th active slot) and nothing past the trace.
void AddFlow(const SFlow& flow, std::span<const double> samples, uint64_t g, uint64_t uLow, uint64_t uHigh,
             double* pdOut) {
  const uint64_t uLength = flow.uEndSlot - flow.uFirstSlot;
  const uint64_t uSent = std::min<uint64_t>(uLength, samples.size() * g);
  const uint64_t uFrom = std::max(flow.uFirstSlot, uLow), uTo = std::min(flow.uFirstSlot + uSent, uHigh);
  if (uFrom >= uTo) return;
  double* pdAt = pdOut + flow.uFirstSlot;
  uint64_t p = uFrom - flow.uFirstSlot;
  const uint64_t uStop = uTo - flow.uFirstSlot;
  if (g == 1) {
    for (; p < uStop; ++p) pdAt[p] += samples[p];
    return;
  }
  // Each sample repeated g times.
  for (size_t i = p / g; p < uStop; ++i) {
    const double dSample = samples[i];
    const uint64_t uRun = std::min<uint64_t>((i + 1) * g, uStop);
    for (; p < uRun; ++p) pdAt[p] += dSample;
  }
}

// The sum of the active flows of every slot. The definition adds, in each slot, the active
// flows in the order of the list ordered by end (a new flow before those of an equal end).
// That order is one fixed order of all flows, so adding each flow's whole contribution in
// that order gives every slot the same additions in the same order, without walking a list
// in every slot. Slots are independent, so a large aggregate is summed by several threads,
// each over its own range of slots with every flow in the same order.
void SumFlows(std::span<const std::span<const double>> traces, std::vector<SFlow>& flows, const SSlots& slots,
              std::vector<double>& out) {
  std::vector<uint32_t> order(flows.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&flows](uint32_t a, uint32_t b) {
    return flows[a].dEnd < flows[b].dEnd || (flows[a].dEnd == flows[b].dEnd && a > b);
  });
  out.assign(slots.uCount, 0.0);
  const uint64_t g = slots.uRepeat;
  uint64_t uAdditions = 0;
  for (const SFlow& flow : flows) uAdditions += flow.uEndSlot - flow.uFirstSlot;
  constexpr uint64_t ADDITIONS_PER_THREAD = 4'000'000;
  const uint64_t uThreads = std::min<uint64_t>(
      {std::max(1u, std::thread::hardware_concurrency()), 8, uAdditions / ADDITIONS_PER_THREAD + 1,
       slots.uCount / 4096 + 1});
  auto sumRange = [&](uint64_t uLow, uint64_t uHigh) {
    for (uint32_t i : order) AddFlow(flows[i], traces[flows[i].uTrace], g, uLow, uHigh, out.data());
  };
  if (uThreads <= 1) {
    sumRange(0, slots.uCount);
    return;
  }
  std::vector<std::thread> workers;
  const uint64_t uChunk = (slots.uCount + uThreads - 1) / uThreads;
  for (uint64_t t = 0; t < uThreads; ++t) {
    const uint64_t uLow = std::min(t * uChunk, slots.uCount), uHigh = std::min(uLow + uChunk, slots.uCount);
    workers.emplace_back(sumRange, uLow, uHigh);
  }
  for (std::thread& worker : workers) worker.join();
}

uint32_t Finish(std::vector<double>& out, int32_t iOversampling) {
  if (iOversampling < -1) {
    std::vector<double> averaged;
    const uint32_t uCount = AverageDownsample(out, averaged, static_cast<uint32_t>(-static_cast<int64_t>(iOversampling)));
    out = std::move(averaged);
    return uCount;
  }
  return static_cast<uint32_t>(out.size());
}

}  // namespace

SDynamicCheck CheckDynamicAggregate(std::span<const std::span<const double>> traces, double dOffered,
                                    uint32_t uTotalSeconds, double dStep, int32_t iOversampling) {
  SDynamicCheck check = CheckCommon(traces, uTotalSeconds, dStep, iOversampling);
  if (check.eRefusal == EAggregateRefusal::None && !GivesFlows(dOffered, MeanRate(traces)))
    check = {EAggregateRefusal::NoFlow, 0};
  return check;
}

SDynamicCheck CheckShapedAggregate(std::span<const std::span<const double>> traces, std::span<const double> shape,
                                   double dShapePeriod, double dStep, int32_t iOversampling) {
  SDynamicCheck check =
      CheckCommon(traces, static_cast<double>(shape.size()) * dShapePeriod, dStep, iOversampling);
  if (check.eRefusal != EAggregateRefusal::None) return check;
  const double dMeanRate = MeanRate(traces);
  for (size_t i = 0; i < shape.size(); ++i)
    if (!GivesFlows(shape[i], dMeanRate)) return {EAggregateRefusal::NoFlow, i};
  return check;
}

uint32_t DynamicAggregate(std::span<const std::span<const double>> traces, double dMeanDuration, double dOffered,
                          uint32_t uTotalSeconds, std::vector<double>& out, double dStep, int32_t iOversampling) {
  out.clear();
  if (CheckDynamicAggregate(traces, dOffered, uTotalSeconds, dStep, iOversampling).eRefusal !=
      EAggregateRefusal::None)
    return 0;
  const double dTotal = uTotalSeconds;
  const SSlots slots = Slots(dTotal, dStep, iOversampling);
  const double dMeanRate = MeanRate(traces);
  std::vector<SFlow> flows = Arrivals(traces, dMeanDuration, dTotal, slots, dStep, dMeanRate,
                                      [dOffered](double) { return dOffered; });
  SumFlows(traces, flows, slots, out);
  return Finish(out, iOversampling);
}

uint32_t ShapedAggregate(std::span<const std::span<const double>> traces, double dMeanDuration,
                         std::span<const double> shape, double dShapePeriod, std::vector<double>& out, double dStep,
                         int32_t iOversampling) {
  out.clear();
  if (CheckShapedAggregate(traces, shape, dShapePeriod, dStep, iOversampling).eRefusal != EAggregateRefusal::None)
    return 0;
  const double dTotal = static_cast<double>(shape.size()) * dShapePeriod;
  const SSlots slots = Slots(dTotal, dStep, iOversampling);
  const double dMeanRate = MeanRate(traces);
  const uint64_t uLastPeriod = shape.size() - 1;
  std::vector<SFlow> flows =
      Arrivals(traces, dMeanDuration, dTotal, slots, dStep, dMeanRate, [&](double dTime) {
        return shape[std::min(TruncU64(dTime / dShapePeriod), uLastPeriod)];
      });
  SumFlows(traces, flows, slots, out);
  return Finish(out, iOversampling);
}

namespace {

constexpr double TWO_PI = 6.283185307179586;

// The integer part of a generated value, 0 (and counted) when it is negative.
double Clip(double dValue, uint32_t& uClipped) {
  if (dValue < 0.0) {
    ++uClipped;
    return 0.0;
  }
  return static_cast<double>(TruncU32(dValue));
}

}  // namespace

uint64_t SinusoidSlotCount(double dDuration, double dTrafficPeriod) { return TruncU64(dDuration / dTrafficPeriod); }

uint32_t SinusoidAggregate(double dMean, double dAmplitude, double dPeriod, double dPhase, double dU0, double dU1,
                           double dDuration, std::vector<double>& out, double dTrafficPeriod, uint32_t* puClipped) {
  out.clear();
  uint32_t uClipped = 0;
  const uint64_t uCount = SinusoidSlotCount(dDuration, dTrafficPeriod);
  if (uCount <= MAX_AGGREGATE_SLOTS) {
    out.resize(uCount);
    for (uint64_t i = 0; i < uCount; ++i) {
      // With no amplitude the cosine term is 0 (a period of 0 leaves it undefined otherwise).
      const double dValue =
          dAmplitude == 0.0
              ? dMean
              : dAmplitude * std::cos((TWO_PI / dPeriod) * static_cast<double>(i) * dTrafficPeriod + dPhase) + dMean;
      out[i] = Clip(RandUniform(dU0, dU1) + dValue, uClipped);
    }
  }
  if (puClipped) *puClipped = uClipped;
  return static_cast<uint32_t>(out.size());
}

uint32_t ShapedSyntheticAggregate(std::span<const double> shape, double dU0, double dU1, std::vector<double>& out,
                                  uint32_t uOversampling, uint32_t* puClipped) {
  out.clear();
  uint32_t uClipped = 0;
  const uint64_t uCount = static_cast<uint64_t>(shape.size()) * uOversampling;
  if (uCount <= MAX_AGGREGATE_SLOTS) {
    out.resize(uCount);
    for (uint64_t i = 0; i < uCount; ++i) out[i] = Clip(RandUniform(dU0, dU1) + shape[i / uOversampling], uClipped);
  }
  if (puClipped) *puClipped = uClipped;
  return static_cast<uint32_t>(out.size());
}

}  // namespace tarve
