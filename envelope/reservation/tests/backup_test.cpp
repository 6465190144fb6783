/*
 * Checks the backup reservation at three levels: the numbers of a row, its printed text, and the
 * window's file, log and messages. A row pairs the rate R for a delay d with the rate R' for the
 * shorter delay d x Reduction, and weighs R plus a Phi share of R' against R' alone. The
 * three-point envelope gives burst-free rates that can be worked out by hand, while the six-point
 * one is compared with OptimalReservation itself.
 */
#include "envelope/reservation/backup_reservation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/log.h"
#include "envelope/reservation/optimal_reservation.h"
#include "envelope/tests/points_fixture.h"
#include "traffic/tests/test_files.h"

namespace tarve {
namespace {

using test::ThreePoints;
using test::SixPoints;

using test::ReadBytes;
using test::TempDir;

// dM is cut to whole bits by the cast, so it has to be non-negative and fit in 32 bits.
SNetworkPath Network(double dCtot, double dDtot, double dM) {
  SNetworkPath network;
  network.dCtot = dCtot;
  network.dDtot = dDtot;
  network.uM = static_cast<uint32_t>(dM);
  return network;
}

// The reference rate for the row tests. It uses the Parekh-Gallager form, and the exact
// comparisons below hold only while BackupReservation uses that form too.
double Optimal(const CEnvelopePoints& ep, double d) {
  return OptimalReservation(ep, d, SNetworkPath{}, true).dR;
}

// The bucket of the three points never reaches M = 1000 bits: every row is burst-free,
// (M + Ctot) / (d - Dtot).
TEST(BackupReservationDlg, WritesTheTableOfBurstFreeReservations) {
  TempDir dir;
  CBackupReservationDlg dlg(ThreePoints(), dir.Path("three."), Network(500.0, 0.1, 1000.0));
  // The defaults are read before the range is set. An increment of 0 is refused, so the window
  // cannot generate a table until one is entered.
  EXPECT_EQ(dlg.mdIncD, 0.0);
  EXPECT_EQ(dlg.mdReduction, 0.5);
  EXPECT_EQ(dlg.mdPhi, 0.0);
  dlg.mdD0 = 0.5, dlg.mdD1 = 1.0, dlg.mdIncD = 0.5, dlg.mdPhi = 0.5;
  CRecordingPrompts prompts;
  CLogCapture log;
  ASSERT_TRUE(dlg.OnGenerateFile(prompts));
  // First row: R = 1500 / 0.4 = 3750, D' = 0.5 x 0.5 = 0.25 and R' = 1500 / 0.15 = 10000. The
  // total is 3750 + 0.5 x 10000 = 8750, which saves (10000 - 8750) / 10000 = 12.5 %. In the second
  // row R' is 1500 / 0.4 = 3750, the R of the first.
  EXPECT_EQ(ReadBytes(dlg.FilePath()),
            "Network parameters : Ctot = 500.000000 Dtot = 0.100000 M = 1000\n"
            "Traffic MeanRate =       150.00  PeakRate =        200\n"
            "Reduction = 0.500000  Phi = 0.500000\n"
            "       D(s) |       R(b/s) |      D'(s) |      R'(b/s) |    Total R   |  %Savings\n"
            "------------|--------------|------------|--------------|--------------|-------------\n"
            "    0.5000           3750       0.2500          10000           8750     12.5000\n"
            "    1.0000           1667       0.5000           3750           3542      5.5556\n");
  // The whole log is compared, so the order of the lines and the trailing blanks of the title
  // count.
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                             "Backup reservation file generation   ",
                             "  D0 = 0.50000000  D1 = 1.00000000  IncD = 0.50000000 Reduction = 0.500000",
                             "  The filename is: " + dlg.FilePath()}));
  EXPECT_EQ(prompts.Messages(), std::vector<std::string>{"The filename is: " + dlg.FilePath()});
  EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Information);
}

TEST(BackupReservation, RowsFollowTheOptimalReservation) {
  const CEnvelopePoints ep = SixPoints();
  for (double d : {0.05, 0.1, 0.3}) {
    // Phi = 0: the total is R and the saving that of R against the larger R'.
    const SBackupRow row = BackupReservation(ep, d, 0.5, 0.0, SNetworkPath{});
    EXPECT_EQ(row.dR, Optimal(ep, d));
    // Exact equality works because the row has to multiply d by the same 0.5 and run the same
    // search; a different way of forming D' could change the last bits.
    EXPECT_EQ(row.dRBackup, Optimal(ep, d * 0.5));
    EXPECT_EQ(row.dTotal, row.dR);
    EXPECT_GT(row.dSavings, 0.0) << d;
    EXPECT_DOUBLE_EQ(row.dSavings, (row.dRBackup - row.dR) / row.dRBackup * 100.0);
    // Reduction 1 and Phi 0: no saving.
    EXPECT_EQ(BackupReservation(ep, d, 1.0, 0.0, SNetworkPath{}).dSavings, 0.0);
  }
}

