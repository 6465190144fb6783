/*
 * Drives the envelope points dialog directly through its methods, with no window on screen. Most
 * tests start from one three-point record and compare what the dialog makes of it: column texts,
 * log lines, prompts and the files written. The file tests work in temporary folders, and the
 * dialog appends "pd" or "vpd" to a base path that already ends in a dot. Prompts and log lines
 * are captured per case, so each case can check exact contents.
 */
#include "envelope/points/envelope_points_dlg.h"

#include <gtest/gtest.h>

#include "base/log.h"
#include "traffic/tests/test_files.h"

namespace tarve {
namespace {

using test::ReadBytes;
using test::TempDir;

// The points of the trace 100, 200, 150 b/s at 0.04 s.
CEnvelopePoints ThreeSamplePoints() {
  CEnvelopePoints ep;
  // Bits follow from rate times interval: 200 x 0.04 = 8 for one interval, then 150 x 0.04 = 6
  // more gives 14 for two. The closing point at 3 repeats 14, so the 150 b/s slope covers only
  // window 1 to window 2.
  ep.muNumPoints = 3;
  ep.muIntervals[0] = 0, ep.muIntervals[1] = 1, ep.muIntervals[2] = 3;
  ep.mdRho[0] = 200.0, ep.mdRho[1] = 150.0, ep.mdRho[2] = 0.0;
  ep.mdE[0] = 0.0, ep.mdE[1] = 8.0, ep.mdE[2] = 14.0;
  ep.mdInterval = 0.04;
  ep.mdPeak = 200.0;
  ep.mdMean = 150.0;
  return ep;
}

// T is the interval number times d, so 3 x 0.04 gives 0.120000. Widths and blanks count, because
// the file is compared byte for byte.
const char* const COLUMN_TABLE =
    "Envelope points\n"
    "\n"
    "n = 3, d =      0.040s, Peak =        200b/s\n"
    "\n"
    "   i  |         T(s)|      rho(b/s)|     Ei(bits) |\n"
    "------|-------------|--------------|--------------|\n"
    "     0      0.000000         200.00           0.00\n"
    "     1      0.040000         150.00           8.00\n"
    "     3      0.120000           0.00          14.00\n";

// The same record turned on its side: one row per quantity, one column per point.
const char* const LINE_TABLE =
    "N = 3 d = 0.040000 Peak = 200.000000\n"
    "i:      0      1      3\n"
    "T(s):     0.000000     0.040000     0.120000\n"
    "r(b/s):         200.00         150.00           0.00\n"
    "Ei(bits):           0.00           8.00          14.00\n";

TEST(EnvelopePointsDlg, RowsHoldWindowLengthsAndTheFourColumnTexts) {
  CEnvelopePointsDlg dlg(ThreeSamplePoints(), "x.");
  using Row = std::array<std::string, 4>;
  // Bits are shown here without decimals and times with four, unlike the table files, which use
  // two and six.
  const std::vector<Row> expected = {
      Row{"     0", "    0.0000", "        200.00", "             0"},
      Row{"     1", "    0.0400", "        150.00", "             8"},
      Row{"     3", "    0.1200", "          0.00", "            14"},
  };
  EXPECT_EQ(dlg.Rows(), expected);
  EXPECT_EQ(dlg.PointsText(), "3");
  EXPECT_FALSE(dlg.mbLineFormat);
}

TEST(EnvelopePointsDlg, ExactHalvesRoundAwayFromZero) {
  // The three values are exact in binary (1/32, 1/8, 25/2), so they are true ties. Round-half-even
  // would give 0.12 and 12 for the last two.
  CEnvelopePoints ep;
  ep.muNumPoints = 2;
  ep.muIntervals[1] = 1;
  ep.mdInterval = 0.03125;  // "%10.4f": 0.0313, where round-half-even gives 0.0312
  ep.mdRho[0] = 0.125;      // "%14.2f": 0.13
  ep.mdE[1] = 12.5;         // "%14.0f": 13
  CEnvelopePointsDlg dlg(ep, "x.");
  const auto rows = dlg.Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][2], "          0.13");
  EXPECT_EQ(rows[1][1], "    0.0313");
  EXPECT_EQ(rows[1][3], "            13");
}

