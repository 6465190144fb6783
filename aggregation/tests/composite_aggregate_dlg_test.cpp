/*
 * Drives the composite aggregate dialog without a window: tests set its public fields, queue the
 * answers of the file chooser, call the handlers, then check the results, messages and log. Traces
 * are added first, with the field values of that moment, and an aggregate is generated from the
 * list before it can be written or drawn. The aggregate is kept apart from the list, so clearing
 * one leaves the other. Files live in a temporary folder and are small enough to work out each
 * expected number by hand.
 */
#include "aggregation/composite_aggregate_dlg.h"

#include <gtest/gtest.h>

#include "base/log.h"
#include "traffic/tests/test_files.h"

namespace tarve {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Three small traces, one of each unit: frame sizes in bits, in bytes, and bandwidth.
class CompositeAggregate : public ::testing::Test {
 protected:
  // A frame lasts 0.04 s, so 4 bits give 4 / 0.04 = 100 b/s and 1 byte gives 8 / 0.04 = 200 b/s.
  // The capital letters in b.WRB check that the case of the extension doesn't matter.
  void SetUp() override {
    WriteBytes(dir.Path("a.wrt"), "# bits\n4\n8\n6\n");     // 100, 200, 150 b/s
    WriteBytes(dir.Path("b.WRB"), "1\n2\n");                 // 8, 16 bits: 200, 400 b/s
    WriteBytes(dir.Path("c.wrk"), "1000.75\n3000\n2000\n");  // b/s as read
  }
  // Adds a trace through the file chooser.
  void Add(const std::string& strName) {
    // The answer has to be queued before the handler runs, because a chooser with nothing queued
    // acts as cancelled.
    prompts.QueueFile(dir.Path(strName));
    ASSERT_TRUE(dlg.OnAdd(prompts));
  }
  TempDir dir;
  CRecordingPrompts prompts;
  CCompositeAggregateDlg dlg;
};

TEST_F(CompositeAggregate, StartsWithTheWindowsInitialValues) {
  EXPECT_EQ(dlg.muN, 1u);
  EXPECT_EQ(dlg.mdStart, 0.0);
  EXPECT_EQ(dlg.mdDuration, 100.0);
  EXPECT_FALSE(dlg.mbExponential);
  EXPECT_EQ(dlg.mdDynMeanDuration, 100.0);
  EXPECT_EQ(dlg.mdOfferedBW, 0.0);
  EXPECT_EQ(dlg.mdTotalDuration, 0.0);
  EXPECT_EQ(dlg.miDynOversampling, 0);
  EXPECT_EQ(dlg.mdShapedMeanDuration, 100.0);
  EXPECT_EQ(dlg.mdShapePeriod, 0.0);
  EXPECT_EQ(dlg.miShapedOversampling, 0);
  // An empty list still has its total row, with a ratio of 0.00 although peak and mean are both 0.
  // Numbers are padded to a fixed width, so the spaces are part of the expected text.
  const auto rows = dlg.ListRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (std::array<std::string, 8>{"[TOTAL]", "         0", "", "", "", "         0", "         0",
                                                 "  0.00"}));
}

