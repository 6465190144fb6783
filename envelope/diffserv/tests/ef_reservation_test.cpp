/*
 * Checks the EF search against values worked out by hand, then the three buttons of the dialog
 * logic built on it. Most tests use the same three samples, whose backlog is simple enough to
 * follow each probe on paper. The dialog tests compare whole files, log lines and messages, so a
 * change of one blank in a format shows up here. Recording prompts and a log capture stand in for
 * the user interface, and files go to a temporary directory.
 */
#include "envelope/diffserv/ef_reservation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/log.h"
#include "envelope/diffserv/ef_reservation_dlg.h"
#include "envelope/reservation/reservation_dlg.h"
#include "traffic/tests/test_files.h"

namespace tarve {
namespace {

using test::ReadBytes;
using test::TempDir;
using Lines = std::vector<std::string>;

// v = (10, 0, 10) at d = 1 s: the largest backlog at rate rho is 20 - 3 rho up to rho = 5,
// 10 - rho above.
const std::vector<double> THREE = {10.0, 0.0, 10.0};

// The EF terms of a path; the IntServ terms are set far from every value below, so that a
// search that read them would show.
SNetworkPath EfPath(double dEtot, uint32_t uHops) {
  SNetworkPath path;
  path.dEtot = dEtot;
  path.uHops = uHops;
  path.dCtot = 1e9;
  path.dDtot = 7.0;
  path.uM = 12345;
  return path;
}

// The rate asked for is hops * B / (D - Etot), and the probes halve the range from 0 to the peak
// of 10. For one hop and D = 3, probe 5 has B = 5 and asks for 1.67, so the next is lower; 2.5 has
// 12.5 and asks for 4.17, so it goes up; 3.75 has 8.75 and asks for 2.92; 3.125 asks for 3.54 and
// ends the search. The rate returned is the one asked for, 3.54, not the last probe.
TEST(OptimalEFReservationTrace, BisectsToTheFixedPointOfTheEfRate) {
  struct SCase {
    const char* pszName;
    double dD, dEtot;
    uint32_t uHops;
    double dR, dB;
    uint32_t uIterations;
  } cases[] = {
      // R = B / 3: probes 5, 2.5, 3.75, 3.125; at 3.125 B = 10.625 and R = 3.54 share the integer part 3.
      {"one hop", 3.0, 0.0, 1, 10.625 / 3.0, 10.625, 4},
      // R = B: the first probe, 5, is the fixed point.
      {"at the corner", 1.0, 0.0, 1, 5.0, 5.0, 1},
      // Two hops and Etot 1 s: R = 2 B / 2, the same search as D = 1 with one hop.
      {"error term and hops", 3.0, 1.0, 2, 5.0, 5.0, 1},
      // No hop needs no rate: R = 0 once the probe falls below 1 (5, 2.5, 1.25, 0.625).
      {"no hop", 1.0, 0.0, 0, 0.0, 20.0 - 3.0 * 0.625, 4},
  };
  // The samples are 1 s apart and the peak is 10 in each case, so only the delay, the error term
  // and the hop count move the result.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    const SReservation result = OptimalEFReservationTrace(THREE, 1.0, c.dD, 10.0, EfPath(c.dEtot, c.uHops));
    EXPECT_DOUBLE_EQ(result.dR, c.dR);
    EXPECT_DOUBLE_EQ(result.dSigma, c.dB);
    EXPECT_EQ(result.uIterations, c.uIterations);
  }
}

// These inputs are settled without a single probe, hence 0 iterations. With D at or below Etot no
// time is left for the burst. With D = 0.05 and one hop each bit of burst asks for 1 / 0.05 = 20,
// already above the peak of 10. A peak of 0 leaves no range to search.
TEST(OptimalEFReservationTrace, NoSolutionGivesMinusOneAndNothingElse) {
  struct SCase {
    const char* pszName;
    std::vector<double> samples;
    double dD, dEtot, dPeak;
    uint32_t uHops;
  } cases[] = {
      {"delay below Etot", THREE, 0.5, 1.0, 10.0, 1},
      {"delay equal to Etot", THREE, 1.0, 1.0, 10.0, 1},
      {"hops over the time left above the peak", THREE, 0.05, 0.0, 10.0, 1},
      {"a piece of zeros has peak 0", {0.0, 0.0}, 10.0, 0.0, 0.0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    const SReservation result = OptimalEFReservationTrace(c.samples, 1.0, c.dD, c.dPeak, EfPath(c.dEtot, c.uHops));
    // Compared exactly, since -1 is a marker that the dialog also tests with ==, not a computed
    // rate.
    EXPECT_EQ(result.dR, -1.0);
    EXPECT_EQ(result.dSigma, 0.0);
    EXPECT_EQ(result.uIterations, 0u);
  }
}

// Etot 0 and one hop unless a test says otherwise.
SNetworkPath Network(double dEtot = 0.0, uint32_t uHops = 1) {
  SNetworkPath network;
  network.dEtot = dEtot;
  network.uHops = uHops;
  return network;
}

// The frame count is taken before the samples are moved away and before the extra zero is added,
// so the vector holds one value more than the count says. Code that used the size of the vector
// instead of the count would read that extra value as a sample.
TracePtr Trace(const std::string& strPath, std::vector<double> samples, double dPeak, double dMean) {
  auto pTrace = std::make_shared<CTrace>();
  pTrace->mstrTracePath = strPath;
  pTrace->muNumFrames = static_cast<uint32_t>(samples.size());
  pTrace->mpdSamples = std::move(samples);
  pTrace->mpdSamples.push_back(0.0);  // the room for one more that a loaded trace has
  pTrace->mdInterval = 1.0;
  pTrace->mdPeak = dPeak;
  pTrace->mdMean = dMean;
  return pTrace;
}

// Three kinds of input on one dialog object, in an order that matters: the search without solution
// comes after the successful one, so that there are results it could wrongly overwrite.
TEST(DiffServEFDlg, FindReportsTheTruncatedReservation) {
  const SNetworkPath network = Network();
  CDiffServEFDlg dlg(Trace("news.wrt", THREE, 10.0, 20.0 / 3.0), network);
  CRecordingPrompts prompts;
  CLogCapture log;
  // A delay of 0 or below is ignored in silence: no log line, no message and no wait cursor.
  for (double dD : {0.0, -1.0}) {
    dlg.mdD = dD;
    EXPECT_FALSE(dlg.OnFind(prompts));
  }
  EXPECT_TRUE(log.Texts().empty());
  EXPECT_TRUE(prompts.Records().empty());
  EXPECT_EQ(prompts.WaitCount(), 0);

  // The search ends at a rate of 3.54 and a burst of 10.625 after four probes; the fields show the
  // integer parts.
  dlg.mdD = 3.0;
  EXPECT_TRUE(dlg.OnFind(prompts));
  EXPECT_EQ(dlg.muR, 3u);
  EXPECT_EQ(dlg.muB, 10u);
  EXPECT_EQ(dlg.muIterations, 4u);
  // Without solution the fields keep the last results.
  dlg.mdD = 0.05;
  // One hop over 0.05 s asks for 20 per bit of burst, above the peak of 10, so there is no
  // solution.
  EXPECT_FALSE(dlg.OnFind(prompts));
  EXPECT_EQ(dlg.muR, 3u);
  const char* const TITLE = "Aggregate EF Diffserv reservation optimisation (ITERATIVE METHOD) ";
  EXPECT_EQ(log.Texts(), (Lines{TITLE, "  D =     3.0000s  Etot =   0.000000 ...", "  R = 3 b = 10  Iterations = 4 ",
                                TITLE, "  D =     0.0500s  Etot =   0.000000 ...",
                                "  NO SOLUTION: The reservation is greater than the peak rate"}));
  EXPECT_EQ(prompts.Messages(), Lines{"There is no solution\nThe reservation is greater than the peak rate"});
  EXPECT_EQ(prompts.Records().at(0).eIcon, EIcon::Error);
  // Only the two calls that reached the search showed a wait cursor, and the depth of 0 below says
  // that both have ended.
  EXPECT_EQ(prompts.WaitCount(), 2);
  EXPECT_EQ(prompts.WaitDepth(), 0);
}

// The header for one hop without error term. The mean of 20 / 3 is printed with two decimals and
// the peak with none.
const char* const RFD_HEADER =
    "Network parameters : Etot = 0.000000 Hops = 1 \n"
    "Traffic MeanRate =         6.67  PeakRate =         10\n";

// At D = 4 the probes are 5, 2.5, 3.75, 3.125 and 2.8125. The last has a burst of 11.5625 and asks
// for 2.89, which shares its integer part 2. The file rounds where the fields of the window
// truncate, hence 12 and 3. The utilisation comes from the unrounded rate: 6.667 / 2.8906 is
// 230.63 %, not the 222 % that a rate of 3 would give.
TEST(DiffServEFDlg, ReservationFileInColumnFormat) {
  TempDir dir;
  const SNetworkPath network = Network();
  CDiffServEFDlg dlg(Trace(dir.Path("news.wrt"), THREE, 10.0, 20.0 / 3.0), network);
  CRecordingPrompts prompts;
  CLogCapture log;
  // -2 is below Etot: R = -1 with a burst of 0 and no utilisation.
  dlg.mdD0 = -2.0, dlg.mdD1 = 4.0, dlg.mdIncD = 3.0;
  ASSERT_TRUE(dlg.OnGenerateFile(prompts));
  const std::string strPath = dir.Path("news.rfd");
  EXPECT_EQ(ReadBytes(strPath), std::string(RFD_HEADER) +
                                    "       D(s) |     B(bits)|       R(b/s) |  U(%)  \n"
                                    "------------|------------|--------------|--------\n"
                                    "   -2.0000            0             -1        -\n"
                                    "    1.0000            5              5   133.33\n"
                                    "    4.0000           12              3   230.63\n");
  EXPECT_EQ(log.Texts(), (Lines{"Optimal reservation file generation in column format",
                                "  D0 = -2.00000000  D1 = 4.00000000  IncD = 3.00000000 ",
                                "  The filename is: " + strPath}));
  EXPECT_EQ(prompts.Messages(), Lines{"The filename is: " + strPath});
  EXPECT_EQ(prompts.Records().at(0).eIcon, EIcon::Information);
  EXPECT_EQ(prompts.WaitDepth(), 0);
}

// Covers the other layout together with a falling range, which is accepted because the increment
// is negative too. At D = 1 the probes fall to 0.625, where the burst is 20 - 3 * 0.625 = 18.125,
// printed as 18. A rate of 0 is a valid row here, although the single search reports it as no
// solution.
TEST(DiffServEFDlg, ReservationFileInLineFormatWithoutHops) {
  TempDir dir;
  // No hop: R = 0 at every delay, and its utilisation is printed as "-".
  const SNetworkPath network = Network(0.0, 0);
  CDiffServEFDlg dlg(Trace(dir.Path("news.wrt"), THREE, 10.0, 20.0 / 3.0), network);
  CRecordingPrompts prompts;
  CLogCapture log;
  dlg.mdD0 = 2.0, dlg.mdD1 = 1.0, dlg.mdIncD = -1.0;
  dlg.mbLineFormat = true;
  ASSERT_TRUE(dlg.OnGenerateFile(prompts));
  EXPECT_EQ(ReadBytes(dir.Path("news.rfd")),
            "Network parameters : Etot = 0.000000 Hops = 0 \n"
            "Traffic MeanRate =         6.67  PeakRate =         10\n"
            "\nD(s):     2.0000      1.0000      0.0000 "
            "\nb(bits):           18           18           18"
            "\nR(b/s):              0              0              0"
            "\nU(%):     -     -     -\n");
  EXPECT_EQ(log.Texts().at(0), "Optimal reservation file generation in line format");
}

// Each refusal must give exactly one warning and leave neither a log line nor any bytes in the
// file of its button.
TEST(DiffServEFDlg, FilesRefuseMissingOrEndlessInputs) {
  TempDir dir;
  const SNetworkPath network = Network();
  // One row serves both buttons: bSequence picks the button, and the fields that the other one
  // reads are left at 0. The last row asks for 4 segments of 3 samples. The vector holds 4 values
  // with its extra zero, so the refusal also shows that the samples are counted by frames.
  struct SCase {
    const char* pszName;
    double dD0, dD1, dIncD, dSeqD;
    uint32_t uSegments;
    bool bSequence;
    std::string strMessage;
  } cases[] = {
      {"no d1", 1.0, 0.0, 1.0, 0, 0, false, "Please, introduce the range values and increment for d"},
      {"no increment", 1.0, 2.0, 0.0, 0, 0, false, "Please, introduce the range values and increment for d"},
      {"increment away from d1", 1.0, 2.0, -1.0, 0, 0, false, SWEEP_MESSAGE},
      {"no delay", 0, 0, 0, 0.0, 2, true, "Please, introduce the delay and the sequence period"},
      {"no segment", 0, 0, 0, 1.0, 0, true, "Please, introduce the delay and the sequence period"},
      {"more segments than samples", 0, 0, 0, 1.0, 4, true, EF_SEGMENTS_MESSAGE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    CDiffServEFDlg dlg(Trace(dir.Path("news.wrt"), THREE, 10.0, 20.0 / 3.0), network);
    dlg.mdD0 = c.dD0, dlg.mdD1 = c.dD1, dlg.mdIncD = c.dIncD;
    dlg.mdSeqD = c.dSeqD, dlg.muSegments = c.uSegments;
    CRecordingPrompts prompts;
    CLogCapture log;
    EXPECT_FALSE(c.bSequence ? dlg.OnGenerateSequence(prompts) : dlg.OnGenerateFile(prompts));
    EXPECT_EQ(prompts.Messages(), Lines{c.strMessage});
    EXPECT_EQ(prompts.Records().at(0).eIcon, EIcon::Warning);
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_EQ(ReadBytes(dir.Path(c.bSequence ? "news.seq" : "news.rfd")), "");
  }
}

// The directory "missing" does not exist, so opening fails for both files.
TEST(DiffServEFDlg, FileErrorsAreReported) {
  TempDir dir;
  const SNetworkPath network = Network();
  CDiffServEFDlg dlg(Trace(dir.Path("missing/news.wrt"), THREE, 10.0, 20.0 / 3.0), network);
  dlg.mdD0 = 1.0, dlg.mdD1 = 2.0, dlg.mdIncD = 1.0;
  // The inputs of both buttons are valid, so the calls get past the input checks and fail at the
  // file itself.
  dlg.mdSeqD = 1.0, dlg.muSegments = 1;
  CRecordingPrompts prompts;
  CLogCapture log;
  EXPECT_FALSE(dlg.OnGenerateFile(prompts));
  EXPECT_FALSE(dlg.OnGenerateSequence(prompts));
  EXPECT_EQ(prompts.Messages(), (Lines{"File error", "File error"}));
  EXPECT_EQ(prompts.Records().at(1).eIcon, EIcon::Error);
  EXPECT_EQ(log.Texts(), (Lines{"  File error: " + dir.Path("missing/news.rfd"),
                                "  File error: " + dir.Path("missing/news.seq")}));
  // The wait cursor is created only after the file has opened, so a failed opening has none to
  // end.
  EXPECT_EQ(prompts.WaitDepth(), 0);
}

// A piece of 10 and 0 has a backlog of 10 - rho, so at D = 1 the first probe, 5, is already the
// fixed point. Its utilisation is 5.714 / 5 = 114.29 %, and four such shares over 3 give 152.38 %.
// In the second case the piece of zeros enters the sums with a burst of 0 and a rate of -1: the
// bursts give 15 / 3 = 5 and the rates 14 / 3 = 4.67, printed as 5.
TEST(DiffServEFDlg, SequenceHasMorePiecesThanSegmentsWhenTheyDoNotDivideN) {
  // Seven samples in three segments: pieces of 2 samples at 0, 2, 4 and 6, the last padded
  // with a zero; the means still divide by 3. A piece of zeros has no solution (R = -1),
  // which leaves the mean utilisation without meaning.
  struct SCase {
    const char* pszName;
    std::vector<double> samples;
    double dMean;
    const char* pszMeanLine;
    std::string strRows;
  } cases[] = {
      {"every piece alike",
       {10.0, 0.0, 10.0, 0.0, 10.0, 0.0, 10.0},
       40.0 / 7.0,
       "Traffic MeanRate =         5.71  PeakRate =         10\n",
       "      0.00            5              5   114.29\n"
       "      2.00            5              5   114.29\n"
       "      4.00            5              5   114.29\n"
       "      6.00            5              5   114.29\n"
       "------------|------------|--------------|--------\n"
       "      Mean            7              7   152.38\n"},
      {"a piece of zeros",
       {10.0, 0.0, 0.0, 0.0, 10.0, 0.0, 10.0},
       30.0 / 7.0,
       "Traffic MeanRate =         4.29  PeakRate =         10\n",
       "      0.00            5              5    85.71\n"
       "      2.00            0             -1        -\n"
       "      4.00            5              5    85.71\n"
       "      6.00            5              5    85.71\n"
       "------------|------------|--------------|--------\n"
       "      Mean            5              5        -\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    TempDir dir;
    const SNetworkPath network = Network();
    // The peak of 10 given here reaches only the header of this file; each piece is searched with
    // its own peak.
    CDiffServEFDlg dlg(Trace(dir.Path("news.wrt"), c.samples, 10.0, c.dMean), network);
    dlg.mdSeqD = 1.0;
    dlg.muSegments = 3;
    CRecordingPrompts prompts;
    CLogCapture log;
    ASSERT_TRUE(dlg.OnGenerateSequence(prompts));
    const std::string strPath = dir.Path("news.seq");
    EXPECT_EQ(ReadBytes(strPath), "Network parameters : Etot = 0.000000 Hops = 1 \n" + std::string(c.pszMeanLine) +
                                      "Delay = 1.0000  Segments = 3\n"
                                      "   Start(s) |     B(bits)|       R(b/s) |  U(%)  \n"
                                      "------------|------------|--------------|--------\n" +
                                      c.strRows);
    EXPECT_EQ(log.Texts(), (Lines{"Optimal reservation sequence file generation ", "Delay = 1.0000  Segments = 3",
                                  "  The filename is: " + strPath}));
    EXPECT_EQ(prompts.Messages(), Lines{"The filename is: " + strPath});
    EXPECT_EQ(prompts.WaitDepth(), 0);
  }
}

}  // namespace
}  // namespace tarve

namespace tarve {
namespace {

// A delay that is not a finite number, or a path without hops, makes the EF rate 0 for every
// burst: the search would end at a reservation of 0.
TEST(DiffServEFDlg, FindWithInfiniteDelayOrNoHopsIsNoSolution) {
  // Each row breaks one of the two conditions checked before the search, and the reason expected
  // is the text of that condition.
  struct SCase {
    double dD;
    uint32_t uHops;
    const char* pszReason;
  };
  const SCase cases[] = {
      {HUGE_VAL, 1, "The delay is not a finite number"},
      {3.0, 0, "The hop count is not above 0"},
  };
  for (const SCase& c : cases) {
    const SNetworkPath network = Network(0.0, c.uHops);
    CDiffServEFDlg dlg(Trace("news.wrt", THREE, 10.0, 20.0 / 3.0), network);
    // Values that differ from the initial 0, so that both a reset and an overwrite of the fields
    // would show.
    dlg.muR = 7, dlg.muB = 8;
    dlg.mdD = c.dD;
    CRecordingPrompts prompts;
    CLogCapture log;
    // An infinite delay is above 0, so it passes the silent exit at the top of OnFind and is
    // stopped by the check instead.
    EXPECT_FALSE(dlg.OnFind(prompts));
    // The title, the line with the inputs and the reason. The line with the result must be absent.
    ASSERT_EQ(log.Texts().size(), 3u);
    EXPECT_EQ(log.Texts()[2], std::string("  NO SOLUTION: ") + c.pszReason);
    EXPECT_EQ(prompts.Messages(), Lines{std::string("There is no solution\n") + c.pszReason});
    // A refused input is a warning, while a search that ends above the peak rate is shown as an
    // error.
    EXPECT_EQ(prompts.Records().at(0).eIcon, EIcon::Warning);
    // As for a search beyond the peak rate, the fields keep their values.
    EXPECT_EQ(dlg.muR, 7u);
    EXPECT_EQ(dlg.muB, 8u);
  }
}

}  // namespace
}  // namespace tarve
