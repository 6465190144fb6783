/*
 * Exercises CWorkload against real files in a temporary folder: adding loads, updating them,
 * summing them, and saving and reading back the list. WritePoints and WriteLoad produce the input
 * files, CRecordingPrompts answers the file choices from a queue and keeps the messages, and
 * CLogCapture holds the log lines that are compared word for word. A load needs its points file to
 * enter the list, while its .env and .tse files may be missing. Loads sit in arrays indexed from
 * 0, and Rows() adds a "[TOTAL]" row after them, so a list of n loads gives n + 1 rows and an
 * empty list gives none.
 */
#include "admission/workload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "base/log.h"
#include "traffic/tests/test_files.h"

namespace tarve {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// A set of two points with the given peak and mean, written as a .vpd file.
void WritePoints(const std::string& strPath, double dPeak, double dMean) {
  // Two points are enough here: the tests look at the peak and the mean, which end up in the rows
  // and totals, and not at the points themselves.
  CEnvelopePoints ep;
  ep.muNumPoints = 2;
  ep.muIntervals[0] = 1;
  ep.muIntervals[1] = 10;
  ep.mdE[0] = 4000.0;
  ep.mdE[1] = 20000.0;
  ep.mdRho[0] = 1000.0;
  ep.mdInterval = 0.04;
  ep.mdPeak = dPeak;
  ep.mdMean = dMean;
  // ASSERT_TRUE returns from this helper alone, so after a failed write the calling test is marked
  // as failed but still runs on without the file.
  ASSERT_TRUE(WriteEnvelopePointsFile(strPath, ep));
}

// A load X with X.VPD, X.env and X.tse in the folder.
void WriteLoad(const TempDir& dir, const std::string& strName, double dPeak, double dMean) {
  // The extension is in capitals because AddLoad appends ".VPD" to a bare name; on a file system
  // that tells case apart, "news.vpd" would not be found.
  WritePoints(dir.Path(strName + ".VPD"), dPeak, dMean);
  // Three samples after a comment line. The comment must not count as a sample, so the tests
  // expect a count of 3.
  WriteBytes(dir.Path(strName + ".env"), "# bits\n0\n4000\n7000\n");
  // The second pair is separated by two tabs, which shows that a run of blanks counts as one
  // separator.
  WriteBytes(dir.Path(strName + ".tse"), "# sigma rho\n4000 100000\n7000\t\t50000\n");
}

TEST(Workload, AddLoadReadsTheThreeFilesAndTakesTheFieldsForZeroNAndDelay) {
  TempDir dir;
  WriteLoad(dir, "news", 250000.9, 120000.7);
  CWorkload workload;
  // AddLoad gets a bare name below, so the folder has to be set first. The file name given to Path
  // serves just to reach its parent folder.
  workload.mstrFolder = std::filesystem::path(dir.Path("news.VPD")).parent_path().string();
  workload.muDefaultN = 3;
  workload.mdDefaultDelay = 0.05;
  CRecordingPrompts prompts;
  CLogCapture log;
  // N = 0 and delay 0.0 stand for "not given": the load takes 3 and 0.05 from the default fields
  // set above.
  ASSERT_TRUE(workload.AddLoad(prompts, "news", 0, 0.0));
  EXPECT_TRUE(prompts.Records().empty());
  // The number in the headings is the index the new load will have, counted from 0, and the order
  // of the lines fixes the order in which the files are read: .VPD, .env, .tse.
  EXPECT_EQ(log.Joined(), "Reading Envelope Points 0...\n"
                          "  The filename is: " + dir.Path("news.VPD") + " \n"
                          "Reading Empirical Envelope 0...\n"
                          "  The filename is: " + dir.Path("news.env") + " \n"
                          "Reading Segments envelope file 0...\n"
                          "  The filename is: " + dir.Path("news.tse") + " \n");
  ASSERT_EQ(workload.muNumLoads, 1u);
  EXPECT_EQ(workload.muEnvCount[0], 3u);
  // The vector is one element longer than the count: three samples from the file and a closing
  // 0.0. Code that walks the samples has to stop at muEnvCount, not at size().
  EXPECT_EQ(workload.mpEnvSamples[0], (std::vector<double>{0.0, 4000.0, 7000.0, 0.0}));
  EXPECT_EQ(workload.muSegCount[0], 2u);
  EXPECT_EQ(workload.mpSegSigma[0], (std::vector<double>{4000.0, 7000.0}));
  EXPECT_EQ(workload.mpSegRho[0], (std::vector<double>{100000.0, 50000.0}));
  const auto rows = workload.Rows();
  ASSERT_EQ(rows.size(), 2u);
  // The fractions are cut off, not rounded: 120000.7 shows as 120000 and 250000.9 as 250000.
  // Numbers are padded on the left to ten characters.
  EXPECT_EQ(rows[0], (CWorkload::Row{"news", "         3", "  0.050000", "    120000", "    250000", "         0",
                                     "         0"}));
  // The sums use the values already cut: 3 x 250000 = 750000, where 3 x 250000.9 would give
  // 750002. The delay column is empty because delays are not added up.
  EXPECT_EQ(rows[1], (CWorkload::Row{"[TOTAL]", "         3", "", "    360000", "    750000", "         0",
                                     "         0"}));
  EXPECT_FALSE(workload.MissingLoadData(ELoadData::EmpiricalEnvelope));
  EXPECT_FALSE(workload.MissingLoadData(ELoadData::Segments));

  // Given N and delay win over the fields.
  ASSERT_TRUE(workload.AddLoad(prompts, "news", 2, 0.5));
  EXPECT_EQ(workload.mLoads[1].muN, 2u);
  EXPECT_EQ(workload.mLoads[1].mdDelay, 0.5);
  // With two loads the total is row 2, and its N is 3 + 2 = 5.
  EXPECT_EQ(workload.Rows()[2][1], "         5");
}

// mstrFolder is not set here, so the .env and .tse can be found only through the folder of the
// chosen file.
TEST(Workload, AddChoosesTheVpdAndLooksForItsOtherFilesInItsFolder) {
  TempDir dir;
  WriteLoad(dir, "video", 1000.0, 500.0);
  CWorkload workload;
  CRecordingPrompts prompts;
  prompts.QueueFile(dir.Path("video.VPD"));
  CLogCapture log;
  ASSERT_TRUE(workload.OnAdd(prompts));
  EXPECT_EQ(prompts.Records().at(0).strText, "Envelope points file (*.vpd)|*.vpd|All Files (*.*)|*.*||");
  EXPECT_EQ(workload.mLoads[0].msName, "video");
  EXPECT_EQ(workload.muEnvCount[0], 3u);
  EXPECT_EQ(workload.muSegCount[0], 2u);
  // N = 1 and delay 0.2 are the values a new CWorkload starts with, since the test sets neither
  // field.
  EXPECT_EQ(workload.mLoads[0].muN, 1u);
  EXPECT_EQ(workload.mLoads[0].mdDelay, 0.2);

  // A cancelled choice adds nothing and logs nothing.
  log.Clear();
  // The single queued file was used up by the first OnAdd, so this choice comes back empty, which
  // stands for a cancelled dialog.
  EXPECT_FALSE(workload.OnAdd(prompts));
  EXPECT_EQ(workload.muNumLoads, 1u);
  EXPECT_TRUE(log.Texts().empty());
}

TEST(Workload, ANameWithAnExtensionIsTheVpdPathAndIsStrippedForTheOthers) {
  TempDir dir;
  WriteLoad(dir, "star", 1000.0, 500.0);
  // After the rename no star.VPD is left, so the load can succeed only if "star.points" is opened
  // as given, without ".VPD" appended. The .env and .tse keep the plain name "star".
  std::filesystem::rename(dir.Path("star.VPD"), dir.Path("star.points"));
  CWorkload workload;
  // No file "x" exists or is needed: the path is built just to take its parent, the temporary
  // folder.
  workload.mstrFolder = std::filesystem::path(dir.Path("x")).parent_path().string();
  CRecordingPrompts prompts;
  ASSERT_TRUE(workload.AddLoad(prompts, "star.points", 1, 1.0));
  EXPECT_EQ(workload.mLoads[0].msName, "star");
  EXPECT_EQ(workload.muEnvCount[0], 3u);
  EXPECT_EQ(workload.muSegCount[0], 2u);
}

TEST(Workload, AMissingVpdAddsNothing) {
  TempDir dir;
  CWorkload workload;
  workload.mstrFolder = std::filesystem::path(dir.Path("x")).parent_path().string();
  CRecordingPrompts prompts;
  CLogCapture log;
  EXPECT_FALSE(workload.AddLoad(prompts, "none", 1, 1.0));
  // One message is expected: after a failed .vpd the .env and .tse are not tried, so there are no
  // errors about them either.
  EXPECT_EQ(prompts.Messages(), std::vector<std::string>{"File error reading the envelope points"});
  EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Error);
  // The heading is logged before the file is opened, so it is present even when reading fails.
  EXPECT_EQ(log.Joined(), "Reading Envelope Points 0...\n  File error: " + dir.Path("none.VPD") + "\n");
  EXPECT_EQ(workload.muNumLoads, 0u);
  EXPECT_TRUE(workload.Rows().empty());
}

