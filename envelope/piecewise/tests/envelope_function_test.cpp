/*
 * Checks that the dialog logic turns envelope points and a range of t into a text table, and that
 * refused or failed runs report themselves properly. Each test builds the logic on fixture points,
 * adjusts its range fields where needed and calls OnGenerateFile or TableText. Outcomes are read
 * from the return value, the file, the recorded prompts and the captured log.
 */
#include "envelope/piecewise/envelope_function.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <vector>

#include "base/log.h"
#include "envelope/tests/points_fixture.h"
#include "traffic/tests/test_files.h"

namespace tarve {
namespace {

using test::ThreePoints;
using test::SixPoints;

using test::ReadBytes;
using test::TempDir;

// The rows of a table: t and E.
std::vector<std::pair<double, double>> Rows(const std::string& strTable) {
  std::istringstream in(strTable);
  std::string strLine;
  // Skips the title, the empty line, the column heads and the rule. A table with nothing after
  // them gives an empty list.
  for (int i = 0; i < 4; ++i) std::getline(in, strLine);
  std::vector<std::pair<double, double>> rows;
  double t = 0, e = 0;
  while (in >> t >> e) rows.emplace_back(t, e);
  return rows;
}

TEST(EnvelopeFunctionDlg, WritesTheSampledEnvelope) {
  TempDir dir;
  CEnvelopeFunctionDlg dlg(ThreePoints(), dir.Path("three."));
  EXPECT_EQ(dlg.mdT0, 0.0);
  // The default range is the trace, 3 x 0.04 s, and the default step is a hundredth of it.
  EXPECT_DOUBLE_EQ(dlg.mdT1, 0.12);
  EXPECT_DOUBLE_EQ(dlg.mdIncT, 0.0012);
  dlg.mdT1 = 1.0;
  // 0.25 is exact in binary, so t lands on 1.0 itself and the end row is written. After the first
  // row the values follow 2 + 150 t, as in 2 + 150 x 0.25 = 39.5.
  dlg.mdIncT = 0.25;
  CRecordingPrompts prompts;
  CLogCapture log;
  ASSERT_TRUE(dlg.OnGenerateFile(prompts));
  // 39.5 and 114.5 bits print as 40 and 115: halves away from zero.
  EXPECT_EQ(ReadBytes(dlg.FilePath()),
            "Envelope function from      0.000s to      1.000s Inc      0.250s\n"
            "\n"
            "       t(s) |     E(bits)\n"
            "------------|------------\n"
            "     0.000            0 \n"
            "     0.250           40 \n"
            "     0.500           77 \n"
            "     0.750          115 \n"
            "     1.000          152 \n");
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"  The filename is: " + dlg.FilePath()});
  EXPECT_EQ(prompts.Messages(), std::vector<std::string>{"The filename is: " + dlg.FilePath()});
  EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Information);
}

TEST(EnvelopeFunctionDlg, DefaultsSpanTheTraceAndTheEnvelopeIsConcave) {
  CEnvelopeFunctionDlg dlg(SixPoints(), "unused.");
  const auto rows = Rows(dlg.TableText());
  // A hundred steps give 101 rows, or 100 when rounding carries the last t past the end.
  ASSERT_GE(rows.size(), 100u);
  ASSERT_LE(rows.size(), 101u);
  EXPECT_EQ(rows.front().first, 0.0);
  EXPECT_EQ(rows.front().second, 0.0);
  // The trace lasts 16 intervals of 0.04 s; 0.0005 is half the last printed digit of t.
  EXPECT_LE(rows.back().first, 16 * 0.04 + 0.0005);
  // E grows and its slope never increases (allowing the rounding of the printed values).
  for (size_t i = 2; i < rows.size(); ++i) {
    // Each printed E is off by at most 0.5 and the middle one counts twice in d2 - d1, so rounding
    // alone can add up to 2.0.
    const double d1 = rows[i - 1].second - rows[i - 2].second, d2 = rows[i].second - rows[i - 1].second;
    EXPECT_GT(d2, 0.0) << i;
    EXPECT_LE(d2, d1 + 2.0) << i;
  }
  // The end belongs to the range: equal bounds with a positive step still give one row.
  dlg.mdT0 = dlg.mdT1 = 0.3;
  EXPECT_EQ(Rows(dlg.TableText()).size(), 1u);
}

TEST(EnvelopeFunctionDlg, RefusesRangesWithoutAnEnd) {
  struct SCase {
    // Near 1e6 neighbouring doubles lie about 1e-10 apart, so adding 1e-12 leaves t where it was.
    // In the last case 1e6 / 1e-6 steps plus the first row make 1000000000001 rows.
    double t0, t1, inc;
    const char* pszMessage;
  } const cases[] = {
      {0.0, 0.0, 0.1, ENVELOPE_FUNCTION_RANGE_MESSAGE},
      {0.0, 1.0, 0.0, ENVELOPE_FUNCTION_RANGE_MESSAGE},
      {0.0, 1.0, -0.1, ENVELOPE_FUNCTION_INC_MESSAGE},
      {0.5, 0.5, -0.1, ENVELOPE_FUNCTION_INC_MESSAGE},
      {1e6, 2e6, 1e-12, ENVELOPE_FUNCTION_INC_MESSAGE},  // lost in the rounding of t
      // A value that is not a finite number is no range value.
      {0.0, std::numeric_limits<double>::infinity(), 0.1, ENVELOPE_FUNCTION_RANGE_MESSAGE},
      {0.0, std::numeric_limits<double>::quiet_NaN(), 0.1, ENVELOPE_FUNCTION_RANGE_MESSAGE},
      {0.0, 1e6, 1e-6, "The table would have 1000000000001 rows; at most 100000 rows can be written. Please, "
                       "introduce a larger increment"},
  };
  for (const SCase& c : cases) {
    TempDir dir;
    CEnvelopeFunctionDlg dlg(ThreePoints(), dir.Path("three."));
    dlg.mdT0 = c.t0, dlg.mdT1 = c.t1, dlg.mdIncT = c.inc;
    CRecordingPrompts prompts;
    CLogCapture log;
    EXPECT_FALSE(dlg.OnGenerateFile(prompts)) << c.inc;
    EXPECT_EQ(prompts.Messages(), std::vector<std::string>{c.pszMessage}) << c.inc;
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning);
    // A refusal comes before the file is opened, so neither a log line nor an empty file remains.
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_FALSE(std::filesystem::exists(dlg.FilePath()));
  }
  // A negative increment from above t1 ends at once: only the header is written.
  TempDir dir;
  CEnvelopeFunctionDlg dlg(ThreePoints(), dir.Path("three."));
  dlg.mdT0 = 2.0, dlg.mdT1 = 1.0, dlg.mdIncT = -0.5;
  CRecordingPrompts prompts;
  ASSERT_TRUE(dlg.OnGenerateFile(prompts));
  EXPECT_TRUE(Rows(ReadBytes(dlg.FilePath())).empty());
}

TEST(EnvelopeFunctionDlg, ReportsAFileThatCannotBeOpened) {
  TempDir dir;
  // The directory "none" is not created here, so the default range passes its checks and the
  // opening itself fails.
  CEnvelopeFunctionDlg dlg(ThreePoints(), dir.Path("none/three."));
  CRecordingPrompts prompts;
  CLogCapture log;
  EXPECT_FALSE(dlg.OnGenerateFile(prompts));
  EXPECT_EQ(prompts.Messages(), std::vector<std::string>{"File error"});
  EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Error);
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"  File error: " + dlg.FilePath()});
}

}  // namespace
}  // namespace tarve
