/*
 * Checks a shaper that sends at most a fixed number of bits per interval, keeps the excess as
 * backlog and adds intervals after the trace until the backlog is gone. The shaping function and
 * the count of added intervals are tested directly on frames, then the dialog, which reads rates,
 * shapes frames and writes rates again. The count matters because it is needed before shaping: it
 * lets the dialog refuse a rate whose output would be too long.
 */
#include "traffic/leaky_bucket.h"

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

// At 2500 b/s and 0.04 s the cap is 100 bits. For 50, 300, 0, 80 the backlog after each interval
// is 0, 200, 100 and 80, so the outputs are 50, 100, 100, 100, one added interval sends the last
// 80, and the largest backlog is 200.
TEST(ShapeLeakyBucket, OutputsTailAndLargestBacklog) {
  struct SCase {
    const char* pszName;
    std::vector<double> frames;
    double dRho;
    std::vector<double> output;
    uint64_t uLargest;
  } cases[] = {
      {"worked example", {50, 300, 0, 80}, 2500, {50, 100, 100, 100, 80}, 200},
      {"a frame of cap + x alone leaves x", {130}, 2500, {100, 30}, 30},
      {"rho above the peak: unchanged", {50, 99, 100}, 2500, {50, 99, 100}, 0},
      {"backlog a multiple of cap at the end", {400}, 2500, {100, 100, 100, 100}, 300},
      {"a small frame waits behind the backlog", {150, 10, 10}, 2500, {100, 60, 10}, 50},
      {"fractional frame passes unchanged", {7.5}, 2500, {7.5}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    // The old contents must be replaced, not appended to.
    std::vector<double> output{1, 2, 3};
    EXPECT_EQ(ShapeLeakyBucket(c.frames, output, c.dRho, 0.04), c.uLargest);
    EXPECT_EQ(output, c.output);
  }
}

TEST(ShapeLeakyBucket, ABacklogBeyondThirtyTwoBitsDoesNotWrap) {
  // Two frames of 4e9 bits with cap 1e9: 6e9 bits wait after the second interval.
  const std::vector<double> frames{4e9, 4e9};
  // In total 8e9 bits leave at 1e9 per interval, hence 8 outputs, and their sum shows that no bits
  // are lost.
  std::vector<double> output;
  EXPECT_EQ(ShapeLeakyBucket(frames, output, 1e9, 1.0), 6000000000ull);
  ASSERT_EQ(output.size(), 8u);
  double dSum = 0;
  for (double d : output) {
    EXPECT_EQ(d, 1e9);
    dSum += d;
  }
  EXPECT_EQ(dSum, 8e9);
}

// The result is the final backlog divided by the cap, rounded up: 80 / 100 gives 1 and 300 / 100
// gives 3. A rate of 24 b/s gives 0.96 bit, a cap of 0, for which the expected count is 0.
TEST(LeakyBucketDrainIntervals, CountsTheIntervalsAppendedAfterTheTrace) {
  struct SCase {
    const char* pszName;
    std::vector<double> frames;
    double dRho;
    uint64_t uDrain;
  } cases[] = {
      {"worked example: 80 bits left, cap 100", {50, 300, 0, 80}, 2500, 1},
      {"a multiple of cap", {400}, 2500, 3},
      {"nothing left", {50, 99, 100}, 2500, 0},
      {"cap 0", {400}, 24, 0},
      // One bit per interval, frames at the 32-bit limit: 100 x (2^32 - 2) bits left.
      {"far beyond the limit", std::vector<double>(100, 4e306), 25, 429496729400u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    EXPECT_EQ(LeakyBucketDrainIntervals(c.frames, c.dRho, 0.04), c.uDrain);
    // The shaper itself is only run where callers let it: a cap of at least one bit and a
    // drain within the limit.
    if (LeakyBucketCap(c.dRho, 0.04) > 0 && c.uDrain <= MAX_DRAIN_INTERVALS) {
      std::vector<double> output;
      ShapeLeakyBucket(c.frames, output, c.dRho, 0.04);
      EXPECT_EQ(output.size(), c.frames.size() + c.uDrain);
    }
  }
}

// The message's number follows from limits at load: each rate is held at 4294967295 b/s, which is
// 171798691 whole bits per interval. With one bit sent each time, 100 frames leave 100 x 171798690
// = 17179869000 bits, and as many intervals.
TEST(CLeakyBucketDlg, AnOutputThatCannotBeHeldIsRefusedBeforeShaping) {
  TempDir dir;
  CTrafficBar bar;
  std::string strSamples;
  for (int i = 0; i < 100; ++i) strSamples += "1e308\n";
  TracePtr pTrace = LoadTraceFile(bar, dir.Path("big.wrk"), strSamples, true);
  ASSERT_TRUE(pTrace);
  CLeakyBucketDlg dlg(pTrace);
  dlg.muRho = 25;
  CRecordingPrompts prompts;
  CLogCapture log;
  EXPECT_FALSE(dlg.OnGenerateFile(prompts));
  EXPECT_TRUE(log.Texts().empty());
  ASSERT_EQ(prompts.Records().size(), 1u);
  EXPECT_EQ(prompts.Records()[0].strText,
            "Rho is too small for this trace: the shaper would need 17179869000 intervals after the trace to drain "
            "its backlog, and the output can hold at most 10000000");
  EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning);
  // An empty result shows that the refusal came before any output was built.
  EXPECT_TRUE(dlg.Shaped().empty());
  EXPECT_FALSE(std::filesystem::exists(dir.Path("big.sLB")));
}

// The rates are the frames 50, 300, 0 and 80 times 25, so the file holds the shaped frames times
// 25, with one value more than the trace. The delay is the largest backlog over the rate, 200 /
// 2500 = 0.08 s.
TEST(CLeakyBucketDlg, GenerateFileWorkedExample) {
  for (bool bLine : {false, true}) {
    SCOPED_TRACE(bLine);
    TempDir dir;
    CTrafficBar bar;
    TracePtr pTrace = LoadTraceFile(bar, dir.Path("s.wrk"), "1250\n7500\n0\n2000\n", true);
    ASSERT_TRUE(pTrace);
    CLeakyBucketDlg dlg(pTrace);
    EXPECT_EQ(dlg.muRho, 0u);
    dlg.muRho = 2500;
    dlg.mbInOneLine = bLine;
    CRecordingPrompts prompts;
    CLogCapture log;
    ASSERT_TRUE(dlg.OnGenerateFile(prompts));
    EXPECT_EQ(dlg.muSigma, 200u);
    EXPECT_EQ(dlg.mdDelay, 0.08);
    const std::string strPath = dir.Path("s.sLB");
    EXPECT_EQ(ReadBytes(strPath), bLine ? "1250 2500 2500 2500 2000 " : "1250\n2500\n2500\n2500\n2000\n");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{bLine ? "Traffic shaped generation in one line "
                                                           : "Traffic shaped generation in one column",
                                                     "  Sigma = 200 Delay = 0.080000",
                                                     "  The filename is: " + strPath}));
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].strText, "The filename is: " + strPath);
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Information);
  }
}

