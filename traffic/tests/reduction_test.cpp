/*
 * Compares the selection-based reduction with a slow one that follows the definition search by
 * search, then checks the dialog built on it. The slow version is first held against hand-worked
 * examples, so that it can serve as the reference for hundreds of random traces. The dialog tests
 * follow the order of use: reduce, read the statistics, write. They also check what happens before
 * the first reduction, after a refused rate, and when another trace is loaded between reducing and
 * writing.
 */
#include "traffic/reduction.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "base/log.h"
#include "base/numbers.h"
#include "base/random15.h"
#include "traffic/tests/test_files.h"
#include "traffic/tests/trace_fixture.h"
#include "traffic/trace_files.h"
#include "traffic/traffic_info_dlg.h"

namespace tarve {
namespace {

using test::LoadTraceFile;
using test::ReadBytes;
using test::TempDir;

// The definition step by step: k peak searches, the index kept from one search to the next
// (none before the first search that finds a sample above 0), then every -1 becomes last.
void ReduceByDefinition(std::vector<double>& values, double dFraction) {
  // The count uses the same expression as the code under test, so both round a fraction the same
  // way and differ only in how they find the samples.
  const uint32_t uK = TruncU32(static_cast<double>(values.size()) * dFraction);
  constexpr uint32_t NONE = std::numeric_limits<uint32_t>::max();
  // It lives outside the loop because a search that finds nothing above 0 leaves it as it was.
  uint32_t uIndex = NONE;
  double dLast = 0.0;
  for (uint32_t j = 0; j < uK; ++j) {
    double dMean = 0.0;
    const double dPeak = TraceStatistics(values, dMean, uIndex);
    // Without the check, a trace with nothing above 0 would be indexed with NONE, far out of
    // range. Once the samples above 0 run out, the old index is only marked again while the peak
    // becomes 0.
    if (uIndex != NONE) values[uIndex] = -1.0;
    dLast = dPeak;
  }
  for (double& d : values)
    if (d == -1.0) d = dLast;
}

// Comparing bit patterns is stricter than comparing doubles, since 0.0 and -0.0 count as equal
// there but differ here. memcpy reads the representation without breaking aliasing rules.
std::vector<uint64_t> Bits(const std::vector<double>& values) {
  std::vector<uint64_t> bits(values.size());
  std::memcpy(bits.data(), values.data(), values.size() * sizeof(double));
  return bits;
}

// In -1, 10, 20, 30 at 0.5, k is 2: 30 and 20 are taken, the last is 20, and the -1 turns into 20
// as well. In 4, 0, 0, 8 at 0.75, k is 3 but only two samples lie above 0, so the third search
// finds 0 and both drop to 0.
TEST(ReduceTrace, ExamplesOfTheDefinition) {
  struct SCase {
    const char* pszName;
    std::vector<double> values;
    double dFraction;
    std::vector<double> expected;
  } cases[] = {
      {"worked example 40 %", {100, 200, 150, 300, 50}, 0.4, {100, 200, 150, 200, 50}},
      {"k = 0 leaves the trace", {100, 200, 150, 300, 50}, 0.1, {100, 200, 150, 300, 50}},
      {"equal largest taken in index order", {300, 300, 100}, 1.0 / 3.0, {300, 300, 100}},
      {"100 % gives the smallest", {5, 9, 7}, 1.0, {5, 5, 5}},
      {"100 % with a zero gives zeros", {5, 0, 7}, 1.0, {0, 0, 0}},
      {"k beyond the samples above 0", {4, 0, 0, 8}, 0.75, {0, 0, 0, 0}},
      {"a -1 in the file becomes last too", {-1, 10, 20, 30}, 0.5, {20, 10, 20, 20}},
      {"a -1 with k = 0 becomes 0", {-1, 10}, 0.0, {0, 10}},
      {"nothing above 0: nothing lowered", {0, -3, -1}, 1.0, {0, -3, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    // The reduction works in place, so each version gets its own copy of the case.
    std::vector<double> values = c.values;
    ReduceTrace(values, c.dFraction);
    EXPECT_EQ(values, c.expected);
    std::vector<double> plain = c.values;
    ReduceByDefinition(plain, c.dFraction);
    EXPECT_EQ(plain, c.expected);
  }
}

// The seed is fixed, so a failure comes back on the next run, and the message names the trial,
// size and k to look at.
TEST(ReduceTrace, MatchesTheDefinitionOnRandomTraces) {
  CRandom15 random(12345);
  auto Next = [&random] { return random.Next(); };
  // Values around the special cases: zero, the -1 used as a mark, another negative, a tiny value
  // that still counts as above 0, and a repeated 7.0 for ties.
  const double pool[] = {0.0, -1.0, -2.5, 1e-300, 0.5, 7.0, 7.0, 100.0, 1e9};
  for (int iTrial = 0; iTrial < 600; ++iTrial) {
    const size_t n = 1 + Next() % 40;
    std::vector<double> values(n);
    const uint32_t uRange = 1 + Next() % 12;  // few distinct values: many ties
    for (double& d : values) {
      uint32_t r = Next();
      // Since 4 and 9 share no factor, choosing by r % 4 still leaves every pool entry reachable
      // by r % 9. The cast comes before the subtraction, so a remainder of 0 gives -1.0 and does
      // not wrap as an unsigned number would.
      d = (r % 4 == 0) ? pool[r % 9] : static_cast<double>(Next() % uRange) - 1.0;
    }
    // Running to n + 2 covers fractions above 1, where there are more searches than samples: n = 4
    // and k = 6 gives 6.5 / 4 = 1.625.
    for (uint32_t k = 0; k <= n + 2; ++k) {
      // A fraction giving k for n samples: (k + 0.5) / n, below the next integer.
      const double dFraction = (static_cast<double>(k) + 0.5) / static_cast<double>(n);
      std::vector<double> fast = values, plain = values;
      ReduceTrace(fast, dFraction);
      ReduceByDefinition(plain, dFraction);
      ASSERT_EQ(Bits(fast), Bits(plain)) << "trial " << iTrial << " n " << n << " k " << k;
    }
  }
}

// With 40 % of 5 samples k is 2, so 300 drops to 200. The mean is then 700 / 5 = 140, the largest
// frame 200 x 0.04 = 8, and the burst rate 200 / 140.
TEST(CTrafficReductionDlg, ReduceFillsTheStatisticsAndLogs) {
  TempDir dir;
  CTrafficBar bar;
  ASSERT_TRUE(LoadTraceFile(bar, dir.Path("r.wrk"), "100\n200\n150\n300\n50\n", true));
  CTrafficReductionDlg dlg(bar);
  dlg.mdReduction = 40.0;
  CRecordingPrompts prompts;
  CLogCapture log;
  dlg.OnReduce(prompts);
  EXPECT_TRUE(prompts.Records().empty());
  EXPECT_EQ(dlg.Reduced(), (std::vector<double>{100, 200, 150, 200, 50}));
  EXPECT_EQ(dlg.muPeakRate, 200u);
  EXPECT_EQ(dlg.muMeanRate, 140u);
  EXPECT_EQ(dlg.muMaxFrame, 8u);
  EXPECT_EQ(dlg.muMeanFrame, 6u);  // 140 x 0.04 = 5.6
  // The field shows 15 significant digits, while the log line rounds the same ratio to 1.43.
  EXPECT_EQ(dlg.BurstRateText(), "1.42857142857143");
  EXPECT_EQ(log.Texts(),
            (std::vector<std::string>{
                "Traffic reduction...", "  Reduction = 40.0000%",
                "  Peak rate= 200 b/s  Mean Rate= 140 b/s    Max.Frame = 8 bits  Mean Frame = 6 bits Burst rate =       1.43"}));
  // The loaded trace is never changed, and reductions do not accumulate.
  EXPECT_EQ(bar.Trace()->mpdSamples, (std::vector<double>{100, 200, 150, 300, 50}));
  dlg.mdReduction = 20.0;
  dlg.OnReduce(prompts);
  EXPECT_EQ(dlg.Reduced(), (std::vector<double>{100, 200, 150, 300, 50}));  // k = 1: 300 stays 300
}

TEST(CTrafficReductionDlg, StatisticsUseTheIntegerPartsAndAZeroMeanHasNoBurstRate) {
  TempDir dir;
  CTrafficBar bar;
  // Mean 0.6 b/s: its integer part is 0.
  ASSERT_TRUE(LoadTraceFile(bar, dir.Path("z.wrk"), "0\n0\n3\n0\n0\n", true));
  CTrafficReductionDlg dlg(bar);
  // At 100 % k is 5 but only one sample is above 0, so the 3 is lowered to 0 as well and peak and
  // mean are both 0.
  dlg.mdReduction = 100.0;
  CRecordingPrompts prompts;
  CLogCapture log;
  dlg.OnReduce(prompts);
  EXPECT_EQ(dlg.muPeakRate, 0u);
  EXPECT_EQ(dlg.muMeanRate, 0u);
  EXPECT_FALSE(dlg.mbBurstRateDefined);
  EXPECT_EQ(dlg.BurstRateText(), BURST_RATE_UNDEFINED);
  ASSERT_EQ(log.Texts().size(), 3u);
  EXPECT_EQ(log.Texts()[1], "  Reduction = 100.0000%");
  EXPECT_EQ(log.Texts()[2], std::string("  Peak rate= 0 b/s  Mean Rate= 0 b/s    Max.Frame = 0 bits  Mean Frame = 0 "
                                        "bits Burst rate = ") +
                                BURST_RATE_UNDEFINED);
  // P = 7 and A = 3 from 7.9 and 3.98: the burst rate is 7 / 3, not 7.9 / 3.98.
  ASSERT_TRUE(LoadTraceFile(bar, dir.Path("f.wrk"), "7.9\n0.06\n", true));
  dlg.mdReduction = 1.0;  // k = 0, the trace is taken as it is
  dlg.OnReduce(prompts);
  EXPECT_EQ(dlg.muPeakRate, 7u);
  EXPECT_EQ(dlg.muMeanRate, 3u);
  EXPECT_EQ(dlg.mdBurstRate, 7.0 / 3.0);
}

// NaN is neither equal to 0 nor inside the range, so it must get the range message and not the one
// for a missing rate.
TEST(CTrafficReductionDlg, RefusedRatesAndWriteBeforeReduce) {
  TempDir dir;
  CTrafficBar bar;
  ASSERT_TRUE(LoadTraceFile(bar, dir.Path("r.wrk"), "100\n200\n", true));
  CTrafficReductionDlg dlg(bar);
  {
    CRecordingPrompts prompts;
    CLogCapture log;
    EXPECT_FALSE(dlg.OnWriteToFile(prompts));  // nothing reduced yet
    EXPECT_TRUE(prompts.Records().empty());
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.Path("r.red")));
  }
  struct SCase {
    double dReduction;
    const char* pszMessage;
  } cases[] = {{0.0, REDUCTION_MISSING},
               {-5.0, REDUCTION_OUT_OF_RANGE},
               {100.5, REDUCTION_OUT_OF_RANGE},
               {std::numeric_limits<double>::quiet_NaN(), REDUCTION_OUT_OF_RANGE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dReduction);
    // The same dialog goes through every case, so the final check also shows that no refusal
    // leaves a reduced copy behind.
    dlg.mdReduction = c.dReduction;
    CRecordingPrompts prompts;
    CLogCapture log;
    dlg.OnReduce(prompts);
    EXPECT_TRUE(log.Texts().empty());
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].strText, c.pszMessage);
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning);
    EXPECT_FALSE(dlg.HasReduced());
  }
}

