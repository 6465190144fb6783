#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "envelope/sigma/sigma_prime_dlg.h"
#include "envelope/sigma/sigma_rho_dlg.h"
#include "envelope/tests/points_fixture.h"
#include "traffic/tests/test_files.h"

namespace tarve {
namespace {

using test::ReadBytes;
using test::TempDir;
using Texts = std::vector<std::string>;

using test::ExactPoints;  // rates 200, 75, 0 at d = 0.5 s

TEST(SigmaPrimeDlg, StartsAtZeroAndLogsBothButtons) {
  CSigmaPrimeDlg dlg(ExactPoints(), "x.");
  EXPECT_EQ(dlg.mdRho, 0.0);
  EXPECT_EQ(dlg.mdSigma, 0.0);
  EXPECT_EQ(dlg.mdRho0, 0.0);
  EXPECT_EQ(dlg.mdRho1, 0.0);
  EXPECT_EQ(dlg.mdIncRho, 0.0);
  EXPECT_FALSE(dlg.mbLineFormat);

  CLogCapture log;
  dlg.mdRho = 75.0;
  dlg.OnGetSigma();
  EXPECT_EQ(dlg.mdSigma, 63.0);  // 62.5 rounded up
  dlg.mdRho = -10.0;             // taken as 0, and shown so
  dlg.OnGetSigma();
  EXPECT_EQ(dlg.mdRho, 0.0);
  EXPECT_EQ(dlg.mdSigma, 175.0);
  dlg.mdSigma = 120.0;
  CRecordingPrompts prompts;
  EXPECT_TRUE(dlg.OnGetRho(prompts));
  EXPECT_EQ(dlg.mdRho, 37.0);
  EXPECT_TRUE(prompts.Records().empty());
  EXPECT_EQ(log.Texts(), (Texts{
                             "  Function sigma'(rho)         63 = sigma(        75)",
                             "  Function sigma'(rho)        175 = sigma(         0)",
                             "  Function rho(sigma)         37 = rho(       120)",
                         }));
}

// A bucket that rate 0 already fits, or one that is negative or not a number, has no rate:
// the window's -1, and the reason instead of a rate of -1 in the log.
TEST(SigmaPrimeDlg, GetRhoWithoutRateIsNoSolution) {
  const struct {
    double dSigma;
    const char* pszReason;
  } cases[] = {
      {1000.0, "The bucket is above the one needed at rate 0 (175 bits)"},
      {175.5, "The bucket is above the one needed at rate 0 (175 bits)"},
      {-1.0, "The bucket is negative"},
      {std::numeric_limits<double>::quiet_NaN(), "The bucket is not a finite number"},
  };
  for (const auto& c : cases) {
    CSigmaPrimeDlg dlg(ExactPoints(), "x.");
    dlg.mdSigma = c.dSigma;
    CRecordingPrompts prompts;
    CLogCapture log;
    EXPECT_FALSE(dlg.OnGetRho(prompts));
    EXPECT_EQ(dlg.mdRho, -1.0);
    EXPECT_EQ(log.Texts(), Texts{std::string("  NO SOLUTION: ") + c.pszReason});
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].strText, std::string("There is no solution\n") + c.pszReason);
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning);
    double dRho = 0.0, dSigma = 0.0;
    EXPECT_FALSE(dlg.LastComputation(dRho, dSigma));
  }
}

TEST(SigmaPrimeDlg, GenerateWritesTheColumnTable) {
  TempDir dir;
  CSigmaPrimeDlg dlg(ExactPoints(), dir.Path("STAR."));
  dlg.mdRho0 = 0.0, dlg.mdRho1 = 100.0, dlg.mdIncRho = 25.0;
  CRecordingPrompts prompts;
  CLogCapture log;
  ASSERT_TRUE(dlg.OnGenerate(prompts));
  const std::string strPath = dir.Path("STAR.bfr");
  // Sigma is not rounded before printing: 137.5 and 62.5 print with halves away from zero.
  EXPECT_EQ(ReadBytes(strPath),
            "   rho(b/s) | sigma(bits)\n"
            "------------|------------\n"
            "           0          175\n"
            "          25          138\n"
            "          50          100\n"
            "          75           63\n"
            "         100           50\n");
  EXPECT_EQ(log.Texts(), (Texts{"Buffer File generation in column format",
                                "  R0 =          0  R1 =        100  IncR =         25 ",
                                "  The filename is: " + strPath}));
  ASSERT_EQ(prompts.Records().size(), 1u);
  EXPECT_EQ(prompts.Records()[0].strText, "The filename is: " + strPath);
  EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Information);
}