TEST(EnvelopePointsDlg, OpeningLogsItsLine) {
  // The capture starts before the dialog is built, so a line logged by the constructor would break
  // the match too.
  CLogCapture log;
  CEnvelopePointsDlg(ThreeSamplePoints(), "x.").OnInitDialog();
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"Envelope Points dialog"});
}

TEST(EnvelopePointsDlg, TableGenerationWritesBothFormatsByteForByte) {
  struct SCase {
    bool bLineFormat;
    const char* pszTitle;
    const char* pszTable;
  };
  const SCase cases[] = {
      {false, "Envelope points file generation in column format...", COLUMN_TABLE},
      {true, "Envelope points file generation in line format...", LINE_TABLE},
  };
  for (const SCase& c : cases) {
    // Both formats write the same file name, so a new folder per case keeps one case from passing
    // on the other's file.
    TempDir dir;
    CEnvelopePointsDlg dlg(ThreeSamplePoints(), dir.Path("three."));
    dlg.mbLineFormat = c.bLineFormat;
    const std::string strPath = dir.Path("three.pd");
    CRecordingPrompts prompts;
    CLogCapture log;
    ASSERT_TRUE(dlg.OnTableGeneration(prompts));
    EXPECT_EQ(ReadBytes(strPath), c.pszTable);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{c.pszTitle, "  The filename is: " + strPath}));
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].strText, "The filename is: " + strPath);
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Information);
  }
}

TEST(EnvelopePointsDlg, FailedFilesAreReportedAfterTheTitleLine) {
  TempDir dir;
  // The folder is never created, so neither file can be opened.
  const std::string strBase = dir.Path("no_such_folder/three.");
  CEnvelopePointsDlg dlg(ThreeSamplePoints(), strBase);
  struct SCase {
    std::function<bool(CPrompts&)> press;
    std::vector<std::string> log;
  };
  const SCase cases[] = {
      {[&](CPrompts& p) { return dlg.OnTableGeneration(p); },
       {"Envelope points file generation in column format...", "  File error: " + strBase + "pd"}},
      {[&](CPrompts& p) { return dlg.OnDumpToFile(p); },
       {"Envelope points bin file generation...", "  File error: " + strBase + "vpd"}},
  };
  for (const SCase& c : cases) {
    CRecordingPrompts prompts;
    CLogCapture log;
    EXPECT_FALSE(c.press(prompts));
    // The log names the failing path, while the prompt says only "File error".
    EXPECT_EQ(log.Texts(), c.log);
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].strText, "File error");
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Error);
  }
}

TEST(EnvelopePointsDlg, DumpWritesTheRecordWhateverTheLineFormat) {
  TempDir dir;
  CEnvelopePoints ep = ThreeSamplePoints();
  // A nonzero padding value shows that the dump carries this field through unchanged.
  ep.muPadding = 77;
  for (bool bLineFormat : {false, true}) {
    CEnvelopePointsDlg dlg(ep, dir.Path("three."));
    dlg.mbLineFormat = bLineFormat;
    const std::string strPath = dir.Path("three.vpd");
    CRecordingPrompts prompts;
    CLogCapture log;
    ASSERT_TRUE(dlg.OnDumpToFile(prompts));
    // No blank after the path here (unlike the line after reading).
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"Envelope points bin file generation...", "  The filename is: " + strPath}));
    EXPECT_EQ(prompts.Messages(), std::vector<std::string>{"The filename is: " + strPath});
    CEnvelopePoints read;
    ASSERT_EQ(ReadEnvelopePointsFile(strPath, read), EVpdRead::Ok);
    EXPECT_EQ(CEnvelopePointsDlg(read, "y.").Rows(), dlg.Rows());
    // Neither the padding nor the mean appears in the rows, so comparing rows would not notice
    // their loss.
    EXPECT_EQ(read.muPadding, 77u);
    EXPECT_EQ(read.mdMean, 150.0);
  }
}

}  // namespace
}  // namespace tarve
