/*
 * Checks the commands that turn a loaded trace into a cumulative, frame size or bandwidth file,
 * down to the bytes, log lines and prompts they produce. Tests load a small trace from a temporary
 * folder through a bar, run a command with recording prompts, and then read the result back. The
 * samples are spaced 0.04 s apart, so 100 b/s corresponds to 4 bits per interval. The later tests
 * cover the overwrite question, which depends on whether the target is the loaded file itself, and
 * a target that cannot be created.
 */
#include "traffic/derived_files.h"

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

using Command = bool (*)(CPrompts&, const CTrace&, bool);

// Each output holds what arrived before its interval, so the first is 0 and the last sample, 150,
// never enters: 0, then 4, then 8 + 4 = 12. The -7 filling shows that the first element is written
// too.
TEST(CumulativeArrivals, ProductFirstThenSumAndTheLastSampleLeftOut) {
  const std::vector<double> samples{100, 200, 150};
  std::vector<double> out(3, -7.0);
  CumulativeArrivals(samples, out, 0.04);
  EXPECT_EQ(out, (std::vector<double>{0.0, 100 * 0.04 + 0.0, 200 * 0.04 + 100 * 0.04}));
  // An interval whose products are inexact: the order of the operations decides the bits.
  const std::vector<double> odd{0.1, 0.2, 0.3, 0.7};
  // The loop repeats the product-then-sum steps and compares exactly, so regrouping the
  // arithmetic, for instance summing first and multiplying once, could fail here by a last bit.
  std::vector<double> got(4);
  CumulativeArrivals(odd, got, 1.0 / 3.0);
  double dExpected = 0.0;
  for (size_t i = 1; i < 4; ++i) {
    dExpected = odd[i - 1] * (1.0 / 3.0) + dExpected;
    EXPECT_EQ(got[i], dExpected) << i;
  }
}

// One run of a command: how the trace is loaded, then what must appear on disk, in the log and in
// the prompt. The unit flag belongs to loading and the line flag to writing.
struct SCommandCase {
  const char* pszName;
  Command command;
  const char* pszTraceName;  // the loaded file
  bool bAsBandwidth;
  const char* pszContent;
  bool bLine;
  const char* pszWritten;  // derived file name
  const char* pszBytes;
  const char* pszTitle;
  const char* pszConfirmation;  // with %s for the path and the separator words
};

// Conversions go through the 0.04 s interval: 200 b/s becomes 8 bits, and 6 bits become 150 b/s.
// In line layout a space follows each value, the last one included, and no newline ends the file.
TEST(DerivedFiles, WorkedExamplesWriteLogAndConfirm) {
  const SCommandCase cases[] = {
      {"cumulative column", GenerateCumulative, "t.wrt", false, "4\n8\n6\n", false, "t.acu", "0\n4\n12\n",
       "Cumulative file generation...", "The cumulate file has been correctly generated\nFilename <%s>\n\t**%s**"},
      {"cumulative line", GenerateCumulative, "t.wrt", false, "4\n8\n6\n", true, "t.acu", "0 4 12 ",
       "Cumulative file generation...", "The cumulate file has been correctly generated\nFilename <%s>\n\t**%s**"},
      {"frame size", WriteAsFrameSize, "t.wrk", true, "100\n200\n150\n", false, "t.wrt", "4\n8\n6\n",
       "Frame size file generation...", "The Frame Size file has been correctly generated\nFilename <%s>\n\t**%s**"},
      {"bandwidth", WriteAsBandwidth, "t.wrt", false, "4\n8\n6\n", true, "t.wrk", "100 200 150 ",
       "Bandwidth file generation...", "The bandwidth file has been correctly generated\nFilename <%s>\n\t**%s**"},
      // Frame sizes are truncated at load: 10.3 bits at 25/s give 257 b/s, 0.5 bits 12 b/s.
      {"bandwidth truncated", WriteAsBandwidth, "h.wrt", false, "10.3\n0.5\n", false, "h.wrk", "257\n12\n",
       "Bandwidth file generation...", "The bandwidth file has been correctly generated\nFilename <%s>\n\t**%s**"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    TempDir dir;
    CTrafficBar bar;
    TracePtr pTrace = LoadTraceFile(bar, dir.Path(c.pszTraceName), c.pszContent, c.bAsBandwidth);
    ASSERT_TRUE(pTrace);
    // A copy is needed, since comparing the trace with itself afterwards would show nothing.
    const std::vector<double> before = pTrace->mpdSamples;
    CRecordingPrompts prompts;
    CLogCapture log;
    ASSERT_TRUE(c.command(prompts, *pTrace, c.bLine));
    const std::string strPath = dir.Path(c.pszWritten);
    EXPECT_EQ(ReadBytes(strPath), c.pszBytes);
    const char* pszWords = c.bLine ? "Values separated by Space" : "Values Separated by \\n";
    // The whole list is compared, so an extra or missing log line fails as well.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{c.pszTitle, "  Filename = <" + strPath + ">   " + pszWords}));
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Information);
    std::string strExpected = c.pszConfirmation;
    // The order matters: the first replacement removes the first %s, so the second search finds
    // the one meant for the separator words.
    strExpected.replace(strExpected.find("%s"), 2, strPath);
    strExpected.replace(strExpected.find("%s"), 2, pszWords);
    EXPECT_EQ(prompts.Records()[0].strText, strExpected);
    EXPECT_EQ(pTrace->mpdSamples, before);  // the loaded samples are not changed
  }
}