TEST(Workload, MissingEnvAndTseAddTheLoadAndTheTestsThatNeedThemRefuse) {
  TempDir dir;
  // The points file alone is written, so reading the other two files fails and the load must still
  // be added.
  WritePoints(dir.Path("bare.VPD"), 1000.0, 500.0);
  CWorkload workload;
  workload.mstrFolder = std::filesystem::path(dir.Path("x")).parent_path().string();
  CRecordingPrompts prompts;
  CLogCapture log;
  ASSERT_TRUE(workload.AddLoad(prompts, "bare", 1, 1.0));
  EXPECT_EQ(prompts.Messages(), (std::vector<std::string>{"File error reading the empirical envelope ",
                                                          "File error reading the segments envelope "}));
  // Entries 0 and 1 belong to the points file that was read well; the two failures follow, each as
  // a heading and an error line.
  EXPECT_EQ(log.Texts().at(2), "Reading Empirical Envelope 0...");
  EXPECT_EQ(log.Texts().at(3), "  File error: " + dir.Path("bare.env"));
  EXPECT_EQ(log.Texts().at(4), "Reading Segments envelope file 0...");
  EXPECT_EQ(log.Texts().at(5), "  File error: " + dir.Path("bare.tse"));
  EXPECT_EQ(workload.muNumLoads, 1u);
  // MissingLoadData gives a text when a load lacks the data and an empty optional when nothing is
  // missing. The text numbers the load from 0, like the log and unlike the "load 2" wording of the
  // reservation messages.
  EXPECT_EQ(workload.MissingLoadData(ELoadData::EmpiricalEnvelope).value_or(""),
            "The load 0 (bare) has no empirical envelope: read its .env file before running this test");
  EXPECT_EQ(workload.MissingLoadData(ELoadData::Segments).value_or(""),
            "The load 0 (bare) has no segments envelope: read its .tse file before running this test");
}