TEST(SigmaPrimeDlg, GenerateWritesTheLineTableWithoutAFinalLineFeed) {
  TempDir dir;
  CSigmaPrimeDlg dlg(ExactPoints(), dir.Path("STAR."));
  dlg.mdRho0 = 50.0, dlg.mdRho1 = 110.0, dlg.mdIncRho = 25.0;  // 50, 75, 100
  dlg.mbLineFormat = true;
  CRecordingPrompts prompts;
  CLogCapture log;
  ASSERT_TRUE(dlg.OnGenerate(prompts));
  EXPECT_EQ(ReadBytes(dir.Path("STAR.bfr")),
            "\nrho(b/s):           50            75           100 "
            "\nsigma(bits):          100           63           50");
  EXPECT_EQ(log.Texts().at(0), "Buffer File generation in line format");
  EXPECT_EQ(log.Texts().at(1), "  R0 =         50  R1 =        110  IncR =         25 ");
}

TEST(SigmaPrimeDlg, RatesAreAccumulatedAdditions) {
  // 0.1 added 15 times exceeds 1.5 (1.5000000000000002), though 15 x 0.1 is 1.5: the table
  // has 15 rates, not 16.
  TempDir dir;
  CSigmaPrimeDlg dlg(ExactPoints(), dir.Path("s."));
  dlg.mdRho0 = 0.0, dlg.mdRho1 = 1.5, dlg.mdIncRho = 0.1;
  CRecordingPrompts prompts;
  CLogCapture log;
  ASSERT_TRUE(dlg.OnGenerate(prompts));
  const std::string strText = ReadBytes(dir.Path("s.bfr"));
  EXPECT_EQ(std::count(strText.begin(), strText.end(), '\n'), 2 + 15);
}

TEST(SigmaPrimeDlg, GenerateRefusesAMissingOrEndlessRange) {
  const double dInf = std::numeric_limits<double>::infinity();
  struct SCase {
    double dRho0, dRho1, dInc;
  };
  const SCase cases[] = {
      {0, 0, 10},       // no Rho1
      {0, -5, 10},      // Rho1 below 0
      {0, 100, 0},      // no increment
      {0, 100, -1},     // negative increment
      {0, dInf, 10},    // would never end
      {-dInf, 100, 1},  // would never move
      {1e300, 2e300, 1},  // an increment that no longer moves the rate
  };
  for (const SCase& c : cases) {
    TempDir dir;
    CSigmaPrimeDlg dlg(ExactPoints(), dir.Path("r."));
    dlg.mdRho0 = c.dRho0, dlg.mdRho1 = c.dRho1, dlg.mdIncRho = c.dInc;
    CRecordingPrompts prompts;
    CLogCapture log;
    EXPECT_FALSE(dlg.OnGenerate(prompts));
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].strText, "Please, introduce the range values and increment for rho");
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning);
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_TRUE(ReadBytes(dir.Path("r.bfr")).empty());
  }
}

TEST(SigmaPrimeDlg, AFileThatCannotBeWrittenIsAFileError) {
  TempDir dir;
  const std::string strBase = dir.Path("missing/STAR.");
  CSigmaPrimeDlg dlg(ExactPoints(), strBase);
  dlg.mdRho1 = 10.0, dlg.mdIncRho = 5.0;
  CRecordingPrompts prompts;
  CLogCapture log;
  EXPECT_FALSE(dlg.OnGenerate(prompts));
  EXPECT_EQ(prompts.Messages(), Texts{"File error"});
  EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Error);
  EXPECT_EQ(log.Texts(), (Texts{"Buffer File generation in column format",
                                "  R0 =          0  R1 =         10  IncR =          5 ",
                                "  File error: " + strBase + "bfr"}));
}

// The trace 10, 0, 10 b/s at one sample per second, in the given folder.
TracePtr SmallTrace(const std::string& strPath) {
  auto pTrace = std::make_shared<CTrace>();
  pTrace->mstrTracePath = strPath;
  pTrace->muFramesPerSecond = 1;
  pTrace->mdInterval = 1.0;
  pTrace->mpdSamples = {10.0, 0.0, 10.0};
  pTrace->muNumFrames = 3;
  pTrace->mdPeak = 10.0;
  pTrace->mdMean = 20.0 / 3.0;
  return pTrace;
}

