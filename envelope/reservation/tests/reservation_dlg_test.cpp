/*
 * Drives the reservation dialogs' logic without windows: a test sets public fields, calls a button
 * method with a recording prompts object, then compares result fields, messages and captured log
 * text. The searches run on a four-point envelope or a four-sample trace with Ctot 2, Dtot 0.5 and
 * M 1, so the expected numbers can be worked by hand. A search that passes its input check logs a
 * title, a parameter line and a result line, while a refused one logs nothing. Table tests write
 * into a temporary directory and compare the whole file, so spacing and rounding count as
 * behaviour.
 */
#include "envelope/reservation/optimal_shaper_dlg.h"
#include "envelope/reservation/reservation_dlg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "base/log.h"
#include "envelope/tests/reservation_fixture.h"
#include "equations/network_params.h"
#include "traffic/tests/test_files.h"

namespace tarve {
namespace {

using test::FourPoints;
using test::ReadBytes;
using test::TempDir;

// Ctot 2 bits, Dtot 0.5 s, M 1 bit, as the network parameters give them to the tools.
SNetworkPath Network(double dCtot = 2.0, double dDtot = 0.5, double dM = 1.0) {
  // Going through the dialog's own Path() keeps its conversion in play; the case with M = 0.5
  // depends on that.
  CNetworkParamsDlg network;
  network.mdCtot = dCtot;
  network.mdDtot = dDtot;
  network.mdM = dM;
  return network.Path();
}

using Lines = std::vector<std::string>;

// Shared by the EP and shaper expectations at D = 1. It is matched whole, so a change of field
// width or precision in the log breaks several tests at once.
const char* const PARAMETERS_D1 = "  D =     1.0000s  Ctot =          2 Dtot = 0.50000000 M = 1bits ...";

// A zero in D, Ctot, Dtot or M counts as not entered. Each case spoils one value and leaves the
// others usable, so a refusal can come only from that value.
TEST(OptimalReservationDlg, MissingDelayOrNetworkParameterBlocksTheSearches) {
  struct SCase {
    const char* pszName;
    double dD;
    SNetworkPath network;
  } cases[] = {
      {"D", 0.0, Network()},
      {"Ctot", 1.0, Network(0.0)},
      {"Dtot", 1.0, Network(2.0, 0.0)},
      {"M", 1.0, Network(2.0, 0.5, 0.0)},
      {"M below one bit", 1.0, Network(2.0, 0.5, 0.5)},  // M is a whole number of bits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    // The base name "x." is never written to here, because no file is generated.
    COptimalReservationDlg dlg(FourPoints(), "x.", c.network);
    dlg.mdD = c.dD;
    CRecordingPrompts prompts;
    CLogCapture log;
    EXPECT_FALSE(dlg.OnIterative(prompts));
    EXPECT_FALSE(dlg.OnEPMethod(prompts));
    COptimalShaperDlg shaper(FourPoints(), "x.", c.network);
    shaper.mdD = c.dD;
    EXPECT_FALSE(shaper.OnOptimalShaper(prompts));
    // One prompts object serves three calls, so the list also fixes their order: interpolation,
    // EP, shaper. Only the interpolation button has the longer wording.
    EXPECT_EQ(prompts.Messages(), (Lines{"Please, introduce network parameters or delay", "Please, introduce a delay",
                                         "Please, introduce a delay"}));
    for (const auto& record : prompts.Records()) EXPECT_EQ(record.eIcon, EIcon::Warning);
    // The input check comes before the title is logged, so a refused search leaves no half-written
    // block.
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_EQ(dlg.mdR, 0.0);
  }
}

// One dialog runs three searches in a row, so each must replace the results of the one before. The
// fields hold whole numbers rounded up, which never promise less rate or bucket than the search
// found.
TEST(OptimalReservationDlg, SearchesLogTheirBlockAndShowRoundedUpResults) {
  const SNetworkPath network = Network();
  COptimalReservationDlg dlg(FourPoints(), "x.", network);
  dlg.mbPg = true;
  CRecordingPrompts prompts;
  CLogCapture log;
  // Interpolation, D = 2: the last rate needed is 4.875 with sigma 5.3125, after 5 rates.
  dlg.mdD = 2.0;
  // The probes 5, 2.5, 3.75, 4.375 and 4.6875 need 4.67, 7, 5.5, 5.08 and 4.875. The fifth pair
  // shares the integer part 4, which stops the search.
  EXPECT_TRUE(dlg.OnIterative(prompts));
  EXPECT_EQ(dlg.mdR, 5.0);
  EXPECT_EQ(dlg.mdSigma, 6.0);
  EXPECT_EQ(dlg.muIterations, 5u);
  // EP, D = 1: point 1, R = 12 / 1.5 = 8, sigma 2.
  dlg.mdD = 1.0;
  EXPECT_TRUE(dlg.OnEPMethod(prompts));
  EXPECT_EQ(dlg.mdR, 8.0);
  EXPECT_EQ(dlg.mdSigma, 2.0);
  EXPECT_EQ(dlg.muIterations, 2u);
  dlg.mbPg = false;
  // The IETF equation gives the same answer here. With R = rho its factor (p - R) / (p - r) is 1
  // and M cancels, leaving (sigma + Ctot) / R + Dtot, which is the Parekh-Gallager delay: (2 + 2)
  // / 8 + 0.5 = 1.
  EXPECT_TRUE(dlg.OnEPMethod(prompts));
  EXPECT_EQ(dlg.mdR, 8.0);
  // Each search adds three texts. The result line carries the rounded values, and the bucket is
  // labelled b by interpolation but Sigma by EP.
  EXPECT_EQ(log.Texts(), (Lines{
                             "Bandwidth reservation optimisation (Interpolation method) using Parekh and Galaguer equation",
                             "  D =     2.0000s  Ctot =          2 Dtot = 0.50000000 M = 1bits ...",
                             "  R = rho =       5.00 b =          6  Iterations = 5 ",
                             "Bandwidth reservation optimisation (EP method) using Parekh and Galaguer equation",
                             PARAMETERS_D1,
                             "  R = rho =       8.00 Sigma =          2  Iterations = 2 ",
                             "Bandwidth reservation optimisation (EP method) using IETF equation",
                             PARAMETERS_D1,
                             "  R = rho =       8.00 Sigma =          2  Iterations = 2 ",
                         }));
  // Success is silent: the results go to the fields and the log, and a message appears only when
  // something stops the search.
  EXPECT_TRUE(prompts.Records().empty());
}

TEST(OptimalReservationDlg, NoSolutionIsReportedAndShownAsMinusOne) {
  const SNetworkPath network = Network();
  for (bool bEP : {false, true}) {
    SCOPED_TRACE(bEP ? "EP" : "interpolation");
    COptimalReservationDlg dlg(FourPoints(), "x.", network);
    // Stale values from an earlier search, so the checks below prove that a failure overwrites all
    // three fields.
    dlg.mdR = 9.0, dlg.mdSigma = 9.0, dlg.muIterations = 9;
    dlg.mdD = 0.25;  // below Dtot
    CRecordingPrompts prompts;
    CLogCapture log;
    EXPECT_FALSE(bEP ? dlg.OnEPMethod(prompts) : dlg.OnIterative(prompts));
    // D - Dtot is -0.25, so no rate can meet the delay. This case shares its wording with the one
    // where Ctot / (D - Dtot) exceeds the peak.
    EXPECT_EQ(prompts.Messages(), Lines{"There is no solution\nThe reservation is greater than the peak rate"});
    // An infeasible delay is an Error, whereas missing input is only a Warning.
    EXPECT_EQ(prompts.Records().at(0).eIcon, EIcon::Error);
    // ASSERT rather than EXPECT, because the next line indexes the third text.
    ASSERT_EQ(log.Texts().size(), 3u);
    EXPECT_EQ(log.Texts()[2], "  NO SOLUTION: The reservation is greater than the peak rate");
    EXPECT_EQ(dlg.mdR, -1.0);
    EXPECT_EQ(dlg.mdSigma, 0.0);
    EXPECT_EQ(dlg.muIterations, 0u);
  }
}

// Also heads the shaper's .sfd table. The mean rate 3 is the numerator of the U(%) column: 3 / 8
// gives 37.50.
const char* const RFD_HEADER =
    "Network parameters : Ctot = 2.000000 Dtot = 0.500000 M = 1\n"
    "Traffic MeanRate =         3.00  PeakRate =         10\n";

// Delays 1, 0.75, 0.5, 0.25 with Dtot 0.5: the EP answer, the burst-free fallback (sigma
// 0.4 < M), and two delays no reservation meets (D = Dtot and D < Dtot), whose bucket,
// reservation and utilisation are written as "-".
TEST(OptimalReservationDlg, GenerateFileWritesTheTableInBothFormats) {
  TempDir dir;
  const SNetworkPath network = Network();
  COptimalReservationDlg dlg(FourPoints(), dir.Path("news."), network);
  dlg.mbPg = true;
  // A falling sweep needs a negative increment. The expected table goes one step past D1, so it
  // ends with a row for 0.25 although D1 is 0.5.
  dlg.mdD0 = 1.0, dlg.mdD1 = 0.5, dlg.mdIncD = -0.25;
  const std::string strPath = dir.Path("news.rfd");
  {
    // The inner scope ends this log capture before the second one starts, so the line-format run
    // is checked against its own texts only.
    CRecordingPrompts prompts;
    CLogCapture log;
    ASSERT_TRUE(dlg.OnGenerateFile(prompts));
    // At D = 0.75 the EP rate is 12 / 1.25 = 9.6 with sigma 0.4. That is below M = 1, so the row
    // shows the burst-free rate (1 + 2) / 0.25 = 12 and a bucket of 0.
    EXPECT_EQ(ReadBytes(strPath), std::string(RFD_HEADER) +
                                      "       D(s) | sigma(bits)|   rho=R(b/s) |  U(%)  \n"
                                      "------------|------------|--------------|--------\n"
                                      "    1.0000            2              8    37.50\n"
                                      "    0.7500            0             12    25.00\n"
                                      "    0.5000            -              -        -\n"
                                      "    0.2500            -              -        -\n");
    EXPECT_EQ(log.Texts(), (Lines{"Optimal reservation file generation in column format",
                                  "  D0 = 1.00000000  D1 = 0.50000000  IncD = -0.25000000 ",
                                  "  The filename is: " + strPath}));
    EXPECT_EQ(prompts.Messages(), Lines{"The filename is: " + strPath});
    EXPECT_EQ(prompts.Records().at(0).eIcon, EIcon::Information);
  }
  // The same dialog writes to the same path again. The exact comparison below therefore also shows
  // that the old table is replaced, not appended to.
  dlg.mbLineFormat = true;
  CRecordingPrompts prompts;
  CLogCapture log;
  ASSERT_TRUE(dlg.OnGenerateFile(prompts));
  // Here each quantity is a row and each delay a column, with the same values and dashes as in the
  // column format.
  EXPECT_EQ(ReadBytes(strPath), std::string(RFD_HEADER) +
                                    "\nD(s):     1.0000      0.7500      0.5000      0.2500 "
                                    "\nb(bits):            2            0            -            -"
                                    "\nR(b/s):              8             12              -              -"
                                    "\nU(%): 37.50 25.00     -     -\n");
  EXPECT_EQ(log.Texts().at(0), "Optimal reservation file generation in line format");
}

// The first three cases are refused before any logging; the last fails on opening the file and is
// the only one to leave a log text.
TEST(OptimalReservationDlg, GenerateFileRefusals) {
  TempDir dir;
  struct SCase {
    const char* pszName;
    double dD0, dD1, dInc;
    std::string strBase;
    Lines messages, log;
  } cases[] = {
      {"no d1", 0.5, 0.0, 0.25, dir.Path("a."), {"Please, introduce the range values and increment for d"}, {}},
      {"no increment", 0.5, 1.0, 0.0, dir.Path("a."), {"Please, introduce the range values and increment for d"}, {}},
      {"endless sweep", 0.5, 1.0, -0.25, dir.Path("a."), {SWEEP_MESSAGE}, {}},
      {"file error", 0.5, 1.0, 0.25, dir.Path("missing/a."), {"File error"},
       {"  File error: " + dir.Path("missing/a.rfd")}},
  };
  // A network parameter of 0 does not block the file.
  const SNetworkPath network = Network(0.0, 0.0, 0.0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    COptimalReservationDlg dlg(FourPoints(), c.strBase, network);
    dlg.mdD0 = c.dD0, dlg.mdD1 = c.dD1, dlg.mdIncD = c.dInc;
    CRecordingPrompts prompts;
    CLogCapture log;
    EXPECT_FALSE(dlg.OnGenerateFile(prompts));
    EXPECT_EQ(prompts.Messages(), c.messages);
    EXPECT_EQ(log.Texts(), c.log);
    // A refusal must leave no content behind, not even the table header.
    EXPECT_TRUE(ReadBytes(dlg.FilePath()).empty());
  }
  // The counterpart that succeeds: same zero network, valid range and step. It shows that the
  // refusals above come from their own bad values.
  COptimalReservationDlg dlg(FourPoints(), dir.Path("b."), network);
  dlg.mdD0 = 0.5, dlg.mdD1 = 1.0, dlg.mdIncD = 0.25;
  CRecordingPrompts prompts;
  EXPECT_TRUE(dlg.OnGenerateFile(prompts));
}

TEST(OptimalShaperDlg, OptimalShaperSetsBothRatesAndKeepsTheNetworkBucketAtZero) {
  const SNetworkPath network = Network();
  COptimalShaperDlg dlg(FourPoints(), "x.", network);
  CRecordingPrompts prompts;
  CLogCapture log;
  // SigmaN other than 0 is not covered: nothing happens.
  dlg.mdD = 1.0;
  // This refusal is silent as well: the message list at the end of the test holds only the later
  // no-solution text.
  dlg.mdSigmaN = 5.0;
  EXPECT_FALSE(dlg.OnOptimalShaper(prompts));
  EXPECT_TRUE(log.Texts().empty());
  dlg.mdSigmaN = 0.0;
  // k = 1: R = (10 + 2 + 1) / 1.5 = 8.67, sigma_s = 1.33, both rounded up.
  EXPECT_TRUE(dlg.OnOptimalShaper(prompts));
  // The shaper and the network reserve the same rate R, so both fields must agree on success and
  // on failure.
  EXPECT_EQ(dlg.mdShaperRho, 9.0);
  EXPECT_EQ(dlg.mdNetworkRho, 9.0);
  EXPECT_EQ(dlg.mdShaperSigma, 2.0);
  EXPECT_EQ(dlg.mdNetworkSigma, 0.0);
  EXPECT_EQ(dlg.muIterations, 2u);
  // (M + Ctot) / peak + Dtot = 0.8 > 0.75: no solution.
  dlg.mdD = 0.75;
  // The network bucket stays 0 even when the search fails; only the rates take the -1 mark.
  EXPECT_FALSE(dlg.OnOptimalShaper(prompts));
  EXPECT_EQ(dlg.mdShaperRho, -1.0);
  EXPECT_EQ(dlg.mdNetworkRho, -1.0);
  EXPECT_EQ(dlg.mdNetworkSigma, 0.0);
  EXPECT_EQ(log.Texts(), (Lines{"Shaper Bandwidth reservation optimisation (Interval method) ***Sigma(n) = 0***",
                                PARAMETERS_D1,
                                "  Rho(s) = Rho(n) = R =       9.00 Sigma(s) =          2  Iterations = 2 ",
                                "Shaper Bandwidth reservation optimisation (Interval method) ***Sigma(n) = 0***",
                                "  D =     0.7500s  Ctot =          2 Dtot = 0.50000000 M = 1bits ...",
                                "  NO SOLUTION: The reservation is greater than the peak rate"}));
  EXPECT_EQ(prompts.Messages(), Lines{NO_SOLUTION_MESSAGE});
}

// Unlike the dialog's fields, the table rounds to nearest: at D = 1 sigma 1.33 prints as 1, not 2.
// U(%) uses the unrounded rate, 3 / 8.667 = 34.62, where 3 / 9 would give 33.33. At D = 0.75 the
// button reports no solution, but the table falls back to the burst-free rate 3 / 0.25 = 12.
TEST(OptimalShaperDlg, GenerateFileWritesTheSfdTable) {
  TempDir dir;
  const SNetworkPath network = Network();
  COptimalShaperDlg dlg(FourPoints(), dir.Path("news."), network);
  dlg.mdD0 = 1.0, dlg.mdD1 = 0.5, dlg.mdIncD = -0.25;
  CRecordingPrompts prompts;
  CLogCapture log;
  ASSERT_TRUE(dlg.OnGenerateFile(prompts));
  const std::string strPath = dir.Path("news.sfd");
  EXPECT_EQ(ReadBytes(strPath), std::string(RFD_HEADER) +
                                    "       D(s) | sigma(bits)|   rho=R(b/s) |  U(%)  \n"
                                    "------------|------------|--------------|--------\n"
                                    "    1.0000            1              9    34.62\n"
                                    "    0.7500            0             12    25.00\n"
                                    "    0.5000            -              -        -\n"
                                    "    0.2500            -              -        -\n");
  EXPECT_EQ(log.Texts(), (Lines{"Optimal shaper reservation file generation in column format",
                                "  D0 = 1.00000000  D1 = 0.50000000  IncD = -0.25000000 ",
                                "  The filename is: " + strPath}));
}

// Runs the search on the samples themselves instead of on envelope points.
TEST(IntServOptimalDlg, FindRunsTheIterativeMethodOnTheTrace) {
  auto pTrace = std::make_shared<CTrace>();
  pTrace->mpdSamples = {10.0, 0.0, 10.0, 0.0};
  // The frame count matches the number of samples and the peak matches the largest one; both are
  // set by hand because no loader fills them in.
  pTrace->muNumFrames = 4;
  pTrace->mdInterval = 1.0;
  pTrace->mdPeak = 10.0;
  const SNetworkPath network = Network();
  CIntServOptimalDlg dlg(pTrace, network);
  CRecordingPrompts prompts;
  CLogCapture log;
  dlg.mdD = 0.0;
  // Zero and negative delays are turned down without a log text or a message, as the single
  // message at the end confirms.
  EXPECT_FALSE(dlg.OnFind(prompts));
  dlg.mdD = -1.0;
  EXPECT_FALSE(dlg.OnFind(prompts));
  EXPECT_TRUE(log.Texts().empty());
  // sigma(rho) = 20 - 3 rho: the Parekh-Gallager fixed point (22 - 3 R) / 2.5 = R is 4.
  dlg.mdD = 3.0;
  EXPECT_TRUE(dlg.OnFind(prompts));
  EXPECT_EQ(dlg.mdR, 4.0);
  EXPECT_EQ(dlg.mdSigma, 8.0);
  // The fixed point is the integer 4, so a midpoint just above it needs a rate just below it, and
  // the reverse. For example, 4.0625 needs 3.925. Their integer parts keep differing until double
  // rounding brings the two together, hence 53 steps where other searches take a few.
  EXPECT_EQ(dlg.muIterations, 53u);
  dlg.mdD = 0.25;
  EXPECT_FALSE(dlg.OnFind(prompts));
  EXPECT_EQ(dlg.mdR, -1.0);
  const char* const TITLE = "Bandwidth reservation optimisation (ITERATIVE METHOD) using Parekh and Galaguer equation";
  EXPECT_EQ(log.Texts(), (Lines{TITLE, "  D =     3.0000s  Ctot =          2 Dtot = 0.50000000 M = 1bits ...",
                                "  R =       4.00 b =          8  Iterations = 53 ", TITLE,
                                "  D =     0.2500s  Ctot =          2 Dtot = 0.50000000 M = 1bits ...",
                                "  NO SOLUTION: The reservation is greater than the peak rate"}));
  EXPECT_EQ(prompts.Messages(), Lines{NO_SOLUTION_MESSAGE});
  // The wait depth must be back at 0 after a failed search as well as after a successful one.
  EXPECT_EQ(prompts.WaitDepth(), 0);
}

}  // namespace
}  // namespace tarve