TEST(DerivedFiles, SeparatorWordsHoldABackslashAndN) {
  EXPECT_STREQ(SeparatorWords(true), "Values separated by Space");
  EXPECT_STREQ(SeparatorWords(false), "Values Separated by \\n");
}

// The frame 10.3 is written as the whole rate 257, so the text loses no digits, and reading it at
// 25 samples per second must give bit-identical frames. The 0 checks that an empty interval
// survives the trip.
TEST(DerivedFiles, FrameSizesWrittenAsBandwidthReadBackAsTheSameSamples) {
  TempDir dir;
  CTrafficBar bar;
  TracePtr pFrames = LoadTraceFile(bar, dir.Path("v.wrt"), "4\n8\n6\n10.3\n0\n", false);
  ASSERT_TRUE(pFrames);
  CRecordingPrompts prompts;
  ASSERT_TRUE(WriteAsBandwidth(prompts, *pFrames, false));
  CTrafficBar back;
  uint32_t uCount = back.SetTracePath(dir.Path("v.wrk"));
  ASSERT_TRUE(back.LoadTrace(uCount, 25, true, false));
  EXPECT_EQ(back.Trace()->mpdSamples, pFrames->mpdSamples);
}

// The old content is longer than the new, so a write that did not truncate the file would leave a
// visible tail. The single record is the confirmation, not a question.
TEST(DerivedFiles, AnOtherExistingDerivedFileIsOverwrittenWithoutAQuestion) {
  TempDir dir;
  CTrafficBar bar;
  TracePtr pTrace = LoadTraceFile(bar, dir.Path("t.wrt"), "4\n8\n6\n", false);
  test::WriteBytes(dir.Path("t.acu"), "old content that is longer\n");
  CRecordingPrompts prompts;
  ASSERT_TRUE(GenerateCumulative(prompts, *pTrace, false));
  EXPECT_EQ(ReadBytes(dir.Path("t.acu")), "0\n4\n12\n");
  ASSERT_EQ(prompts.Records().size(), 1u);
  EXPECT_EQ(prompts.Records()[0].eKind, SPromptRecord::EKind::Message);
}

