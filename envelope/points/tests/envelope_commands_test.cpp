/*
 * Drives the commands that generate envelope points, read them from a file and write the empirical
 * envelope file, with scripted prompts and a captured log in place of a user. The computation is
 * passed in as a callable: SDefinition counts its calls, Cancel imitates an aborted run, and two
 * tests plug in ComputeEmpiricalEnvelope itself. Each failure path starts from recognisable old
 * values, so a command that gives up must leave the caller's point set and base name as they were.
 * File tests work in a TempDir and compare the bytes written.
 */
#include "envelope/points/envelope_points_commands.h"

#include <gtest/gtest.h>

#include <atomic>

#include "base/log.h"
#include "envelope/points/empirical_envelope.h"
#include "envelope/points/envelope_points_dlg.h"
#include "traffic/tests/test_files.h"

namespace tarve {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Builds a trace in memory without reading strPath. The path needs a three-letter extension, since
// its last three characters are replaced: /data/three.wrt gives /data/three.env.
CTrace MakeTrace(const std::string& strPath, std::vector<double> samples) {
  CTrace trace;
  trace.mstrTracePath = strPath;
  trace.mbAsBandwidth = true;
  // Taken before the move on the next line, which gives the samples away.
  trace.muNumFrames = static_cast<uint32_t>(samples.size());
  trace.mpdSamples = std::move(samples);
  for (double d : trace.mpdSamples) trace.mdPeak = std::max(trace.mdPeak, d);
  // An empty trace never reaches this division, because the loop body does not run.
  for (double d : trace.mpdSamples) trace.mdMean += d / trace.muNumFrames;
  trace.mstrEnvPath = strPath.substr(0, strPath.size() - 3) + "env";
  return trace;
}

// The definition, window by window, and how often it was asked for.
struct SDefinition {
  int iCalls = 0;
  // Tries every start s and adds the k samples after it, wrapping at the end. For (100, 200, 150)
  // at 0.04 s the best window of one is 200 x 0.04 = 8 and the best of two is (200 + 150) x 0.04 =
  // 14. It needs at least one sample, as entry 0 is written unconditionally, and it fills entries
  // 0 to N-1 only.
  bool operator()(std::span<const double> v, double d, std::span<double> envelope) {
    ++iCalls;
    const size_t n = v.size();
    envelope[0] = 0.0;
    for (size_t k = 1; k < n; ++k) {
      double dMax = 0.0;
      for (size_t s = 0; s < n; ++s) {
        double dSum = 0.0;
        for (size_t m = 1; m <= k; ++m) dSum += v[(s + m) % n] * d;
        if (dSum > dMax) dMax = dSum;
      }
      envelope[k] = dMax;
    }
    return true;
  }
};

// A user who cancels: the array holds a half-done result.
bool Cancel(std::span<const double>, double, std::span<double> envelope) {
  // 99.0 would stand out in a result or a file if a command used the array in spite of the false
  // returned.
  for (double& d : envelope) d = 99.0;
  return false;
}

// A recognisable old point set. ExpectSentinel checks the same four fields, so the two must be
// changed together.
CEnvelopePoints Sentinel() {
  CEnvelopePoints ep;
  ep.muNumPoints = 2;
  ep.muIntervals[1] = 5;
  ep.mdE[1] = 42.0;
  ep.mdPeak = 7.0;
  return ep;
}

void ExpectSentinel(const CEnvelopePoints& ep) {
  EXPECT_EQ(ep.muNumPoints, 2u);
  EXPECT_EQ(ep.muIntervals[1], 5u);
  EXPECT_EQ(ep.mdE[1], 42.0);
  EXPECT_EQ(ep.mdPeak, 7.0);
}

TEST(GenerateEnvelopePoints, BuildsThePointsOfTheTraceAndTakesItsBaseName) {
  const CTrace trace = MakeTrace("/data/three.wrt", {100.0, 200.0, 150.0});
  SDefinition definition;
  CRecordingPrompts prompts;
  CLogCapture log;
  CEnvelopePoints ep = Sentinel();
  std::string strBase = "old.";
  // std::ref passes the object by reference; a copy would do the counting and leave
  // definition.iCalls at 0.
  ASSERT_TRUE(GenerateEnvelopePoints(prompts, trace, std::ref(definition), ep, strBase));
  EXPECT_EQ(definition.iCalls, 1);
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Calculating Envelope Points...", "  Generated. Points = 3"}));
  EXPECT_TRUE(prompts.Records().empty());
  EXPECT_EQ(strBase, "/data/three.");
  ASSERT_EQ(ep.muNumPoints, 3u);
  // The last window is the whole trace, N = 3.
  EXPECT_EQ((std::vector<uint32_t>{ep.muIntervals[0], ep.muIntervals[1], ep.muIntervals[2]}),
            (std::vector<uint32_t>{0, 1, 3}));
  // Slopes of E = 0, 8, 14 at 0.04 s: 8 / 0.04 = 200 and (14 - 8) / 0.04 = 150. The last point has
  // no following segment, so its slope is 0.
  EXPECT_DOUBLE_EQ(ep.mdRho[0], 200.0);
  EXPECT_DOUBLE_EQ(ep.mdRho[1], 150.0);
  EXPECT_EQ(ep.mdRho[2], 0.0);
  EXPECT_EQ(ep.mdE[1], 8.0);
  EXPECT_EQ(ep.mdE[2], 14.0);
  EXPECT_EQ(ep.mdInterval, 0.04);
  EXPECT_EQ(ep.mdPeak, 200.0);
  EXPECT_EQ(ep.mdMean, trace.mdMean);
}

TEST(GenerateEnvelopePoints, TheComputationItselfGivesTheSamePoints) {
  // v = (10, 0, 0, 10) at d = 1 s: the window of two wraps from the last sample to the first.
  CTrace trace = MakeTrace("/data/wrap.wrk", {10.0, 0.0, 0.0, 10.0});
  trace.mdInterval = 1.0;
  auto compute = [](std::span<const double> v, double d, std::span<double> envelope) {
    // No cancel flag, an empty progress callback and one thread.
    return ComputeEmpiricalEnvelope(v, d, envelope, nullptr, {}, 1);
  };
  CRecordingPrompts prompts;
  CEnvelopePoints ep;
  std::string strBase;
  ASSERT_TRUE(GenerateEnvelopePoints(prompts, trace, compute, ep, strBase));
  // E = 0, 10, 20, 20: (2, 20) is collinear with the first segment and not kept; the last
  // vertex (3, 20) takes the whole trace's length, 4.
  const auto rows = CEnvelopePointsDlg(ep, strBase).Rows();
  ASSERT_EQ(ep.muNumPoints, 3u);
  EXPECT_EQ(rows[0][0], "     0");
  EXPECT_EQ(rows[1][0], "     1");
  EXPECT_EQ(rows[1][3], "            10");
  EXPECT_EQ(rows[2][0], "     4");
  EXPECT_EQ(rows[2][3], "            20");
}

TEST(GenerateEnvelopePoints, CancelShortTraceAndTooManyPointsChangeNothing) {
  std::vector<double> descending(1100);
  // Every window length is a hull vertex: the slopes fall by 1 b/s from one to the next.
  for (size_t i = 0; i < descending.size(); ++i) descending[i] = 5000.0 - static_cast<double>(i);
  struct SCase {
    const char* pszName;
    CTrace trace;
    bool bCancel;
    // Counts calls of SDefinition only. The cancelled case therefore expects 0 although Cancel
    // runs, while the short traces expect 0 because they are refused before any computation.
    int iExpectedCalls;
    std::vector<std::string> messages;
    std::vector<std::string> log = {"Calculating Envelope Points..."};
  };
  const SCase cases[] = {
      {"cancelled", MakeTrace("/d/a.wrk", {1.0, 2.0, 3.0}), true, 0, {},
       {"Calculating Envelope Points...", "  Cancelled: the envelope points were not generated"}},
      {"one sample", MakeTrace("/d/a.wrk", {5.0}), false, 0, {TOO_SHORT_MESSAGE}},
      {"no sample", MakeTrace("/d/a.wrk", {}), false, 0, {TOO_SHORT_MESSAGE}},
      {"1100 vertices", MakeTrace("/d/a.wrk", descending), false, 1, {TOO_MANY_POINTS_MESSAGE}},
  };
  for (const SCase& c : cases) {
    SDefinition definition;
    CRecordingPrompts prompts;
    CLogCapture log;
    CEnvelopePoints ep = Sentinel();
    std::string strBase = "old.";
    // Wrapping both arms in RunEnvelopeFn gives the conditional a single type.
    RunEnvelopeFn run = c.bCancel ? RunEnvelopeFn(Cancel) : RunEnvelopeFn(std::ref(definition));
    EXPECT_FALSE(GenerateEnvelopePoints(prompts, c.trace, run, ep, strBase)) << c.pszName;
    EXPECT_EQ(definition.iCalls, c.iExpectedCalls) << c.pszName;
    EXPECT_EQ(log.Texts(), c.log) << c.pszName;
    EXPECT_EQ(prompts.Messages(), c.messages) << c.pszName;
    ExpectSentinel(ep);
    EXPECT_EQ(strBase, "old.");
  }
}

// Only a dot after the last slash or backslash counts, so /x.y/STAR2 gains a dot of its own. With
// several dots the last one is taken, a.b.vpd giving a.b., and a name that already ends in a dot
// gets no second one.
TEST(EnvelopePointsBaseName, EndsWithTheDotOfTheFileName) {
  const std::pair<const char*, const char*> cases[] = {
      {"/x/STAR2.vpd", "/x/STAR2."},     {"D:\\x\\STAR2.vpd", "D:\\x\\STAR2."}, {"STAR2.vpd", "STAR2."},
      {"/x/a.b.vpd", "/x/a.b."},         {"/x/STAR2", "/x/STAR2."},             {"/x.y/STAR2", "/x.y/STAR2."},
      {"C:\\x.y\\STAR2", "C:\\x.y\\STAR2."}, {"STAR2", "STAR2."},                {"/x/STAR2.", "/x/STAR2."},
  };
  for (const auto& [pszPath, pszBase] : cases) EXPECT_EQ(EnvelopePointsBaseName(pszPath), pszBase) << pszPath;
}

TEST(ReadEnvelopePoints, AReadSetNamesItsOutputsAfterTheFile) {
  TempDir dir;
  CEnvelopePoints written;
  written.muNumPoints = 3;
  written.muIntervals[1] = 1, written.muIntervals[2] = 3;
  written.mdRho[0] = 200.0, written.mdRho[1] = 150.0;
  written.mdE[1] = 8.0, written.mdE[2] = 14.0;
  written.mdInterval = 0.04;
  written.mdPeak = 200.0;
  const std::string strPath = dir.Path("STAR2.vpd");
  ASSERT_TRUE(WriteEnvelopePointsFile(strPath, written));
  // Kept for the end of the test, where a dump of the set must reproduce these bytes.
  const std::string strImage = ReadBytes(strPath);

  CRecordingPrompts prompts;
  prompts.QueueFile(strPath);
  CLogCapture log;
  CEnvelopePoints ep = Sentinel();
  std::string strBase = "old.";
  SInputFile input;
  ASSERT_TRUE(ReadEnvelopePoints(prompts, ep, strBase, &input));
  EXPECT_EQ(input.strPath, strPath);
  // The question still contains %s: the path is stored beside it and not yet filled in.
  EXPECT_STREQ(input.pszQuestion, "The file %s is the envelope points file that was read. Overwrite it?");
  ASSERT_EQ(prompts.Records().size(), 1u);
  EXPECT_EQ(prompts.Records()[0].eKind, SPromptRecord::EKind::Open);
  EXPECT_EQ(prompts.Records()[0].strText, "Envelope points file (*.vpd)|*.vpd|All Files (*.*)|*.*||");
  // The line after reading ends with a blank.
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Reading Envelope Points...", "  The filename is: " + strPath + " "}));
  EXPECT_EQ(strBase, dir.Path("STAR2."));
  EXPECT_EQ(ep.muNumPoints, 3u);
  EXPECT_EQ(ep.mdE[2], 14.0);

  // The window of the read set writes STAR2.pd and STAR2.vpd beside it; the dump is the file read.
  CEnvelopePointsDlg dlg(ep, strBase);
  CRecordingPrompts windowPrompts;
  ASSERT_TRUE(dlg.OnTableGeneration(windowPrompts));
  EXPECT_FALSE(ReadBytes(dir.Path("STAR2.pd")).empty());
  // With the file gone, the bytes compared below must come from the dump and not from the file
  // written at the start.
  std::filesystem::remove(strPath);
  ASSERT_TRUE(dlg.OnDumpToFile(windowPrompts));
  EXPECT_EQ(ReadBytes(strPath), strImage);
}

TEST(ReadEnvelopePoints, CancelAndRefusedFilesLeaveTheSetAndBaseName) {
  TempDir dir;
  // One byte less than the size the reader accepts.
  WriteBytes(dir.Path("short.vpd"), std::string(20031, '\0'));
  struct SCase {
    // nullopt stands for a dialog closed without a choice, which is expected to leave neither a
    // log line nor a message.
    std::optional<std::string> file;
    std::vector<std::string> log;
    std::vector<std::string> messages;
  };
  const SCase cases[] = {
      {std::nullopt, {}, {}},
      {dir.Path("missing.vpd"),
       {"Reading Envelope Points...", "  File error: " + dir.Path("missing.vpd")},
       {"File error reading the envelope points\n" + dir.Path("missing.vpd") + ": the file does not exist"}},
      {dir.Path("short.vpd"),
       {"Reading Envelope Points...", "  File error: " + dir.Path("short.vpd")},
       {"The file is not an envelope points file: its size is not 20032 bytes\n" + dir.Path("short.vpd")}},
      {dir.Path(""),
       {"Reading Envelope Points...", "  File error: " + dir.Path("")},
       {"File error reading the envelope points\n" + dir.Path("") + ": it is a directory"}},
  };
  for (const SCase& c : cases) {
    CRecordingPrompts prompts;
    prompts.QueueFile(c.file);
    CLogCapture log;
    CEnvelopePoints ep = Sentinel();
    std::string strBase = "old.";
    // Filled in beforehand, so that the checks below show a failed read leaving this structure
    // alone too.
    SInputFile input{"old.vpd", "unchanged"};
    EXPECT_FALSE(ReadEnvelopePoints(prompts, ep, strBase, &input));
    EXPECT_EQ(input.strPath, "old.vpd");
    EXPECT_STREQ(input.pszQuestion, "unchanged");
    EXPECT_EQ(log.Texts(), c.log);
    EXPECT_EQ(prompts.Messages(), c.messages);
    for (const SPromptRecord& record : prompts.Records()) {
      // The file dialog is recorded in the same list and is passed over here; just the messages
      // must carry the error icon.
      if (record.eKind == SPromptRecord::EKind::Message) {
        EXPECT_EQ(record.eIcon, EIcon::Error);
      }
    }
    ExpectSentinel(ep);
    EXPECT_EQ(strBase, "old.");
  }
}

TEST(GenerateEmpiricalEnvelopeFile, WritesTheWorkedExampleInBothFormats) {
  struct SCase {
    bool bLineFormat;
    // The line format ends each value with a blank, the last one included, and the other format
    // ends each with a line feed. Both hold N values; the array's extra entry is not written out.
    const char* pszContent;
    const char* pszWords;
  };
  const SCase cases[] = {
      {false, "0\n8\n14\n", "Values Separated by \\n"},
      {true, "0 8 14 ", "Values separated by Space"},
  };
  for (const SCase& c : cases) {
    TempDir dir;
    const CTrace trace = MakeTrace(dir.Path("three.wrt"), {100.0, 200.0, 150.0});
    const std::string strEnv = dir.Path("three.env");
    SDefinition definition;
    CRecordingPrompts prompts;
    CLogCapture log;
    ASSERT_TRUE(GenerateEmpiricalEnvelopeFile(prompts, trace, c.bLineFormat, std::ref(definition)));
    EXPECT_EQ(ReadBytes(strEnv), c.pszContent);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Empirical envelope file generation...",
                                                     "  Filename = <" + strEnv + ">   " + c.pszWords}));
    EXPECT_EQ(prompts.Messages(),
              std::vector<std::string>{"The empirical envelope file has been correctly generated\nFilename <" +
                                       strEnv + ">\n\t**" + c.pszWords + "**"});
  }
}