namespace tarve {
namespace {

// A delay that is not a finite number asks every search for a reservation of 0, and the IETF
// bisections on the rate end at 0 for a very long delay (every rate probed needs less than
// itself): neither is shown as a reservation.
TEST(ReservationSearches, InfiniteDelayOrZeroReservationIsNoSolution) {
  auto pTrace = std::make_shared<CTrace>();
  pTrace->mpdSamples = {10.0, 0.0, 10.0, 0.0};
  pTrace->muNumFrames = 4;
  pTrace->mdInterval = 1.0;
  pTrace->mdPeak = 10.0;
  const SNetworkPath network = Network();
  enum EButton { FIND, ITERATIVE, EP, SHAPER };
  struct SCase {
    EButton eButton;
    bool bPg;
    double dD;
    const char* pszReason;
  };
  const double INF = HUGE_VAL;
  // The 1e6 cases cover only the searches that bisect on the rate. EP takes its rate from a closed
  // form, which stays above 0 for a finite delay.
  const SCase cases[] = {
      {FIND, true, INF, "The delay is not a finite number"},
      {ITERATIVE, true, INF, "The delay is not a finite number"},
      {EP, false, INF, "The delay is not a finite number"},
      {SHAPER, false, INF, "The delay is not a finite number"},
      {FIND, false, 1e6, "The reservation is not above 0"},
      {ITERATIVE, false, 1e6, "The reservation is not above 0"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.eButton));
    CIntServOptimalDlg find(pTrace, network);
    COptimalReservationDlg reservation(FourPoints(), "x.", network);
    COptimalShaperDlg shaper(FourPoints(), "x.", network);
    // All three dialogs get the same input, though only the one picked by eButton is run.
    find.mdD = reservation.mdD = shaper.mdD = c.dD;
    find.mbPg = reservation.mbPg = c.bPg;
    // A leftover 9 makes sure that the -1 checked below was written by this search.
    find.mdR = reservation.mdR = shaper.mdShaperRho = 9.0;
    CRecordingPrompts prompts;
    CLogCapture log;
    // Both start at values the checks reject, so a button missing from the switch would fail the
    // test.
    bool bFound = true;
    double dShown = 0.0;
    switch (c.eButton) {
      case FIND: bFound = find.OnFind(prompts), dShown = find.mdR; break;
      case ITERATIVE: bFound = reservation.OnIterative(prompts), dShown = reservation.mdR; break;
      case EP: bFound = reservation.OnEPMethod(prompts), dShown = reservation.mdR; break;
      case SHAPER: bFound = shaper.OnOptimalShaper(prompts), dShown = shaper.mdShaperRho; break;
    }
    EXPECT_FALSE(bFound);
    // The window's mark of a search without solution, as for one beyond the peak rate.
    EXPECT_EQ(dShown, -1.0);
    ASSERT_EQ(log.Texts().size(), 3u);
    EXPECT_EQ(log.Texts()[2], std::string("  NO SOLUTION: ") + c.pszReason);
    EXPECT_EQ(prompts.Messages(), Lines{std::string("There is no solution\n") + c.pszReason});
    // The icon is a Warning here, while a reservation beyond the peak rate gives an Error under
    // the same opening words.
    EXPECT_EQ(prompts.Records().at(0).eIcon, EIcon::Warning);
  }
}

}  // namespace
}  // namespace tarve
