// Every table of a sweep refuses, before its file is opened, a sweep that is not finite or
// would have more rows than a table may hold: an existing table stays as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "envelope/reservation/backup_reservation.h"
#include "envelope/diffserv/ef_reservation_dlg.h"
#include "envelope/piecewise/envelope_function.h"
#include "envelope/reservation/optimal_shaper_dlg.h"
#include "envelope/reservation/reservation_dlg.h"
#include "envelope/sigma/sigma_prime_dlg.h"
#include "envelope/tests/reservation_fixture.h"
#include "traffic/tests/test_files.h"

namespace tarve {
namespace {

using test::FourPoints;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Comparisons with NaN are false (apart from !=), so a range test made only of < and > does not
// notice it.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// One path serves all the tools, with finite terms, so a refusal in these tests comes from the
// sweep values alone.
SNetworkPath Network() {
  SNetworkPath network;
  network.dCtot = 2.0;
  network.dDtot = 0.5;
  network.uM = 1;
  network.uHops = 1;
  return network;
}

// The first three samples hold 20 bits over three intervals of 1 s, which gives the mean of 20 / 3
// b/s; 10 bits in one interval give the peak of 10 b/s.
TracePtr Trace(const std::string& strPath) {
  auto pTrace = std::make_shared<CTrace>();
  pTrace->mstrTracePath = strPath;
  pTrace->muNumFrames = 3;
  pTrace->mpdSamples = {10.0, 0.0, 10.0, 0.0};
  pTrace->mdInterval = 1.0;
  pTrace->mdPeak = 10.0;
  pTrace->mdMean = 20.0 / 3.0;
  return pTrace;
}

// One table of a sweep: runs its "Generate" button on the base name with the range x0, x1,
// inc and gives the path of its table.
using Tool = std::function<bool(CPrompts&, const std::string& strBase, const SNetworkPath&, double, double,
                                double, std::string& strPath)>;

struct STool {
  const char* pszName;
  Tool run;
  // Expected when a case leaves its own message null. It belongs to the tool because the
  // reservation, backup, envelope function and sigma' tables each have their own range message.
  const char* pszNotFinite;
};

// Each run builds a new dialog, so no range or result passes from one case to the next. A tool
// added here goes through every case of the first test, provided that its table path starts with
// the base name it is given.
const STool TOOLS[] = {
    {"rfd", [](CPrompts& p, const std::string& b, const SNetworkPath& n, double x0, double x1, double inc,
               std::string& path) {
       COptimalReservationDlg dlg(FourPoints(), b, n);
       dlg.mdD0 = x0, dlg.mdD1 = x1, dlg.mdIncD = inc;
       // Set before the button runs, so that the caller gets the path even when the sweep is
       // refused.
       path = dlg.FilePath();
       return dlg.OnGenerateFile(p);
     },
     RESERVATION_RANGE_MESSAGE},
    {"sfd", [](CPrompts& p, const std::string& b, const SNetworkPath& n, double x0, double x1, double inc,
               std::string& path) {
       COptimalShaperDlg dlg(FourPoints(), b, n);
       dlg.mdD0 = x0, dlg.mdD1 = x1, dlg.mdIncD = inc;
       path = dlg.FilePath();
       return dlg.OnGenerateFile(p);
     },
     RESERVATION_RANGE_MESSAGE},
    {"EF rfd", [](CPrompts& p, const std::string& b, const SNetworkPath& n, double x0, double x1, double inc,
                  std::string& path) {
       // This tool starts from a trace instead of envelope points. Appending "wrt" to the base
       // "x." names the trace x.wrt, and the table path still has to begin with that base.
       CDiffServEFDlg dlg(Trace(b + "wrt"), n);
       dlg.mdD0 = x0, dlg.mdD1 = x1, dlg.mdIncD = inc;
       path = dlg.FilePath();
       return dlg.OnGenerateFile(p);
     },
     RESERVATION_RANGE_MESSAGE},
    {"rfb", [](CPrompts& p, const std::string& b, const SNetworkPath& n, double x0, double x1, double inc,
               std::string& path) {
       CBackupReservationDlg dlg(FourPoints(), b, n);
       dlg.mdD0 = x0, dlg.mdD1 = x1, dlg.mdIncD = inc;
       path = dlg.FilePath();
       return dlg.OnGenerateFile(p);
     },
     BACKUP_RANGE_MESSAGE},
    {"eft", [](CPrompts& p, const std::string& b, const SNetworkPath&, double x0, double x1, double inc,
               std::string& path) {
       // The sweep is over the time t, so the network argument has no name and no effect here.
       CEnvelopeFunctionDlg dlg(FourPoints(), b);
       dlg.mdT0 = x0, dlg.mdT1 = x1, dlg.mdIncT = inc;
       path = dlg.FilePath();
       return dlg.OnGenerateFile(p);
     },
     ENVELOPE_FUNCTION_RANGE_MESSAGE},
    {"bfr", [](CPrompts& p, const std::string& b, const SNetworkPath&, double x0, double x1, double inc,
               std::string& path) {
       CSigmaPrimeDlg dlg(FourPoints(), b);
       dlg.mdRho0 = x0, dlg.mdRho1 = x1, dlg.mdIncRho = inc;
       path = dlg.TablePath();
       return dlg.OnGenerate(p);
     },
     SIGMA_RANGE_MESSAGE},
};

// Runs each tool against each case with a file already in the place of its table, and checks the
// return value, the single warning, the silent log and the bytes of the file.
TEST(SweepTables, ARefusedSweepLeavesAnExistingTableAlone) {
  struct SCase {
    const char* pszName;
    // A sweep has (x1 - x0) / inc + 1 rows, both ends included: 1e6 / 1e-6 + 1 = 1000000000001,
    // and (100001 - 1) / 1 + 1 = 100001, just past the limit of 100000.
    double dX0, dX1, dInc;
    const char* pszMessage;  // null: the tool's message for a value that is not a number
  } const cases[] = {
      {"a million million rows", 0.0, 1e6, 1e-6,
       "The table would have 1000000000001 rows; at most 100000 rows can be written. Please, introduce a larger "
       "increment"},
      {"one row too many", 1.0, 100001.0, 1.0,
       "The table would have 100001 rows; at most 100000 rows can be written. Please, introduce a larger increment"},
      {"NaN end", 1.0, NaN, 0.5, nullptr},
  };
  const SNetworkPath network = Network();
  for (const STool& tool : TOOLS) {
    for (const SCase& c : cases) {
      SCOPED_TRACE(std::string(tool.pszName) + ", " + c.pszName);
      // A new directory for each pair of tool and case, so a table left by one cannot affect
      // another.
      TempDir dir;
      std::string strPath;
      {
        // Where the table goes, before the tool opens anything.
        CRecordingPrompts unused;
        // Run only for strPath: the result and the prompts are ignored. The base lies in a
        // subdirectory "none" that the test does not create, away from the file checked below.
        tool.run(unused, dir.Path("none/x."), network, 1.0, 0.0, 0.0, strPath);
      }
      // Keeps what the tool appended to the probe's base and puts it after the real base "x.", so
      // the test need not know the names of the tables.
      strPath = dir.Path("x.") + strPath.substr(dir.Path("none/x.").size());
      WriteBytes(strPath, "the table of an earlier run\n");
      CRecordingPrompts prompts;
      CLogCapture log;
      std::string strWritten;
      EXPECT_FALSE(tool.run(prompts, dir.Path("x."), network, c.dX0, c.dX1, c.dInc, strWritten));
      // Shows that the file written above stands exactly where the tool would put its table;
      // otherwise the last check would prove nothing.
      EXPECT_EQ(strWritten, strPath);
      EXPECT_EQ(prompts.Messages(), std::vector<std::string>{c.pszMessage ? c.pszMessage : tool.pszNotFinite});
      // ASSERT, because the next line reads the first record.
      ASSERT_EQ(prompts.Records().size(), 1u);
      EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning);
      EXPECT_TRUE(log.Texts().empty());
      // Opening the table for writing before the range is checked would already have emptied it.
      EXPECT_EQ(ReadBytes(strPath), "the table of an earlier run\n");
    }
  }
}

// The largest table is written, with its 100000 rows; at t = 100000 s the last segment of the
// points (rate 1 b/s, depth 13 bits) gives 100013 bits.
TEST(SweepTables, TheLargestTableIsWritten) {
  TempDir dir;
  CEnvelopeFunctionDlg dlg(FourPoints(), dir.Path("x."));
  // (100000 - 1) / 1 + 1 = 100000 rows, exactly the limit; one more is refused in the test above.
  dlg.mdT0 = 1.0, dlg.mdT1 = 100000.0, dlg.mdIncT = 1.0;
  CRecordingPrompts prompts;
  CLogCapture log;
  ASSERT_TRUE(dlg.OnGenerateFile(prompts));
  const std::string strText = ReadBytes(dlg.FilePath());
  // Four lines come on top of the rows, so a change to the table's heading changes this count.
  EXPECT_EQ(std::count(strText.begin(), strText.end(), '\n'), 100000 + 4);
  // The line breaks at both ends make the match a whole line, not part of another row.
  EXPECT_NE(strText.find("\n100000.000       100013 \n"), std::string::npos);
}

}  // namespace
}  // namespace tarve
