/*
 * Pins the exact text that the report functions build and what CSimulationOutput writes to disk.
 * Each test fills CChannelStats or SLinkReportInput by hand, with delays and times in nanoseconds,
 * and compares the result with literal text that prints microseconds, so a changed space or digit
 * fails. The later tests follow the order a command uses: WriteRunReport for a run,
 * AppendReducedRows for its rows, and WriteReducedInfo once at the end, with Begin resetting the
 * state between commands. Channels are often entered out of order because the output has to be
 * sorted by number.
 */
#include "netsim/reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "traffic/tests/test_files.h"

namespace tarve {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// The delay bound is in microseconds, although recorded delays are in nanoseconds. The rate and
// interval fields keep their defaults, so tests that need them set them before constructing the
// statistics.
SChannelStatsSetup StatsSetup(uint32_t uChannel, uint32_t uDelayBound, uint32_t uClasses) {
  SChannelStatsSetup setup;
  setup.uChannel = uChannel;
  setup.uDelayBound = uDelayBound;
  setup.uClasses = uClasses;
  return setup;
}

// Channel 3, D = 10 ms, 10 classes, R = 1 Mb/s: five messages sent, four received after
// 2500, 2500, 6500 and 12000 us (classes 2, 2, 6 and 9).
CChannelStats ConstantChannelWithFourReceptions() {
  SChannelStatsSetup setup = StatsSetup(3, 10000, 10);
  setup.uR = 1000000;
  CChannelStats stats(setup);
  for (int i = 0; i < 5; ++i) stats.RecordSent(i * 1000000, 1000);
  // The arguments are the delay in ns, the arrival time in ns and the size in bits. The class
  // comes from the delay: 2500 us of 10000 us in 10 classes is trunc(2.5) = 2.
  stats.RecordReceived(2500000.0, 2600000, 1000);
  stats.RecordReceived(2500000.0, 3600000, 1000);
  stats.RecordReceived(6500000.0, 9000000, 1000);
  // 12000 us is over the 10000 us bound and is counted in the last class, 9, so the percentages
  // still reach 100 while Tmax keeps the real value.
  stats.RecordReceived(12000000.0, 15000000, 1000);
  return stats;
}

TEST(ChannelReport, AChannelThatReceivedNothingPrintsItsFirstLines) {
  CChannelStats idle(StatsSetup(4, 10000, 10));
  // With no receptions the mean, maximum and minimum all print as 0.00, and the distribution is
  // left out although the channel has 10 classes.
  EXPECT_EQ(ChannelReport(idle, ""), "Channel = 4  Pkt Snd = 0 Rcv = 0 Tmean = 0.00us Tmax = 0.00us Tmin = 0.00us\n");

  // Signalled: the PATH counts as sent and the RESV gives the set-up line.
  SChannelStatsSetup setup = StatsSetup(12, 10000, 10);
  setup.uIntervalLength = 1000;
  setup.uSamples = 4;
  // Interval records are switched on here, yet no interval table is expected because nothing is
  // received.
  setup.bIntervalRecords = true;
  CChannelStats signalled(setup);
  signalled.RecordSent(0, 50);
  signalled.SetReservation(2500000, 1500000);
  const std::string strReport = ChannelReport(signalled, "");
  EXPECT_EQ(strReport,
            "Channel = 12  Pkt Snd = 1 Rcv = 0 Tmean = 0.00us Tmax = 0.00us Tmin = 0.00us\n"
            "    Set-up time = 2500.00us BW Reservation(R)= 1500000(b/s)\n");
  // ChannelReport also stores its text in the statistics object it is given, so the returned
  // string and mstrReport have to agree.
  EXPECT_EQ(signalled.mstrReport, strReport);
}

TEST(ChannelReport, DelayDistributionRowsWithPercentagesAndTheirSum) {
  CChannelStats stats = ConstantChannelWithFourReceptions();
  // Mean (2500 + 2500 + 6500 + 12000) / 4 = 5875 us.
  const std::string strExpected =
      "Channel = 3  Pkt Snd = 5 Rcv = 4 Tmean = 5875.00us Tmax = 12000.00us Tmin = 2500.00us\n"
      "    Packet delay distribution  \n"
      "                    Interval (us)        Pkt           %     %Cum.\n"
      "          [         0,      1000]          0      0.0000    0.0000\n"
      "          [      1000,      2000]          0      0.0000    0.0000\n"
      "          [      2000,      3000]          2     50.0000   50.0000\n"
      "          [      3000,      4000]          0      0.0000   50.0000\n"
      "          [      4000,      5000]          0      0.0000   50.0000\n"
      "          [      5000,      6000]          0      0.0000   50.0000\n"
      "          [      6000,      7000]          1     25.0000   75.0000\n"
      "          [      7000,      8000]          0      0.0000   75.0000\n"
      "          [      8000,      9000]          0      0.0000   75.0000\n"
      "          [      9000,     10000]          1     25.0000   100.0000\n";
  // Percentages are shares of the 4 received packets, not of the 5 sent: 2/4 = 50, then 3/4 = 75,
  // then 4/4 = 100 in the cumulative column.
  EXPECT_EQ(ChannelReport(stats, ""), strExpected);
}

TEST(ChannelReport, ClassWidthIsTheIntegerPartOfTheBoundOverTheClasses) {
  // D = 1000 us in 3 classes: rows of 333 us; 700 us is class trunc(0.7 x 3) = 2.
  CChannelStats stats(StatsSetup(0, 1000, 3));
  stats.RecordSent(0, 1);
  stats.RecordReceived(700000.0, 700000, 1);
  // Row limits are multiples of the whole width 1000 / 3 = 333, so the last row ends at 999 and
  // not at the bound of 1000. The single reception makes its row 100 %.
  EXPECT_EQ(ChannelReport(stats, ""),
            "Channel = 0  Pkt Snd = 1 Rcv = 1 Tmean = 700.00us Tmax = 700.00us Tmin = 700.00us\n"
            "    Packet delay distribution  \n"
            "                    Interval (us)        Pkt           %     %Cum.\n"
            "          [         0,       333]          0      0.0000    0.0000\n"
            "          [       333,       666]          0      0.0000    0.0000\n"
            "          [       666,       999]          1     100.0000   100.0000\n");
}

TEST(ChannelReport, IntervalTableFromTheReservationTimeUpToTheLastReception) {
  SChannelStatsSetup setup = StatsSetup(7, 10000, 10);
  setup.uIntervalLength = 1000;
  setup.uSamples = 3;
  setup.bIntervalRecords = true;
  CChannelStats stats(setup);
  // Recorded before the reservation exists, these 50 bits stay in interval 0 after the origin
  // moves to 2000 us. That is why the first row shows 2 packets sent and 50 + 1000 = 1050 bits.
  stats.RecordSent(0, 50);  // the PATH, in interval 0 counted from time 0
  stats.SetReservation(2000000, 500000);

  // The quota fills the BitsInt. column and RecordGenerated fills BitGen., both apart from what is
  // really sent. Interval 0 therefore shows 2000, 1000 and 1050 side by side.
  stats.SetIntervalQuota(0, 2000);
  stats.RecordGenerated(2000000, 1000);
  stats.RecordSent(2100000, 1000);
  // The arrival time picks the interval, not the delay: (2600000 - 2000000) / 1000000 truncates to
  // 0.
  stats.RecordReceived(1500000.0, 2600000, 1000);  // interval 0

  stats.SetIntervalQuota(1, 3000);
  stats.RecordGenerated(3000000, 800);
  // The row for this interval ends after two zero counts, without delay or bit columns. The packet
  // still counts in the channel total, Pkt Snd = 3.
  stats.RecordSent(3000000, 800);  // interval 1 receives nothing

  stats.SetIntervalQuota(2, 0);
  // Arrivals at 4200 and 4900 us lie 2200 and 2900 us after the origin, both in interval 2. Its
  // row has mean (2000 + 3000) / 2 = 2500 us and 1000 + 500 = 1500 bits received.
  stats.RecordReceived(2000000.0, 4200000, 1000);  // interval 2
  stats.RecordReceived(3000000.0, 4900000, 500);

  // Mean (1500 + 2000 + 3000) / 3 = 2166.67 us. "P" leaves out the distribution.
  const std::string strExpected =
      "Channel = 7  Pkt Snd = 3 Rcv = 3 Tmean = 2166.67us Tmax = 3000.00us Tmin = 1500.00us\n"
      "    Set-up time = 2000.00us BW Reservation(R)= 500000(b/s)\n"
      "                Time Interval(us) Pkt: Snd  Rcv        Tmean         Tmax         Tmin    BitsInt.    BitGen."
      "   BitsSnd.   BitsRcv.\n"
      "          [      2000,      3000]        2    1    1500.00us    1500.00us    1500.00us        2000       1000"
      "       1050       1000 \n"
      "          [      3000,      4000]        0    0\n"
      "          [      4000,      5000]        0    2    2500.00us    3000.00us    2000.00us           0          0"
      "          0       1500 \n";
  EXPECT_EQ(ChannelReport(stats, "P"), strExpected);
}

TEST(ChannelReport, NoIntervalTableWhileOnlyIntervalZeroReceived) {
  SChannelStatsSetup setup = StatsSetup(2, 10000, 10);
  setup.uIntervalLength = 1000;
  setup.uSamples = 3;
  setup.bIntervalRecords = true;
  CChannelStats stats(setup);
  stats.RecordSent(0, 1000);
  // No reservation is set, so intervals count from time 0 and 250 us falls in interval 0. A
  // reception there alone does not bring up the table, and "P" removes the distribution, leaving
  // one line.
  stats.RecordReceived(250000.0, 250000, 1000);
  EXPECT_EQ(ChannelReport(stats, "P"),
            "Channel = 2  Pkt Snd = 1 Rcv = 1 Tmean = 250.00us Tmax = 250.00us Tmin = 250.00us\n");
}

TEST(SummaryLine, CumulativePercentagesAtFractionsOfTheClasses) {
  // The five columns stand for 3/4, 1/2, 1/4, 1/8 and 1/16 of the classes. The last class included
  // is trunc(fraction x classes) - 1: for 10 classes, 7.5 gives 6, 5 gives 4, 2.5 gives 1, 1.25
  // gives 0 and 0.625 gives -1, which counts nothing.
  CChannelStats stats = ConstantChannelWithFourReceptions();
  // 10 classes: up to classes 6, 4, 1 and 0; the 1/16 column is always 0.
  EXPECT_EQ(SummaryLine(stats),
            " 3          5          4    5875.00   12000.00    2500.00    1000000 75.000000 50.000000  0.000000  0.000000"
            "  0.000000");
  // The line is kept in the statistics object too, with the channel number right-aligned in two
  // places.
  EXPECT_EQ(stats.mstrSummary.substr(0, 3), " 3 ");

  // 16 classes of 1000 us, one reception in each of classes 0, 1, 3, 7, 11 and 15: the
  // columns stop at classes 11, 7, 3, 1 and 0, that is 5, 4, 3, 2 and 1 of 6.
  CChannelStats sixteen(StatsSetup(15, 16000, 16));
  // Only the delays matter here, so arrival time 0 and size 1 are fillers. The mean is 40000 / 6 =
  // 6666.67 us.
  for (double dUs : {500.0, 1500.0, 3500.0, 7500.0, 11500.0, 15500.0}) sixteen.RecordReceived(dUs * 1000.0, 0, 1);
  EXPECT_EQ(SummaryLine(sixteen),
            "15          0          6    6666.67   15500.00     500.00          0 83.333333 66.666667 50.000000 33.333333"
            " 16.666667");

  // One class: every column's class is negative.
  CChannelStats single(StatsSetup(1, 1000, 1));
  // 100 ns prints as 0.10 us. It lands in class 0, but trunc(3/4 x 1) - 1 is already -1, so even
  // the widest column stays 0.
  single.RecordReceived(100.0, 0, 1);
  EXPECT_EQ(SummaryLine(single),
            " 1          0          1       0.10       0.10       0.10          0  0.000000  0.000000  0.000000  0.000000"
            "  0.000000");

  // Without a distribution, or without receptions, the five columns are 0.
  CChannelStats none(StatsSetup(19, 1000, 0));
  // Zero classes means there is no distribution to divide by, while the counts and delays are
  // still reported.
  none.RecordReceived(2000.0, 0, 1);
  EXPECT_EQ(SummaryLine(none),
            "19          0          1       2.00       2.00       2.00          0  0.000000  0.000000  0.000000  0.000000"
            "  0.000000");
}

SLinkReportInput BusyLink() {
  SLinkReportInput link;
  link.strName = "E12";
  link.uBandwidth = 1000000000;
  link.uPackets = 4;
  link.uBits = 5000000000ull;  // beyond 32 bits
  // The values are packet count, mean, maximum and minimum delay in ns, then the largest queue in
  // packets and in bits. Channel 9999 goes in before channel 2 so that the report has to put them
  // in order.
  link.channels[9999] = {1, 1200000.0, 1200000.0, 1200000.0, 1, 12000};
  link.channels[2] = {3, 1500000.0, 2000000.0, 1000000.0, 2, 24000};
  return link;
}

TEST(LinkReport, LinkLineAndOneLinePerChannelInChannelOrder) {
  // 100 x 5e9 bits / (1e9 b/s x 10 s) = 50 %.
  const std::string strLinkLine = "Link E12   Pkt = 4   Bits = 5000000000  Utl = 50.00\n";
  EXPECT_EQ(LinkReport(BusyLink(), 10000000000, ""),
            strLinkLine +
                "    Channel     2   Pkt =      3 Tmean =  1500.00us Tmax =  2000.00us Tmin =  1000.00us MaxPktQueued =     2"
                " MaxBitsQueued =      24000\n"
                "    Channel  9999   Pkt =      1 Tmean =  1200.00us Tmax =  1200.00us Tmin =  1200.00us MaxPktQueued =     1"
                " MaxBitsQueued =      12000\n");
  EXPECT_EQ(LinkReport(BusyLink(), 10000000000, "C"), strLinkLine);

  SLinkReportInput idle = BusyLink();
  idle.uPackets = 0;
  // A packet count of 0 suppresses the whole link, line and channels alike, even though bits and
  // channel records are still filled in.
  EXPECT_EQ(LinkReport(idle, 10000000000, ""), "");
}

TEST(SimulationReport, PartsInOrderWithChannelsByNumber) {
  CChannelStats five(StatsSetup(5, 1000, 10)), one(StatsSetup(1, 1000, 10));
  CChannelTable table;
  // The table receives the addresses of local objects, so they have to outlive each use of it.
  table.Set(5, &five);
  table.Set(1, &one);

  // This link carried no packets, so the Links section is expected to show E2 only.
  SLinkReportInput idle;
  idle.strName = "E1";
  idle.uBandwidth = 1000000;
  SLinkReportInput busy;
  busy.strName = "E2";
  busy.uBandwidth = 1000000;
  busy.uPackets = 2;
  busy.uBits = 2000;
  busy.channels[1] = {2, 1000000.0, 1000000.0, 1000000.0, 1, 1000};

  SRunReportParts parts;
  parts.iClock = 1234567891;
  // The variables are given with LOAD first and come out by name, DURATION first.
  parts.strVariables = VariablesSection({{"LOAD", "50"}, {"DURATION", "1000000"}});
  // Utilisation is worked out here, so LinksSection needs the same clock that the report prints as
  // total time: 1234567891 ns, shown as 1234567.891 us.
  parts.strLinks = LinksSection({idle, busy}, parts.iClock, "C");
  parts.strSimInfo = "C";
  // Utilisation 100 x 2000 / (1e6 x 1.234567891) = 0.162 %.
  EXPECT_EQ(SimulationReport(parts, table),
            "Total simulation Time = 1234567.891\n\n"
            "*****Vars*****\n"
            "@DURATION = 1000000\n"
            "@LOAD = 50\n"
            "\n"
            "*****Channels*****\n"
            "Channel = 1  Pkt Snd = 0 Rcv = 0 Tmean = 0.00us Tmax = 0.00us Tmin = 0.00us\n"
            "Channel = 5  Pkt Snd = 0 Rcv = 0 Tmean = 0.00us Tmax = 0.00us Tmin = 0.00us\n"
            "\n"
            "*****Links*****\n"
            "Link E2   Pkt = 2   Bits = 2000  Utl = 0.16\n");

  CChannelTable empty;
  // Empty parts still print the Vars and Channels headings, but no Links heading.
  EXPECT_EQ(SimulationReport(SRunReportParts{}, empty),
            "Total simulation Time = 0.000\n\n*****Vars*****\n\n*****Channels*****\n\n");
}

TEST(SimInfo, EachLetterSwitchesOffItsOwnPartOnly) {
  const struct {
    const char* pszSimInfo;
    bool bDistribution, bLinkChannels, bReducedInfo;
  } cases[] = {
      {"", true, true, true},        {"P", false, true, true},    {"C", true, false, true},
      {"R", true, true, false},      {"T", true, true, true},     {"RCP", false, false, false},
      {"pcr", true, true, true},  // the letters are compared as written
  };
  TempDir dir;
  for (const auto& c : cases) {
    CChannelStats stats = ConstantChannelWithFourReceptions();
    EXPECT_EQ(ChannelReport(stats, c.pszSimInfo).find("Packet delay distribution") != std::string::npos, c.bDistribution)
        << c.pszSimInfo;
    EXPECT_EQ(LinkReport(BusyLink(), 1000000000, c.pszSimInfo).find("    Channel ") != std::string::npos, c.bLinkChannels)
        << c.pszSimInfo;

    const std::string strPath = dir.Path("out.txt");
    // A new output for each case makes its first report empty the shared file, so a REDUCED INFO
    // block from the previous case cannot satisfy the search below.
    CSimulationOutput output;
    output.WriteRunReport(strPath, "report");
    EXPECT_EQ(output.WriteReducedInfo(c.pszSimInfo), c.bReducedInfo) << c.pszSimInfo;
    EXPECT_EQ(ReadBytes(strPath).find("REDUCED INFO") != std::string::npos, c.bReducedInfo) << c.pszSimInfo;
  }
  // 'T' changes none of the three parts checked above, so its recognition is tested directly.
  EXPECT_TRUE(SimInfoHas("PT", 'T'));
  EXPECT_FALSE(SimInfoHas("PR", 'T'));
}

const std::string REDUCED_HEAD =
    "\n********* REDUCED INFO *************\n"
    "     D(us)    U  n    PktSnd.    PktRec.     Tmean.      Tmax.      Tmin.    BW.Resv        3/4        1/2        1/4"
    "       1/8      1/16\n";

TEST(SimulationOutput, OneRunGivesItsReportAndOneRowPerChannel) {
  TempDir dir;
  const std::string strPath = dir.Path("result.txt");
  // The first report of a command replaces the file, so this text must be gone at the end.
  WriteBytes(strPath, "an older file\n");

  CChannelStats three = ConstantChannelWithFourReceptions();
  CChannelStats zero(StatsSetup(0, 1000, 10));
  CChannelTable table;
  table.Set(3, &three);
  table.Set(0, &zero);

  CSimulationOutput output;
  EXPECT_TRUE(output.WriteRunReport(strPath, "REPORT 1\n"));
  // Rows are held in memory until WriteReducedInfo writes them below the heading. Each is the
  // delay bound and load given here, followed by the channel's SummaryLine.
  output.AppendReducedRows(20000, 50, table);
  EXPECT_TRUE(output.WriteReducedInfo(""));
  EXPECT_EQ(output.FileName(), strPath);
  EXPECT_EQ(ReadBytes(strPath),
            "REPORT 1\n\n" + REDUCED_HEAD +
                "     20000   50  0          0          0       0.00       0.00       0.00          0  0.000000  0.000000"
                "  0.000000  0.000000  0.000000\n"
                "     20000   50  3          5          4    5875.00   12000.00    2500.00    1000000 75.000000 50.000000"
                "  0.000000  0.000000  0.000000\n"
                "\n");
}

TEST(SimulationOutput, ThreeRunsAppendTheirReportsAndRowsInRunOrder) {
  TempDir dir;
  const std::string strPath = dir.Path("sweep.txt");
  WriteBytes(strPath, "an older file\n");
  CSimulationOutput output;
  for (uint32_t uRun = 1; uRun <= 3; ++uRun) {
    // Every run has its own channels, as every run has its own reader.
    CChannelStats one(StatsSetup(1, 1000, 10)), two(StatsSetup(2, 1000, 10));
    // Channel 1 sends as many packets as the run number, so the PktSnd. column shows which run a
    // row came from.
    for (uint32_t u = 0; u < uRun; ++u) one.RecordSent(0, 1);
    CChannelTable table;
    table.Set(2, &two);
    table.Set(1, &one);
    EXPECT_TRUE(output.WriteRunReport(strPath, "run " + std::to_string(uRun) + "\n"));
    // The channels and table die at the end of each pass, so the rows must be taken from them now
    // and not when REDUCED INFO is written.
    output.AppendReducedRows(100 * uRun, uRun, table);
  }
  EXPECT_TRUE(output.WriteReducedInfo(""));
  const char* pszZeros = "       0.00       0.00       0.00          0  0.000000  0.000000  0.000000  0.000000  0.000000\n";
  EXPECT_EQ(ReadBytes(strPath), "run 1\n\nrun 2\n\nrun 3\n\n" + REDUCED_HEAD +
                                    "       100    1  1          1          0" + pszZeros +
                                    "       100    1  2          0          0" + pszZeros +
                                    "       200    2  1          2          0" + pszZeros +
                                    "       200    2  2          0          0" + pszZeros +
                                    "       300    3  1          3          0" + pszZeros +
                                    "       300    3  2          0          0" + pszZeros + "\n");

  // A new command empties the file again, and starts with no rows.
  output.Begin();
  // Begin drops the rows already written as well as the first-run state, so the next report to the
  // same path replaces all three earlier ones.
  EXPECT_EQ(output.ReducedRows(), "");
  EXPECT_TRUE(output.WriteRunReport(strPath, "again\n"));
  EXPECT_EQ(ReadBytes(strPath), "again\n\n");
}

TEST(SimulationOutput, RowsAreAlsoKeptAsNumbersWithTheIterationValues) {
  CChannelStats three = ConstantChannelWithFourReceptions();
  CChannelStats zero(StatsSetup(0, 1000, 10));
  zero.RecordSent(0, 1000);
  CChannelTable table;
  table.Set(3, &three);
  table.Set(0, &zero);

  CSimulationOutput output;
  output.AppendReducedRows(20000, 50, table, {"50", "fast"});
  // An empty table adds no text but still counts as a run, which keeps ReducedRuns at one entry
  // per call. The iteration values are optional and default to none.
  output.AppendReducedRows(7, 8, CChannelTable());
  const std::string strRows = output.ReducedRows();
  ASSERT_EQ(output.ReducedRuns().size(), 2u);
  const SReducedRun& first = output.ReducedRuns()[0];
  EXPECT_EQ(first.uDelay, 20000u);
  EXPECT_EQ(first.uLoad, 50u);
  EXPECT_EQ(first.iteration, (std::vector<std::string>{"50", "fast"}));
  ASSERT_EQ(first.rows.size(), 2u);
  EXPECT_EQ(first.rows[0].uChannel, 0u);
  EXPECT_EQ(first.rows[0].uSent, 1u);
  EXPECT_EQ(first.rows[0].uReceived, 0u);
  // Channel 3: five sent, four received after 2500, 2500, 6500 and 12000 us.
  const SReducedRow& row = first.rows[1];
  EXPECT_EQ(row.uChannel, 3u);
  EXPECT_EQ(row.uSent, 5u);
  EXPECT_EQ(row.uReceived, 4u);
  // The numeric rows keep nanoseconds; only the text row converts, showing this mean as 5875.00.
  EXPECT_DOUBLE_EQ(row.dMeanDelay, 5875000.0);
  EXPECT_DOUBLE_EQ(row.dMaxDelay, 12000000.0);
  EXPECT_DOUBLE_EQ(row.dMinDelay, 2500000.0);
  EXPECT_EQ(row.uR, 1000000u);
  // A run with an empty table has no rows, and leaves the text as it was.
  EXPECT_TRUE(output.ReducedRuns()[1].rows.empty());
  EXPECT_TRUE(output.ReducedRuns()[1].iteration.empty());
  EXPECT_EQ(output.ReducedRows(), strRows);

  output.Begin();
  EXPECT_TRUE(output.ReducedRuns().empty());
}

TEST(SimulationOutput, FilesNamedByTheRunsThatHaveOne) {
  TempDir dir;
  const std::string strFirst = dir.Path("first.txt"), strLater = dir.Path("later.txt");
  WriteBytes(strLater, "kept\n");

  CSimulationOutput output;
  CChannelTable empty;
  // A first run without FILEOUT still counts as the first run: the later file is appended to.
  EXPECT_FALSE(output.WriteRunReport("", "unwritten\n"));
  EXPECT_EQ(output.FileName(), "");
  // With no file name there is nowhere to write, so the call reports false.
  EXPECT_FALSE(output.WriteReducedInfo(""));
  EXPECT_TRUE(output.WriteRunReport(strLater, "two\n"));
  output.AppendReducedRows(0, 0, empty);
  EXPECT_TRUE(output.WriteReducedInfo(""));
  EXPECT_EQ(ReadBytes(strLater), "kept\ntwo\n\n" + REDUCED_HEAD + "\n");
  // Nothing has written this file yet; the check relies on ReadBytes giving an empty string for a
  // missing file.
  EXPECT_EQ(ReadBytes(strFirst), "");

  // A file that cannot be opened is skipped; REDUCED INFO goes to the last file named.
  CSimulationOutput other;
  EXPECT_TRUE(other.WriteRunReport(strFirst, "one\n"));
  // The folder does not exist, so opening fails. The name is remembered all the same, and
  // WriteReducedInfo then fails on it instead of falling back to the first file, which keeps only
  // its own report.
  EXPECT_FALSE(other.WriteRunReport(dir.Path("missing/folder.txt"), "lost\n"));
  EXPECT_EQ(other.FileName(), dir.Path("missing/folder.txt"));
  EXPECT_FALSE(other.WriteReducedInfo(""));
  EXPECT_EQ(ReadBytes(strFirst), "one\n\n");
}

}  // namespace
}  // namespace tarve