// A missing rate and one too small to send a whole bit are separate cases with different icons,
// and neither may log or create a file.
TEST(CLeakyBucketDlg, RefusalsAndFileError) {
  TempDir dir;
  CTrafficBar bar;
  TracePtr pTrace = LoadTraceFile(bar, dir.Path("s.wrk"), "1250\n7500\n", true);
  CLeakyBucketDlg dlg(pTrace);
  struct SCase {
    uint32_t uRho;
    const char* pszMessage;
    EIcon eIcon;
  } cases[] = {{0, "Introduce Rho value", EIcon::Information}, {24, RHO_TOO_SMALL, EIcon::Warning}};
  for (const auto& c : cases) {
    dlg.muRho = c.uRho;
    CRecordingPrompts prompts;
    CLogCapture log;
    EXPECT_FALSE(dlg.OnGenerateFile(prompts));
    EXPECT_TRUE(log.Texts().empty());
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].strText, c.pszMessage);
    EXPECT_EQ(prompts.Records()[0].eIcon, c.eIcon);
    EXPECT_FALSE(std::filesystem::exists(dir.Path("s.sLB")));
  }
  // 25 b/s sends one bit per interval: accepted.
  std::filesystem::create_directory(dir.Path("s.sLB"));
  dlg.muRho = 25;
  CRecordingPrompts prompts;
  CLogCapture log;
  EXPECT_FALSE(dlg.OnGenerateFile(prompts));
  // The first frame leaves 49 bits, and the second makes it 49 + 300 - 1 = 348. Sigma is filled in
  // although the write then fails.
  EXPECT_EQ(dlg.muSigma, 348u);  // frames 50 and 300, one bit out per interval
  ASSERT_EQ(log.Texts().size(), 3u);
  // The path of the failed file appears in the log only, while the prompt just says that there was
  // an error.
  EXPECT_EQ(log.Texts()[2], "  File error: " + dir.Path("s.sLB"));
  ASSERT_EQ(prompts.Records().size(), 1u);
  EXPECT_EQ(prompts.Records()[0].strText, "File error");
  EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Error);
}

// The trace already has the output's extension, so the target is the loaded file. The unanswered
// question counts as a no and the source stays as it was.
TEST(CLeakyBucketDlg, ATraceNamedSlbIsKeptOnNo) {
  TempDir dir;
  CTrafficBar bar;
  const std::string strPath = dir.Path("x.sLB");
  TracePtr pTrace = LoadTraceFile(bar, strPath, "1250\n", true);
  CLeakyBucketDlg dlg(pTrace);
  dlg.muRho = 2500;
  CRecordingPrompts prompts;
  EXPECT_FALSE(dlg.OnGenerateFile(prompts));
  EXPECT_EQ(ReadBytes(strPath), "1250\n");
  ASSERT_EQ(prompts.Records().size(), 1u);
  EXPECT_EQ(prompts.Records()[0].eKind, SPromptRecord::EKind::Question);
}

}  // namespace
}  // namespace tarve