TEST(Workload, ATseLineWithOtherSeparatorsRefusesTheFile) {
  struct SCase {
    const char* pszContent;
    // Line number counted from 1, with 0 meaning that the whole file is good.
    uint64_t uBadLine;
    const char* pszBadLine;
  };
  const SCase cases[] = {
      {"4000 100000\n7000 50000\n", 0, ""},
      {"# c\n4000 100000\r\n7000,50000\n", 3, "7000,50000"},
      {"4000;100000\n", 1, "4000;100000"},
      {"4000 100000 3\n", 1, "4000 100000 3"},
      {"4000\n", 1, "4000"},
      {"4000 100000\n\n", 2, ""},
      {"4000 1e5x\n", 1, "4000 1e5x"},
  };
  TempDir dir;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszContent);
    WriteBytes(dir.Path("s.tse"), c.pszContent);
    std::string strLine;
    EXPECT_EQ(FirstBadSegmentLine(dir.Path("s.tse"), &strLine), c.uBadLine);
    // The text of the line is compared for bad files alone; for a good file the test makes no
    // demand on strLine.
    if (c.uBadLine) {
      EXPECT_EQ(strLine, c.pszBadLine);
    }
  }

  WriteBytes(dir.Path("s.tse"), "4000 100000\n7000,50000\n");
  CWorkload workload;
  // Segments are put in place by hand so that the test can tell "left alone" from "emptied" after
  // the refused read.
  workload.mpSegSigma[0] = {1.0};
  workload.mpSegRho[0] = {2.0};
  workload.muSegCount[0] = 1;
  CRecordingPrompts prompts;
  CLogCapture log;
  EXPECT_FALSE(workload.ReadLoadSegments(prompts, 0, dir.Path("s.tse")));
  EXPECT_EQ(prompts.Messages(), std::vector<std::string>{"File error reading the segments envelope "});
  // The file error is followed by the number and text of the offending line, so the user can find
  // it.
  EXPECT_EQ(log.Joined(), "Reading Segments envelope file 0...\n"
                          "  File error: " + dir.Path("s.tse") + "\n"
                          "  Line 2 does not hold a burst and a rate separated by blanks: 7000,50000\n");
  // The first line of the file was good, yet nothing of it is kept: a refused file leaves the
  // earlier segments and their count as they were.
  EXPECT_EQ(workload.muSegCount[0], 1u);
  EXPECT_EQ(workload.mpSegSigma[0], std::vector<double>{1.0});
}