TEST(GenerateEmpiricalEnvelopeFile, TheRealComputationGivesTheWorkedExample) {
  TempDir dir;
  const CTrace trace = MakeTrace(dir.Path("three.wrt"), {100.0, 200.0, 150.0});
  CRecordingPrompts prompts;
  auto compute = [](std::span<const double> v, double d, std::span<double> envelope) {
    // Called without cancel flag, progress callback or thread count, so this also covers the
    // default arguments.
    return ComputeEmpiricalEnvelope(v, d, envelope);
  };
  ASSERT_TRUE(GenerateEmpiricalEnvelopeFile(prompts, trace, false, compute));
  EXPECT_EQ(ReadBytes(dir.Path("three.env")), "0\n8\n14\n");
}

// Cancel returns false with an array full of 99.0. The command must look at the return value
// before it creates the file, and a cancel raises no prompt.
TEST(GenerateEmpiricalEnvelopeFile, CancelWritesNothingAndLogsTheCancel) {
  TempDir dir;
  const CTrace trace = MakeTrace(dir.Path("three.wrt"), {100.0, 200.0, 150.0});
  CRecordingPrompts prompts;
  CLogCapture log;
  EXPECT_FALSE(GenerateEmpiricalEnvelopeFile(prompts, trace, false, Cancel));
  EXPECT_FALSE(std::filesystem::exists(dir.Path("three.env")));
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Empirical envelope file generation...",
                                                    "  Cancelled: the file was not written"}));
  EXPECT_TRUE(prompts.Records().empty());
}

