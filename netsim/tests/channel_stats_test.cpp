/*
 * Checks how channel statistics sort delays into classes, keep running totals and file traffic
 * under time intervals, and how the channel table maps numbers to statistics. One helper leaves
 * the interval settings at their defaults; the other builds on it and switches interval records
 * on. Delays and times are passed in nanoseconds, whereas the delay bound and the interval length
 * are in microseconds, so each expected index involves a division by 1000.
 */
#include "netsim/channel_stats.h"

#include <gtest/gtest.h>

namespace tarve {
namespace {

SChannelStatsSetup ConstantChannel(uint32_t uDelayBound, uint32_t uClasses) {
  SChannelStatsSetup setup;
  setup.uChannel = 1;
  setup.uDelayBound = uDelayBound;
  setup.uClasses = uClasses;
  return setup;
}

// A sample-driven channel of N samples of T us.
SChannelStatsSetup SampleChannel(uint32_t uIntervalLength, uint32_t uSamples) {
  // A bound of 10000 us in 10 classes makes each class 1 ms wide.
  SChannelStatsSetup setup = ConstantChannel(10000, 10);
  setup.uIntervalLength = uIntervalLength;
  setup.uSamples = uSamples;
  setup.bIntervalRecords = true;
  return setup;
}

TEST(ChannelStats, DelayClassesCoverTheBoundWithTheLastClassOpen) {
  // The expected class is trunc(delay in us x classes / bound), held to the last class. For 11500
  // us of 16000 with 16 classes that is 11.5, so class 11; 5e9 ns would give 5000 and is held to
  // 9.
  const struct {
    uint32_t uDelayBound, uClasses;
    double dDelay;  // ns
    uint32_t uClass;
  } cases[] = {
      {10000, 10, 2500000.0, 2},     // 2500 us of 10000: class 2, the row [2000, 3000]
      {10000, 10, 0.0, 0},
      {10000, 10, 999999.0, 0},      // just below the first boundary
      {10000, 10, 1000000.0, 1},     // exactly on a boundary: the upper class
      {10000, 10, 9999999.0, 9},
      {10000, 10, 10000000.0, 9},    // equal to D: the last class
      {10000, 10, 5e9, 9},           // far above D
      {16000, 16, 11500000.0, 11},
      {3, 2, 2000.0, 1},             // 2 us of 3 us, 2 classes: 1.33
      {10000, 1, 500.0, 0},          // one class takes everything
  };
  for (const auto& c : cases) {
    // Each case gets fresh statistics, so a count of 1 in the expected class shows that
    // RecordReceived files the delay where DelayClass says.
    CChannelStats stats(ConstantChannel(c.uDelayBound, c.uClasses));
    EXPECT_EQ(stats.DelayClass(c.dDelay), c.uClass) << c.dDelay << " of D = " << c.uDelayBound;
    stats.RecordReceived(c.dDelay, 0, 100);
    ASSERT_EQ(stats.mDistribution.size(), c.uClasses);
    EXPECT_EQ(stats.mDistribution[c.uClass], 1u) << c.dDelay;
  }
}

// Without classes a reception must still reach the totals.
TEST(ChannelStats, NoClassesMeansNoDistribution) {
  CChannelStats stats(ConstantChannel(10000, 0));
  EXPECT_FALSE(stats.HasDistribution());
  stats.RecordReceived(2500000.0, 0, 100);
  EXPECT_EQ(stats.muReceived, 1u);
  EXPECT_EQ(stats.mdMaxDelay, 2500000.0);
}

TEST(ChannelStats, ReceptionsKeepMaximumMinimumAndRunningMean) {
  CChannelStats stats(ConstantChannel(10000, 10));
  EXPECT_EQ(stats.mdMinDelay, 0.0);
  stats.RecordReceived(1000.0, 10, 8);
  stats.RecordReceived(4000.0, 20, 8);
  stats.RecordReceived(2500.0, 30, 8);
  EXPECT_EQ(stats.muReceived, 3u);
  EXPECT_EQ(stats.mdMaxDelay, 4000.0);
  EXPECT_EQ(stats.mdMinDelay, 1000.0);
  EXPECT_DOUBLE_EQ(stats.mdMeanDelay, 2500.0);  // 1000, then 2500, then (2 x 2500 + 2500) / 3
  EXPECT_FALSE(stats.HasIntervalRecords());
}

// In the totals a minimum of 0 also stands for "none yet", so the 5000 replaces it. The mean still
// counts both receptions: (0 + 5000) / 2 = 2500.
TEST(ChannelStats, AMinimumStillAtZeroTakesTheNextDelay) {
  CChannelStats stats(ConstantChannel(10000, 10));
  stats.RecordReceived(0.0, 0, 0);
  stats.RecordReceived(5000.0, 1, 0);
  EXPECT_EQ(stats.mdMinDelay, 5000.0);
  EXPECT_EQ(stats.mdMaxDelay, 5000.0);
  EXPECT_DOUBLE_EQ(stats.mdMeanDelay, 2500.0);
}

// Only the two RecordSent calls move the sent total; generation and quota calls must be accepted
// even though there is no record to write to.
TEST(ChannelStats, SentCountsWithoutRecordsAndConstantChannelsHaveNone) {
  CChannelStats stats(ConstantChannel(10000, 10));
  stats.RecordSent(0, 50);
  stats.RecordGenerated(0, 1000);
  stats.RecordSent(1000000, 1000);
  stats.SetIntervalQuota(0, 5000);
  EXPECT_EQ(stats.muSent, 2u);
  EXPECT_FALSE(stats.HasIntervalRecords());
}

TEST(ChannelStats, IntervalRecordsFollowTheTimeSinceTheReservation) {
  CChannelStats stats(SampleChannel(1000, 2));  // 2 + 10 records of 1 ms
  ASSERT_EQ(stats.mIntervals.size(), 12u);
  // Unlike the minimum in the totals, a record's minimum starts far above the delays used here, so
  // the first reception replaces it by plain comparison.
  EXPECT_EQ(stats.mIntervals[5].mdMinDelay, 1e20);

  // The PATH leaves at time 0, before the reservation: interval 0 from time 0.
  stats.RecordSent(0, 50);
  // Moves the origin of the intervals from 0 to 3 ms. What was already filed under interval 0
  // stays there, as the checks on record zero show.
  stats.SetReservation(3000000, 700000);
  EXPECT_EQ(stats.miStart, 3000000);
  EXPECT_EQ(stats.muR, 700000u);

  // (4 500 000 - 3 000 000) / 1000 = 1500 us: interval 1.
  EXPECT_EQ(stats.IntervalIndex(4500000), 1);
  // The quota is addressed by interval number, the other calls by time: 4.6 and 4.7 ms lie 1600
  // and 1700 us after the start, so they also fall in interval 1.
  stats.SetIntervalQuota(1, 2500);
  stats.RecordGenerated(4500000, 1000);
  stats.RecordGenerated(4600000, 1200);
  stats.RecordSent(4700000, 1000);
  stats.RecordReceived(2000000.0, 5999999, 1000);  // 2999.999 us: still interval 2
  // 2100 us after the start, so interval 2 again. This arrival is earlier than the previous one,
  // yet both count in the same record, with mean (2 + 1) / 2 = 1.5 ms.
  stats.RecordReceived(1000000.0, 5100000, 600);

  const SIntervalRecord& zero = stats.mIntervals[0];
  EXPECT_EQ(zero.muSent, 1u);
  EXPECT_EQ(zero.muBitsSent, 50u);
  const SIntervalRecord& one = stats.mIntervals[1];
  EXPECT_EQ(one.muGenerated, 2u);
  EXPECT_EQ(one.muBitsGenerated, 2200u);
  EXPECT_EQ(one.muSent, 1u);
  EXPECT_EQ(one.muBitsSent, 1000u);
  EXPECT_EQ(one.muBitsAllowed, 2500u);
  EXPECT_EQ(one.muReceived, 0u);
  const SIntervalRecord& two = stats.mIntervals[2];
  EXPECT_EQ(two.muReceived, 2u);
  EXPECT_EQ(two.muBitsReceived, 1600u);
  EXPECT_EQ(two.mdMaxDelay, 2000000.0);
  EXPECT_EQ(two.mdMinDelay, 1000000.0);
  EXPECT_DOUBLE_EQ(two.mdMeanDelay, 1500000.0);
  EXPECT_EQ(stats.muLastInterval, 2u);
  // The PATH and one data message; generated messages are not counted as sent.
  EXPECT_EQ(stats.muSent, 2u);
  EXPECT_EQ(stats.muReceived, 2u);
}

TEST(ChannelStats, ReceptionsAfterTheLastRecordCountInTheTotalsOnly) {
  CChannelStats stats(SampleChannel(1000, 2));  // records 0 to 11: up to 12 ms
  // No reservation is set, so intervals count from time 0: 11999.999 us gives index 11, and one
  // nanosecond more gives 12, which is past the end.
  stats.RecordReceived(3000000.0, 11999999, 100);  // the last record
  EXPECT_EQ(stats.muLastInterval, 11u);
  EXPECT_EQ(stats.mIntervals[11].muReceived, 1u);

  stats.RecordReceived(4000000.0, 12000000, 100);  // interval 12: no record
  stats.RecordReceived(5000000.0, 900000000, 100);
  stats.RecordGenerated(12000000, 100);
  stats.RecordSent(12000000, 100);
  stats.SetIntervalQuota(12, 100);
  EXPECT_EQ(stats.muReceived, 3u);
  EXPECT_EQ(stats.muSent, 1u);
  EXPECT_EQ(stats.mdMaxDelay, 5000000.0);
  // Delays of 3, 4 and 5 ms fall in classes 3, 4 and 5, so the distribution includes the two
  // receptions that have no interval record.
  EXPECT_EQ(stats.mDistribution[3] + stats.mDistribution[4] + stats.mDistribution[5], 3u);
  EXPECT_EQ(stats.muLastInterval, 11u);
  EXPECT_EQ(stats.mIntervals[11].muReceived, 1u);
  EXPECT_EQ(stats.mIntervals[11].mdMaxDelay, 3000000.0);
  // Late receptions must not be folded back into an earlier record either.
  for (size_t i = 0; i < 11; ++i) EXPECT_EQ(stats.mIntervals[i].muReceived, 0u) << i;
}

TEST(ChannelStats, ASwitchedOffChannelHasNoRecords) {
  SChannelStatsSetup setup = SampleChannel(1000, 5);
  // Length and sample count stay set, so the flag alone suppresses the records. The reception at 2
  // ms would otherwise belong to interval 2, but the last interval stays 0.
  setup.bIntervalRecords = false;
  CChannelStats stats(setup);
  stats.RecordGenerated(0, 1000);
  stats.RecordSent(0, 1000);
  stats.RecordReceived(1000.0, 2000000, 1000);
  stats.SetIntervalQuota(0, 100);
  EXPECT_FALSE(stats.HasIntervalRecords());
  EXPECT_EQ(stats.muLastInterval, 0u);
  EXPECT_EQ(stats.muReceived, 1u);
}

TEST(ChannelTable, HoldsTheLatestDefinitionOfEachChannelNumber) {
  CChannelTable table;
  // The loop runs two numbers past the end, where a lookup must give nullptr just as an unset
  // entry does.
  for (uint32_t u = 0; u < CChannelTable::CHANNELS + 2; ++u) EXPECT_EQ(table.Entry(u), nullptr) << u;

  // The table returns these very addresses, so statistics must outlive their entries in it.
  CChannelStats first(ConstantChannel(100, 10)), second(ConstantChannel(100, 10));
  EXPECT_TRUE(table.Set(19, &first));
  EXPECT_TRUE(table.Set(3, &first));
  EXPECT_TRUE(table.Set(3, &second));
  // The highest number accepted is 19; a refused Set leaves the entries already stored as they
  // were.
  EXPECT_FALSE(table.Set(20, &first));
  EXPECT_EQ(table.Entry(3), &second);
  EXPECT_EQ(table.Entry(19), &first);
  EXPECT_EQ(table.Entry(20), nullptr);

  table.Clear();
  EXPECT_EQ(table.Entry(3), nullptr);
  EXPECT_EQ(table.Entry(19), nullptr);
}

}  // namespace
}  // namespace tarve