TEST(CTrafficReductionDlg, WriteToFileUsesTheReducedTracesRedFile) {
  for (bool bLine : {false, true}) {
    TempDir dir;
    CTrafficBar bar;
    ASSERT_TRUE(LoadTraceFile(bar, dir.Path("r.wrk"), "100\n200\n150\n300\n50\n", true));
    CTrafficReductionDlg dlg(bar);
    dlg.mdReduction = 40.0;
    dlg.mbInALine = bLine;
    CRecordingPrompts prompts;
    dlg.OnReduce(prompts);
    // A trace loaded after "&Reduce": the reduced copy still belongs to the first one.
    ASSERT_TRUE(LoadTraceFile(bar, dir.Path("other.wrk"), "1\n", true));
    // The capture starts after the reduction, so only the lines of the write are expected.
    CLogCapture log;
    ASSERT_TRUE(dlg.OnWriteToFile(prompts));
    const std::string strPath = dir.Path("r.red");
    EXPECT_EQ(ReadBytes(strPath), bLine ? "100 200 150 200 50 " : "100\n200\n150\n200\n50\n");
    // Taking the name from the bar's current trace would have produced this file instead.
    EXPECT_FALSE(std::filesystem::exists(dir.Path("other.red")));
    const std::string strWords = bLine ? "Values separated by Space" : "Values Separated by \\n";
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Reduced traffic file generation (as bandwidth)...",
                                                     "  Filename = <" + strPath + ">   " + strWords}));
    // The recorder was already in use during the reduction, so a single record also shows that a
    // successful reduce asks and reports nothing.
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].strText,
              "The reduced traffic file has been correctly generated (as bandwidth)\nFilename <" + strPath +
                  ">\n\t**" + strWords + "**");
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Information);
    // The next "&Reduce" takes the bar's current trace.
    dlg.mdReduction = 100.0;
    // One sample at 100 % gives k = 1, and the largest of one value is itself, so the result is
    // just 1.
    dlg.OnReduce(prompts);
    EXPECT_EQ(dlg.Reduced(), (std::vector<double>{1}));
  }
}

}  // namespace
}  // namespace tarve