TEST(Workload, UpdateChangesALoadRowOnly) {
  TempDir dir;
  WriteLoad(dir, "a", 1000.0, 500.0);
  CWorkload workload;
  workload.mstrFolder = std::filesystem::path(dir.Path("a")).parent_path().string();
  CRecordingPrompts prompts;
  ASSERT_TRUE(workload.AddLoad(prompts, "a", 1, 1.0));
  ASSERT_TRUE(workload.AddLoad(prompts, "a", 1, 1.0));
  workload.muDefaultN = 4;
  workload.mdDefaultDelay = 0.25;
  EXPECT_TRUE(workload.OnUpdate(0));
  EXPECT_EQ(workload.Rows()[0][1], "         4");
  EXPECT_EQ(workload.Rows()[0][2], "  0.250000");
  // Row 0 now has N = 4 and row 1 keeps 1, so the total is 5 and the mean is 4 x 500 + 1 x 500 =
  // 2500. OnUpdate has to refresh the totals itself.
  EXPECT_EQ(workload.muTotalN, 5u);
  EXPECT_EQ(workload.muTotalMean, 2500u);
  // A new default makes a wrong update visible: if a refused row changed a load, its N would
  // become 9.
  workload.muDefaultN = 9;
  // -1 is no selection, and 2 is the "[TOTAL]" row of a list with two loads. Both must be refused,
  // since neither is the index of a load.
  for (int iRow : {-1, 2}) {
    EXPECT_FALSE(workload.OnUpdate(iRow));
    EXPECT_EQ(workload.muTotalN, 5u);
    EXPECT_EQ(workload.mLoads[1].muN, 1u);
  }
}

TEST(Workload, TotalsAreUnsigned32BitSums) {
  CWorkload workload;
  // The loads are filled by hand, without files, so UpdateTotals has to be called explicitly
  // before the totals mean anything.
  workload.muNumLoads = 2;
  workload.mLoads[0].muN = 3;
  workload.mLoads[0].muMean = 2000000000u;  // 6e9 wraps to 6e9 - 2^32 = 1705032704
  workload.mLoads[0].muPeak = 10;
  workload.mLoads[1].muN = 4294967295u;  // N sums wrap too: 3 + (2^32 - 1) = 2
  workload.mLoads[1].muMean = 0;
  workload.mLoads[1].muPeak = 1;
  workload.UpdateTotals();
  EXPECT_EQ(workload.muTotalN, 2u);
  EXPECT_EQ(workload.muTotalMean, 1705032704u);
  EXPECT_EQ(workload.muTotalPeak, 29u);  // 30 + (2^32 - 1) wraps to 29
  workload.mLoads[0].muR = 7;
  workload.mLoads[0].muB = 8;
  // The reservation totals are handed in, not summed from the loads: 70 and 80 are shown although
  // load 0 has 7 and 8 with N = 3.
  workload.SetReservationTotals(70, 80);
  EXPECT_EQ(workload.TotalRow(), (CWorkload::Row{"[TOTAL]", "         2", "", "1705032704", "        29",
                                                 "        70", "        80"}));
  EXPECT_EQ(workload.Rows()[0][5], "         7");
  EXPECT_EQ(workload.Rows()[0][6], "         8");
}

TEST(Workload, ClearListEmptiesEverything) {
  TempDir dir;
  WriteLoad(dir, "a", 1000.0, 500.0);
  CWorkload workload;
  workload.mstrFolder = std::filesystem::path(dir.Path("a")).parent_path().string();
  CRecordingPrompts prompts;
  ASSERT_TRUE(workload.AddLoad(prompts, "a", 1, 1.0));
  // Non-zero reservation totals are set first, because otherwise the check on the sum below would
  // pass even if clearing forgot them.
  workload.SetReservationTotals(5, 6);
  workload.OnClearList();
  EXPECT_EQ(workload.muNumLoads, 0u);
  EXPECT_EQ(workload.muEnvCount[0], 0u);
  EXPECT_EQ(workload.muSegCount[0], 0u);
  EXPECT_TRUE(workload.mpEnvSamples[0].empty());
  EXPECT_EQ(workload.muTotalN + workload.muTotalMean + workload.muTotalPeak + workload.muTotalR + workload.muTotalB,
            0u);
  EXPECT_TRUE(workload.Rows().empty());
}

