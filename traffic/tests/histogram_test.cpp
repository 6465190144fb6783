/*
 * Checks how samples are counted into classes, how the counts are laid out as text, and how the
 * dialog combines both into a .hst file. The free functions are tested on plain vectors, while the
 * dialog tests load a trace into a temporary folder and inspect the file, log and prompts. One
 * trace, 100, 200, 150 and 0, runs through most of them: with 4 classes it gives a width of 50 and
 * counts 1, 0, 1, 2, the same numbers as in the expected texts.
 */
#include "traffic/histogram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "base/log.h"
#include "traffic/tests/test_files.h"
#include "traffic/tests/trace_fixture.h"

namespace tarve {
namespace {

using test::LoadTraceFile;
using test::ReadBytes;
using test::TempDir;

// The width is the peak divided by the number of classes, cut to an integer, and whatever lies
// past the last class is counted in it. For a peak of 10 and 3 classes the width is 3: the sample
// 3 falls in class 1, 6.9 and 7 in class 2, and 10, which would be class 3, also in class 2. A
// width of 0 puts everything in the last class, negative samples included.
TEST(TraceHistogram, ClassesFromZeroToThePeak) {
  struct SCase {
    const char* pszName;
    std::vector<double> samples;
    uint32_t uClasses;
    uint32_t uWidth;
    std::vector<uint32_t> counts;
  } cases[] = {
      {"worked example", {100, 200, 150, 0}, 4, 50, {1, 0, 1, 2}},
      {"peak below the classes: width 0, all in the last", {3, 1, 0, 2}, 5, 0, {0, 0, 0, 0, 4}},
      {"one class", {5, 7, 9}, 1, 9, {3}},
      {"peak in the last class with an inexact width", {10, 3, 6.9, 7}, 3, 3, {0, 1, 3}},
      {"no sample above 0", {0, -5, 0}, 2, 0, {0, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    // Filling with 99 shows that old contents are cleared and not added to.
    std::vector<uint32_t> counts(c.uClasses, 99);
    EXPECT_EQ(TraceHistogram(c.samples, counts), c.uWidth);
    EXPECT_EQ(counts, c.counts);
  }
}

// Counts 1, 0, 1 and 2 of four samples in classes of width 50, in both layouts.
const char* const COLUMN_TEXT =
    "   Classes |      Count |      % |  %Cumulative \n"
    "----------------------------------------------- \n"
    "         0 |          1 |  25.00 |  25.00\n"
    "        50 |          0 |   0.00 |  25.00\n"
    "       100 |          1 |  25.00 |  50.00\n"
    "       150 |          2 |  50.00 | 100.00\n";
const char* const LINE_TEXT =
    "Classes: 0 50 100 150\n"
    "Counts: 1 0 1 2\n"
    "%:  25.00   0.00  25.00  50.00\n"
    "%Cumulative:  25.00  25.00  50.00 100.00\n";

// The arguments after the counts are the class width, the number of samples and the layout flag;
// shares are relative to that number, so 1 of 4 prints 25.00. The third lower bound of the last
// check, 2 x 4000000000, exceeds 32 bits, and its prefix of 32 characters ends exactly after that
// bound.
TEST(HistogramText, BothLayoutsByteForByte) {
  const std::vector<uint32_t> counts{1, 0, 1, 2};
  EXPECT_EQ(HistogramText(counts, 50, 4, false), COLUMN_TEXT);
  EXPECT_EQ(HistogramText(counts, 50, 4, true), LINE_TEXT);
  // Thirds: the cumulative share adds exact shares, 33.33 + 33.33 + 33.33 prints 100.00.
  EXPECT_EQ(HistogramText(std::vector<uint32_t>{1, 1, 1}, 1, 3, true),
            "Classes: 0 1 2\nCounts: 1 1 1\n%:  33.33  33.33  33.33\n%Cumulative:  33.33  66.67 100.00\n");
  // Bounds near the 32-bit limit do not wrap.
  EXPECT_EQ(HistogramText(std::vector<uint32_t>{0, 0, 1}, 4000000000u, 1, true).substr(0, 32),
            "Classes: 0 4000000000 8000000000");
}

// The bin size stays 0 until a write computes it: a peak of 200 over 4 classes gives 50. The rest
// of the test compares the file, the log and the confirmation in both layouts.
TEST(CHistogramDlg, WriteFileLogsConfirmsAndShowsTheBinSize) {
  for (bool bLines : {false, true}) {
    SCOPED_TRACE(bLines);
    TempDir dir;
    CTrafficBar bar;
    TracePtr pTrace = LoadTraceFile(bar, dir.Path("h.wrk"), "100\n200\n150\n0\n", true);
    ASSERT_TRUE(pTrace);
    CHistogramDlg dlg(pTrace);
    EXPECT_EQ(dlg.muClasses, 20u);
    EXPECT_EQ(dlg.muBinSize, 0u);
    EXPECT_FALSE(dlg.mbWriteInLines);
    dlg.muClasses = 4;
    dlg.mbWriteInLines = bLines;
    CRecordingPrompts prompts;
    CLogCapture log;
    ASSERT_TRUE(dlg.OnWriteFile(prompts));
    EXPECT_EQ(dlg.muBinSize, 50u);
    const std::string strPath = dir.Path("h.hst");
    // The samples 100, 200, 150 and 0 in classes of 50: counts 1, 0, 1 and 2.
    EXPECT_EQ(ReadBytes(strPath), bLines ? LINE_TEXT : COLUMN_TEXT);
    const std::string strWords = bLines ? "Values separated by Space" : "Values Separated by \\n";
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Histogram file generation (as bandwidth)...",
                                                     "  Class = 4   Bin Size = 50",
                                                     "  Filename = <" + strPath + ">   " + strWords}));
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Information);
    EXPECT_EQ(prompts.Records()[0].strText,
              "The histogram file has been correctly generated (as bandwidth)\nFilename <" + strPath + ">\n\t**" +
                  strWords + "**");
  }
}

