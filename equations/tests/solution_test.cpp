/*
 * Tests CSolutionCheck, which decides whether computed values stay in their domain and words the
 * reason when one does not. A table runs single and chained checks on a fresh object and compares
 * the reason text; an empty reason stands for a solution. The later tests call Report, which logs
 * one line, raises one warning and returns false when there is a reason, and returns true in
 * silence when there is none. Prompts and log are recorded so that both can be compared word for
 * word.
 */
#include "equations/solution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/prompts.h"

namespace tarve {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
// An ordered comparison with NaN is false, so a check has to be phrased to refuse it; the NaN rows
// below pin that down.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(SolutionCheck, EachCheckWordsItsReason) {
  struct SCase {
    const char* pszName;
    std::function<void(CSolutionCheck&)> check;
    const char* pszReason;  // "" for a solution
  };
  // Limits are tested from both sides: Positive refuses 0 while NotNegative takes it, DelayAbove
  // refuses a delay equal to its bound (0.0024 against 0.0024) but takes 0.0025, and
  // AtLeastTokenRate takes equality. NaN is reported as not finite by Finite and DelayAbove, but
  // as below the rate by AtLeastTokenRate.
  const SCase cases[] = {
      {"finite", [](CSolutionCheck& c) { c.Finite("The delay", -3.0); }, ""},
      {"infinite", [](CSolutionCheck& c) { c.Finite("The reservation", INF); }, "The reservation is not a finite number"},
      {"nan", [](CSolutionCheck& c) { c.Finite("The delay", NaN); }, "The delay is not a finite number"},
      {"positive", [](CSolutionCheck& c) { c.Positive("Rho", 1e-300); }, ""},
      {"zero", [](CSolutionCheck& c) { c.Positive("Rho", 0.0); }, "Rho is not above 0"},
      {"negative", [](CSolutionCheck& c) { c.Positive("The reservation", -5.0); }, "The reservation is not above 0"},
      {"positive inf", [](CSolutionCheck& c) { c.Positive("Rho", INF); }, "Rho is not a finite number"},
      {"not negative", [](CSolutionCheck& c) { c.NotNegative("Sigma", 0.0); }, ""},
      {"negative sigma", [](CSolutionCheck& c) { c.NotNegative("Sigma", -1.0); }, "Sigma is negative"},
      {"above", [](CSolutionCheck& c) { c.DelayAbove("The delay", 0.0025, "Dtot", 0.0024); }, ""},
      {"at Dtot", [](CSolutionCheck& c) { c.DelayAbove("The delay", 0.0024, "Dtot", 0.0024); },
       "The delay is not above Dtot (0.00240000 s)"},
      {"below Etot", [](CSolutionCheck& c) { c.DelayAbove("The required delay", 0.001, "Etot", 0.0025); },
       "The required delay is not above Etot (0.00250000 s)"},
      {"delay inf", [](CSolutionCheck& c) { c.DelayAbove("The delay", INF, "Dtot", 0.0024); },
       "The delay is not a finite number"},
      {"delay nan", [](CSolutionCheck& c) { c.DelayAbove("The delay", NaN, "Dtot", 0.0024); },
       "The delay is not a finite number"},
      {"at rho", [](CSolutionCheck& c) { c.AtLeastTokenRate("The reservation", 2e6, 2e6); }, ""},
      {"below rho", [](CSolutionCheck& c) { c.AtLeastTokenRate("The reservation", 1e6, 2e6); },
       "The reservation is below the token rate (2000000 b/s)"},
      {"nan below rho", [](CSolutionCheck& c) { c.AtLeastTokenRate("The reservation", NaN, 2e6); },
       "The reservation is below the token rate (2000000 b/s)"},
      {"require", [](CSolutionCheck& c) { c.Require(false, "Any reason"); }, "Any reason"},
      // The first value out of its domain gives the reason.
      {"first wins",
       [](CSolutionCheck& c) { c.Positive("Rho", 0.0).DelayAbove("The delay", 0.001, "Dtot", 0.0024); },
       "Rho is not above 0"},
      {"later checked",
       [](CSolutionCheck& c) { c.Positive("Rho", 1.0).DelayAbove("The delay", 0.001, "Dtot", 0.0024); },
       "The delay is not above Dtot (0.00240000 s)"},
  };
  for (const SCase& c : cases) {
    // A new object per row, since a check keeps its first reason and would carry it into the next
    // row.
    CSolutionCheck check;
    c.check(check);
    EXPECT_EQ(check.Reason(), c.pszReason) << c.pszName;
    // IsSolution must agree with the text: true exactly when the expected reason is empty.
    EXPECT_EQ(check.IsSolution(), *c.pszReason == '\0') << c.pszName;
  }
}

TEST(SolutionCheck, ReportWarnsAndLogsOneLine) {
  CSolutionCheck check;
  check.DelayAbove("The delay", 0.001, "Dtot", 0.0024);
  CRecordingPrompts prompts;
  CLogCapture log;
  EXPECT_FALSE(check.Report(prompts));
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"  NO SOLUTION: The delay is not above Dtot (0.00240000 s)"});
  // ASSERT ends the test here if nothing was recorded, because the next lines index the first
  // record.
  ASSERT_EQ(prompts.Records().size(), 1u);
  EXPECT_EQ(prompts.Records()[0].strText, "There is no solution\nThe delay is not above Dtot (0.00240000 s)");
  EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning);
}

TEST(SolutionCheck, AQualifierNamesWhatHasNoSolution) {
  CSolutionCheck check;
  check.Positive("The reservation", 0.0);
  CRecordingPrompts prompts;
  CLogCapture log;
  // The qualifier goes between the fixed words and the separator, which is a colon in the log and
  // a line break in the prompt.
  EXPECT_FALSE(check.Report(prompts, "for the initial delay"));
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"  NO SOLUTION for the initial delay: The reservation is not above 0"});
  EXPECT_EQ(prompts.Messages(),
            std::vector<std::string>{"There is no solution for the initial delay\nThe reservation is not above 0"});
}

TEST(SolutionCheck, ReportOfASolutionSaysNothing) {
  CSolutionCheck check;
  // Both checks pass, 0.5 being above 0.0024 and 1.0 above 0, so there is no reason to report.
  check.DelayAbove("The delay", 0.5, "Dtot", 0.0024).Positive("Rho", 1.0);
  CRecordingPrompts prompts;
  CLogCapture log;
  EXPECT_TRUE(check.Report(prompts));
  EXPECT_TRUE(log.Texts().empty());
  EXPECT_TRUE(prompts.Records().empty());
}

}  // namespace
}  // namespace tarve