// The derived name is the loaded file itself: a .wrt read as bandwidth written as frame
// sizes, a .wrk read as frame sizes written as bandwidth.
TEST(DerivedFiles, TheLoadedTraceIsOverwrittenOnlyAfterAYes) {
  // Here the unit flag contradicts the file name, which makes the derived path equal the source
  // path. Read as rates, 100 gives 100 x 0.04 = 4 bits; read as frame sizes, 100 gives 100 x 25 =
  // 2500 b/s.
  struct SCase {
    const char* pszName;
    Command command;
    bool bAsBandwidth;
    const char* pszWrittenOnYes;
  } cases[] = {
      {"t.wrt", WriteAsFrameSize, true, "4\n8\n6\n"},
      {"t.wrk", WriteAsBandwidth, false, "2500\n5000\n3750\n"},
  };
  const std::string strContent = "100\n200\n150\n";
  for (const auto& c : cases) {
    for (bool bYes : {false, true}) {
      SCOPED_TRACE(std::string(c.pszName) + (bYes ? " yes" : " no"));
      TempDir dir;
      CTrafficBar bar;
      const std::string strPath = dir.Path(c.pszName);
      TracePtr pTrace = LoadTraceFile(bar, strPath, strContent, c.bAsBandwidth);
      ASSERT_TRUE(pTrace);
      CRecordingPrompts prompts;
      // The answer has to be queued before the command runs, because the question is asked inside
      // it.
      prompts.QueueAnswer(bYes);
      CLogCapture log;
      EXPECT_EQ(c.command(prompts, *pTrace, false), bYes);
      ASSERT_GE(prompts.Records().size(), 1u);
      EXPECT_EQ(prompts.Records()[0].eKind, SPromptRecord::EKind::Question);
      EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning);
      EXPECT_EQ(prompts.Records()[0].strText, "The file " + strPath + " is the loaded trace. Overwrite it?");
      if (bYes) {
        EXPECT_EQ(ReadBytes(strPath), c.pszWrittenOnYes);
        EXPECT_EQ(log.Texts().size(), 2u);
      } else {
        EXPECT_EQ(ReadBytes(strPath), strContent);
        // An empty log after a no shows that the question precedes the title line.
        EXPECT_TRUE(log.Texts().empty());
        EXPECT_EQ(prompts.Records().size(), 1u);
      }
    }
  }
}

// Paths are matched by the file they lead to, not by their text. No answer is queued, so the
// expected false also shows that an unanswered question counts as a no.
TEST(DerivedFiles, MayOverwriteSeesThroughOtherSpellingsAndLinks) {
  TempDir dir;
  CTrafficBar bar;
  const std::string strPath = dir.Path("t.wrt");
  TracePtr pTrace = LoadTraceFile(bar, strPath, "1\n", true);
  // The folder must exist for the path through sub/.. to resolve, and the link must point at the
  // loaded file.
  std::filesystem::create_directory(dir.Path("sub"));
  std::filesystem::create_symlink(strPath, dir.Path("link.wrt"));
  const std::string same[] = {dir.Path("sub/../t.wrt"), dir.Path("./t.wrt"), dir.Path("link.wrt")};
  for (const auto& strSame : same) {
    CRecordingPrompts prompts;
    EXPECT_FALSE(MayOverwrite(prompts, *pTrace, strSame)) << strSame;
    EXPECT_EQ(prompts.Records().size(), 1u) << strSame;
  }
  // None of these exists, and T.wrt is a different file only where the file system distinguishes
  // case.
  const std::string other[] = {dir.Path("t.wrk"), dir.Path("sub/t.wrt"), dir.Path("T.wrt")};
  for (const auto& strOther : other) {
    CRecordingPrompts prompts;
    EXPECT_TRUE(MayOverwrite(prompts, *pTrace, strOther)) << strOther;
    EXPECT_TRUE(prompts.Records().empty()) << strOther;
  }
}

TEST(DerivedFiles, AFileThatCannotBeCreatedIsAnErrorAndLogsOnlyTheTitle) {
  TempDir dir;
  CTrafficBar bar;
  TracePtr pTrace = LoadTraceFile(bar, dir.Path("t.wrt"), "4\n8\n6\n", false);
  // A folder of that name makes opening the file for writing fail without relying on permissions.
  std::filesystem::create_directory(dir.Path("t.acu"));  // a folder where the file should go
  CRecordingPrompts prompts;
  CLogCapture log;
  EXPECT_FALSE(GenerateCumulative(prompts, *pTrace, false));
  // The title is logged before the file is opened and the file name line only after success, so
  // just one line remains.
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Cumulative file generation..."}));
  ASSERT_EQ(prompts.Records().size(), 1u);
  EXPECT_EQ(prompts.Records()[0].strText, "File error\nFile " + dir.Path("t.acu"));
  EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Error);
}

}  // namespace
}  // namespace tarve
