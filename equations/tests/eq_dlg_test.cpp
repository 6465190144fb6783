/*
 * Drives the IntServ and DiffServ equation dialogs without a window: a test types text into
 * mFields, calls a button handler, and compares the result field, the captured log lines and the
 * recorded prompts. Both dialogs get the same small path, whose round numbers let the expected
 * values be worked out by hand. Three outcomes are kept apart: a result, an input that is missing
 * or refused, and an input that has no solution. The settings tests run the same dialogs against
 * temporary files and compare the saved text exactly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/log.h"
#include "base/prompts.h"
#include "base/settings.h"
#include "equations/diffserv_eq_dlg.h"
#include "equations/intserv_eq_dlg.h"
#include "equations/network_params.h"

namespace tarve {
namespace {

using Lines = std::vector<std::string>;

// A settings file that lives as long as the object. A test seeds it with text, hands out CSettings
// objects on it and reads back the raw bytes to see what was saved.
class CTempSettings {
 public:
  explicit CTempSettings(const std::string& strContents = {}) {
    static int iCount = 0;
    // The process id keeps test programs that run side by side apart, and the counter keeps apart
    // the files of one process, such as the two that OpenAndCloseBox holds.
    mPath = std::filesystem::temp_directory_path() /
            ("tarve_eqdlg_" + std::to_string(::getpid()) + "_" + std::to_string(++iCount) + ".ini");
    // The temporary stream is destroyed at the end of this statement, so the text is written and
    // the file closed before anyone opens it. Empty contents still create the file. Binary mode
    // keeps line ends as given, which the exact comparisons of Contents() need.
    std::ofstream(mPath, std::ios::binary) << strContents;
  }
  ~CTempSettings() { std::filesystem::remove(mPath); }
  // Each call builds a new CSettings on the same path, so a test can save through one object and
  // load through another, with the file as the only link between them.
  CSettings Settings() const { return CSettings(mPath.string()); }
  std::string Contents() const {
    std::ifstream in(mPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

 private:
  std::filesystem::path mPath;
};

// A path with M + Ctot = 2000 bits and Dtot = 0.5 s.
SNetworkPath Path() {
  SNetworkPath params;
  params.dCtot = 1000.0;
  params.dDtot = 0.5;
  params.uM = 1000;
  // These two serve the DiffServ tests: 4 hops with B 1500 bits at 6e6 b/s add 0.001 s to this
  // Etot, giving 0.002 s.
  params.dEtot = 0.001;
  params.uHops = 4;
  return params;
}

// Spells out the values of Path() as the IntServ result blocks log them; a change to Ctot, Dtot or
// M there has to be made here too.
const char* const PATH_LINE = "  Ctot=       1000 Dtot= 0.50000000 M=       1000bits";

// A dialog with a token bucket of 10000 bits, 1000 b/s and a peak of 4000 b/s already typed in. D
// and R are left to each test, as a rate button needs the one and a delay button the other.
class IntServEqDlg : public ::testing::Test {
 protected:
  IntServEqDlg() : mDlg(mParams) {
    mDlg.MembersToFields();  // every field shows a number, as in the window
    mDlg.mFields.strSigma = "10000";
    mDlg.mFields.strRho = "1000";
    mDlg.mFields.strPeak = "4000";
  }
  // Has to stay declared before mDlg: members are built in the order of declaration, and mDlg is
  // constructed from it.
  SNetworkPath mParams = Path();
  CIntServEqDlg mDlg;
  CRecordingPrompts mPrompts;
};

// Sigma less M is 9000 bits, and 9000 / (4000 - 1000) = 3 s is the time the burst lasts at peak
// rate. Then R = (4000 x 3 + 2000) / (4.5 - 0.5 + 3) = 14000 / 7 = 2000 b/s.
TEST_F(IntServEqDlg, IetfReservationForADelay) {
  mDlg.mFields.strD = "4.5";
  CLogCapture log;
  mDlg.OnIetfRate(mPrompts);
  EXPECT_EQ(log.Texts(), (Lines{"IETF Guaranteed Service Bandwidth reservation...",
                                "  Delay= 4.500000s  --> R=       2000b/s",
                                "  Token bucket [b=      10000bits, r =       1000b/s, p=       4000b/s] ",
                                PATH_LINE, ""}));
  EXPECT_EQ(mDlg.mFields.strIetfRate, "2000.000000");
  // The other rate field is still empty: a button fills in its own result and leaves its
  // neighbour's alone.
  EXPECT_EQ(mDlg.mFields.strPgRate, "");
  EXPECT_TRUE(mPrompts.Records().empty());
}

// This bound has no peak term: (9000 + 1000) / (5.5 - 0.5) = 2000 b/s. Sigma is lowered to 9000 to
// make the quotient a round number.
TEST_F(IntServEqDlg, ParekhGallagerReservationForADelay) {
  mDlg.mFields.strSigma = "9000";
  mDlg.mFields.strD = "5.5";
  CLogCapture log;
  mDlg.OnPgRate(mPrompts);
  EXPECT_EQ(log.Texts(), (Lines{"Parekh and Gallager Bandwidth reservation...",
                                "  Delay= 5.500000s  --> R=       2000b/s",
                                "  Leaky bucket [Sigma=       9000bits, Rho =       1000b/s] ", PATH_LINE, ""}));
  EXPECT_EQ(mDlg.mFields.strPgRate, "2000.000000");
  EXPECT_EQ(mDlg.mFields.strIetfRate, "");
}

// The inverse of the IETF rate test: at 2000 b/s the burst costs 9000 x (4000 - 2000) / (2000 x
// 3000) = 3 s, M + Ctot costs 1 s and Dtot 0.5 s, together 4.5 s.
TEST_F(IntServEqDlg, IetfDelayForAReservation) {
  mDlg.mFields.strR = "2000";
  CLogCapture log;
  mDlg.OnIetfDelay(mPrompts);
  EXPECT_EQ(log.Texts(), (Lines{"IETF Guaranteed Service Delay...", "  R=      2000b/s --> Delay= 4.500000s  ",
                                "  Token bucket [b=      10000bits, r =       1000b/s, p=       4000b/s] ",
                                PATH_LINE, ""}));
  EXPECT_EQ(mDlg.mFields.strIetfDelay, "4.5");
  // Delay results start at "0" while rate results start empty, so an untouched field looks
  // different in the two pairs.
  EXPECT_EQ(mDlg.mFields.strPgDelay, "0");
}

// The inverse of the Parekh and Gallager rate test: (9000 + 1000) / 2000 + 0.5 = 5.5 s.
TEST_F(IntServEqDlg, ParekhGallagerDelayForAReservation) {
  mDlg.mFields.strSigma = "9000";
  mDlg.mFields.strR = "2000";
  CLogCapture log;
  mDlg.OnPgDelay(mPrompts);
  EXPECT_EQ(log.Texts(),
            (Lines{"P&G Guaranteed Service Delay...", "  R=      2000b/s --> Delay= 5.500000s  ",
                   "  Leaky bucket [Sigma =       9000bits, Rho =       1000b/s, p=       4000b/s] ", PATH_LINE, ""}));
  EXPECT_EQ(mDlg.mFields.strPgDelay, "5.5");
}

// A zero means missing data in the other inputs, but a sigma of 0 is a real flow without a burst.
// Rho is lowered to 400 because the 500 b/s found must not fall below it; the table below has the
// same case with rho 600, which has no solution.
TEST_F(IntServEqDlg, SigmaZeroIsAllowed) {
  mDlg.mFields.strSigma = "0";
  mDlg.mFields.strRho = "400";
  mDlg.mFields.strD = "4.5";  // burst-free 2000 / 4 = 500 b/s, above rho
  CLogCapture log;
  mDlg.OnIetfRate(mPrompts);
  EXPECT_TRUE(mPrompts.Records().empty());
  ASSERT_EQ(log.Texts().size(), 5u);
  EXPECT_EQ(log.Texts()[1], "  Delay= 4.500000s  --> R=        500b/s");
  EXPECT_EQ(mDlg.mFields.strIetfRate, "500.000000");
}

// Inputs out of an equation's domain, and results that are none, are no solution: the
// result field shows no number, the block is its title and one reason, and a warning says why.
TEST_F(IntServEqDlg, OutOfDomainIsNoSolution) {
  using F = CIntServEqDlg::SFields;
  // One row is one press of a button. The member pointers say which handler to call and which
  // field to look at, so a single loop covers all four equations.
  struct SCase {
    const char* pszName;
    void (CIntServEqDlg::*pButton)(CPrompts&);
    const char *pszSigma, *pszRho, *pszD, *pszR;  // the peak is 4000 b/s
    std::string F::*pResult;
    const char* pszShown;
    const char* pszTitle;
    const char* pszReason;
  };
  const char* const IETF_RATE = "IETF Guaranteed Service Bandwidth reservation...";
  const char* const PG_RATE = "Parekh and Gallager Bandwidth reservation...";
  const char* const IETF_DELAY = "IETF Guaranteed Service Delay...";
  const char* const PG_DELAY = "P&G Guaranteed Service Delay...";
  const char* const NONE = "-";
  // The rows also fix the order of the checks. A delay of -1 is reported as not above Dtot, not as
  // negative, and a reservation of -5 as not above 0, although it is below the token rate as well.
  // The "0" in D or R marks the input that the button of that row does not need; it must not lead
  // to the request for more data.
  const SCase cases[] = {
      {"IETF delay at Dtot", &CIntServEqDlg::OnIetfRate, "10000", "1000", "0.5", "0", &F::strIetfRate, NONE,
       IETF_RATE, "The delay is not above Dtot (0.50000000 s)"},
      {"P&G delay below Dtot", &CIntServEqDlg::OnPgRate, "10000", "1000", "0.4", "0", &F::strPgRate, NONE, PG_RATE,
       "The delay is not above Dtot (0.50000000 s)"},
      {"P&G negative delay", &CIntServEqDlg::OnPgRate, "10000", "1000", "-1", "0", &F::strPgRate, NONE, PG_RATE,
       "The delay is not above Dtot (0.50000000 s)"},
      // The burst-free 2000 / 4 = 500 b/s is below rho: the equation answers 0.
      {"IETF below rho", &CIntServEqDlg::OnIetfRate, "0", "600", "4.5", "0", &F::strIetfRate, NONE, IETF_RATE,
       "The reservation is below the token rate (600 b/s)"},
      // (9000 + 1000) / 5 = 2000 b/s for a flow of 3000 b/s.
      {"P&G below rho", &CIntServEqDlg::OnPgRate, "9000", "3000", "5.5", "0", &F::strPgRate, NONE, PG_RATE,
       "The reservation is below the token rate (3000 b/s)"},
      {"P&G sigma 0", &CIntServEqDlg::OnPgRate, "0", "1000", "5.5", "0", &F::strPgRate, NONE, PG_RATE,
       "The reservation is below the token rate (1000 b/s)"},
      {"negative sigma", &CIntServEqDlg::OnIetfRate, "-1", "1000", "4.5", "0", &F::strIetfRate, NONE, IETF_RATE,
       "Sigma is negative"},
      {"negative rho", &CIntServEqDlg::OnPgRate, "9000", "-1000", "5.5", "0", &F::strPgRate, NONE, PG_RATE,
       "Rho is not above 0"},
      {"IETF R below rho", &CIntServEqDlg::OnIetfDelay, "10000", "1000", "0", "500", &F::strIetfDelay, "-",
       IETF_DELAY, "The reservation is below the token rate (1000 b/s)"},
      {"P&G R below rho", &CIntServEqDlg::OnPgDelay, "10000", "1000", "0", "999", &F::strPgDelay, "-", PG_DELAY,
       "The reservation is below the token rate (1000 b/s)"},
      {"IETF negative R", &CIntServEqDlg::OnIetfDelay, "10000", "1000", "0", "-5", &F::strIetfDelay, "-",
       IETF_DELAY, "The reservation is not above 0"},
      {"P&G negative R", &CIntServEqDlg::OnPgDelay, "10000", "1000", "0", "-5", &F::strPgDelay, "-", PG_DELAY,
       "The reservation is not above 0"},
  };
  for (const SCase& c : cases) {
    // A new dialog for each row, so a "-" in the result field comes from this press and not from
    // an earlier row.
    CIntServEqDlg dlg(mParams);
    // The order is that of SFields: sigma, rho, peak, delay, the two rate results, R, the two
    // delay results. A field added or moved there changes what these strings mean.
    dlg.mFields = {c.pszSigma, c.pszRho, "4000", c.pszD, "", "", c.pszR, "0", "0"};
    CRecordingPrompts prompts;
    CLogCapture log;
    (dlg.*c.pButton)(prompts);
    EXPECT_EQ(log.Texts(), (Lines{c.pszTitle, std::string("  NO SOLUTION: ") + c.pszReason, ""})) << c.pszName;
    // ASSERT, not EXPECT: the lines below index the first record, which must exist.
    ASSERT_EQ(prompts.Records().size(), 1u) << c.pszName;
    EXPECT_EQ(prompts.Records()[0].strText, std::string("There is no solution\n") + c.pszReason) << c.pszName;
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning) << c.pszName;
    EXPECT_EQ(dlg.mFields.*c.pResult, c.pszShown) << c.pszName;
  }
}

// A stale number beside new inputs would read as their answer. D 0.25 is below Dtot 0.5 and R 100
// is below rho 1000, so both second presses fail, and each must overwrite the result the first
// press left.
TEST_F(IntServEqDlg, NoSolutionReplacesAnEarlierResult) {
  mDlg.mFields.strD = "4.5";
  mDlg.mFields.strR = "2000";
  mDlg.OnIetfRate(mPrompts);
  mDlg.OnPgDelay(mPrompts);
  ASSERT_EQ(mDlg.mFields.strIetfRate, "2000.000000");
  ASSERT_EQ(mDlg.mFields.strPgDelay, "6");  // (10000 + 1000) / 2000 + 0.5
  mDlg.mFields.strD = "0.25";
  mDlg.mFields.strR = "100";
  mDlg.OnIetfRate(mPrompts);
  mDlg.OnPgDelay(mPrompts);
  EXPECT_EQ(mDlg.mFields.strIetfRate, "-");
  EXPECT_EQ(mDlg.mFields.strPgDelay, "-");
  // Two messages in all, one for each failed press, which also shows that the first two presses
  // warned of nothing.
  EXPECT_EQ(mPrompts.Messages().size(), 2u);
}

TEST_F(IntServEqDlg, MissingInputComputesNothing) {
  struct SCase {
    void (CIntServEqDlg::*pButton)(CPrompts&);
    std::string CIntServEqDlg::SFields::*pField;
  };
  using F = CIntServEqDlg::SFields;
  // Every button needs rho, the peak and its own D or R. The peak is required even by the Parekh
  // and Gallager rate, whose log block does not print it. Sigma has no row because 0 is a valid
  // burst.
  const SCase cases[] = {
      {&CIntServEqDlg::OnIetfRate, &F::strRho},   {&CIntServEqDlg::OnIetfRate, &F::strPeak},
      {&CIntServEqDlg::OnIetfRate, &F::strD},     {&CIntServEqDlg::OnPgRate, &F::strRho},
      {&CIntServEqDlg::OnPgRate, &F::strPeak},    {&CIntServEqDlg::OnPgRate, &F::strD},
      {&CIntServEqDlg::OnIetfDelay, &F::strRho},  {&CIntServEqDlg::OnIetfDelay, &F::strPeak},
      {&CIntServEqDlg::OnIetfDelay, &F::strR},    {&CIntServEqDlg::OnPgDelay, &F::strRho},
      {&CIntServEqDlg::OnPgDelay, &F::strPeak},   {&CIntServEqDlg::OnPgDelay, &F::strR},
  };
  // The rows have no name, so the index tells which one failed.
  int i = 0;
  for (const SCase& c : cases) {
    CIntServEqDlg dlg(mParams);
    dlg.mFields = {"10000", "1000", "4000", "4.5", "", "", "2000", "0", "0"};
    dlg.mFields.*c.pField = "0";
    CRecordingPrompts prompts;
    CLogCapture log;
    (dlg.*c.pButton)(prompts);
    EXPECT_TRUE(log.Texts().empty()) << i;
    ASSERT_EQ(prompts.Records().size(), 1u) << i;
    EXPECT_EQ(prompts.Records()[0].strText, "More data needed") << i;
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning) << i;
    // The results keep their starting texts instead of turning to "-": missing data is a question
    // back to the user, not an answer of no solution.
    EXPECT_EQ(dlg.mFields.strIetfRate, "") << i;
    EXPECT_EQ(dlg.mFields.strPgRate, "") << i;
    EXPECT_EQ(dlg.mFields.strIetfDelay, "0") << i;
    EXPECT_EQ(dlg.mFields.strPgDelay, "0") << i;
    ++i;
  }
}

TEST_F(IntServEqDlg, ButtonsReadTheCurrentNetworkParameters) {
  // A reservation equal to the peak lets no burst build up, since the burst term has the factor
  // 4000 - 4000 = 0. Only (M + Ctot) / R + Dtot is left, so a change of Dtot by 0.25 moves the
  // result by just that.
  mDlg.mFields.strR = "4000";
  mDlg.OnIetfDelay(mPrompts);
  EXPECT_EQ(mDlg.mFields.strIetfDelay, "1");  // (1000 + 1000) / 4000 + 0.5
  mDlg.mPath.dDtot = 0.25;  // the path the window copies in before the next button
  mDlg.OnIetfDelay(mPrompts);
  EXPECT_EQ(mDlg.mFields.strIetfDelay, "0.75");
}

TEST(IntServEqSettings, OpenAndCloseBox) {
  SNetworkPath params = Path();
  {
    CTempSettings file;  // empty: the defaults
    CIntServEqDlg dlg(params);
    dlg.LoadSettings(file.Settings());
    EXPECT_EQ(dlg.mFields.strSigma, "0");
    EXPECT_EQ(dlg.mFields.strD, "0");
    EXPECT_EQ(dlg.mFields.strIetfRate, "");
    EXPECT_EQ(dlg.mFields.strPgRate, "");
    EXPECT_EQ(dlg.mFields.strIetfDelay, "0");
    EXPECT_EQ(dlg.mFields.strPgDelay, "0");
  }
  // The peak of 3000000000 is above 2147483647, the largest signed 32-bit number, and still has to
  // come through loading and saving unchanged.
  CTempSettings file("[IntServEq]\nSIGMA=70000\nRHO=1000000\nPEAK=3000000000\nR=2000000\nD=0.025\n");
  CIntServEqDlg dlg(params);
  dlg.LoadSettings(file.Settings());
  EXPECT_EQ(dlg.mFields.strSigma, "70000");
  EXPECT_EQ(dlg.mFields.strRho, "1000000");
  EXPECT_EQ(dlg.mFields.strPeak, "3000000000");
  EXPECT_EQ(dlg.mFields.strR, "2000000");
  EXPECT_EQ(dlg.mFields.strD, "0.025");
  // Integer parts and a delay of five significant digits.
  dlg.mFields.strSigma = "1500.9";
  // A sigma of 1500.9 is cut to 1500, not rounded to 1501, while the delay is rounded:
  // 0.0123456789 becomes 0.012346.
  dlg.mFields.strD = "0.0123456789";
  CSettings settings = file.Settings();
  CRecordingPrompts prompts;
  EXPECT_TRUE(dlg.OnCloseBox(settings, prompts));
  EXPECT_TRUE(prompts.Records().empty());
  // Only the five inputs are stored; the four results have no key and start afresh with the next
  // dialog.
  EXPECT_EQ(file.Contents(), "[IntServEq]\nSIGMA=1500\nRHO=1000000\nPEAK=3000000000\nR=2000000\nD=0.012346\n");
  CIntServEqDlg again(params);
  again.LoadSettings(file.Settings());
  EXPECT_EQ(again.mFields.strSigma, "1500");
  EXPECT_EQ(again.mFields.strD, "0.012346");
}

// DiffServ has one button and three fields, B, R and D. The field left at 0 is the one to compute,
// and the result is written into that same field.
class DiffServEqDlg : public ::testing::Test {
 protected:
  DiffServEqDlg() : mDlg(mParams) {}
  void Recalculate(const char* pszB, const char* pszR, const char* pszD) {
    // All three fields are replaced, so a result left by an earlier call does not count as an
    // input of this one.
    mDlg.mFields = {pszB, pszR, pszD};
    mDlg.OnRecalculate(mPrompts);
  }
  SNetworkPath mParams = Path();  // Etot 0.001 s, 4 hops
  CDiffServEqDlg mDlg;
  CRecordingPrompts mPrompts;
};

// 4 x 1500 / 6000000 + 0.001 = 0.002 s.
TEST_F(DiffServEqDlg, DelayWorkedExample) {
  CLogCapture log;
  Recalculate("1500", "6000000", "0");
  EXPECT_EQ(log.Texts(), (Lines{"DiffServ EF Service Delay...", "  Etot= 0.00100000 Hops= 4",
                                "  R= 6000000b/s B = 1500 --> Delay= 0.002000s  ", ""}));
  EXPECT_EQ(mDlg.mFields.strD, "0.002");
  EXPECT_EQ(mDlg.mFields.strR, "6000000");
  // Every field is now filled: the next calculation asks for one to be cleared.
  log.Clear();
  // The result now stands in D, so no field is 0 and there is nothing to solve for. This prompt
  // carries no icon, unlike the warnings for missing data or no solution.
  mDlg.OnRecalculate(mPrompts);
  EXPECT_TRUE(log.Texts().empty());
  ASSERT_EQ(mPrompts.Records().size(), 1u);
  EXPECT_EQ(mPrompts.Records()[0].strText, "Please, at least one parameter must be 0");
  EXPECT_EQ(mPrompts.Records()[0].eIcon, EIcon::None);
}

TEST_F(DiffServEqDlg, RateIsTheIntegerPart) {
  CLogCapture log;
  Recalculate("1000", "0", "0.004");  // 4 x 1000 / 0.003 = 1333333.33
  EXPECT_EQ(log.Texts(), (Lines{"DiffServ EF Service Bandwidth reservation...", "  Etot= 0.00100000 Hops= 4",
                                "  Delay= 0.004000s  B = 1000 --> R= 1333333b/s", ""}));
  EXPECT_EQ(mDlg.mFields.strR, "1333333");
  // The member holds the cut value as well, so the log, the field and muR agree on 1333333.
  EXPECT_EQ(mDlg.muR, 1333333u);
}

// A buffer of 0.875 bits becomes 0. That is still a result with its full log block, not a case of
// no solution, even though the field then looks like one to be computed.
TEST_F(DiffServEqDlg, BufferIsTheIntegerPart) {
  CLogCapture log;
  Recalculate("0", "1000", "0.0045");  // 0.0035 x 1000 / 4 = 0.875
  EXPECT_EQ(log.Texts(), (Lines{"DiffServ EF Service Buffer...", "  Etot= 0.00100000 Hops= 4",
                                "  R= 1000b/s  Delay= 0.004500s  --> B = 0 ", ""}));
  log.Clear();
  // The delay example solved for B: (0.002 - 0.001) x 6000000 / 4 = 1500 bits.
  Recalculate("0", "6000000", "0.002");
  EXPECT_EQ(log.Texts()[2], "  R= 6000000b/s  Delay= 0.002000s  --> B = 1500 ");
  EXPECT_EQ(mDlg.mFields.strB, "1500");
}

TEST_F(DiffServEqDlg, NoHopsOrDelayNotAboveEtotIsNoSolution) {
  struct SCase {
    const char *pszB, *pszR, *pszD;
    uint32_t uHops;
    const char* pszTitle;
    const char* pszReason;
  };
  const char* const RATE = "DiffServ EF Service Bandwidth reservation...";
  const char* const BUFFER = "DiffServ EF Service Buffer...";
  // The delay rows cover a value equal to Etot, one below it and a negative one, which counts as
  // given because only 0 marks a missing value. The rows with no hops use a delay of 0.002 s,
  // above Etot, so the hop count alone is at fault.
  const SCase cases[] = {
      {"1500", "0", "0.001", 4, RATE, "The delay is not above Etot (0.00100000 s)"},
      {"1500", "0", "-0.5", 4, RATE, "The delay is not above Etot (0.00100000 s)"},
      {"0", "6000000", "0.0005", 4, BUFFER, "The delay is not above Etot (0.00100000 s)"},
      {"1500", "0", "0.002", 0, RATE, "The hop count is not above 0"},
      {"0", "6000000", "0.002", 0, BUFFER, "The hop count is not above 0"},
  };
  for (const SCase& c : cases) {
    mDlg.mPath.uHops = c.uHops;  // read at the moment of the computation
    CRecordingPrompts prompts;
    CLogCapture log;
    mDlg.mFields = {c.pszB, c.pszR, c.pszD};
    mDlg.OnRecalculate(prompts);
    EXPECT_EQ(log.Texts(), (Lines{c.pszTitle, std::string("  NO SOLUTION: ") + c.pszReason, ""})) << c.pszReason;
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].strText, std::string("There is no solution\n") + c.pszReason);
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning);
    // The field asked for stays at 0, the mark of the value to compute.
    EXPECT_EQ(mDlg.mFields.strB, c.pszB);
    // Unlike the "-" of the IntServ results, the 0 must stay: this field is an input too, and a
    // corrected delay can then be tried at once.
    EXPECT_EQ(mDlg.mFields.strR, c.pszR);
  }
  // Without hops the delay is Etot itself.
  mDlg.mPath.uHops = 0;
  // 0 x 1500 / 6000000 + 0.001 = 0.001 s. No hops rules out a rate or a buffer, where the count
  // would be a divisor or make the rate 0, but not a delay.
  Recalculate("1500", "6000000", "0");
  EXPECT_EQ(mDlg.mFields.strD, "0.001");
  // The loop above recorded into its own prompts, so this looks at the last calculation alone.
  EXPECT_TRUE(mPrompts.Records().empty());
}

TEST_F(DiffServEqDlg, RateBeyondThirtyTwoBitsIsNotShownAsANumber) {
  CLogCapture log;
  // That is 1.6e17 b/s, far above 4294967295, the largest value the field takes. B itself still
  // fits in 32 bits. The delay is above Etot by only 1e-7 s, which the six decimals of the log
  // line do not show.
  Recalculate("4000000000", "0", "0.0010001");  // 4 x 4e9 / 1e-7 b/s
  ASSERT_EQ(log.Texts().size(), 4u);
  EXPECT_EQ(log.Texts()[2], "  Delay= 0.001000s  B = 4000000000 --> R= -b/s");
  EXPECT_EQ(mDlg.mFields.strR, "0");
}

TEST_F(DiffServEqDlg, TwoMissingValuesNeedMoreData) {
  // With two or three zeros it is not clear which value to compute, so nothing is guessed, logged
  // or solved.
  for (auto fields : {std::array<const char*, 3>{"1500", "0", "0"}, {"0", "1000", "0"}, {"0", "0", "0.5"},
                      {"0", "0", "0"}}) {
    CRecordingPrompts prompts;
    CLogCapture log;
    mDlg.mFields = {fields[0], fields[1], fields[2]};
    mDlg.OnRecalculate(prompts);
    EXPECT_TRUE(log.Texts().empty());
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].strText, "More data needed");
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning);
  }
}

// A field that is not wholly a number is named in a warning before anything is computed; the
// fields stay as typed and the members as they were (a typed "12abc" is not 12, "abc" not 0).
TEST(EquationFields, ARefusedFieldIsNamedAndNothingIsComputed) {
  const SNetworkPath params = Path();
  // Each IntServ input gets one text that is not wholly a finite number: letters, a number with a
  // tail, an empty field, a decimal comma and infinity.
  struct {
    std::string CIntServEqDlg::SFields::*pField;
    const char* pszText;
    const char* pszMessage;
  } const intserv[] = {
      {&CIntServEqDlg::SFields::strSigma, "abc", "Please, enter a number in \"Sigma (bits)\""},
      {&CIntServEqDlg::SFields::strRho, "12abc", "Please, enter a number in \"Rho (b/s)\""},
      {&CIntServEqDlg::SFields::strPeak, "", "Please, enter a number in \"Peak (b/s)\""},
      {&CIntServEqDlg::SFields::strD, "1,5", "Please, enter a number in \"Delay (s)\""},
      {&CIntServEqDlg::SFields::strR, "inf", "Please, enter a number in \"R (b/s)\""},
  };
  for (const auto& c : intserv) {
    SCOPED_TRACE(c.pszMessage);
    CIntServEqDlg dlg(params);
    dlg.mFields = {"10000", "1000", "4000", "4.5", "", "", "2000", "0", "0"};
    dlg.mFields.*c.pField = c.pszText;
    const CIntServEqDlg::SFields typed = dlg.mFields;
    // All four buttons refuse every row, even when the bad field is not one they compute with: a
    // bad delay stops the delay buttons too, because the fields are read as a whole first.
    for (auto pButton : {&CIntServEqDlg::OnIetfRate, &CIntServEqDlg::OnPgRate, &CIntServEqDlg::OnIetfDelay,
                         &CIntServEqDlg::OnPgDelay}) {
      CRecordingPrompts prompts;
      CLogCapture log;
      (dlg.*pButton)(prompts);
      EXPECT_TRUE(log.Texts().empty());
      ASSERT_EQ(prompts.Records().size(), 1u);
      EXPECT_EQ(prompts.Records()[0].strText, c.pszMessage);
      EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning);
      EXPECT_EQ(dlg.mFields.*c.pField, c.pszText);
      EXPECT_EQ(dlg.mFields.strIetfRate, typed.strIetfRate);
      // Sigma is a valid 10000 in all rows but the first, yet the member is still 0: one bad field
      // keeps the good ones from being taken over as well.
      EXPECT_EQ(dlg.mdSigma, 0.0);
      EXPECT_EQ(dlg.mdRho, 0.0);
    }
    CTempSettings file;
    CSettings settings = file.Settings();
    CRecordingPrompts prompts;
    // The box must stay open on a refused field, so the user can correct the text instead of
    // losing it.
    EXPECT_FALSE(dlg.OnCloseBox(settings, prompts));
    EXPECT_EQ(prompts.Messages(), Lines{c.pszMessage});
    EXPECT_EQ(file.Contents(), "");  // nothing saved
  }

  struct {
    std::string CDiffServEqDlg::SFields::*pField;
    const char* pszText;
    const char* pszMessage;
  } const diffserv[] = {
      {&CDiffServEqDlg::SFields::strB, "1500.5", "Please, enter a whole number from 0 to 4294967295 in \"B (bits)\""},
      {&CDiffServEqDlg::SFields::strR, "-1", "Please, enter a whole number from 0 to 4294967295 in \"R (b/s)\""},
      {&CDiffServEqDlg::SFields::strR, "4294967296",
       "Please, enter a whole number from 0 to 4294967295 in \"R (b/s)\""},
      {&CDiffServEqDlg::SFields::strD, "abc", "Please, enter a number in \"Delay (s)\""},
  };
  for (const auto& c : diffserv) {
    SCOPED_TRACE(c.pszMessage);
    CDiffServEqDlg dlg(params);
    dlg.mFields = {"1500", "0", "0.5"};
    dlg.mFields.*c.pField = c.pszText;
    CRecordingPrompts prompts;
    CLogCapture log;
    dlg.OnRecalculate(prompts);
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_EQ(prompts.Messages(), Lines{c.pszMessage});
    EXPECT_EQ(dlg.mFields.*c.pField, c.pszText);
    EXPECT_EQ(dlg.muB, 0u);
    EXPECT_EQ(dlg.mdD, 0.0);
    // The refusal can still be asked for after the press, since the bad text is still in the
    // field.
    EXPECT_FALSE(dlg.RefusedField().empty());
  }
}

TEST(DiffServEqSettings, OpenAndCloseBox) {
  SNetworkPath params = Path();
  CTempSettings file("; kept\n[DiffServEq]\nR=6000000\nB=1500\nD=0.25\n");
  CDiffServEqDlg dlg(params);
  dlg.LoadSettings(file.Settings());
  EXPECT_EQ(dlg.muR, 6000000u);
  EXPECT_EQ(dlg.muB, 1500u);
  EXPECT_EQ(dlg.mFields.strD, "0.25");
  // Saved with five significant digits, as 1.2346. B is set to 0 to show that an empty value
  // replaces the stored 1500 instead of being skipped.
  dlg.mFields.strD = "1.23456789";
  dlg.mFields.strB = "0";
  CSettings settings = file.Settings();
  CRecordingPrompts prompts;
  EXPECT_TRUE(dlg.OnCloseBox(settings, prompts));
  EXPECT_TRUE(prompts.Records().empty());
  // The comment line and the key order R, B, D are those of the original text: saving changes
  // values in place and leaves the rest of the file alone.
  EXPECT_EQ(file.Contents(), "; kept\n[DiffServEq]\nR=6000000\nB=0\nD=1.2346\n");
  CTempSettings empty;
  CDiffServEqDlg fresh(params);
  fresh.LoadSettings(empty.Settings());
  EXPECT_EQ(fresh.mFields.strB, "0");
  EXPECT_EQ(fresh.mFields.strR, "0");
  EXPECT_EQ(fresh.mFields.strD, "0");
}

}  // namespace
}  // namespace tarve