TEST(CHistogramDlg, RefusalsAndFileErrors) {
  TempDir dir;
  CTrafficBar bar;
  TracePtr pTrace = LoadTraceFile(bar, dir.Path("h.wrk"), "100\n200\n150\n0\n", true);
  CHistogramDlg dlg(pTrace);
  {
    // Zero classes would mean a division by zero, so the request must be refused before any log
    // line or file appears.
    dlg.muClasses = 0;
    CRecordingPrompts prompts;
    CLogCapture log;
    EXPECT_FALSE(dlg.OnWriteFile(prompts));
    EXPECT_TRUE(log.Texts().empty());
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].strText, HISTOGRAM_NO_CLASSES);
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning);
    EXPECT_FALSE(std::filesystem::exists(dir.Path("h.hst")));
  }
  {
    // With a folder in the way the write fails after counting: the bin size is already set, yet
    // the log stays empty because this command logs nothing when the file cannot be opened.
    std::filesystem::create_directory(dir.Path("h.hst"));
    dlg.muClasses = 4;
    CRecordingPrompts prompts;
    CLogCapture log;
    EXPECT_FALSE(dlg.OnWriteFile(prompts));
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_EQ(dlg.muBinSize, 50u);  // still shown
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].strText, "File error\nFile " + dir.Path("h.hst"));
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Error);
  }
}

// The limit itself is accepted and one above it refused. The largest 32-bit value would otherwise
// ask for about 16 GiB of 4-byte counters.
TEST(CHistogramDlg, ClassCountsAboveTheLimitAreRefusedBeforeCounting) {
  TempDir dir;
  CTrafficBar bar;
  TracePtr pTrace = LoadTraceFile(bar, dir.Path("h.wrk"), "100\n200\n150\n0\n", true);
  const struct {
    uint32_t uClasses;
    const char* pszRefusal;  // null: written
  } cases[] = {{100001, "Please, introduce a number of classes of at most 100000"},
               {4294967295u, "Please, introduce a number of classes of at most 100000"},
               {100000, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uClasses);
    // The folder is shared by all cases, so a file from an earlier case must not satisfy or spoil
    // the existence check.
    std::filesystem::remove(dir.Path("h.hst"));
    CHistogramDlg dlg(pTrace);
    dlg.muClasses = c.uClasses;
    CRecordingPrompts prompts;
    CLogCapture log;
    EXPECT_EQ(dlg.OnWriteFile(prompts), c.pszRefusal == nullptr);
    ASSERT_EQ(prompts.Records().size(), 1u);
    if (c.pszRefusal) {
      EXPECT_EQ(prompts.Records()[0].strText, c.pszRefusal);
      EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning);
      EXPECT_TRUE(log.Texts().empty());
      EXPECT_FALSE(std::filesystem::exists(dir.Path("h.hst")));
    } else {
      EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Information);
      EXPECT_EQ(dlg.muBinSize, 0u);  // a peak of 200 b/s over 100000 classes
    }
  }
}

// The derived name of odd.hst is odd.hst, so writing would replace the source. Nothing is queued
// as an answer, which counts as a no, and the file must keep its bytes.
TEST(CHistogramDlg, ATraceNamedHstIsKeptOnNo) {
  TempDir dir;
  CTrafficBar bar;
  const std::string strPath = dir.Path("odd.hst");
  TracePtr pTrace = LoadTraceFile(bar, strPath, "100\n200\n", true);
  CHistogramDlg dlg(pTrace);
  CRecordingPrompts prompts;
  EXPECT_FALSE(dlg.OnWriteFile(prompts));
  EXPECT_EQ(ReadBytes(strPath), "100\n200\n");
  ASSERT_EQ(prompts.Records().size(), 1u);
  EXPECT_EQ(prompts.Records()[0].eKind, SPromptRecord::EKind::Question);
}

}  // namespace
}  // namespace tarve