// A line is a name without blanks, an unsigned 32-bit N and a delay, with nothing after them. The
// delay is read in single precision, so the expected values pass through a float: 0.2f widened to
// double is not equal to 0.2.
TEST(Workload, ParseWdeLine) {
  using namespace std::string_view_literals;
  struct SCase {
    std::string_view line;
    bool bMatches;
    const char* pszName;
    uint32_t uN;
    double dDelay;
  };
  const SCase cases[] = {
      {"news\t10\t0.200000", true, "news", 10, static_cast<double>(0.2f)},
      {"  a.vpd  0   0 ", true, "a.vpd", 0, 0.0},
      {"x 4294967295 1e-3", true, "x", 4294967295u, static_cast<double>(1e-3f)},
      {"x 4294967296 1", false, "", 0, 0.0},
      {"x -1 1", false, "", 0, 0.0},
      {"x 1", false, "", 0, 0.0},
      {"x 1 0.5 extra", false, "", 0, 0.0},
      {"x one 0.5", false, "", 0, 0.0},
      {"x 1 0.5s", false, "", 0, 0.0},
      {"my news 1 0.5", false, "", 0, 0.0},
      // Leading zeros do not change a number, however many there are.
      {"x 000000000010 0.5", true, "x", 10, 0.5},
      {"x 0004294967295 2", true, "x", 4294967295u, 2.0},
      {"x 0004294967296 2", false, "", 0, 0.0},
      {"x 99999999999999999999999 2", false, "", 0, 0.0},
      // A name with a NUL byte names no file (the path would stop at the NUL).
      {"a.VPD\0\0x 0 -1"sv, false, "", 0, 0.0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.line));
    const auto line = ParseWdeLine(std::string(c.line));
    ASSERT_EQ(line.has_value(), c.bMatches);
    // A refused line has no value to look at, so the name, N and delay in those cases are
    // placeholders.
    if (!line) continue;
    EXPECT_EQ(line->strName, c.pszName);
    EXPECT_EQ(line->uN, c.uN);
    EXPECT_EQ(line->dDelay, c.dDelay);
  }
}

TEST(Workload, SaveAndLoadReproduceNamesNAndDelaysInSinglePrecision) {
  TempDir dir;
  WriteLoad(dir, "a", 1000.0, 500.0);
  WriteLoad(dir, "b", 3000.0, 700.0);
  CWorkload workload;
  workload.mstrFolder = std::filesystem::path(dir.Path("a")).parent_path().string();
  CRecordingPrompts prompts;
  ASSERT_TRUE(workload.AddLoad(prompts, "a", 3, 0.123456789));
  ASSERT_TRUE(workload.AddLoad(prompts, "b", 12, 2.5));
  prompts.QueueFile(dir.Path("w.wde"));
  CLogCapture log;
  ASSERT_TRUE(workload.OnSaveList(prompts));
  EXPECT_EQ(log.Joined(), "Writing Workload definition " + dir.Path("w.wde") + "...\n");
  // Delays are written with six decimals, so 0.123456789 becomes 0.123457 and the remaining digits
  // are lost on saving.
  EXPECT_EQ(ReadBytes(dir.Path("w.wde")), "a\t3\t0.123457\nb\t12\t2.500000\n");

  CWorkload loaded;
  prompts.QueueFile(dir.Path("w.wde"));
  log.Clear();
  ASSERT_TRUE(loaded.OnLoadList(prompts));
  EXPECT_EQ(log.Texts().back(), "Workload definition " + dir.Path("w.wde") + " readed...");
  ASSERT_EQ(loaded.muNumLoads, 2u);
  EXPECT_EQ(loaded.mLoads[0].msName, "a");
  EXPECT_EQ(loaded.mLoads[0].muN, 3u);
  // The expected delay is the saved text read as a float, not the 0.123456789 given to AddLoad.
  EXPECT_EQ(loaded.mLoads[0].mdDelay, static_cast<double>(0.123457f));
  EXPECT_EQ(loaded.mLoads[1].msName, "b");
  EXPECT_EQ(loaded.mLoads[1].muN, 12u);
  EXPECT_EQ(loaded.mLoads[1].mdDelay, 2.5);
  // 3 x 1000 + 12 x 3000 = 39000: the peaks come from the .VPD files read again, as the list holds
  // just names, N and delays.
  EXPECT_EQ(loaded.muTotalPeak, 39000u);
}

