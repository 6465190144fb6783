/*
 * Checks the path from choosing a trace file to a loaded trace, and the values shown about it
 * afterwards. ReadTraffic asks for a file through the prompts, counts its samples, hands a
 * prepared CTrafficLoadDlg to a confirm callback and then loads into the bar. The dialog is plain
 * data with handlers, so the tests set its fields and call the handlers in the order a user would
 * trigger them. Frequency and interval describe the same rate and one of them is editable at a
 * time. The ReadTraffic tests start with a trace already loaded, to show that a refused or
 * cancelled read leaves it in place.
 */
#include "traffic/traffic_load_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/log.h"
#include "traffic/tests/test_files.h"
#include "traffic/traffic_info_dlg.h"

namespace tarve {
namespace {

using test::TempDir;
using test::WriteBytes;

TEST(TrafficLoadDlg, TheExtensionPreselectsTheUnit) {
  // Both flags follow the extension, whatever its case: wrt means frame sizes in bits, wrb frame
  // sizes in bytes, and the others tried here, or none, mean bandwidth. In "/t.wrt/x" the dot
  // belongs to the folder, so that file has no extension.
  struct {
    const char* pszPath;
    bool bAsBandwidth, bBytes;
  } cases[] = {
      {"/t/a.wrt", false, false}, {"/t/a.WrT", false, false}, {"/t/trace.WRB", false, true},
      {"/t/a.wrk", true, false},  {"/t/a.txt", true, false},  {"/t/noext", true, false},
      {"/t.wrt/x", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszPath);
    CTrafficLoadDlg dlg;
    // Values differing from the defaults are set first, so the checks below show that Init resets
    // them to 25 frames/s and a locked interval.
    dlg.muFramesPerSecond = 7;
    dlg.mbIntervalEditable = true;
    dlg.Init(c.pszPath, 42);
    EXPECT_EQ(dlg.mstrTrace, c.pszPath);
    EXPECT_EQ(dlg.muNumFrames, 42u);
    EXPECT_EQ(dlg.muFramesPerSecond, 25u);
    EXPECT_EQ(dlg.mdInterval, 0.04);
    EXPECT_FALSE(dlg.mbIntervalEditable);
    EXPECT_EQ(dlg.mbAsBandwidth, c.bAsBandwidth);
    EXPECT_EQ(dlg.mbBytes, c.bBytes);
  }
}

TEST(TrafficLoadDlg, LeavingAFieldSetsTheOther) {
  CTrafficLoadDlg dlg;
  dlg.Init("a.wrt", 10);
  dlg.muFramesPerSecond = 30;
  dlg.OnLeaveFramesPerSecond();
  EXPECT_EQ(dlg.mdInterval, 1.0 / 30);

  // Makes the interval the editable field; without this OnLeaveInterval would change nothing in
  // the loop below.
  dlg.OnSwap();
  EXPECT_TRUE(dlg.mbIntervalEditable);
  // The rate is 1 / interval rounded to a whole number, halves upwards: 1 / 0.033 = 30.3 gives 30,
  // and 1 / 0.4 = 2.5 gives 3. Zero and negative intervals give 0, and 1e-12 would give 1e12,
  // which is held at the largest 32-bit value.
  struct {
    double dInterval;
    uint32_t uFps;
  } cases[] = {{0.033, 30}, {0.04, 25}, {0.4, 3}, {1.0 / 2.5, 3}, {2.0 / 3.0, 2}, {0.0, 0}, {-0.04, 0}, {1e-12, 4294967295u}};
  for (const auto& c : cases) {
    dlg.mdInterval = c.dInterval;
    dlg.OnLeaveInterval();
    EXPECT_EQ(dlg.muFramesPerSecond, c.uFps) << c.dInterval;
  }
  // The field that is not editable cannot be left with a new value: nothing changes.
  dlg.muFramesPerSecond = 50;
  dlg.mdInterval = 0.25;
  dlg.OnLeaveFramesPerSecond();
  EXPECT_EQ(dlg.mdInterval, 0.25);
  // Swapping back derives the interval from the frequency, 1 / 50 = 0.02, which is why 0.25 is set
  // again before the next check.
  dlg.OnSwap();
  EXPECT_FALSE(dlg.mbIntervalEditable);
  dlg.mdInterval = 0.25;
  dlg.OnLeaveInterval();
  EXPECT_EQ(dlg.muFramesPerSecond, 50u);
  // 0 frames per second leaves the interval as it was (no division by zero).
  dlg.muFramesPerSecond = 0;
  dlg.OnLeaveFramesPerSecond();
  EXPECT_EQ(dlg.mdInterval, 0.25);
}

// "<>" sets the field that stops being editable from the one that becomes editable, so the
// two never disagree (a frequency of 0 left behind beside a period of 0.04).
TEST(TrafficLoadDlg, SwapMakesTheTwoFieldsAgree) {
  CTrafficLoadDlg dlg;
  dlg.Init("a.wrt", 10);
  dlg.muFramesPerSecond = 0;  // typed 0, the interval still 0.04
  dlg.OnLeaveFramesPerSecond();
  // The interval becomes editable, so it is the source: 1 / 0.04 = 25 replaces the 0. That makes
  // the rate acceptable to OnLoad below.
  dlg.OnSwap();
  EXPECT_TRUE(dlg.mbIntervalEditable);
  EXPECT_EQ(dlg.mdInterval, 0.04);
  EXPECT_EQ(dlg.muFramesPerSecond, 25u);
  CRecordingPrompts prompts;
  EXPECT_TRUE(dlg.OnLoad(prompts));
  EXPECT_TRUE(prompts.Records().empty());

  // 1 / 0.0333667 is about 29.97 and is kept as 30. Leaving the field does not touch the typed
  // interval; the swap does.
  dlg.mdInterval = 0.0333667;
  dlg.OnLeaveInterval();
  EXPECT_EQ(dlg.muFramesPerSecond, 30u);
  dlg.OnSwap();  // back to the frequency: the interval is the one of 30 frames/s
  EXPECT_FALSE(dlg.mbIntervalEditable);
  EXPECT_EQ(dlg.mdInterval, 1.0 / 30);
  EXPECT_EQ(dlg.KeptRateNote(), "");
}

TEST(TrafficLoadDlg, AnIntervalKeptAsAnotherRateIsSaid) {
  // The note appears when the typed interval and 1 / kept rate differ at ten significant digits.
  // For example 0.3 gives 3.33, kept as 3, whose interval is 0.3333333333. With 0.04 the kept 25
  // gives 0.04 back, so there is nothing to say.
  struct {
    double dInterval;
    const char* pszNote;
  } const cases[] = {
      {0.0333667, "The interval 0.0333667 s is kept as 30 frames/s (0.03333333333 s)"},
      {0.033, "The interval 0.033 s is kept as 30 frames/s (0.03333333333 s)"},
      {0.3, "The interval 0.3 s is kept as 3 frames/s (0.3333333333 s)"},
      {0.04, ""},
      {0.5, ""},
      {1.0 / 30, ""},
      {0.03333333333, ""},  // the same at the ten digits shown
      {0.0, ""},           // no rate kept: "&Load" asks for one
  };
  for (const auto& c : cases) {
    CTrafficLoadDlg dlg;
    dlg.Init("a.wrt", 10);
    // A new dialog starts with the frequency editable, so the swap has to come before an interval
    // is entered.
    dlg.OnSwap();
    dlg.mdInterval = c.dInterval;
    dlg.OnLeaveInterval();
    EXPECT_EQ(dlg.KeptRateNote(), c.pszNote) << c.dInterval;
  }
  // While the frequency is typed, nothing is rounded.
  CTrafficLoadDlg dlg;
  dlg.Init("a.wrt", 10);
  dlg.muFramesPerSecond = 30;
  dlg.OnLeaveFramesPerSecond();
  EXPECT_EQ(dlg.KeptRateNote(), "");
}

TEST(TrafficLoadDlg, LoadNeedsFramesAndFrequency) {
  struct {
    uint32_t uFrames, uFps;
    bool bAccepted;
  } cases[] = {{10, 25, true}, {0, 25, false}, {10, 0, false}, {0, 0, false}};
  for (const auto& c : cases) {
    CTrafficLoadDlg dlg;
    dlg.Init("a.wrt", c.uFrames);
    // Set after Init, which would otherwise put the rate back to 25.
    dlg.muFramesPerSecond = c.uFps;
    CRecordingPrompts prompts;
    EXPECT_EQ(dlg.OnLoad(prompts), c.bAccepted);
    if (c.bAccepted) {
      EXPECT_TRUE(prompts.Records().empty());
    } else {
      // One message covers either missing value, and it appears once even when both are 0.
      ASSERT_EQ(prompts.Records().size(), 1u);
      EXPECT_EQ(prompts.Records()[0].strText, "Please, introduce period or frequency");
      EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning);
    }
  }
}

// Starts each test with a trace in the bar. A test opens its own CLogCapture after SetUp, so the
// lines of this first load are not in it.
class ReadTrafficTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mstrLoaded = mDir.Path("loaded.wrt");
    WriteBytes(mstrLoaded, "4\n8\n6\n");
    mBar.SetTracePath(mstrLoaded);
    // A fatal failure here makes GoogleTest skip the test body, so the tests may use mBar.Trace()
    // without checking it.
    ASSERT_TRUE(mBar.LoadTrace(3, 25, false, false));
    mpBefore = mBar.Trace();
  }
  // Nothing of the loaded trace changed, and nothing was logged.
  void ExpectUnchanged(const CLogCapture& log) {
    // The same object must still be current; a reload of the same file would give equal values but
    // another pointer.
    EXPECT_EQ(mBar.Trace(), mpBefore);
    EXPECT_EQ(mBar.Trace()->mstrTracePath, mstrLoaded);
    EXPECT_TRUE(log.Texts().empty());
  }
  TempDir mDir;
  std::string mstrLoaded;
  CTrafficBar mBar;
  // Holds the first trace, so it can be compared and read even after the bar has replaced it.
  TracePtr mpBefore;
};