TEST(SigmaRhoDlg, GetSigmaAndGetRhoWorkOnTheTraceItHolds) {
  TempDir dir;
  TracePtr pTrace = SmallTrace(dir.Path("LAMBS.wrk"));
  CSigmaRhoDlg dlg(pTrace);
  pTrace.reset();  // another load: the window's pointer keeps the samples
  CRecordingPrompts prompts;
  CLogCapture log;
  dlg.mdSigmaRho = 5.0;
  EXPECT_TRUE(dlg.OnGetSigma(prompts));
  EXPECT_EQ(dlg.mdSigma, 5.0);
  dlg.mdSigmaRho = 2.5;
  EXPECT_TRUE(dlg.OnGetSigma(prompts));
  EXPECT_EQ(dlg.mdSigma, 12.5);  // not rounded
  dlg.mdRhoSigma = 3.0;
  EXPECT_TRUE(dlg.OnGetRho(prompts));
  EXPECT_EQ(dlg.mdRho, 7.0);
  EXPECT_EQ(prompts.WaitCount(), 1);
  EXPECT_EQ(prompts.WaitDepth(), 0);
  EXPECT_TRUE(prompts.Records().empty());
  EXPECT_EQ(log.Texts(), (Texts{
                             "Function sigma(rho) (ITERATIVE)          5 = sigma(         5)",
                             "Function sigma(rho) (ITERATIVE)         13 = sigma(         3)",
                             "Function rho(sigma) (ITERATIVE)          7 = rho(         3)",
                         }));
}

// A bucket beyond every bit of the trace (20 here), or a negative one, has no rate, and a
// negative drain rate no backlog: the reason instead of a value in the log.
TEST(SigmaRhoDlg, OutOfDomainIsNoSolution) {
  const TracePtr pTrace = SmallTrace("LAMBS.wrk");
  struct SCase {
    bool bGetRho;
    double dValue;
    const char* pszReason;
  };
  const SCase cases[] = {
      {true, 21.0, "The bucket is above the one needed at rate 0 (20 bits)"},
      {true, -3.0, "The bucket is negative"},
      {false, -5.0, "The rate is negative"},
  };
  for (const SCase& c : cases) {
    CSigmaRhoDlg dlg(pTrace);
    CRecordingPrompts prompts;
    CLogCapture log;
    if (c.bGetRho) {
      dlg.mdRhoSigma = c.dValue;
      EXPECT_FALSE(dlg.OnGetRho(prompts));
      EXPECT_EQ(dlg.mdRho, -1.0);
    } else {
      dlg.mdSigmaRho = c.dValue;
      EXPECT_FALSE(dlg.OnGetSigma(prompts));
      EXPECT_TRUE(std::isnan(dlg.mdSigma));
    }
    EXPECT_EQ(log.Texts(), Texts{std::string("  NO SOLUTION: ") + c.pszReason});
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].strText, std::string("There is no solution\n") + c.pszReason);
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning);
  }
}

TEST(SigmaRhoDlg, BufferFileNamesCarryTheRateAsAnInteger) {
  const TracePtr pTrace = SmallTrace("C:\\t\\LAMBS.wrt");
  CSigmaRhoDlg dlg(pTrace);
  struct SCase {
    double dRho;
    const char* pszPath;
  };
  const SCase cases[] = {
      {150.0, "C:\\t\\LAMBS.150.buf"},
      {20.4, "C:\\t\\LAMBS.20.buf"},
      {20.5, "C:\\t\\LAMBS.21.buf"},  // halves away from zero
      {0.0, "C:\\t\\LAMBS.0.buf"},
  };
  for (const SCase& c : cases) {
    dlg.mdFileRho = c.dRho;
    EXPECT_EQ(dlg.BufferPath(), c.pszPath);
  }
}

TEST(SigmaRhoDlg, GenerateWritesTheBacklogSeries) {
  struct SCase {
    bool bInALine;
    const char* pszTitle;
    const char* pszContent;
  };
  const SCase cases[] = {
      {false, "Buffer time file generation in one column", "0\n0\n5\n"},
      {true, "Buffer time file generation in one line ", "0 0 5 "},
  };
  for (const SCase& c : cases) {
    TempDir dir;
    CSigmaRhoDlg dlg(SmallTrace(dir.Path("LAMBS.wrk")));
    dlg.mdFileRho = 5.0;
    dlg.mbInALine = c.bInALine;
    CRecordingPrompts prompts;
    CLogCapture log;
    ASSERT_TRUE(dlg.OnGenerate(prompts));
    const std::string strPath = dir.Path("LAMBS.5.buf");
    EXPECT_EQ(ReadBytes(strPath), c.pszContent);
    EXPECT_EQ(log.Texts(), (Texts{c.pszTitle, "  The filename is: " + strPath}));
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].strText, "The filename is: " + strPath);
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Information);
  }
}

TEST(SigmaRhoDlg, AFileThatCannotBeWrittenIsAFileError) {
  TempDir dir;
  CSigmaRhoDlg dlg(SmallTrace(dir.Path("missing/LAMBS.wrk")));
  dlg.mdFileRho = 150.0;
  CRecordingPrompts prompts;
  CLogCapture log;
  EXPECT_FALSE(dlg.OnGenerate(prompts));
  EXPECT_EQ(prompts.Messages(), Texts{"File error"});
  EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Error);
  EXPECT_EQ(log.Texts(), (Texts{"Buffer time file generation in one column",
                                "  File error: " + dir.Path("missing/LAMBS.150.buf")}));
}

}  // namespace
}  // namespace tarve
