/*
 * Checks how CTrafficBar turns a text file with one sample per line into a CTrace, and what it
 * logs on the way. Loading takes two steps: SetTracePath takes a pending path and returns its
 * sample count, then LoadTrace reads that file and replaces the current trace if it succeeds. The
 * tests write small files into a temporary folder, run both steps and compare samples, statistics
 * and log lines exactly. Refused loads and traces still held after a newer load are covered too,
 * since callers rely on a trace staying whole while they hold it.
 */
#include "traffic/traffic_bar.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/log.h"
#include "traffic/tests/test_files.h"

namespace tarve {
namespace {

using test::TempDir;
using test::WriteBytes;

TEST(TrafficBar, WorkedExampleLoadsLogsAndNamesTheDerivedFiles) {
  TempDir dir;
  std::string strPath = dir.Path("news.wrt");
  WriteBytes(strPath, "# news\n4\n8\n6\n");
  CTrafficBar bar;
  EXPECT_FALSE(bar.HasTrace());
  // The file has four lines, but the one starting with # is not counted, so 3 is also the frame
  // count to pass on to LoadTrace.
  EXPECT_EQ(bar.SetTracePath(strPath), 3u);
  EXPECT_EQ(bar.PendingPath(), strPath);
  EXPECT_FALSE(bar.HasTrace());  // taking a path replaces nothing yet

  // Capturing starts after the path is taken, so the joined text below belongs to LoadTrace alone.
  CLogCapture log;
  ASSERT_TRUE(bar.LoadTrace(3, 25, false, false));
  ASSERT_TRUE(bar.HasTrace());
  EXPECT_EQ(log.Joined(), "Traffic load...\n"
                          "  File=[" + strPath + "] As Frame Size\n"
                          "  Frames = 3 Frames/s= 25 Period = 0.0400\n"
                          "  Peak rate= 200 bps  Mean Rate= 150 bps    Max.Frame = 8 bits  Mean Frame = 6 bits\n");
  const CTrace& t = *bar.Trace();
  EXPECT_EQ(t.mstrTracePath, strPath);
  EXPECT_FALSE(t.mbAsBandwidth);
  EXPECT_EQ(t.muNumFrames, 3u);
  // Read as frame sizes, the samples are multiplied by the frame rate: 4, 8 and 6 bits at 25
  // frames/s give 100, 200 and 150 b/s. The frame statistics divide back by 25: 200 / 25 = 8 and
  // 150 / 25 = 6.
  EXPECT_EQ(t.mpdSamples, (std::vector<double>{100, 200, 150}));
  EXPECT_EQ(t.muFramesPerSecond, 25u);
  EXPECT_EQ(t.mdInterval, 1.0 / 25);
  EXPECT_EQ(t.mdPeak, 200.0);
  EXPECT_EQ(t.mdMean, 150.0);
  EXPECT_EQ(t.muPeakIndex, 1u);
  EXPECT_EQ(t.muMaxFrame, 8u);
  EXPECT_EQ(t.muMeanFrame, 6u);
  // The base name keeps its final dot, so an extension is appended without one.
  const std::string strBase = dir.Path("news.");
  EXPECT_EQ(t.GetBaseName(), strBase);
  EXPECT_EQ(t.mstrWrkPath, strBase + "wrk");
  EXPECT_EQ(t.mstrWrtPath, strBase + "wrt");
  EXPECT_EQ(t.mstrRedPath, strBase + "red");
  EXPECT_EQ(t.mstrEnvPath, strBase + "env");
  EXPECT_EQ(t.mstrAcuPath, strBase + "acu");
  EXPECT_EQ(t.mstrHstPath, strBase + "hst");
}

// One load and its expected outcome. The content is written to the file as it stands, and
// strPeakLine is the fourth log line, the summary of rates and frames.
struct SLoadCase {
  const char* pszName;
  std::string strContent;
  uint32_t uFps;
  bool bAsBandwidth, bBytes;
  std::vector<double> samples;
  uint32_t uMaxFrame, uMeanFrame;
  std::string strPeakLine;
  std::vector<std::string> notes = {};  // the lines after the summary
};

TEST(TrafficBar, ConversionsAndRoundingAtLoad) {
  const std::vector<SLoadCase> cases = {
      {"frames truncate", "10\n10.3\n", 25, false, false, {250, 257}, 10, 10,
       "  Peak rate= 257 bps  Mean Rate= 253 bps    Max.Frame = 10 bits  Mean Frame = 10 bits"},
      {"bytes", "1\n2.1\n", 25, false, true, {200, 400}, 16, 12,
       "  Peak rate= 400 bps  Mean Rate= 300 bps    Max.Frame = 16 bits  Mean Frame = 12 bits"},
      {"bandwidth keeps fractions", "12.5\n37.5\n", 25, true, false, {12.5, 37.5}, 2, 1,
       "  Peak rate= 37 bps  Mean Rate= 25 bps    Max.Frame = 2 bits  Mean Frame = 1 bits"},
      {"half frame rounds away from zero", "12.5\n", 25, true, false, {12.5}, 1, 1,
       "  Peak rate= 12 bps  Mean Rate= 12 bps    Max.Frame = 1 bits  Mean Frame = 1 bits"},
      {"bytes as bandwidth multiply only", "3\n", 25, true, true, {24}, 1, 1,
       "  Peak rate= 24 bps  Mean Rate= 24 bps    Max.Frame = 1 bits  Mean Frame = 1 bits"},
      {"zeros", "0\n\nx\n", 25, false, false, {0, 0, 0}, 0, 0,
       "  Peak rate= 0 bps  Mean Rate= 0 bps    Max.Frame = 0 bits  Mean Frame = 0 bits",
       {"  2 lines hold no number and were read as 0, the first is line 2"}},
      {"lines without a number are counted after comments, numbers of every spelling are not",
       "#h\n-.5e1\n+0\n  INF\n.\n0x10\n#c\nnan\n- 5\n", 1, true, false, {0, 0, 0, 0, 16, 0, 0}, 16, 2,
       "  Peak rate= 16 bps  Mean Rate= 2 bps    Max.Frame = 16 bits  Mean Frame = 2 bits",
       {"  2 lines hold no number and were read as 0, the first is line 5",
        "  2 samples that are not finite numbers were taken as 0",
        "  1 samples below 0 b/s were taken as 0, the first is line 2"}},
      {"frame sizes beyond 32 bits saturate, negative and not finite give 0",
       "1e20\n-5\nnan\ninf\n", 1, false, false, {4294967295.0, 0, 0, 0}, 4294967295u, 1073741824u,
       "  Peak rate= 4294967295 bps  Mean Rate= 1073741823 bps    Max.Frame = 4294967295 bits  Mean Frame = 1073741824 bits",
       {"  2 samples that are not finite numbers were taken as 0",
        "  1 samples below 0 b/s were taken as 0, the first is line 2",
        "  1 samples above 4294967295 b/s were taken as 4294967295 b/s, the first is line 1"}},
      {"bandwidth beyond 32 bits or below 0 is taken as the nearest end",
       "# extremes\n1e308\n100\n-1e308\n4294967295.5\n4294967296\n-0.5\n", 25, true, false,
       {4294967295.0, 100, 0, 4294967295.5, 4294967295.0, 0}, 171798692u, 85899347u,
       "  Peak rate= 4294967295 bps  Mean Rate= 2147483664 bps    Max.Frame = 171798692 bits  Mean Frame = 85899347 bits",
       {"  2 samples below 0 b/s were taken as 0, the first is line 4",
        "  2 samples above 4294967295 b/s were taken as 4294967295 b/s, the first is line 2"}},
      {"bytes beyond 32 bits once multiplied", "536870912\n1\n", 1, true, true, {4294967295.0, 8}, 4294967295u,
       2147483652u, "  Peak rate= 4294967295 bps  Mean Rate= 2147483651 bps    Max.Frame = 4294967295 bits  Mean Frame = 2147483652 bits",
       {"  1 samples above 4294967295 b/s were taken as 4294967295 b/s, the first is line 1"}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    std::string strPath = dir.Path("case.wrk");
    WriteBytes(strPath, c.strContent);
    CTrafficBar bar;
    uint32_t uCount = bar.SetTracePath(strPath);
    CLogCapture log;
    ASSERT_TRUE(bar.LoadTrace(uCount, c.uFps, c.bAsBandwidth, c.bBytes));
    EXPECT_EQ(bar.Trace()->mpdSamples, c.samples);
    EXPECT_EQ(bar.Trace()->muMaxFrame, c.uMaxFrame);
    // Frame statistics are rounded while the logged rates are cut. With the samples 4294967295, 0,
    // 0, 0 at 1 frame/s the mean is 1073741823.75: the log shows 1073741823 b/s, the mean frame is
    // 1073741824 bits.
    EXPECT_EQ(bar.Trace()->muMeanFrame, c.uMeanFrame);
    // Stops the test before the fixed index 3 and the iterator begin() + 4 below could reach past
    // the end of the log.
    ASSERT_GE(log.Texts().size(), 4u);
    EXPECT_EQ(log.Texts()[3], c.strPeakLine);
    // Comparing the whole tail also proves that a load without oddities adds no note, because
    // notes is empty by default.
    EXPECT_EQ(std::vector<std::string>(log.Texts().begin() + 4, log.Texts().end()), c.notes);
  }
}

TEST(TrafficBar, MoreFramesAskedThanTheFileHoldsLoadsOnlyTheRealOnes) {
  TempDir dir;
  std::string strPath = dir.Path("short.wrk");
  WriteBytes(strPath, "100\n300\n");
  CTrafficBar bar;
  bar.SetTracePath(strPath);
  CLogCapture log;
  // A count far beyond the file must not allocate it either.
  ASSERT_TRUE(bar.LoadTrace(4000000000u, 10, true, false));
  EXPECT_EQ(bar.Trace()->muNumFrames, 2u);
  EXPECT_EQ(bar.Trace()->mpdSamples, (std::vector<double>{100, 300}));
  // The mean is taken over the 2 frames read, not the 4000000000 asked for: (100 + 300) / 2 = 200.
  EXPECT_EQ(bar.Trace()->mdMean, 200.0);
  EXPECT_EQ(log.Joined(), "Traffic load...\n"
                          "  File=[" + strPath + "] As Bandwidth\n"
                          "  Frames = 2 Frames/s= 10 Period = 0.1000\n"
                          "  Peak rate= 300 bps  Mean Rate= 200 bps    Max.Frame = 30 bits  Mean Frame = 20 bits\n"
                          "  Only 2 frames in the file, 4000000000 were asked for\n");

  // Fewer asked than held: the first ones, and no extra line.
  log.Clear();
  // No new SetTracePath is needed: the pending path survives a successful load and can be read
  // again.
  ASSERT_TRUE(bar.LoadTrace(1, 10, true, false));
  EXPECT_EQ(bar.Trace()->mpdSamples, (std::vector<double>{100}));
  EXPECT_EQ(log.Texts().size(), 4u);
}

TEST(TrafficBar, NotFiniteBandwidthSamplesAreTakenAsZero) {
  TempDir dir;
  std::string strPath = dir.Path("odd.wrk");
  WriteBytes(strPath, "1.5\ninf\nnan\n-infinity\n2.5\n");
  CTrafficBar bar;
  bar.SetTracePath(strPath);
  CLogCapture log;
  ASSERT_TRUE(bar.LoadTrace(5, 25, true, false));
  EXPECT_EQ(bar.Trace()->mpdSamples, (std::vector<double>{1.5, 0, 0, 0, 2.5}));
  EXPECT_EQ(bar.Trace()->mdPeak, 2.5);
  EXPECT_EQ(bar.Trace()->muPeakIndex, 4u);
  // The comparison is exact, so the expected value is summed the same way, each sample divided by
  // the count first. Zeroed samples still count as frames: 0.3 + 0.5 = 0.8, not the 2.0 of the two
  // finite ones.
  EXPECT_EQ(bar.Trace()->mdMean, 1.5 / 5 + 0.0 + 0.0 + 0.0 + 2.5 / 5);
  ASSERT_EQ(log.Texts().size(), 5u);
  // The log cuts 2.5 to 2 and 0.8 to 0, while the trace keeps both fractions. The peak frame is
  // 2.5 / 25 = 0.1 bits, which rounds to 0.
  EXPECT_EQ(log.Texts()[3], "  Peak rate= 2 bps  Mean Rate= 0 bps    Max.Frame = 0 bits  Mean Frame = 0 bits");
  EXPECT_EQ(log.Texts()[4], "  3 samples that are not finite numbers were taken as 0");
}

TEST(TrafficBar, AFailedLoadReplacesNothing) {
  TempDir dir;
  std::string strFirst = dir.Path("first.wrt");
  WriteBytes(strFirst, "4\n8\n6\n");
  CTrafficBar bar;
  bar.SetTracePath(strFirst);
  ASSERT_TRUE(bar.LoadTrace(3, 25, false, false));
  TracePtr pFirst = bar.Trace();

  std::string strGone = dir.Path("gone.wrt");
  WriteBytes(strGone, "1\n2\n");
  EXPECT_EQ(bar.SetTracePath(strGone), 2u);
  // The file existed when its path was taken and goes away before the load, so LoadTrace has to
  // cope with a count that is out of date.
  std::filesystem::remove(strGone);
  CLogCapture log;
  EXPECT_FALSE(bar.LoadTrace(2, 25, false, false));
  std::string strEmptied = dir.Path("emptied.wrt");
  WriteBytes(strEmptied, "1\n");
  bar.SetTracePath(strEmptied);
  // Same path, but the one sample counted before is now gone. A file that opens and yields no
  // sample is a failed load, not an empty trace.
  WriteBytes(strEmptied, "# now only a comment\n");
  EXPECT_FALSE(bar.LoadTrace(1, 25, false, false));
  bar.SetTracePath(strFirst);
  // From here the file itself is good and the arguments are refused: first no frames, then no
  // frame rate.
  EXPECT_FALSE(bar.LoadTrace(0, 25, false, false));
  EXPECT_FALSE(bar.LoadTrace(3, 0, false, false));
  // Not even the "Traffic load..." heading may appear, so logging has to wait until the load is
  // sure to succeed.
  EXPECT_TRUE(log.Texts().empty());
  // Compares pointers, not contents: an equal trace loaded afresh would fail here.
  EXPECT_EQ(bar.Trace(), pFirst);
  EXPECT_EQ(pFirst->mstrTracePath, strFirst);
}

TEST(TrafficBar, AWindowKeepsThePreviousTraceAfterANewLoad) {
  TempDir dir;
  std::string strA = dir.Path("a.wrt"), strB = dir.Path("b.wrk");
  WriteBytes(strA, "4\n8\n6\n");
  WriteBytes(strB, "7\n");
  CTrafficBar bar;
  bar.SetTracePath(strA);
  ASSERT_TRUE(bar.LoadTrace(3, 25, false, false));
  TracePtr pHeld = bar.Trace();
  bar.SetTracePath(strB);
  ASSERT_TRUE(bar.LoadTrace(1, 25, true, false));
  // While pHeld keeps the first trace alive, the new one cannot take over its address, so
  // different pointers do mean different objects.
  EXPECT_NE(bar.Trace(), pHeld);
  EXPECT_EQ(pHeld->mpdSamples, (std::vector<double>{100, 200, 150}));
  // The derived names belong to the trace, so the held one still points beside a.wrt after the bar
  // has moved on to b.wrk.
  EXPECT_EQ(pHeld->mstrWrkPath, dir.Path("a.wrk"));
  EXPECT_EQ(bar.Trace()->mpdSamples, (std::vector<double>{7}));
}

}  // namespace
}  // namespace tarve