TEST_F(ReadTrafficTest, ACancelledChoiceOrConfirmationChangesNothing) {
  std::string strNew = mDir.Path("new.wrb");
  WriteBytes(strNew, "1\n");
  CRecordingPrompts prompts;
  // An empty optional stands for a cancelled file choice; the queued answers are used up in order,
  // one for each ReadTraffic call.
  prompts.QueueFile(std::nullopt);
  prompts.QueueFile(strNew);
  int iConfirms = 0;
  auto cancel = [&iConfirms](CTrafficLoadDlg&) {
    ++iConfirms;
    return false;
  };
  CLogCapture log;
  EXPECT_FALSE(ReadTraffic(prompts, cancel, mBar));  // file choice cancelled
  // The confirmation is not reached without a file, so the counter goes up only in the second
  // call.
  EXPECT_EQ(iConfirms, 0);
  EXPECT_FALSE(ReadTraffic(prompts, cancel, mBar));  // "&Cancel"
  EXPECT_EQ(iConfirms, 1);
  ASSERT_EQ(prompts.Records().size(), 2u);
  EXPECT_EQ(prompts.Records()[0].eKind, SPromptRecord::EKind::Open);
  EXPECT_EQ(prompts.Records()[0].strText, TRACE_FILTER);
  EXPECT_TRUE(prompts.Messages().empty());
  ExpectUnchanged(log);
}

