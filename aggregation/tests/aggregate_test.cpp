/*
 * Checks the aggregation functions at three levels: the random draws, the placing of single flows
 * worked by hand, and whole aggregates compared with the slower reference in the plain namespace.
 * Comparisons are mostly exact, so the expected values repeat the same floating-point operations
 * in the same order. The random source is shared state: tests that depend on it seed it first, and
 * a separate generator with the same seed predicts the draws. The dynamic aggregate starts from
 * seed 0 by itself, whereas the static and sinusoid ones go on from the current state.
 */
#include "aggregation/aggregate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "aggregation/tests/plain_aggregate.h"
#include "base/random15.h"

namespace tarve {
namespace {

// A step that is a power of two keeps every slot time exact, so slot boundaries can be
// worked by hand.
constexpr double STEP = 0.25;

using Traces = std::vector<std::span<const double>>;

TEST(AggregationRandom, UniformAndExponentialDrawTheNextValueOfTheSharedSource) {
  // Seed 0: the state becomes 2531011, whose bits 16.. are 38; then 505908858 gives 7719.
  AggregationRandom().Seed(0);
  // 10 + 10 * 38 / 32767 is about 10.0116. The parentheses matter, because another order of
  // operations could differ in the last bit.
  EXPECT_EQ(RandUniform(10.0, 20.0), 10.0 + (10.0 * 38.0) / 32767.0);
  // 7719 / 32767 is about 0.2356 and its logarithm about -1.4457, which gives 2.89. The 1e-10
  // keeps the logarithm finite for a draw of 0 and limits the result to about 23 times the mean.
  EXPECT_EQ(RandExponential(2.0), -2.0 * std::log(7719.0 / 32767.0 + 1e-10));
  // The largest draw, r = 32767, gives the upper bound and a tiny negative exponential.
  CRandom15 probe(0);
  while (CRandom15(probe.State()).Next() != 32767) probe.Next();
  // The loop looked ahead with a copy, so this state is the one just before the draw of 32767.
  // With that draw the logarithm is taken of 1 + 1e-10, a little above 1, hence the negative
  // result.
  AggregationRandom().Seed(probe.State());
  EXPECT_EQ(RandUniform(-3.0, 5.0), 5.0);
  AggregationRandom().Seed(probe.State());
  EXPECT_LT(RandExponential(1.0), 0.0);
}

TEST(SampleMeanAndDownsample, FollowTheirDefinitions) {
  const std::vector<double> values = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Each value is divided by the count before it is added. Dividing the finished sum could round
  // differently and fail the exact comparison.
  EXPECT_EQ(SampleMean(values), 1.0 / 9 + 2.0 / 9 + 3.0 / 9 + 4.0 / 9 + 5.0 / 9 + 6.0 / 9 + 7.0 / 9 + 8.0 / 9 + 9.0 / 9);
  EXPECT_EQ(SampleMean({}), 0.0);
  struct SCase {
    // Group size. Only full groups give a value: 9 values in groups of 4 leave (1+2+3+4)/4 = 2.5
    // and (5+6+7+8)/4 = 6.5. A size of 0, or one above the number of values, gives an empty
    // result.
    uint32_t uK;
    std::vector<double> expected;
  } cases[] = {
      {4, {2.5, 6.5}},  // the ninth value is left out
      {9, {5.0}},
      {10, {}},
      {1, values},
      {0, {}},
  };
  for (const SCase& c : cases) {
    // The 42 must be gone afterwards, even when no group is complete.
    std::vector<double> out = {42.0};
    EXPECT_EQ(AverageDownsample(values, out, c.uK), c.expected.size()) << c.uK;
    EXPECT_EQ(out, c.expected) << c.uK;
  }
}

TEST(StaticAggregate, PlacesEachFlowAtItsStartForItsDuration) {
  const std::vector<double> a = {10, 20, 30}, b = {5, 5}, ones(12, 1.0), shortTrace = {7, 8};
  struct SCase {
    const char* pszName;
    // Here the start comes before the duration, the reverse of the order in SAggregateDefinition.
    // For the last case 0.3 / 0.25 is cut to 1 and 0.6 / 0.25 to 2, so the samples 10 and 20 land
    // in slots 1 and 2 and slot 0 stays 0.
    std::vector<SStaticFlows> flows;
    std::vector<double> expected;
  } cases[] = {
      {"two flows of the whole trace double every sample", {{a, 2, 0.0, 0.75, false}}, {20, 40, 60}},
      {"zeros before a later start where nothing else is active",
       {{ones, 1, 0.0, 1.0, false}, {b, 1, 2.0, 0.5, false}},
       {1, 1, 1, 1, 0, 0, 0, 0, 5, 5}},
      {"no zeros where another flow is active",
       {{ones, 1, 0.0, 3.0, false}, {b, 1, 2.0, 0.5, false}},
       {1, 1, 1, 1, 1, 1, 1, 1, 6, 6, 1, 1}},
      {"a flow longer than its trace sends 0 past its end", {{shortTrace, 1, 0.0, 1.0, false}}, {7, 8, 0, 0}},
      {"N = 0 adds nothing", {{a, 0, 0.0, 0.75, false}}, {}},
      {"start and duration are cut to whole steps", {{a, 1, 0.3, 0.6, false}}, {0, 10, 20}},
  };
  for (const SCase& c : cases) {
    std::vector<double> out;
    EXPECT_EQ(StaticAggregate(c.flows, out, STEP), c.expected.size()) << c.pszName;
    EXPECT_EQ(out, c.expected) << c.pszName;
  }
}

TEST(StaticAggregate, AnExponentialFlowDrawsItsDurationThenItsStartFromWhereTheSourceStands) {
  const std::vector<double> trace = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::vector<SStaticFlows> flows = {{trace, 2, 1.0, 1.0, true}};
  AggregationRandom().Seed(12345);
  CRandom15 independent(12345);
  std::vector<double> expected;
  // Repeats the draws flow by flow. Swapping the two draws, or drawing all durations first, would
  // hand the random values to the wrong quantities.
  for (int n = 0; n < 2; ++n) {
    // The cap is the length of the trace, 8 steps or 2 s, so an exponential flow doesn't run past
    // its last sample.
    const double dDuration =
        std::min(-1.0 * std::log(independent.Next() / 32767.0 + 1e-10), 8 * STEP);
    const double dStart = -1.0 * std::log(independent.Next() / 32767.0 + 1e-10);
    const size_t uFirst = static_cast<size_t>(std::trunc(dStart / STEP));
    const size_t uEnd = uFirst + static_cast<size_t>(std::trunc(dDuration / STEP));
    // The result grows only when a flow ends later than those before it. The new slots start at 0,
    // which also fills the gap before a late start.
    if (expected.size() < uEnd) expected.resize(uEnd, 0.0);
    for (size_t k = uFirst; k < uEnd; ++k) expected[k] += trace[k - uFirst];
  }
  std::vector<double> out;
  EXPECT_EQ(StaticAggregate(flows, out, STEP), expected.size());
  EXPECT_EQ(out, expected);
  // Equal states prove that exactly two draws were made for each flow, with none left over to
  // shift later results.
  EXPECT_EQ(AggregationRandom().State(), independent.State());
}

TEST(StaticAggregate, RefusesAnAggregateLargerThanItCanHold) {
  const std::vector<double> trace = {1, 2};
  // A start at 1e9 s with slots of 0.04 s would need 2.5e10 slots for a two-sample trace. The
  // bound shows this in advance, and the refusal returns 0 and empties the output.
  const std::vector<SStaticFlows> flows = {{trace, 1, 1e9, 1.0, false}};
  EXPECT_GT(StaticAggregateSlotBound(flows, 0.04), MAX_AGGREGATE_SLOTS);
  std::vector<double> out = {1.0};
  EXPECT_EQ(StaticAggregate(flows, out, 0.04), 0u);
  EXPECT_TRUE(out.empty());
}

// One flow that never has a successor: a tiny offered bandwidth gives a mean interarrival
// time far beyond the run, and a huge mean duration is replaced by (count - 1) steps.
struct SOneFlowCase {
  // Above 1 each slot is repeated that many times, below -1 groups of that many slots are
  // averaged, and -1, 0 and 1 leave the slots as they are.
  int32_t iOversampling;
  std::vector<double> expected;
};

TEST(DynamicAggregate, OversamplingRepeatsOrAveragesTheSlots) {
  const std::vector<double> trace = {1, 2, 3, 4, 5};
  // Traces holds spans, which own nothing: the sample vectors must outlive it and must not be
  // resized meanwhile.
  const Traces traces = {trace};
  // The flow lasts 4 steps (1 s): it sends samples 0..3.
  const SOneFlowCase cases[] = {
      {0, {1, 2, 3, 4, 0, 0, 0, 0}},
      {1, {1, 2, 3, 4, 0, 0, 0, 0}},
      {-1, {1, 2, 3, 4, 0, 0, 0, 0}},
      {2, {1, 1, 2, 2, 3, 3, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0}},
      {-4, {1.0 / 4 + 2.0 / 4 + 3.0 / 4 + 4.0 / 4, 0}},
      {-3, {1.0 / 3 + 2.0 / 3 + 3.0 / 3, 4.0 / 3}},  // the last two slots make no group
  };
  for (const SOneFlowCase& c : cases) {
    std::vector<double> out;
    // The mean rate is 3, so an offered 3e-12 means 1e-12 flows on average and 1e9 / 1e-12 = 1e21
    // s between arrivals. The run of 2 s has 8 slots; groups of 3 make two averages, the second
    // from 4, 0 and 0.
    const uint32_t uCount = DynamicAggregate(traces, 1e9, 3e-12, 2, out, STEP, c.iOversampling);
    EXPECT_EQ(uCount, c.expected.size()) << c.iOversampling;
    EXPECT_EQ(out, c.expected) << c.iOversampling;
  }
}

TEST(DynamicAggregate, IsTheSameEveryTimeWhateverTheSourceHeld) {
  const std::vector<double> a = {100, 250, 75, 300, 120, 90}, b = {40, 60, 50};
  const Traces traces = {a, b};
  std::vector<double> first, second;
  // The two different states before the calls would change the result if the aggregate drew from
  // where the source stood.
  AggregationRandom().Seed(99);
  DynamicAggregate(traces, 0.5, 600, 20, first, 0.04, 0);
  AggregationRandom().Seed(7);
  RandUniform(0, 1);
  DynamicAggregate(traces, 0.5, 600, 20, second, 0.04, 0);
  // 20 s in slots of 0.04 s.
  EXPECT_EQ(first.size(), 500u);
  EXPECT_EQ(first, second);
  double dSum = 0.0;
  for (double d : first) dSum += d;
  EXPECT_GT(dSum, 0.0);
}

TEST(DynamicAggregate, FlowsThatEndBeforeTheNextArrivalLeaveZerosUntilIt) {
  const std::vector<double> trace(40, 1000.0);
  const Traces traces = {trace};
  const double dMeanDuration = 0.5, dOffered = 100.0;  // n_f = 0.1: one arrival every 5 s on average
  // The first flow: the trace draw, its holding time, then the time to the next arrival.
  CRandom15 independent(0);
  // The draw that picks the trace is made even though there is only one to pick. Without skipping
  // it here, the two times below would use the wrong draws.
  independent.Next();
  // The second draw from seed 0 is 7719, so the flow holds for about 0.5 * 1.4457 = 0.72 s and
  // fills slots 0 to 2.
  const double dHolding = -dMeanDuration * std::log(independent.Next() / 32767.0 + 1e-10);
  const double dNext = -(dMeanDuration / (dOffered / 1000.0)) * std::log(independent.Next() / 32767.0 + 1e-10);
  // If the next flow came sooner there might be no silent slot, and the test would have nothing to
  // check.
  ASSERT_LT(dHolding + STEP, dNext);  // a gap of at least one slot
  std::vector<double> out;
  DynamicAggregate(traces, dMeanDuration, dOffered, 30, out, STEP, 0);
  ASSERT_EQ(out.size(), 120u);
  // Counts the silent slots, so that the loop can't pass without having seen one.
  size_t uChecked = 0;
  for (size_t k = 0; k < out.size(); ++k) {
    const double t = static_cast<double>(k) * STEP;
    if (t < dHolding) {
      EXPECT_EQ(out[k], 1000.0) << k;
    } else if (t < dNext) {
      EXPECT_EQ(out[k], 0.0) << k;
      ++uChecked;
    } else {
      EXPECT_GT(out[k], 0.0) << k;  // the second flow arrives in the first slot at or after dNext
      break;
    }
  }
  EXPECT_GT(uChecked, 0u);
}

// Samples whose sum depends on the order of the additions (1e16 + 1 + 1 is not 1 + 1 + 1e16),
// so that a sum in another order than the list's shows.
std::vector<double> OrderSensitiveTrace(uint32_t uLength, uint32_t uSeed) {
  CRandom15 random(uSeed);
  std::vector<double> trace(uLength);
  for (double& d : trace) {
    const uint32_t r = random.Next();
    // Near 1e16 neighbouring doubles are 2 apart, so a small value added to a large one is partly
    // or wholly lost. Mixing large, fractional and small samples makes the rounding depend on
    // which flow is added first.
    d = r % 7 == 0 ? 1e16 + r : r % 3 == 0 ? 0.1 * r : 1.0 + r % 5;
  }
  return trace;
}

TEST(DynamicAggregate, AddsTheActiveFlowsInTheOrderOfTheListByEnd) {
  const std::vector<double> a = OrderSensitiveTrace(300, 1), b = OrderSensitiveTrace(120, 2),
                            c = OrderSensitiveTrace(500, 3);
  const Traces traces = {a, b, c};
  const double dMean = (SampleMean(a) + SampleMean(b) + SampleMean(c)) / 3.0;
  // The values are multiples of the mean rate, so the periods ask for about 3, 12, 0.5 and 7
  // flows. The number of active flows then both rises and falls within one run.
  const std::vector<double> shape = {dMean * 3, dMean * 12, dMean * 0.5, dMean * 7};
  struct SCase {
    double dMeanDuration;
    double dOfferedFlows;  // offered bandwidth in mean rates
    int32_t iOversampling;
  } cases[] = {{2.0, 15, 0}, {0.3, 40, 1}, {5.0, 8, 3}, {1.0, 25, -4}, {12.0, 60, 2}};
  // Inside the loop c is the case and hides the trace of the same name, which is still reached
  // through traces.
  for (const SCase& c : cases) {
    std::vector<double> fast, plain;
    const uint32_t uFast = DynamicAggregate(traces, c.dMeanDuration, c.dOfferedFlows * dMean, 40, fast, 0.04,
                                            c.iOversampling);
    const uint32_t uPlain = plain::DynamicAggregate(traces, c.dMeanDuration, c.dOfferedFlows * dMean, 40, plain,
                                                    0.04, c.iOversampling);
    EXPECT_EQ(uFast, uPlain) << c.iOversampling;
    // Exact equality is the point: a tolerance would hide a changed order of additions, since that
    // shows only in the rounding.
    EXPECT_EQ(fast, plain) << c.iOversampling;
    std::vector<double> shapedFast, shapedPlain;
    ShapedAggregate(traces, c.dMeanDuration, shape, 7.3, shapedFast, 0.04, c.iOversampling);
    plain::ShapedAggregate(traces, c.dMeanDuration, shape, 7.3, shapedPlain, 0.04, c.iOversampling);
    EXPECT_EQ(shapedFast, shapedPlain) << c.iOversampling;
    // Two refused calls would both leave empty results and compare as equal.
    EXPECT_FALSE(shapedFast.empty());
  }
}

TEST(DynamicAggregate, ALargeAggregateSummedOnSeveralThreadsKeepsTheOrder) {
  // About 100 flows over 90 000 slots: millions of additions, split over ranges of slots.
  const std::vector<double> a = OrderSensitiveTrace(3000, 7), b = OrderSensitiveTrace(1700, 8);
  const Traces traces = {a, b};
  const double dMean = (SampleMean(a) + SampleMean(b)) / 2.0;
  std::vector<double> fast, plain;
  DynamicAggregate(traces, 60.0, 100 * dMean, 3600, fast, 0.04, 0);
  plain::DynamicAggregate(traces, 60.0, 100 * dMean, 3600, plain, 0.04, 0);
  // 3600 s / 0.04 s. This stops the test if the run is refused or short, since a small aggregate
  // wouldn't exercise the split.
  ASSERT_EQ(fast.size(), 90000u);
  EXPECT_EQ(fast, plain);
}

TEST(DynamicAggregate, AddsANewFlowBeforeTheFlowsOfAnEqualEnd) {
  // Every holding time is replaced by the trace's length less one step and a flow arrives in
  // every slot: with exact slot times many flows end together.
  const std::vector<double> a = OrderSensitiveTrace(9, 4), b = OrderSensitiveTrace(5, 5),
                            c = OrderSensitiveTrace(13, 6);
  const Traces traces = {a, b, c};
  std::vector<double> fast, plain;
  // The trace of 9 samples lasts 8 steps and the one of 5 lasts 4. A flow of the first from slot 0
  // and one of the second from slot 4 therefore both end at slot 8, and only the tie rule decides
  // which is added first.
  DynamicAggregate(traces, 1e9, 1e30, 10, fast, STEP, 0);
  plain::DynamicAggregate(traces, 1e9, 1e30, 10, plain, STEP, 0);
  ASSERT_EQ(fast.size(), 40u);
  EXPECT_EQ(fast, plain);
}

TEST(ShapedAggregate, LastsShapeCountTimesPeriodUncut) {
  const std::vector<double> trace = {10, 10, 10, 10};
  const Traces traces = {trace};
  const std::vector<double> shape = {5.0};
  std::vector<double> out;
  // 0.75 s: three slots of 0.25 s, where a cut to whole seconds would leave none.
  EXPECT_EQ(ShapedAggregate(traces, 1e9, shape, 0.75, out, STEP, 0), 3u);
  EXPECT_EQ(out, (std::vector<double>{10, 10, 10}));
  // The oversampling multiplies the slots, 3 * 2 = 6, and doesn't lengthen the run.
  EXPECT_EQ(ShapedAggregate(traces, 1e9, shape, 0.75, out, STEP, 2), 6u);
}

TEST(DynamicAggregate, RefusesInputsThatGiveNoFlowOrNoEnd) {
  const std::vector<double> trace = {10, 20}, zeros = {0, 0, 0};
  const Traces traces = {trace}, silent = {zeros}, none;
  const std::vector<double> shape = {100.0, 0.0, 50.0};
  struct SCase {
    const char* pszName;
    // The checks run while the table is built, so each case holds a finished result and the loop
    // only compares.
    SDynamicCheck check;
    EAggregateRefusal eExpected;
  } cases[] = {
      {"no trace", CheckDynamicAggregate(none, 100, 10, 0.04, 0), EAggregateRefusal::NoTrace},
      {"mean rate 0", CheckDynamicAggregate(silent, 100, 10, 0.04, 0), EAggregateRefusal::ZeroMeanRate},
      {"negative offered", CheckDynamicAggregate(traces, -100, 10, 0.04, 0), EAggregateRefusal::NoFlow},
      {"offered 0", CheckDynamicAggregate(traces, 0, 10, 0.04, 0), EAggregateRefusal::NoFlow},
      {"too many slots", CheckDynamicAggregate(traces, 100, 4000000, 0.04, 2), EAggregateRefusal::TooManySlots},
      {"sound", CheckDynamicAggregate(traces, 100, 10, 0.04, 2), EAggregateRefusal::None},
      {"shape value 0", CheckShapedAggregate(traces, shape, 1.0, 0.04, 0), EAggregateRefusal::NoFlow},
      {"shaped mean rate 0", CheckShapedAggregate(silent, shape, 1.0, 0.04, 0), EAggregateRefusal::ZeroMeanRate},
  };
  for (const SCase& c : cases) EXPECT_EQ(c.check.eRefusal, c.eExpected) << c.pszName;
  // uDetail is the index from 0 of the shape value that gives no flow. The text counts periods
  // from 1, so index 1 reads as period 2.
  EXPECT_EQ(CheckShapedAggregate(traces, shape, 1.0, 0.04, 0).uDetail, 1u);
  EXPECT_EQ(AggregateRefusalText(EAggregateRefusal::NoFlow, true, 1),
            "The shape value of period 2 gives no flow: every shape value must be a positive bandwidth");
  std::vector<double> out = {1.0};
  EXPECT_EQ(DynamicAggregate(silent, 1.0, 100, 10, out, 0.04, 0), 0u);
  EXPECT_TRUE(out.empty());
  // One value of 0 refuses the whole shape, although the periods before and after it could be
  // generated.
  EXPECT_EQ(ShapedAggregate(traces, 1.0, shape, 1.0, out, 0.04, 0), 0u);
  EXPECT_TRUE(out.empty());
}

TEST(SinusoidAggregate, FollowsTheCosineAndClipsNegativeValues) {
  struct SCase {
    const char* pszName;
    double dMean, dAmplitude, dPeriod, dDuration, dTrafficPeriod;
    std::vector<double> expected;
    uint32_t uClipped;
  } cases[] = {
      {"constant trace", 1000.7, 0.0, 0.0, 0.25, 0.04, std::vector<double>(6, 1000.0), 0},
      {"25 samples for 1 s at 0.04 s", 5.0, 0.0, 0.0, 1.0, 0.04, std::vector<double>(25, 5.0), 0},
      // cos at 0, pi/2, pi, 3pi/2 of 20 around 10.5: 30.5, 10.5, -9.5 (clipped), 10.5.
      {"negative before truncation", 10.5, 20.0, 1.0, 1.0, 0.25, {30, 10, 0, 10}, 1},
      {"between -1 and 0 is negative too", 0.5, 1.0, 1.0, 1.0, 0.5, {1, 0}, 1},
  };
  for (const SCase& c : cases) {
    std::vector<double> out;
    // Starts at a wrong value to show that the function sets the count even when nothing is
    // clipped.
    uint32_t uClipped = 99;
    EXPECT_EQ(SinusoidAggregate(c.dMean, c.dAmplitude, c.dPeriod, 0.0, 0.0, 0.0, c.dDuration, out, c.dTrafficPeriod,
                                &uClipped),
              c.expected.size())
        << c.pszName;
    EXPECT_EQ(out, c.expected) << c.pszName;
    EXPECT_EQ(uClipped, c.uClipped) << c.pszName;
  }
}

TEST(SinusoidAggregate, AddsOneUniformDrawPerSampleWithoutReseeding) {
  AggregationRandom().Seed(4242);
  CRandom15 independent(4242);
  std::vector<double> out;
  SinusoidAggregate(1000.0, 0.0, 0.0, 0.0, 0.0, 100.0, 0.2, out, 0.04);
  ASSERT_EQ(out.size(), 5u);
  // The noise is added to the mean before the cut to a whole number; cutting each part alone could
  // give 1 less.
  for (double d : out) EXPECT_EQ(d, std::trunc(0.0 + (100.0 * independent.Next()) / 32767.0 + 1000.0));
  EXPECT_EQ(AggregationRandom().State(), independent.State());
}

TEST(ShapedSyntheticAggregate, RepeatsEachShapeValueBeforeTheNoise) {
  const std::vector<double> shape = {100.0, 200.0, -5.0};
  std::vector<double> out;
  uint32_t uClipped = 0;
  // Equal noise bounds make each draw exactly 0.5, whatever the source holds. So 100.5 is cut to
  // 100, and -5 + 0.5 = -4.5 becomes 0 in each of its three samples; the count is of samples, not
  // of shape values.
  EXPECT_EQ(ShapedSyntheticAggregate(shape, 0.5, 0.5, out, 3, &uClipped), 9u);
  EXPECT_EQ(out, (std::vector<double>{100, 100, 100, 200, 200, 200, 0, 0, 0}));
  EXPECT_EQ(uClipped, 3u);
  // An oversampling of 0 repeats nothing and so gives an empty result, which must also clear the
  // nine samples from the call before.
  EXPECT_EQ(ShapedSyntheticAggregate(shape, 0.0, 0.0, out, 0, &uClipped), 0u);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace tarve
