/*
 * Checks how recorded channel statistics and reduced sweep results turn into chart series, by
 * building small inputs and comparing the points. Recordings in a CChannelStats go through the
 * delay distribution and the two interval charts, each of which gives no chart when it has nothing
 * to show, and ChannelCharts gathers them for a table of channels. Runs with their iteration
 * values and rows go through SweepCharts, which gives three charts with a curve per channel, split
 * further by a second variable. Recorded times are in nanoseconds and setup lengths in
 * microseconds, while the charts are in seconds. The last two tests run whole network files and
 * ask for charts after the worker has completed.
 */
#include "netsim/net_charts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log.h"
#include "base/prompts.h"
#include "netsim/net_run.h"
#include "traffic/tests/test_files.h"

namespace tarve {
namespace {

// Sets what the delay distribution needs and leaves the interval fields at their defaults. A
// channel made from this alone has no interval records, so a test that wants them must also set
// uIntervalLength, uSamples and bIntervalRecords.
SChannelStatsSetup StatsSetup(uint32_t uChannel, uint32_t uDelayBound, uint32_t uClasses) {
  SChannelStatsSetup setup;
  setup.uChannel = uChannel;
  setup.uDelayBound = uDelayBound;
  setup.uClasses = uClasses;
  return setup;
}

// The size check comes first because the loop indexes both vectors by got's size. A failed ASSERT
// leaves this helper only, not the calling test. Values are compared with EXPECT_DOUBLE_EQ, since
// turning nanoseconds into seconds may round the last bits.
void ExpectValues(const std::vector<double>& got, const std::vector<double>& wanted, const char* pszWhat) {
  ASSERT_EQ(got.size(), wanted.size()) << pszWhat;
  for (size_t i = 0; i < got.size(); ++i) EXPECT_DOUBLE_EQ(got[i], wanted[i]) << pszWhat << " [" << i << "]";
}

// Channel 3, D = 10 ms, 10 classes: received after 2500, 2500, 6500 and 12000 us (classes
// 2, 2, 6 and the last one, as 12000 us is beyond D).
CChannelStats ConstantChannel() {
  CChannelStats stats(StatsSetup(3, 10000, 10));
  // Five messages are sent and four received below, so one stays undelivered. The bars count
  // received messages, and their sum is 4, not 5.
  for (int i = 0; i < 5; ++i) stats.RecordSent(i * 1000000, 1000);
  // The first argument is the delay in nanoseconds and the second the time of reception: 2500000
  // ns is 2500 us, and 2500 / 1000 us per class gives class 2.
  stats.RecordReceived(2500000.0, 2600000, 1000);
  stats.RecordReceived(2500000.0, 3600000, 1000);
  stats.RecordReceived(6500000.0, 9000000, 1000);
  stats.RecordReceived(12000000.0, 15000000, 1000);
  return stats;
}

// Channel 7: T = 1 ms, 4 samples (14 records), signalled at 2.5 ms, so interval i holds the
// times from 2.5 + i ms to 3.5 + i ms.
//   interval 0: 800 bits generated and sent, quota 1000;
//   interval 1: 1200 bits generated and sent, quota 2000, two receptions (1 ms with 800
//               bits, 2 ms with 500 bits): max 2 ms, mean 1.5 ms, min 1 ms, 1300 bits;
//   interval 4: one reception of 1200 bits after 3 ms, the last interval.
CChannelStats IntervalChannel() {
  SChannelStatsSetup setup = StatsSetup(7, 10000, 10);
  // Microseconds, unlike the recorded times: 1000 here is the 1 ms that separates 2500000 ns from
  // 3500000 ns.
  setup.uIntervalLength = 1000;
  setup.uSamples = 4;
  setup.bIntervalRecords = true;
  CChannelStats stats(setup);
  // The signalling time is the origin of the intervals. A time t in ms falls in interval trunc(t -
  // 2.5), so 2.6 gives 0, 4.4 gives 1 (1.9 after the origin) and 6.7 gives 4 (4.2 after it).
  stats.SetReservation(2500000, 64000);
  // Quotas are set for intervals 0 and 1 alone; the bits-allowed curve shows 0 for the later ones.
  stats.SetIntervalQuota(0, 1000);
  stats.SetIntervalQuota(1, 2000);
  stats.RecordGenerated(2600000, 800);
  stats.RecordSent(2700000, 800);
  stats.RecordGenerated(3600000, 1200);
  stats.RecordSent(3700000, 1200);
  // This reception and the next one share interval 1. Their mean delay counts messages, not bits:
  // (1 + 2) / 2 = 1.5 ms, where weighting by 800 and 500 bits would give about 1.38 ms.
  stats.RecordReceived(1000000.0, 3600000, 800);
  stats.RecordReceived(2000000.0, 4400000, 500);
  stats.RecordReceived(3000000.0, 6700000, 1200);
  return stats;
}

// Covers the whole path from recorded delays to bars: the title keeps D in microseconds, while the
// x values are class middles in seconds.
TEST(DelayDistributionChart, MessagesPerClassOnTheMiddleOfEachClass) {
  const std::optional<SChart> chart = DelayDistributionChart(ConstantChannel());
  ASSERT_TRUE(chart.has_value());
  EXPECT_EQ(chart->strTitle, "Channel 3: delay distribution, D = 10000 us");
  EXPECT_EQ(chart->strXTitle, "Delay (s)");
  ASSERT_EQ(chart->series.size(), 1u);
  const SChartSeries& bars = chart->series[0];
  EXPECT_EQ(bars.strName, "Channel 3, messages");
  EXPECT_EQ(bars.eKind, SChartSeries::EKind::Bars);
  // Classes 1 ms wide: middles at 0.5, 1.5, ... 9.5 ms.
  ExpectValues(bars.x, {0.0005, 0.0015, 0.0025, 0.0035, 0.0045, 0.0055, 0.0065, 0.0075, 0.0085, 0.0095}, "x");
  // The delay of 12 ms is beyond D, yet it isn't dropped: it is counted in the last class, so the
  // bars add up to the four messages received.
  ExpectValues(bars.y, {0, 0, 2, 0, 0, 0, 1, 0, 0, 1}, "y");
}

// Guards against class widths cut to whole microseconds. With a width of 333 us the middles would
// drift from the exact fractions below.
TEST(DelayDistributionChart, ClassesThatDoNotDivideTheBoundEvenly) {
  // D = 1000 us in 3 classes of 333.33 us: 400 us is in class 1, 999 us in class 2.
  CChannelStats stats(StatsSetup(1, 1000, 3));
  // The classes start at 0, 333.33 and 666.67 us: 400 / 333.33 = 1.2 gives class 1, and 999 /
  // 333.33 = 2.997 gives class 2, still below D.
  stats.RecordReceived(400000.0, 1000000, 100);
  stats.RecordReceived(999000.0, 2000000, 100);
  const std::optional<SChart> chart = DelayDistributionChart(stats);
  ASSERT_TRUE(chart.has_value());
  // The middles are 166.67, 500 and 833.33 us, written as fractions of a second so that no rounded
  // decimal enters the comparison.
  ExpectValues(chart->series[0].x, {1.0 / 6000.0, 1.0 / 2000.0, 1.0 / 1200.0}, "x");
  ExpectValues(chart->series[0].y, {0, 1, 1}, "y");
}

// Each case takes away one thing the chart needs and keeps the others, so a missing check shows up
// under its own name. Zero classes or a zero bound would leave no class width to draw with.
TEST(DelayDistributionChart, NoneWithoutSomethingToShow) {
  struct SCase {
    const char* pszWhat;
    uint32_t uDelayBound, uClasses;
    bool bReceive;
  };
  const SCase cases[] = {
      {"nothing received", 10000, 10, false},
      {"no classes", 10000, 0, true},
      {"a delay bound of 0", 0, 10, true},
  };
  for (const SCase& c : cases) {
    CChannelStats stats(StatsSetup(2, c.uDelayBound, c.uClasses));
    // A message is sent in all three cases, which shows that sending without a reception isn't
    // enough for a chart.
    stats.RecordSent(0, 100);
    if (c.bReceive) stats.RecordReceived(1000.0, 1000, 100);
    EXPECT_FALSE(DelayDistributionChart(stats).has_value()) << c.pszWhat;
  }
}

// The curves run to the last interval that received something, here interval 4. Intervals 2 and 3,
// where nothing happened, are drawn as 0 and not left out, so the steps stay evenly spaced.
TEST(IntervalBitsChart, StepsFromTheReservationUpToTheLastInterval) {
  const std::optional<SChart> chart = IntervalBitsChart(IntervalChannel());
  ASSERT_TRUE(chart.has_value());
  EXPECT_EQ(chart->strTitle, "Channel 7: bits per interval");
  EXPECT_EQ(chart->strXTitle, "Time (s)");
  ASSERT_EQ(chart->series.size(), 4u);
  // Five intervals need six edges: 2.5 ms + i x 1 ms for i from 0 to 5. The sixth point closes the
  // last step, and its y value repeats the one of interval 4.
  const std::vector<double> vdEdges = {0.0025, 0.0035, 0.0045, 0.0055, 0.0065, 0.0075};
  struct SWanted {
    const char* pszName;
    std::vector<double> y;
    bool bDashed;
  };
  // Intervals 0 to 4, and the last value again at the end of interval 4.
  const SWanted wanted[] = {
      {"Channel 7, bits generated", {800, 1200, 0, 0, 0, 0}, false},
      {"Channel 7, bits sent", {800, 1200, 0, 0, 0, 0}, false},
      {"Channel 7, bits received", {0, 1300, 0, 0, 1200, 1200}, false},
      {"Channel 7, bits allowed", {1000, 2000, 0, 0, 0, 0}, true},
  };
  // The four curves share the same edges, so they can be compared step by step. Only the quota is
  // dashed, which sets the limit apart from the measured bits.
  for (size_t i = 0; i < 4; ++i) {
    const SChartSeries& series = chart->series[i];
    EXPECT_EQ(series.strName, wanted[i].pszName);
    EXPECT_EQ(series.eKind, SChartSeries::EKind::Steps);
    EXPECT_EQ(series.bDashed, wanted[i].bDashed) << wanted[i].pszName;
    ExpectValues(series.x, vdEdges, wanted[i].pszName);
    ExpectValues(series.y, wanted[i].y, wanted[i].pszName);
  }
}

// Unlike the bits chart, intervals without a reception give no point here, because they have no
// delay to show and a 0 would look like a measured one.
TEST(IntervalDelayChart, OnePointPerIntervalThatReceived) {
  const std::optional<SChart> chart = IntervalDelayChart(IntervalChannel());
  ASSERT_TRUE(chart.has_value());
  EXPECT_EQ(chart->strTitle, "Channel 7: delay per interval");
  EXPECT_EQ(chart->strYTitle, "Delay (s)");
  ASSERT_EQ(chart->series.size(), 3u);
  EXPECT_EQ(chart->series[0].strName, "Channel 7, maximum delay");
  EXPECT_EQ(chart->series[1].strName, "Channel 7, mean delay");
  EXPECT_EQ(chart->series[2].strName, "Channel 7, minimum delay");
  // Intervals 1 and 4, at their middles 4 ms and 7 ms.
  for (const SChartSeries& series : chart->series) ExpectValues(series.x, {0.004, 0.007}, series.strName.c_str());
  // Interval 4 has a single reception of 3 ms, so its maximum, mean and minimum are equal;
  // interval 1 has two, which tells the three curves apart.
  ExpectValues(chart->series[0].y, {0.002, 0.003}, "maximum");
  ExpectValues(chart->series[1].y, {0.0015, 0.003}, "mean");
  ExpectValues(chart->series[2].y, {0.001, 0.003}, "minimum");
}

TEST(IntervalCharts, NoneWithoutIntervalsToShow) {
  // A constant channel has no records.
  EXPECT_FALSE(IntervalBitsChart(ConstantChannel()).has_value());
  EXPECT_FALSE(IntervalDelayChart(ConstantChannel()).has_value());
  // Records that only interval 0 received into: the report lists no interval either.
  SChannelStatsSetup setup = StatsSetup(5, 10000, 10);
  setup.uIntervalLength = 1000;
  setup.uSamples = 2;
  setup.bIntervalRecords = true;
  CChannelStats stats(setup);
  // No reservation is signalled for this channel, and both records fall within its first
  // millisecond. Interval 0 therefore holds 100 bits and a delay of 0.5 ms, and still gives
  // neither chart.
  stats.RecordGenerated(0, 100);
  stats.RecordReceived(500000.0, 500000, 100);
  EXPECT_FALSE(IntervalBitsChart(stats).has_value());
  EXPECT_FALSE(IntervalDelayChart(stats).has_value());
}

// The channels are entered as 7, 5, 3 and come out by number. Within a channel the order is
// distribution, bits, then delay; channel 3 adds one chart, channel 7 three, and the idle channel
// 5 none.
TEST(ChannelCharts, EveryChannelsChartsInChannelOrder) {
  CChannelStats seven = IntervalChannel();
  CChannelStats three = ConstantChannel();
  CChannelStats idle(StatsSetup(5, 10000, 10));
  CChannelTable table;
  // The table is given the addresses of the locals above, which are declared before it and so
  // outlive it.
  table.Set(7, &seven);
  table.Set(5, &idle);
  table.Set(3, &three);
  const std::vector<SChart> charts = ChannelCharts(table);
  std::vector<std::string> titles;
  for (const SChart& chart : charts) titles.push_back(chart.strTitle);
  EXPECT_EQ(titles, (std::vector<std::string>{"Channel 3: delay distribution, D = 10000 us",
                                              "Channel 7: delay distribution, D = 10000 us",
                                              "Channel 7: bits per interval", "Channel 7: delay per interval"}));
  EXPECT_TRUE(ChannelCharts(CChannelTable()).empty());
}

// The iteration values are the text of one run, one per variable and in the order of the names
// passed to SweepCharts. An empty list stands for a run without variables.
SReducedRun ReducedRun(std::vector<std::string> iteration, std::vector<SReducedRow> rows) {
  SReducedRun run;
  run.iteration = std::move(iteration);
  run.rows = std::move(rows);
  return run;
}

// Both delays are in nanoseconds, so 1e6 appears in a chart as 0.001 s. The message count is
// charted as it is.
SReducedRow Row(uint32_t uChannel, double dMeanNs, double dMaxNs, uint32_t uReceived) {
  SReducedRow row;
  row.uChannel = uChannel;
  row.dMeanDelay = dMeanNs;
  row.dMaxDelay = dMaxNs;
  row.uReceived = uReceived;
  return row;
}

TEST(SweepCharts, OneVariableOneCurvePerChannel) {
  const std::vector<SReducedRun> runs = {
      ReducedRun({"20"}, {Row(0, 1e6, 3e6, 10), Row(1, 2e6, 4e6, 20)}),
      ReducedRun({"60"}, {Row(0, 1.5e6, 5e6, 9), Row(1, 2.5e6, 6e6, 19)}),
  };
  const std::vector<std::string> names = {"LOAD"};
  const std::vector<SChart> charts = SweepCharts(runs, names);
  ASSERT_EQ(charts.size(), 3u);
  EXPECT_EQ(charts[0].strTitle, "Mean delay");
  EXPECT_EQ(charts[1].strTitle, "Maximum delay");
  EXPECT_EQ(charts[2].strTitle, "Delivered messages");
  // Indexed by chart, then channel, then run: wanted[1][0] is the maximum delay of channel 0 in
  // the two runs, 3e6 and 5e6 ns.
  const std::vector<std::vector<double>> wanted[3] = {
      {{0.001, 0.0015}, {0.002, 0.0025}},
      {{0.003, 0.005}, {0.004, 0.006}},
      {{10, 9}, {20, 19}},
  };
  for (size_t c = 0; c < 3; ++c) {
    EXPECT_EQ(charts[c].strXTitle, "LOAD");
    ASSERT_EQ(charts[c].series.size(), 2u);
    for (size_t s = 0; s < 2; ++s) {
      const SChartSeries& series = charts[c].series[s];
      EXPECT_EQ(series.strName, "Channel " + std::to_string(s));
      // The texts \"20\" and \"60\" are both numbers, so they serve as x values directly.
      ExpectValues(series.x, {20, 60}, series.strName.c_str());
      ExpectValues(series.y, wanted[c][s], charts[c].strTitle.c_str());
    }
  }
}

// The first variable becomes the x axis and the second splits each channel into one curve per
// value. Curves are ordered by channel, then by second value.
TEST(SweepCharts, TwoVariablesOneCurvePerChannelAndSecondValue) {
  // A = (1 2), B = (x y): runs (1, x), (1, y), (2, x), (2, y); channels 4 and 2.
  std::vector<SReducedRun> runs;
  const char* pszSecond[] = {"x", "y"};
  for (int a = 1; a <= 2; ++a) {
    for (int b = 0; b < 2; ++b) {
      // The count encodes its run, so a point on the wrong curve is noticed: a = 2 with y gives
      // 21, and channel 4 adds 100 to make 121.
      const uint32_t uReceived = static_cast<uint32_t>(10 * a + b);
      runs.push_back(ReducedRun({std::to_string(a), pszSecond[b]},
                         {Row(2, 0.0, 0.0, uReceived), Row(4, 0.0, 0.0, 100 + uReceived)}));
    }
  }
  const std::vector<std::string> names = {"A", "B"};
  const std::vector<SChart> charts = SweepCharts(runs, names);
  ASSERT_EQ(charts.size(), 3u);
  const SChart& received = charts[2];
  EXPECT_EQ(received.strXTitle, "A");
  struct SWanted {
    const char* pszName;
    std::vector<double> y;
  };
  const SWanted wanted[] = {
      {"Channel 2, B=x", {10, 20}},
      {"Channel 2, B=y", {11, 21}},
      {"Channel 4, B=x", {110, 120}},
      {"Channel 4, B=y", {111, 121}},
  };
  ASSERT_EQ(received.series.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(received.series[i].strName, wanted[i].pszName);
    ExpectValues(received.series[i].x, {1, 2}, wanted[i].pszName);
    ExpectValues(received.series[i].y, wanted[i].y, wanted[i].pszName);
  }
}

TEST(SweepCharts, ValuesThatAreNotNumbersAreNumberedInOrder) {
  // "7" is a number but "fast" is not: every value is numbered, in the order of appearance.
  const std::vector<SReducedRun> runs = {
      ReducedRun({"fast"}, {Row(1, 0.0, 0.0, 5)}),
      ReducedRun({"7"}, {Row(1, 0.0, 0.0, 6)}),
      ReducedRun({"slow"}, {Row(1, 0.0, 0.0, 7)}),
  };
  const std::vector<std::string> names = {"MODE"};
  const std::vector<SChart> charts = SweepCharts(runs, names);
  ASSERT_EQ(charts.size(), 3u);
  // The axis title says that x is a position and no longer the value itself. Positions count from
  // 1.
  EXPECT_EQ(charts[2].strXTitle, "MODE, value number");
  ASSERT_EQ(charts[2].series.size(), 1u);
  ExpectValues(charts[2].series[0].x, {1, 2, 3}, "x");
  ExpectValues(charts[2].series[0].y, {5, 6, 7}, "y");
}

// Three separate reasons for an empty result: no variable to put on the x axis, runs whose rows
// are missing, and no runs at all.
TEST(SweepCharts, NoneWithoutVariablesOrRows) {
  const std::vector<SReducedRun> withRows = {ReducedRun({}, {Row(0, 1e6, 1e6, 1)})};
  const std::vector<SReducedRun> withoutRows = {ReducedRun({"1"}, {}), ReducedRun({"2"}, {})};
  const std::vector<std::string> names = {"A"};
  EXPECT_TRUE(SweepCharts(withRows, {}).empty());
  EXPECT_TRUE(SweepCharts(withoutRows, names).empty());
  EXPECT_TRUE(SweepCharts({}, names).empty());
}

// A sweep of six runs: background load 10, 50 and 90 % on the first link, and the delay bound
// BOUND of channel 0, 10 ms or 20 ms (5 classes). The channel sends one message of 1000 to
// 12000 bits every 10 ms from 0 to 100 ms at a reservation of 1 Mb/s: ten messages, all
// received long before the end at 200 ms.
TEST(NetSimCommandCharts, SweepChartsTakeEachRunsIterationValues) {
  test::TempDir dir;
  const std::string strNet = dir.Path("sweep.net");
  // LOAD is declared first and so becomes the x axis; BOUND gives the curves. 3 loads x 2 bounds
  // make the six runs.
  test::WriteBytes(strNet,
                   "@ DURATION = 200000\n"
                   "@ PDF_CLASSES = 5\n"
                   "# LOAD = ( 10 50 90 )\n"
                   "# BOUND = ( 10000 20000 )\n"
                   "L ( 1 ) , ( 10000000 100 12000 0 F WFQ ) , ( @ LOAD )\n"
                   "L ( 2 ) , ( 10000000 100 12000 0 F ) ;\n"
                   "N ( 1 ) , ( 1 2 ) { 10.0.0.2 : 2 ; 10.* : 1 }\n"
                   "T ( 10.0.0.1 ) , ( 1 ) { 10.0.0.2 : 0 @ BOUND C 1000000 0 1000 12000 10000 100000 }\n"
                   "T ( 10.0.0.2 ) , ( 2 )\n");
  CLogCapture log;
  CRecordingPrompts prompts;
  SNetSimHost host;
  // The host holds a plain pointer to the prompts, so they are declared before the command and
  // outlive it.
  host.pPrompts = &prompts;
  CNetSimCommand command(strNet, std::move(host), CNetSimCommand::RUN_GO, 1u);
  ASSERT_EQ(command.SimulationWorker(), ENetSimEnd::Completed);

  const std::vector<SChart> charts = command.SweepCharts();
  ASSERT_EQ(charts.size(), 3u);
  const SChart& received = charts[2];
  EXPECT_EQ(received.strXTitle, "LOAD");
  ASSERT_EQ(received.series.size(), 2u);
  EXPECT_EQ(received.series[0].strName, "Channel 0, BOUND=10000");
  EXPECT_EQ(received.series[1].strName, "Channel 0, BOUND=20000");
  for (const SChartSeries& series : received.series) {
    ExpectValues(series.x, {10, 50, 90}, series.strName.c_str());
    // Sending at 0, 10, ... 90 ms gives ten messages. Neither the load nor the bound changes how
    // many arrive, so both curves are flat.
    ExpectValues(series.y, {10, 10, 10}, series.strName.c_str());
  }
}

// One run, no background load: channel 3 sends its ten messages as above.
TEST(NetSimCommandCharts, ASingleRunHasItsChannelChartsAndNoSweepCharts) {
  test::TempDir dir;
  const std::string strNet = dir.Path("one.net");
  test::WriteBytes(strNet,
                   "@ DURATION = 200000\n"
                   "L ( 1 ) , ( 10000000 100 12000 0 F ) ;\n"
                   "L ( 2 ) , ( 10000000 100 12000 0 F ) ;\n"
                   "N ( 1 ) , ( 1 2 ) { 10.0.0.2 : 2 ; 10.* : 1 }\n"
                   "T ( 10.0.0.1 ) , ( 1 ) { 10.0.0.2 : 3 10000 C 1000000 0 1000 12000 10000 100000 }\n"
                   "T ( 10.0.0.2 ) , ( 2 )\n");
  CLogCapture log;
  CRecordingPrompts prompts;
  SNetSimHost host;
  host.pPrompts = &prompts;
  CNetSimCommand command(strNet, std::move(host), CNetSimCommand::RUN_GO, 1u);
  ASSERT_EQ(command.SimulationWorker(), ENetSimEnd::Completed);
  EXPECT_TRUE(command.SweepCharts().empty());
  // Channel 3's ten messages in the classes of D = 10 ms.
  const std::vector<SChart> run = command.RunCharts();
  // A channel of kind C has no interval records, so the delay distribution is its one chart.
  ASSERT_EQ(run.size(), 1u);
  EXPECT_EQ(run[0].strTitle, "Channel 3: delay distribution, D = 10000 us");
  ASSERT_EQ(run[0].series.size(), 1u);
  // The bars are summed because the delays depend on the message sizes, which vary from 1000 to
  // 12000 bits. The total is fixed whichever classes they fall in, and whole numbers this small
  // add exactly in a double.
  double dMessages = 0.0;
  for (double d : run[0].series[0].y) dMessages += d;
  EXPECT_EQ(dMessages, 10.0);
}

}  // namespace
}  // namespace tarve
