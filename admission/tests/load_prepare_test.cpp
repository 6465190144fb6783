/*
 * Prepares loads from a four-frame trace in a temporary directory, compares the written files byte
 * by byte and has a workload read them back, so writer and reader are held to one format. The
 * envelope computation goes in as a callback, while recorded prompts and a log capture show what
 * was reported. The last test runs the whole path, from choosing a trace to the added load.
 */
#include "admission/load_prepare.h"

#include <gtest/gtest.h>

#include "admission/workload.h"
#include "base/log.h"
#include "envelope/points/empirical_envelope.h"
#include "traffic/tests/test_files.h"

namespace tarve {
namespace {

using test::ReadBytes;
using test::TempDir;

// Fixes the trailing arguments, leaving the three-argument form that PrepareLoad takes.
bool Compute(std::span<const double> samples, double d, std::span<double> envelope) {
  return ComputeEmpiricalEnvelope(samples, d, envelope, nullptr, {}, 1);
}

// Frames of 1000, 3000, 2000 and 0 bits at 25 frames per second.
CTrace SmallTrace(const std::string& strPath) {
  CTrace trace;
  trace.mstrTracePath = strPath;
  // Samples are rates, not frame sizes: 3000 bits x 25 = 75000 b/s. The vector holds one entry
  // more than muNumFrames counts.
  trace.mpdSamples = {25000.0, 75000.0, 50000.0, 0.0, 0.0};
  trace.muNumFrames = 4;
  trace.mdPeak = 75000.0;
  // 6000 bits over 4 frames is 1500 bits per frame, times 25.
  trace.mdMean = 37500.0;
  return trace;
}

TEST(PrepareLoad, WritesPointsEnvelopeAndSegmentsThatTheWorkloadReadsBack) {
  TempDir dir;
  const CTrace trace = SmallTrace(dir.Path("t.wrt"));
  CRecordingPrompts prompts;
  CLogCapture log;
  ASSERT_TRUE(PrepareLoad(prompts, trace, dir.Path("t"), DEFAULT_LOAD_SEGMENTS, Compute));
  EXPECT_TRUE(prompts.Records().empty());
  EXPECT_EQ(log.Joined(), "Preparing load " + dir.Path("t") + "...\n"
                          "  Envelope points: 4\n"
                          "  Segments: 3\n"
                          "  The filename is: " + dir.Path("t.VPD") + "\n"
                          "  The filename is: " + dir.Path("t.env") + "\n"
                          "  The filename is: " + dir.Path("t.tse") + "\n");
  // Windows of 0 .. 3 frames, the trace taken as cyclic.
  EXPECT_EQ(ReadBytes(dir.Path("t.env")), "0\n3000\n5000\n6000\n");
  // The hull's slopes 3000, 2000, 1000 bits per 0.04 s, each line through its left point.
  EXPECT_EQ(ReadBytes(dir.Path("t.tse")),
            "# sigma(bits) rho(b/s)\n0.000 75000.000\n1000.000 50000.000\n3000.000 25000.000\n");

  CWorkload workload;
  ASSERT_TRUE(workload.AddLoad(prompts, dir.Path("t"), 2, 0.1));
  EXPECT_TRUE(prompts.Records().empty());
  EXPECT_EQ(workload.mLoads[0].muPeak, 75000u);
  EXPECT_EQ(workload.mLoads[0].muMean, 37500u);
  EXPECT_EQ(workload.muEnvCount[0], 4u);
  EXPECT_EQ(workload.muSegCount[0], 3u);
  // The second line has slope 2000 / 0.04 = 50000 b/s and passes through (0.04 s, 3000 bits),
  // hence its sigma of 1000.
  EXPECT_EQ(workload.mpSegRho[0], (std::vector<double>{75000.0, 50000.0, 25000.0}));
}

TEST(PrepareLoad, FewerSegmentsComeFromTheReductionSteepestFirst) {
  TempDir dir;
  CTrace trace = SmallTrace(dir.Path("t.wrt"));
  CRecordingPrompts prompts;
  ASSERT_TRUE(PrepareLoad(prompts, trace, dir.Path("t"), 2, Compute));
  CWorkload workload;
  ASSERT_TRUE(workload.AddLoad(prompts, dir.Path("t"), 1, 0.1));
  ASSERT_EQ(workload.muSegCount[0], 2u);
  // The reduction keeps the first and the last segments of the full list.
  EXPECT_EQ(workload.mpSegRho[0], (std::vector<double>{75000.0, 25000.0}));
  // The last line passes through (0.08 s, 5000 bits): 5000 - 25000 x 0.08 = 3000. Dropping the
  // middle line keeps the bound on the envelope: min(3000, 4000) = 3000 at 0.04 s and min(6000,
  // 5000) = 5000 at 0.08 s.
  EXPECT_EQ(workload.mpSegSigma[0], (std::vector<double>{0.0, 3000.0}));
}

TEST(PrepareLoad, Refusals) {
  TempDir dir;
  CRecordingPrompts prompts;
  CLogCapture log;
  CTrace trace = SmallTrace(dir.Path("t.wrt"));
  trace.muFramesPerSecond = 30;
  // Rate and interval change together, so the trace stays consistent and only its frame rate is
  // wrong.
  trace.mdInterval = 1.0 / 30.0;
  EXPECT_FALSE(PrepareLoad(prompts, trace, dir.Path("t"), 4, Compute));
  trace = SmallTrace(dir.Path("t.wrt"));
  trace.muNumFrames = 1;
  EXPECT_FALSE(PrepareLoad(prompts, trace, dir.Path("t"), 4, Compute));
  // Base "t" would write its envelope to t.env, the very file the trace came from.
  test::WriteBytes(dir.Path("t.env"), "1000\n");
  trace = SmallTrace(dir.Path("t.env"));
  EXPECT_FALSE(PrepareLoad(prompts, trace, dir.Path("t"), 4, Compute));
  EXPECT_EQ(prompts.Messages(),
            (std::vector<std::string>{
                "A load is prepared from a trace of 25 samples per second: its .env samples are 0.04 s apart",
                "The trace has fewer than two samples: it has no envelope points",
                "The file " + dir.Path("t.env") + " is the trace being read: choose another base name"}));
  // The trace keeps its content, so the name clash is caught before writing.
  EXPECT_EQ(ReadBytes(dir.Path("t.env")), "1000\n");
  // None of the three refusals gets as far as the "Preparing load" line.
  EXPECT_TRUE(log.Texts().empty());

  trace = SmallTrace(dir.Path("t.wrt"));
  // This trace is valid, so work starts and stops at the first file, the .VPD, because its
  // directory does not exist.
  EXPECT_FALSE(PrepareLoad(prompts, trace, dir.Path("no/such/t"), 4, Compute));
  EXPECT_EQ(prompts.Messages().back(), "File error");
  EXPECT_EQ(log.Texts().back(), "  File error: " + dir.Path("no/such/t.VPD"));
}

TEST(PrepareLoad, DefaultBase) {
  // Only the last extension is cut, and a dot in a directory name does not count as one.
  EXPECT_EQ(DefaultLoadBase("data/news.wrt"), "data/news");
  EXPECT_EQ(DefaultLoadBase("a.b/news"), "a.b/news");
  EXPECT_EQ(DefaultLoadBase("news.x.wrk"), "news.x");
}

}  // namespace
}  // namespace tarve