TEST_F(ReadTrafficTest, AFileWithoutSamplesIsAFileError) {
  std::string strEmpty = mDir.Path("empty.wrk"), strComments = mDir.Path("comments.wrk");
  WriteBytes(strEmpty, "");
  WriteBytes(strComments, "#a\n#b\n");
  CRecordingPrompts prompts;
  // The last path has an empty file name and so names the temporary folder itself, which gives the
  // directory error.
  for (const std::string& strPath : {strEmpty, strComments, mDir.Path("missing.wrt"), mDir.Path("")})
    prompts.QueueFile(strPath);
  bool bConfirmShown = false;
  // Assigns and returns true, so if it were called by mistake the read would go on, and the flag
  // would show it.
  auto confirm = [&bConfirmShown](CTrafficLoadDlg&) { return bConfirmShown = true; };
  CLogCapture log;
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(ReadTraffic(prompts, confirm, mBar));
  EXPECT_FALSE(bConfirmShown);
  // The first line stays as it always was; the second names the file and the reason.
  const std::string strTitle = "File error reading the traffic\n";
  EXPECT_EQ(prompts.Messages(), (std::vector<std::string>{
                                    strTitle + strEmpty + ": the file is empty",
                                    strTitle + strComments + ": the file is not a trace: it holds no sample line",
                                    strTitle + mDir.Path("missing.wrt") + ": the file does not exist",
                                    strTitle + mDir.Path("") + ": it is a directory",
                                }));
  for (const auto& record : prompts.Records()) {
    if (record.eKind == SPromptRecord::EKind::Message) {
      EXPECT_EQ(record.eIcon, EIcon::Error);
    }
  }
  ExpectUnchanged(log);
}