TEST_F(CompositeAggregate, AddReadsEachUnitByItsExtensionAndFillsTheList) {
  CLogCapture log;
  dlg.muN = 2;
  dlg.mdStart = 1.5;
  Add("a.wrt");
  // Fields keep their values between additions: the third trace also gets N = 3 and the
  // exponential flag, and the start of 1.5 s applies to all three.
  dlg.muN = 3;
  dlg.mbExponential = true;
  Add("b.WRB");
  Add("c.wrk");
  EXPECT_EQ(log.Joined(), "Reading workload 0...\n  The filename is: " + dir.Path("a.wrt") +
                              " \nReading workload 1...\n  The filename is: " + dir.Path("b.WRB") +
                              " \nReading workload 2...\n  The filename is: " + dir.Path("c.wrk") + " \n");
  ASSERT_EQ(dlg.Entries().size(), 3u);
  EXPECT_EQ(dlg.Entries()[0].samples, (std::vector<double>{100, 200, 150}));
  EXPECT_EQ(dlg.Entries()[1].samples, (std::vector<double>{200, 400}));
  EXPECT_EQ(dlg.Entries()[2].samples, (std::vector<double>{1000.75, 3000, 2000}));
  EXPECT_EQ(dlg.Entries()[2].uMean, 2000u);  // (1000.75 + 3000 + 2000) / 3 = 2000.25
  const auto rows = dlg.ListRows();
  ASSERT_EQ(rows.size(), 4u);
  // The peak and mean of a row are those of one flow, 200 / 150 = 1.33; N enters only in the total
  // row.
  EXPECT_EQ(rows[0], (std::array<std::string, 8>{"a.wrt", "         2", "      1.50", "    100.00", " ",
                                                 "       200", "       150", "  1.33"}));
  EXPECT_EQ(rows[1][4], "x");
  EXPECT_EQ(rows[2][0], "c.wrk");
  // N: 2 + 3 + 3; N x peak: 400 + 1200 + 9000; N x mean: 300 + 900 + 6000.
  EXPECT_EQ(rows[3], (std::array<std::string, 8>{"[TOTAL]", "         8", "", "", "", "     10600", "      7200",
                                                 "  1.47"}));
  EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(CompositeAggregate, AnUnreadableTraceIsNotAddedAndTheFiftyFirstIsRefused) {
  CLogCapture log;
  // A file that opens but holds no sample is treated as a file error, so an entry without samples
  // isn't added.
  WriteBytes(dir.Path("empty.wrt"), "# no sample\n");
  prompts.QueueFile(dir.Path("empty.wrt"));
  EXPECT_FALSE(dlg.OnAdd(prompts));
  EXPECT_EQ(log.Joined(), "Reading workload 0...\n  File error: " + dir.Path("empty.wrt") + "\n");
  EXPECT_EQ(prompts.Messages(), (std::vector<std::string>{"File error reading workload"}));
  EXPECT_TRUE(dlg.Entries().empty());
  EXPECT_FALSE(dlg.OnAdd(prompts));  // the chooser cancelled
  // The failed attempts above took no place in the list, so all 50 additions must succeed.
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(dlg.AddAggregateLoad(prompts, dir.Path("a.wrt")));
  prompts.Clear();
  EXPECT_FALSE(dlg.AddAggregateLoad(prompts, dir.Path("a.wrt")));
  EXPECT_EQ(prompts.Messages(), (std::vector<std::string>{"Maximal number of loads exceeded"}));
  EXPECT_EQ(dlg.Entries().size(), 50u);
}

TEST_F(CompositeAggregate, UpdateChangesTheSelectedTraceOnlyAndClearEmptiesTheList) {
  Add("a.wrt");
  Add("c.wrk");
  dlg.muN = 4;
  dlg.mdDuration = 7.0;
  dlg.mdStart = 2.0;
  dlg.mbExponential = true;
  // The total row comes right after the traces, so with two of them its index is 2, one past the
  // last entry. Both rows must leave N at 1 + 1.
  for (int iRow : {-1, 2}) {  // none, then "[TOTAL]"
    dlg.miSelectedRow = iRow;
    dlg.OnUpdate();
    EXPECT_EQ(dlg.TotalN(), 2u);
  }
  dlg.miSelectedRow = 1;
  dlg.OnUpdate();
  EXPECT_EQ(dlg.Entries()[0].uN, 1u);
  EXPECT_EQ(dlg.Entries()[1].uN, 4u);
  EXPECT_EQ(dlg.Entries()[1].dDuration, 7.0);
  EXPECT_EQ(dlg.Entries()[1].dStart, 2.0);
  EXPECT_TRUE(dlg.Entries()[1].bExponential);
  EXPECT_EQ(dlg.TotalN(), 5u);
  // 200 + 12000 = 12200: the total follows the new N of the second trace at once.
  EXPECT_EQ(dlg.TotalPeak(), 200u + 4 * 3000u);
  // Makes an aggregate before the list is cleared, so that the last check has something to find.
  ASSERT_TRUE(dlg.OnStaticAggregate(prompts));
  dlg.OnClearList();
  EXPECT_TRUE(dlg.Entries().empty());
  EXPECT_EQ(dlg.TotalN(), 0u);
  EXPECT_EQ(dlg.TotalPeak(), 0u);
  EXPECT_FALSE(dlg.Aggregate().empty());  // the aggregate remains
}

TEST_F(CompositeAggregate, SaveListAndLoadListKeepTheTraces) {
  EXPECT_FALSE(dlg.OnSaveList(prompts));
  EXPECT_EQ(prompts.Messages(), (std::vector<std::string>{"There is no workload to save"}));
  dlg.muN = 2;
  // 0.1 has no exact binary form, so the reloaded value shows the precision used on reading.
  dlg.mdDuration = 0.1;
  Add("a.wrt");
  dlg.mbExponential = true;
  Add("c.wrk");
  CLogCapture log;
  prompts.QueueFile(dir.Path("list.agd"));
  ASSERT_TRUE(dlg.OnSaveList(prompts));
  // Only the bare names are written, not the folder, so the list can be read back together with
  // the traces beside it.
  EXPECT_EQ(ReadBytes(dir.Path("list.agd")), "a.wrt\t2\t0.100000\t0.000000\t0\nc.wrk\t2\t0.100000\t0.000000\t1\n");
  EXPECT_EQ(log.Joined(), "Writing Aggregate definition " + dir.Path("list.agd") + "...\n");
  prompts.QueueFile(dir.Path("no/folder.agd"));
  EXPECT_FALSE(dlg.OnSaveList(prompts));
  // A line that does not match is skipped and logged; the names are read from the list's
  // folder and shown as the list writes them.
  WriteBytes(dir.Path("list.agd"), ReadBytes(dir.Path("list.agd")) + "b.WRB two 1 1 0\n");
  log.Clear();
  // A fresh dialog makes sure that the entries come from the file and not from the additions
  // above.
  CCompositeAggregateDlg loaded;
  prompts.QueueFile(dir.Path("list.agd"));
  ASSERT_TRUE(loaded.OnLoadList(prompts));
  // The skipped line is reported after the traces have been read, and it doesn't make the load
  // fail.
  EXPECT_EQ(log.Joined(), "Reading workload 0...\n  The filename is: a.wrt \nReading workload 1...\n"
                          "  The filename is: c.wrk \n  Line 3 skipped: it is not \"name N duration start exponential\"\n"
                              "Aggregate definition " + dir.Path("list.agd") + " readed...\n");
  ASSERT_EQ(loaded.Entries().size(), 2u);
  EXPECT_EQ(loaded.Entries()[1].strName, "c.wrk");
  EXPECT_EQ(loaded.Entries()[1].dDuration, static_cast<double>(0.1f));  // single precision
  EXPECT_TRUE(loaded.Entries()[1].bExponential);
  log.Clear();
  EXPECT_FALSE(loaded.LoadListFile(prompts, dir.Path("none.agd")));
  EXPECT_EQ(log.Joined(), "Error Reading Aggregate definition " + dir.Path("none.agd") + "...\n");
  // The two traces loaded before are gone: a list that can't be opened still empties the old one.
  EXPECT_TRUE(loaded.Entries().empty());
}

TEST_F(CompositeAggregate, TheStaticAggregateLogsItsTracesAndResults) {
  dlg.muN = 2;
  dlg.mdDuration = 0.12;
  Add("a.wrt");
  // With N = 0 the second trace stays in the list but adds no flow, and it doesn't appear in the
  // logged table either.
  dlg.muN = 0;
  Add("c.wrk");
  CLogCapture log;
  ASSERT_TRUE(dlg.OnStaticAggregate(prompts));
  // 0.12 s is three slots, and two flows of 100, 200 and 150 b/s add up to 200, 400 and 300.
  EXPECT_EQ(dlg.Aggregate(), (std::vector<double>{200, 400, 300}));
  EXPECT_EQ(log.Joined(),
            "\n"
            "Aggregate information...\n"
            "                 LoadName   Loads   Start(s) Duration(s)  Exp?\n"
            "                    a.wrt       2       0.00        0.12    \n"
            "Aggregate Peak=400 b/s  Mean=300 b/s  Ratio=1.333333\n");
  EXPECT_EQ(dlg.muPeak, 400u);
  EXPECT_EQ(dlg.muMean, 300u);
  // The wait state is entered once and left again; a depth other than 0 would mean that it is
  // still on after the handler returns.
  EXPECT_EQ(prompts.WaitCount(), 1);
  EXPECT_EQ(prompts.WaitDepth(), 0);
}

TEST_F(CompositeAggregate, TheDynamicAggregateNeedsItsParametersAndFlows) {
  Add("a.wrt");
  // A parameter of 0 counts as not filled in and gets the general message. An offered bandwidth of
  // -1000 passes that test and is refused later, because it gives no flow.
  struct SCase {
    double dMeanDuration, dOffered, dTotal;
    const char* pszMessage;
  } cases[] = {
      {0.0, 1000, 10, "Please, introduce parameters for dynamic aggregation"},
      {10.0, 0, 10, "Please, introduce parameters for dynamic aggregation"},
      {10.0, 1000, 0, "Please, introduce parameters for dynamic aggregation"},
      {10.0, -1000, 10, "The offered bandwidth gives no flow: it must be positive"},
  };
  for (const SCase& c : cases) {
    prompts.Clear();
    dlg.mdDynMeanDuration = c.dMeanDuration;
    dlg.mdOfferedBW = c.dOffered;
    dlg.mdTotalDuration = c.dTotal;
    EXPECT_FALSE(dlg.OnDynamicAggregate(prompts));
    EXPECT_EQ(prompts.Messages(), (std::vector<std::string>{c.pszMessage}));
  }
  WriteBytes(dir.Path("zero.wrk"), "0\n0\n");
  // Needs a dialog of its own: next to a.wrt the mean rate of the traces would be above 0.
  CCompositeAggregateDlg silent;
  ASSERT_TRUE(silent.AddAggregateLoad(prompts, dir.Path("zero.wrk")));
  silent.mdOfferedBW = 1000;
  silent.mdTotalDuration = 10;
  prompts.Clear();
  EXPECT_FALSE(silent.OnDynamicAggregate(prompts));
  EXPECT_EQ(prompts.Messages(),
            (std::vector<std::string>{"The mean rate of the traces is 0 b/s: no number of flows can offer the bandwidth"}));
  // The total duration is cut to whole seconds: 10.9 s of 0.04 s slots, oversampled twice.
  dlg.mdDynMeanDuration = 1.0;
  dlg.mdOfferedBW = 600;
  dlg.mdTotalDuration = 10.9;
  dlg.miDynOversampling = 2;
  ASSERT_TRUE(dlg.OnDynamicAggregate(prompts));
  // 10 s / 0.04 s = 250 slots, doubled to 500. The slot width is halved with them, so the
  // aggregate still lasts 10 s.
  EXPECT_EQ(dlg.Aggregate().size(), 500u);
  EXPECT_EQ(dlg.SlotWidth(), 0.02);
}

TEST_F(CompositeAggregate, TheShapedAggregateIsSilentWithoutItsParametersAndUsesTheShape) {
  Add("c.wrk");
  // Unlike the dynamic aggregate, a missing shape, period or mean duration returns false without a
  // message, which the empty message list below confirms.
  EXPECT_FALSE(dlg.OnShapedAggregate(prompts));  // no shape
  WriteBytes(dir.Path("day.wsh"), "4000\n2000\n");
  CLogCapture log;
  prompts.QueueFile(dir.Path("day.wsh"));
  ASSERT_TRUE(dlg.OnTrafficShape(prompts));
  EXPECT_EQ(log.Joined(), "Reading workload period " + dir.Path("day.wsh") + "...\nSamples 2...\n");
  EXPECT_EQ(dlg.mstrShapeFile, "day.wsh");
  EXPECT_FALSE(dlg.OnShapedAggregate(prompts));  // shape period 0
  dlg.mdShapePeriod = 1.5;
  dlg.mdShapedMeanDuration = 0.0;
  EXPECT_FALSE(dlg.OnShapedAggregate(prompts));
  EXPECT_TRUE(prompts.Messages().empty());
  dlg.mdShapedMeanDuration = 1.0;
  ASSERT_TRUE(dlg.OnShapedAggregate(prompts));
  // Two shape values of 1.5 s each make 3 s, and 3 / 0.04 = 75 slots.
  EXPECT_EQ(dlg.Aggregate().size(), 75u);  // 3 s
  log.Clear();
  prompts.QueueFile(dir.Path("none.wsh"));
  EXPECT_FALSE(dlg.OnTrafficShape(prompts));
  // The number of samples is logged before the result is judged, so a missing file shows 0 samples
  // and then the error.
  EXPECT_EQ(log.Joined(), "Reading workload period " + dir.Path("none.wsh") + "...\nSamples 0...\n  File error: " +
                              dir.Path("none.wsh") + "\n");
  EXPECT_EQ(prompts.Messages(), (std::vector<std::string>{"File error reading workload"}));
}

TEST_F(CompositeAggregate, GenerateFileWritesTheAggregateOneValuePerLine) {
  EXPECT_FALSE(dlg.OnGenerateFile(prompts));
  EXPECT_EQ(prompts.Messages(), (std::vector<std::string>{"There is not aggregate to write"}));
  dlg.mdDuration = 0.12;
  Add("c.wrk");
  ASSERT_TRUE(dlg.OnStaticAggregate(prompts));
  CLogCapture log;
  prompts.QueueFile(dir.Path("out.wrk"));
  ASSERT_TRUE(dlg.OnGenerateFile(prompts));
  // The aggregate holds 1000.75 and the file gets 1001: values are rounded to the nearest whole
  // number on writing, not cut.
  EXPECT_EQ(ReadBytes(dir.Path("out.wrk")), "1001\n3000\n2000\n");
  prompts.QueueFile(dir.Path("no/out.wrk"));
  EXPECT_FALSE(dlg.OnGenerateFile(prompts));
  EXPECT_EQ(log.Joined(), "Writing aggregate workload " + dir.Path("out.wrk") + "...\nError Writing aggregate workload " +
                              dir.Path("no/out.wrk") + "...\n");
}

TEST_F(CompositeAggregate, TheChartShowsTheAggregateWithItsPeakAndMeanOverItsTraces) {
  EXPECT_FALSE(dlg.AggregateChart().has_value());
  dlg.mdDuration = 0.12;
  Add("a.wrt");
  ASSERT_TRUE(dlg.OnStaticAggregate(prompts));
  const std::optional<SChart> chart = dlg.AggregateChart();
  ASSERT_TRUE(chart.has_value());
  // The order is fixed: the aggregate, its peak, its mean, then one series for each trace, here
  // only one.
  ASSERT_EQ(chart->series.size(), 4u);
  EXPECT_EQ(chart->series[0].x, (std::vector<double>{0.0, 0.04, 0.08}));
  EXPECT_EQ(chart->series[0].y, (std::vector<double>{100, 200, 150}));
  // Peak and mean are level lines, so two points are enough.
  EXPECT_EQ(chart->series[1].y, (std::vector<double>{200, 200}));
  EXPECT_TRUE(chart->series[1].bDashed);
  // The unrounded mean, added up from the divided samples as SampleMean does; the whole number
  // shown in the list isn't used here.
  EXPECT_EQ(chart->series[2].y[0], 100.0 / 3 + 200.0 / 3 + 150.0 / 3);
  EXPECT_EQ(chart->series[3].strName, "a.wrt");
  // Passing false leaves out the series of the traces and keeps the first three.
  EXPECT_EQ(dlg.AggregateChart(false)->series.size(), 3u);
}

}  // namespace
}  // namespace tarve
