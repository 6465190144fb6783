/*
 * Drives the synthetic aggregate's logic without a window: the tests set the dialog's public
 * fields, call a generator and read back the samples, the messages and the log. CRecordingPrompts
 * stands in for the user, answering file questions from a queue and keeping the messages, while
 * CLogCapture collects the lines logged during its lifetime. Parameters are checked first, so a
 * refused call returns false with a message; a successful one leaves an aggregate that can be
 * written or charted.
 */
#include "aggregation/synthetic_aggregate_dlg.h"

#include <gtest/gtest.h>

#include "base/log.h"
#include "base/random15.h"
#include "traffic/tests/test_files.h"

namespace tarve {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Both generators answer with this same text, and it is compared character for character.
constexpr const char* MISSING = "Please, introduce parameters for Synthetic Sinuoidal aggregation";

// Left as they are, these values build nothing: the sinusoid refuses a mean of 0 and the shaped
// generator a shape period of 0.
TEST(SyntheticAggregate, StartsWithTheWindowsInitialValues) {
  const CSyntheticAggregateDlg dlg;
  EXPECT_EQ(dlg.mdMean, 0.0);
  EXPECT_EQ(dlg.mdAmplitude, 0.0);
  EXPECT_EQ(dlg.mdPeriod, 0.0);
  EXPECT_EQ(dlg.mdPhase, 0.0);
  EXPECT_EQ(dlg.mdNoiseU0, 0.0);
  EXPECT_EQ(dlg.mdNoiseU1, 0.0);
  EXPECT_EQ(dlg.mdDuration, 100.0);
  EXPECT_EQ(dlg.mdTrafficPeriod, 0.04);
  EXPECT_EQ(dlg.mdShapePeriod, 0.0);
  EXPECT_EQ(dlg.muOversampling, 1u);
  EXPECT_EQ(dlg.mdShapeNoiseU0, 0.0);
  EXPECT_EQ(dlg.mdShapeNoiseU1, 0.0);
}

// The last case passes the sign checks but asks for 1e9 / 0.001 = 1e12 slots, so the size has to
// be refused before memory is taken for it. The empty log shows that a refusal comes before the
// parameters are logged.
TEST(SyntheticAggregate, TheSinusoidNeedsAPositiveDurationTrafficPeriodAndMean) {
  struct SCase {
    double dMean, dDuration, dTrafficPeriod, dAmplitude, dPeriod;
    const char* pszMessage;
  } cases[] = {
      {0.0, 100, 0.04, 0, 0, MISSING},
      {1000, 0, 0.04, 0, 0, MISSING},
      {1000, 100, -0.04, 0, 0, MISSING},
      {1000, 100, 0.04, 10, 0, "Please, introduce the period of the sinusoid: it cannot be 0 with an amplitude"},
      {1000, 1e9, 0.001, 0, 0, "The aggregate would have 1000000000000 slots, more than the 100000000 it can hold"},
  };
  for (const SCase& c : cases) {
    CSyntheticAggregateDlg dlg;
    CRecordingPrompts prompts;
    CLogCapture log;
    dlg.mdMean = c.dMean;
    dlg.mdDuration = c.dDuration;
    dlg.mdTrafficPeriod = c.dTrafficPeriod;
    dlg.mdAmplitude = c.dAmplitude;
    dlg.mdPeriod = c.dPeriod;
    EXPECT_FALSE(dlg.OnGenerateSinusoid(prompts));
    EXPECT_EQ(prompts.Messages(), (std::vector<std::string>{c.pszMessage}));
    EXPECT_TRUE(log.Texts().empty());
  }
}

// The log rounds the mean to 1501 while the samples are cut to whole numbers, 1500, and the peak
// and mean are taken from the samples. 1 s / 0.04 s gives the 25 slots.
TEST(SyntheticAggregate, TheSinusoidLogsItsParametersAndAConstantTraceHasRatioOne) {
  CSyntheticAggregateDlg dlg;
  CRecordingPrompts prompts;
  CLogCapture log;
  dlg.mdMean = 1500.6;
  dlg.mdPhase = 1.57;
  dlg.mdDuration = 1.0;
  ASSERT_TRUE(dlg.OnGenerateSinusoid(prompts));
  EXPECT_EQ(dlg.Aggregate(), std::vector<double>(25, 1500.0));
  EXPECT_EQ(log.Joined(),
            "Synthetic traffic aggregation Mean =1501 b/s  Amplitude =0 b/s  Period =0.000 s Phase = 2 White Noise = "
            "[0.00,0.00] Duration = 1.00 Traffic Period = 0.040000 \n"
            "Aggregate Peak=1500 b/s  Mean=1500 b/s  Ratio=1.000000\n");
  EXPECT_EQ(dlg.muPeak, 1500u);
  EXPECT_EQ(dlg.mdRatio, 1.0);
  EXPECT_EQ(dlg.SlotWidth(), 0.04);
}

// The wave starts at its crest: 10.5 + 20 = 30.5 is stored as 30, the quarter points 10.5 as 10,
// and the trough -9.5 as 0, the one clipped sample. The mean 50 / 4 = 12.5 is cut to 12 before the
// ratio is formed, hence 30 / 12 = 2.5.
TEST(SyntheticAggregate, ClippedSamplesAreCountedInTheLog) {
  CSyntheticAggregateDlg dlg;
  CRecordingPrompts prompts;
  CLogCapture log;
  dlg.mdMean = 10.5;
  dlg.mdAmplitude = 20.0;
  dlg.mdPeriod = 1.0;
  dlg.mdDuration = 1.0;
  dlg.mdTrafficPeriod = 0.25;
  ASSERT_TRUE(dlg.OnGenerateSinusoid(prompts));
  EXPECT_EQ(dlg.Aggregate(), (std::vector<double>{30, 10, 0, 10}));
  EXPECT_EQ(dlg.Clipped(), 1u);
  ASSERT_EQ(log.Texts().size(), 3u);
  EXPECT_EQ(log.Texts()[1], "  1 negative samples stored as 0");
  EXPECT_EQ(log.Texts()[2], "Aggregate Peak=30 b/s  Mean=12 b/s  Ratio=2.500000");
}

TEST(SyntheticAggregate, TheShapedGenerationRepeatsTheShapeAndNamesItsFile) {
  TempDir dir;
  WriteBytes(dir.Path("day.wsh"), "# b/s\n100\n200\n");
  CSyntheticAggregateDlg dlg;
  CRecordingPrompts prompts;
  dlg.mdShapePeriod = 60.0;
  EXPECT_FALSE(dlg.OnGenerateShaped(prompts));  // no shape yet
  prompts.QueueFile(dir.Path("day.wsh"));
  ASSERT_TRUE(dlg.OnTrafficShape(prompts));
  EXPECT_EQ(dlg.mstrShapeFile, "day.wsh");
  // With a shape now read, each pair breaks one condition only: first the shape period, then the
  // oversampling.
  for (auto [dPeriod, uOversampling] : {std::pair{0.0, 3u}, std::pair{60.0, 0u}}) {
    dlg.mdShapePeriod = dPeriod;
    dlg.muOversampling = uOversampling;
    EXPECT_FALSE(dlg.OnGenerateShaped(prompts));
  }
  EXPECT_EQ(prompts.Messages(), (std::vector<std::string>(3, MISSING)));
  dlg.mdShapePeriod = 60.0;
  dlg.muOversampling = 3;
  dlg.mdShapeNoiseU0 = 0.25;
  dlg.mdShapeNoiseU1 = 0.75;
  // The noise is drawn from a generator that outlives the call, so it is seeded here to match the
  // independent one.
  AggregationRandom().Seed(3);
  CRandom15 independent(3);
  CLogCapture log;
  ASSERT_TRUE(dlg.OnGenerateShaped(prompts));
  // Noise between 0.25 and 0.75 is lost when the samples are cut to whole numbers, so the values
  // alone cannot show it. Six steps of the independent generator reaching the same state do: one
  // draw for each of the 2 x 3 slots.
  EXPECT_EQ(dlg.Aggregate(), (std::vector<double>{100, 100, 100, 200, 200, 200}));
  for (int i = 0; i < 6; ++i) independent.Next();
  EXPECT_EQ(AggregationRandom().State(), independent.State());
  EXPECT_EQ(log.Texts()[0], "Synthetic shaped traffic aggregation Traffic =day.wsh Shape Period =60.000000 sWhite "
                            "Noise = [0.25,0.75] Oversampling = 3 ");
  EXPECT_EQ(log.Texts()[1], "Aggregate Peak=200 b/s  Mean=150 b/s  Ratio=1.333333");
  EXPECT_EQ(dlg.SlotWidth(), 20.0);
  prompts.QueueFile(dir.Path("out.wrk"));
  ASSERT_TRUE(dlg.OnGenerateFile(prompts));
  EXPECT_EQ(ReadBytes(dir.Path("out.wrk")), "100\n100\n100\n200\n200\n200\n");
  const std::optional<SChart> chart = dlg.AggregateChart();
  ASSERT_TRUE(chart.has_value());
  // Slots are 60 / 3 = 20 s wide, so the sixth starts at 5 x 20 = 100 s.
  EXPECT_EQ(chart->series[0].x.back(), 100.0);
}

TEST(SyntheticAggregate, GenerateFileNeedsAnAggregate) {
  CSyntheticAggregateDlg dlg;
  CRecordingPrompts prompts;
  EXPECT_FALSE(dlg.OnGenerateFile(prompts));
  EXPECT_EQ(prompts.Messages(), (std::vector<std::string>{"There is not aggregate to write"}));
  EXPECT_FALSE(dlg.AggregateChart().has_value());
}

}  // namespace
}  // namespace tarve