TEST_F(ReadTrafficTest, AFileThatCannotBeReadAtLoadReplacesNothing) {
  std::string strVanishing = mDir.Path("vanishing.wrt");
  WriteBytes(strVanishing, "1\n2\n");
  CRecordingPrompts prompts;
  prompts.QueueFile(strVanishing);
  // The callback runs after the samples are counted and before they are loaded, so removing the
  // file here makes the load itself fail.
  auto confirm = [&strVanishing](CTrafficLoadDlg&) {
    std::filesystem::remove(strVanishing);
    return true;
  };
  CLogCapture log;
  EXPECT_FALSE(ReadTraffic(prompts, confirm, mBar));
  ASSERT_EQ(prompts.Records().size(), 2u);
  // Record 0 is the file choice and record 1 the error, which gives the reason just as for a file
  // missing from the start.
  EXPECT_EQ(prompts.Records()[1].strText, "File error reading the traffic\n" + strVanishing + ": the file does not exist");
  EXPECT_EQ(prompts.Records()[1].eIcon, EIcon::Error);
  ExpectUnchanged(log);
}

TEST_F(ReadTrafficTest, ConfirmedIntervalLoadsAtTheRoundedFrequency) {
  std::string strNew = mDir.Path("clip.wrt");
  WriteBytes(strNew, "#c\n3\n6\n");
  CRecordingPrompts prompts;
  prompts.QueueFile(strNew);
  auto confirm = [&](CTrafficLoadDlg& dlg) {
    EXPECT_EQ(dlg.mstrTrace, strNew);
    EXPECT_EQ(dlg.muNumFrames, 2u);
    EXPECT_FALSE(dlg.mbAsBandwidth);
    dlg.OnSwap();
    // 1 / 0.033 = 30.3 is kept as 30, and the trace is loaded with that rate and its own interval
    // of 1 / 30, not with the 0.033 typed.
    dlg.mdInterval = 0.033;
    dlg.OnLeaveInterval();
    return dlg.OnLoad(prompts);
  };
  CLogCapture log;
  ASSERT_TRUE(ReadTraffic(prompts, confirm, mBar));
  EXPECT_TRUE(prompts.Messages().empty());
  const CTrace& t = *mBar.Trace();
  EXPECT_EQ(t.muFramesPerSecond, 30u);
  EXPECT_EQ(t.mdInterval, 1.0 / 30);
  EXPECT_EQ(t.mpdSamples, (std::vector<double>{90, 180}));
  // At 30 frames/s the frames of 3 and 6 bits give 90 and 180 b/s with a mean of 135; 135 / 30 =
  // 4.5 rounds to 5. The note on the kept rate follows the lines of the load.
  EXPECT_EQ(log.Joined(), "Traffic load...\n"
                          "  File=[" + strNew + "] As Frame Size\n"
                          "  Frames = 2 Frames/s= 30 Period = 0.0333\n"
                          "  Peak rate= 180 bps  Mean Rate= 135 bps    Max.Frame = 6 bits  Mean Frame = 5 bits\n"
                          "  The interval 0.033 s is kept as 30 frames/s (0.03333333333 s)\n");
  // The previous trace is still whole for whoever holds it.
  EXPECT_EQ(mpBefore->mpdSamples, (std::vector<double>{100, 200, 150}));
}

