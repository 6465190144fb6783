// Whether a value that an equation or a search gave is a result a tool may present, and when
// it is not, the one line that says why. The library functions keep their values (the
// searches rely on a negative or infinite reservation to steer); the tools judge the inputs
// they hand an equation and the result they would show, and when there is no solution they
// show no number, log "  NO SOLUTION: " with the reason and warn with "There is no
// solution\n" and the reason.
#pragma once

#include <string>

#include "base/prompts.h"

namespace tarve {

class CSolutionCheck {
 public:
  // Each check looks at one value only while every earlier check passed, so the reason is
  // that of the first value out of its domain. Subjects are written as a reason starts
  // ("The delay", "The reservation", "Rho").

  // A finite number: "%s is not a finite number".
  CSolutionCheck& Finite(const char* pszSubject, double dValue);
  // A finite number above 0: "%s is not above 0".
  CSolutionCheck& Positive(const char* pszSubject, double dValue);
  // A finite number of 0 or more: "%s is negative".
  CSolutionCheck& NotNegative(const char* pszSubject, double dValue);
  // A finite delay above the fixed delay of its path:
  // "%s is not above %s (%.8f s)" with the bound's name (Dtot, Etot) and value.
  CSolutionCheck& DelayAbove(const char* pszSubject, double dD, const char* pszBound, double dBound);
  // A reservation at or above the token rate, below which the backlog grows without bound:
  // "%s is below the token rate (%.0f b/s)".
  CSolutionCheck& AtLeastTokenRate(const char* pszSubject, double dR, double dRho);
  // Any other reason, taken as written.
  CSolutionCheck& Require(bool bHolds, const std::string& strReason);

  bool IsSolution() const { return mstrReason.empty(); }
  const std::string& Reason() const { return mstrReason; }
  // "  NO SOLUTION: " and the reason; with a qualifier ("for the initial delay"),
  // "  NO SOLUTION for the initial delay: " and the reason.
  std::string LogText(const std::string& strFor = {}) const;
  // "There is no solution\n" and the reason, the qualifier after "solution".
  std::string MessageText(const std::string& strFor = {}) const;

  // The warning box and the log line of a check that failed; nothing when it passed.
  // True when it passed.
  bool Report(CPrompts& prompts, const std::string& strFor = {}) const;

 private:
  std::string mstrReason;
};

}  // namespace tarve