// No reservation meets a delay that is not above Dtot: R or R', and with it the total and the
// saving, print as "-" (the burst-free fallback alone would give 0 b/s, a target met).
TEST(BackupReservation, ADelayNotAboveDtotHasNoReservation) {
  // Each D' is dD x dReduction. In the second case 0.5 x 0.2 equals the 0.1 of Dtot exactly, since
  // halving loses no bits, so it pins the comparison as strict. In the first two cases R is still
  // printed, because d itself is above Dtot.
  struct SCase {
    const char* pszName;
    double dD, dReduction;
    const char* pszRow;
  } const cases[] = {
      {"d' = 0.05 below Dtot", 0.5, 0.1,
       "    0.5000           3750       0.0500              -              -           -\n"},
      {"d' = Dtot", 0.5, 0.2, "    0.5000           3750       0.1000              -              -           -\n"},
      {"d below Dtot", 0.05, 0.5, "    0.0500              -       0.0250              -              -           -\n"},
      {"negative d", -1.0, 0.5, "   -1.0000              -      -0.5000              -              -           -\n"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    const SBackupRow row = BackupReservation(ThreePoints(), c.dD, c.dReduction, 0.5, Network(500.0, 0.1, 1000.0));
    // Comparing the text covers the missing values and the column widths together; the total and
    // the saving are "-" as soon as R' is.
    EXPECT_EQ(BackupRowText(row), c.pszRow);
  }
  // With Dtot = 0 a negative delay has none either.
  const SBackupRow row = BackupReservation(ThreePoints(), -1.0, 0.5, 0.0, SNetworkPath{});
  EXPECT_TRUE(std::isnan(row.dR));
  EXPECT_TRUE(std::isnan(row.dRBackup));
}

TEST(BackupReservationDlg, RefusesMissingOrEndlessRanges) {
  // The first three cases each set one required value to 0: d1, the increment, then the reduction.
  // The last two have an increment that leads away from d1; it is refused even when d0 equals d1
  // and one row would be enough.
  struct SCase {
    double d0, d1, inc, reduction;
    const char* pszMessage;
  } const cases[] = {
      {0.1, 0.0, 0.1, 0.5, BACKUP_RANGE_MESSAGE},
      {0.1, 1.0, 0.0, 0.5, BACKUP_RANGE_MESSAGE},
      {0.1, 1.0, 0.1, 0.0, BACKUP_RANGE_MESSAGE},
      {0.1, 1.0, -0.1, 0.5, BACKUP_INC_MESSAGE},
      {0.5, 0.5, -0.1, 0.5, BACKUP_INC_MESSAGE},
  };
  for (const SCase& c : cases) {
    // A new directory for each case, so the file test at the end cannot see the output of an
    // earlier one.
    TempDir dir;
    CBackupReservationDlg dlg(ThreePoints(), dir.Path("three."), Network(500.0, 0.1, 1000.0));
    dlg.mdD0 = c.d0, dlg.mdD1 = c.d1, dlg.mdIncD = c.inc, dlg.mdReduction = c.reduction;
    CRecordingPrompts prompts;
    CLogCapture log;
    EXPECT_FALSE(dlg.OnGenerateFile(prompts));
    EXPECT_EQ(prompts.Messages(), std::vector<std::string>{c.pszMessage});
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning);
    // An empty log and no file show that the range is refused before the title is logged or the
    // table opened.
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_FALSE(std::filesystem::exists(dlg.FilePath()));
  }
}

TEST(BackupReservationDlg, OneDelayGivesOneRowAndAFileErrorIsReported) {
  TempDir dir;
  CBackupReservationDlg dlg(ThreePoints(), dir.Path("three."), Network(500.0, 0.1, 1000.0));
  // Equal ends with a positive increment are accepted here, whereas TableDelays refuses them for
  // the other reservation tables.
  dlg.mdD0 = dlg.mdD1 = 0.5, dlg.mdIncD = 0.1;
  CRecordingPrompts prompts;
  ASSERT_TRUE(dlg.OnGenerateFile(prompts));
  const std::string strText = ReadBytes(dlg.FilePath());
  // Three parameter lines, two heading lines and one row.
  EXPECT_EQ(std::count(strText.begin(), strText.end(), '\n'), 6);

  // The directory "none" is not created, so the table file cannot be opened.
  CBackupReservationDlg lost(ThreePoints(), dir.Path("none/three."), Network(500.0, 0.1, 1000.0));
  lost.mdD0 = 0.5, lost.mdD1 = 1.0, lost.mdIncD = 0.1;
  CRecordingPrompts lostPrompts;
  CLogCapture log;
  EXPECT_FALSE(lost.OnGenerateFile(lostPrompts));
  EXPECT_EQ(lostPrompts.Messages(), std::vector<std::string>{"File error"});
  // The error is the sole log line: the title and the range are not logged for a file that did not
  // open.
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"  File error: " + lost.FilePath()});
}

}  // namespace
}  // namespace tarve