namespace tarve {
namespace {

TEST(PrepareLoad, PrepareAndAddWritesTheFilesNextToTheTraceAndAddsTheLoad) {
  TempDir dir;
  test::WriteBytes(dir.Path("clip.wrt"), "1000\n3000\n2000\n0\n");
  CWorkload workload;
  workload.muDefaultN = 5;
  CRecordingPrompts prompts;
  // One queued file answers one choice; the second call below finds the queue empty.
  prompts.QueueFile(dir.Path("clip.wrt"));
  // Takes the place of the user confirming the load dialog with its fields as they were filled in.
  auto confirm = [&prompts](CTrafficLoadDlg& dlg) { return dlg.OnLoad(prompts); };
  ASSERT_TRUE(PrepareAndAddLoad(prompts, workload, confirm, 4, Compute));
  EXPECT_EQ(ReadBytes(dir.Path("clip.env")), "0\n3000\n5000\n6000\n");
  ASSERT_EQ(workload.muNumLoads, 1u);
  EXPECT_EQ(workload.mLoads[0].msName, "clip");
  EXPECT_EQ(workload.mLoads[0].muN, 5u);
  EXPECT_EQ(workload.mLoads[0].muPeak, 75000u);
  // Four segments were allowed, but four envelope points give only three.
  EXPECT_EQ(workload.muSegCount[0], 3u);

  // A cancelled choice prepares and adds nothing.
  EXPECT_FALSE(PrepareAndAddLoad(prompts, workload, confirm, 4, Compute));
  EXPECT_EQ(workload.muNumLoads, 1u);
}

}  // namespace
}  // namespace tarve