// The name in the list is relative to the folder of the .wde file, so the list can be read by a
// workload whose mstrFolder was not set.
TEST(Workload, ALoadFromAnotherFolderIsSavedWithItsWayThere) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path("traces"));
  WritePoints(dir.Path("traces/v.VPD"), 1000.0, 500.0);
  CWorkload workload;
  CRecordingPrompts prompts;
  prompts.QueueFile(dir.Path("traces/v.VPD"));
  // The folder has no v.env or v.tse; OnAdd still succeeds, because those two files are not
  // required for a load.
  ASSERT_TRUE(workload.OnAdd(prompts));
  ASSERT_TRUE(workload.SaveListFile(dir.Path("w.wde")));
  EXPECT_EQ(ReadBytes(dir.Path("w.wde")), "traces/v\t1\t0.200000\n");
  CWorkload loaded;
  ASSERT_TRUE(loaded.LoadListFile(prompts, dir.Path("w.wde")));
  EXPECT_EQ(loaded.muNumLoads, 1u);
}

TEST(Workload, ListFileProblems) {
  TempDir dir;
  CWorkload workload;
  CRecordingPrompts prompts;
  CLogCapture log;
  // An empty list is refused with a message before anything is written. The log checked below
  // holds a single line, so this refusal is not logged.
  EXPECT_FALSE(workload.OnSaveList(prompts));
  EXPECT_EQ(prompts.Messages(), std::vector<std::string>{"There is no workload to save"});
  EXPECT_FALSE(workload.LoadListFile(prompts, dir.Path("none.wde")));
  EXPECT_EQ(log.Joined(), "Error Reading Workload definition " + dir.Path("none.wde") + "...\n");

  WriteLoad(dir, "a", 1000.0, 500.0);
  workload.mstrFolder = std::filesystem::path(dir.Path("a")).parent_path().string();
  ASSERT_TRUE(workload.AddLoad(prompts, "a", 1, 1.0));
  log.Clear();
  // SaveListFile reports failure by its result alone. OnSaveList writes the log line, which is why
  // the two failed saves leave one line in the log.
  EXPECT_FALSE(workload.SaveListFile(dir.Path("no/such/folder.wde")));
  prompts.QueueFile(dir.Path("no/such/folder.wde"));
  EXPECT_FALSE(workload.OnSaveList(prompts));
  EXPECT_EQ(log.Joined(), "Error Writing Workload definition " + dir.Path("no/such/folder.wde") + "...\n");
}

TEST(Workload, BadWdeLinesAreSkippedAndThe21stLoadIsRefused) {
  TempDir dir;
  WriteLoad(dir, "a", 1000.0, 500.0);
  std::string strWde = "a 1 0.1\nnot a load line\n\n";
  for (int i = 0; i < 21; ++i) strWde += "a\t2\t0.300000\r\n";
  WriteBytes(dir.Path("w.wde"), strWde);
  CWorkload workload;
  CRecordingPrompts prompts;
  CLogCapture log;
  // Skipped and refused lines do not make the whole read fail; the result is still true.
  ASSERT_TRUE(workload.LoadListFile(prompts, dir.Path("w.wde")));
  EXPECT_EQ(workload.muNumLoads, 20u);
  EXPECT_EQ(workload.mLoads[0].muN, 1u);
  EXPECT_EQ(workload.mLoads[19].muN, 2u);
  // Two lines were refused: loads 21 and 22.
  EXPECT_EQ(prompts.Messages(),
            (std::vector<std::string>{"Maximal number of loads exceeded", "Maximal number of loads exceeded"}));
  EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::None);
  EXPECT_EQ(log.Texts().at(6),
            "  Line 2 of " + dir.Path("w.wde") + " is not \"name N delay\": skipped: not a load line");
  EXPECT_EQ(log.Texts().at(7), "Reading Envelope Points 1...");
  EXPECT_EQ(log.Texts().back(), "Workload definition " + dir.Path("w.wde") + " readed...");
  // The first load has N = 1 and the 19 accepted after it have N = 2: 1 + 19 x 2 = 39.
  EXPECT_EQ(workload.muTotalN, 39u);
}

}  // namespace
}  // namespace tarve