TEST_F(ReadTrafficTest, AConfirmationThatSkipsTheCheckIsStillRefused) {
  std::string strNew = mDir.Path("new.wrk");
  WriteBytes(strNew, "1\n");
  CRecordingPrompts prompts;
  prompts.QueueFile(strNew);
  CLogCapture log;
  // The comma expression sets the rate to 0 and returns true without calling OnLoad, so the
  // refusal has to come from ReadTraffic, which does not rely on the callback for it.
  EXPECT_FALSE(ReadTraffic(prompts, [](CTrafficLoadDlg& dlg) { return dlg.muFramesPerSecond = 0, true; }, mBar));
  EXPECT_EQ(prompts.Messages(), std::vector<std::string>{"Please, introduce period or frequency"});
  ExpectUnchanged(log);
}

TEST(TrafficInfoDlg, FiveValuesAsShown) {
  CTrace trace;
  trace.mdPeak = 200;
  trace.mdMean = 150;
  trace.muMaxFrame = 8;
  trace.muMeanFrame = 6;
  CTrafficInfoDlg info(trace);
  using Rows = std::vector<std::pair<std::string, std::string>>;
  // The burst rate is peak / mean, 200 / 150, shown with 15 significant digits.
  EXPECT_EQ(info.Rows(), (Rows{{"Max. frame (bits)  =", "8"},
                               {"Mean frame (bits) =", "6"},
                               {"Peak rate (b/s) =", "200"},
                               {"Mean Rate (b/s) =", "150"},
                               {"Burst rate =", "1.33333333333333"}}));
  // Copied when opened: a later change of the trace does not reach it.
  trace.mdPeak = 1;
  EXPECT_EQ(info.BurstRateText(), "1.33333333333333");

  // Rates are shown cut to whole numbers and held at 4294967295, but the burst rate uses the full
  // values: 1e10 / 1.5 gives 6666666666.66667 although the peak reads 4294967295. A mean of 0
  // gives a text in place of a division.
  struct {
    double dPeak, dMean;
    const char* pszPeak;
    const char* pszMean;
    const char* pszBurst;
  } cases[] = {
      {0, 0, "0", "0", "not defined (mean rate is 0)"},
      {5, 0, "5", "0", "not defined (mean rate is 0)"},
      {257.9, 253.5, "257", "253", "1.01735700197239"},
      {1e10, 1.5, "4294967295", "1", "6666666666.66667"},
      {3, 3, "3", "3", "1"},
  };
  for (const auto& c : cases) {
    CTrace t;
    t.mdPeak = c.dPeak;
    t.mdMean = c.dMean;
    Rows rows = CTrafficInfoDlg(t).Rows();
    EXPECT_EQ(rows[2].second, c.pszPeak);
    EXPECT_EQ(rows[3].second, c.pszMean);
    EXPECT_EQ(rows[4].second, c.pszBurst);
  }
}

}  // namespace
}  // namespace tarve
