// Aggregates of traffic traces: the bandwidth of many flows summed slot by slot.
//
// Every trace is a bandwidth trace in b/s sampled every step (0.04 s). The random draws come
// from the process-wide 15-bit source of the aggregation tools (AggregationRandom): the
// static and synthetic aggregates draw on from wherever it stands, the dynamic and shaped
// ones seed it with 0 first, so they give the same output every time. Every operation
// returns the number of output slots and replaces out by exactly that many values.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tarve {

// The sample step of the aggregates: 25 samples per second.
constexpr double AGGREGATE_STEP = 0.04;

// The most slots an aggregate is built with (800 MB of samples); larger ones are refused
// before anything is allocated.
constexpr uint64_t MAX_AGGREGATE_SLOTS = 100'000'000;

// a + ((b - a) x r) / 32767, r the next value of the aggregation source.
double RandUniform(double dA, double dB);
// -x x ln(r / 32767 + 1e-10), r the next value of the aggregation source.
double RandExponential(double dX);

// The sum of values[i] / n in order (0 for no value).
double SampleMean(std::span<const double> values);

// out[j] = the sum over the k values of group j of value / k, for j < n / k; returns n / k.
// k = 0 gives no group.
uint32_t AverageDownsample(std::span<const double> values, std::vector<double>& out, uint32_t uK);

// One trace of a static aggregate and how its flows are placed.
struct SStaticFlows {
  std::span<const double> samples;  // b/s per step
  uint32_t uN = 0;                  // flows of this trace
  double dStart = 0.0;              // start of each flow, s (mean start when exponential)
  double dDuration = 0.0;           // duration of each flow, s (mean when exponential)
  bool bExponential = false;
};

// N copies of each trace, each from its start for its duration, summed into out (which grows
// to the end of the latest flow, new slots 0). An exponential flow draws its duration (cut
// to the trace's length) and then its start. A flow longer than its trace contributes 0 past
// the trace's end.
uint32_t StaticAggregate(std::span<const SStaticFlows> traces, std::vector<double>& out, double dStep);

// The most slots StaticAggregate can produce for these traces (an exponential draw is at most
// -ln(1e-10) times its mean), to refuse an aggregate too large before building it.
uint64_t StaticAggregateSlotBound(std::span<const SStaticFlows> traces, double dStep);

// Why a dynamic or shaped aggregate cannot be built, checked before any draw.
enum class EAggregateRefusal {
  None,
  NoTrace,        // no trace to choose from
  ZeroMeanRate,   // the traces' mean rate is 0 (or not a finite positive number)
  NoFlow,         // the offered bandwidth (or a shape value) gives no positive number of flows
  TooManySlots,   // more than MAX_AGGREGATE_SLOTS
};

// The message shown for a refusal (empty for None). uShapeIndex names the shape period of a
// NoFlow refusal of the shaped aggregate; uSlots the slot count of TooManySlots.
std::string AggregateRefusalText(EAggregateRefusal eRefusal, bool bShaped, uint64_t uIndexOrSlots = 0);

struct SDynamicCheck {
  EAggregateRefusal eRefusal = EAggregateRefusal::None;
  uint64_t uDetail = 0;  // shape period of NoFlow, slot count of TooManySlots
};

// Whether DynamicAggregate / ShapedAggregate can run on these inputs.
SDynamicCheck CheckDynamicAggregate(std::span<const std::span<const double>> traces, double dOffered,
                                    uint32_t uTotalSeconds, double dStep, int32_t iOversampling);
SDynamicCheck CheckShapedAggregate(std::span<const std::span<const double>> traces, std::span<const double> shape,
                                   double dShapePeriod, double dStep, int32_t iOversampling);

// Flows of randomly chosen traces arriving as a Poisson process (at most one per slot) so
// that the offered bandwidth is offered on average, over uTotalSeconds. The slot width is
// step / oversampling when the oversampling is above 1 (each trace sample is repeated that
// many times); an oversampling below -1 averages groups of |oversampling| slots. Seeds the
// aggregation source with 0. Returns 0 slots, out empty, when CheckDynamicAggregate refuses.
uint32_t DynamicAggregate(std::span<const std::span<const double>> traces, double dMeanDuration, double dOffered,
                          uint32_t uTotalSeconds, std::vector<double>& out, double dStep, int32_t iOversampling);

// As DynamicAggregate over shape count x shape period seconds, the offered bandwidth of each
// slot being the shape value of its period.
uint32_t ShapedAggregate(std::span<const std::span<const double>> traces, double dMeanDuration,
                         std::span<const double> shape, double dShapePeriod, std::vector<double>& out, double dStep,
                         int32_t iOversampling);

// amplitude x cos((2 pi / period) x i x traffic period + phase) + mean plus uniform noise in
// [U0, U1], integer part, for i < trunc(duration / traffic period). A value negative before
// the integer part is stored as 0 and counted in *puClipped. An amplitude of 0 gives the mean
// whatever the period.
uint32_t SinusoidAggregate(double dMean, double dAmplitude, double dPeriod, double dPhase, double dU0, double dU1,
                           double dDuration, std::vector<double>& out, double dTrafficPeriod,
                           uint32_t* puClipped = nullptr);

// Each shape value repeated oversampling times, plus uniform noise in [U0, U1], integer part;
// negative values stored as 0 and counted in *puClipped.
uint32_t ShapedSyntheticAggregate(std::span<const double> shape, double dU0, double dU1, std::vector<double>& out,
                                  uint32_t uOversampling, uint32_t* puClipped = nullptr);

// The slots SinusoidAggregate would produce (trunc(duration / traffic period), 64 bits).
uint64_t SinusoidSlotCount(double dDuration, double dTrafficPeriod);

}  // namespace tarve