TEST(GenerateEmpiricalEnvelopeFile, OneSampleNeedsNoComputation) {
  TempDir dir;
  const CTrace trace = MakeTrace(dir.Path("one.wrt"), {100.0});
  SDefinition definition;
  CRecordingPrompts prompts;
  ASSERT_TRUE(GenerateEmpiricalEnvelopeFile(prompts, trace, false, std::ref(definition)));
  // E(0) = 0 is the whole envelope of a single sample, so the file is written without calling the
  // computation. GenerateEnvelopePoints, in contrast, refuses such a trace.
  EXPECT_EQ(definition.iCalls, 0);
  EXPECT_EQ(ReadBytes(dir.Path("one.env")), "0\n");
}

// A trace loaded from an .env file has itself as its output path. The question must come before
// the log line, the computation and the write: on no, the file keeps its content and the log stays
// empty.
TEST(GenerateEmpiricalEnvelopeFile, TheLoadedTraceIsOverwrittenOnlyOnYes) {
  for (bool bYes : {false, true}) {
    TempDir dir;
    const std::string strTrace = dir.Path("loop.env");
    WriteBytes(strTrace, "100\n200\n150\n");
    const CTrace trace = MakeTrace(strTrace, {100.0, 200.0, 150.0});
    // Guards the set-up: if MakeTrace derived another path, the overwrite question would not be
    // put to the test.
    ASSERT_EQ(trace.mstrEnvPath, strTrace);
    SDefinition definition;
    CRecordingPrompts prompts;
    prompts.QueueAnswer(bYes);
    CLogCapture log;
    EXPECT_EQ(GenerateEmpiricalEnvelopeFile(prompts, trace, false, std::ref(definition)), bYes);
    ASSERT_FALSE(prompts.Records().empty());
    EXPECT_EQ(prompts.Records()[0].eKind, SPromptRecord::EKind::Question);
    EXPECT_EQ(ReadBytes(strTrace), bYes ? "0\n8\n14\n" : "100\n200\n150\n");
    EXPECT_EQ(definition.iCalls, bYes ? 1 : 0);
    if (!bYes) {
      EXPECT_TRUE(log.Texts().empty());
    }
  }
}

}  // namespace
}  // namespace tarve
