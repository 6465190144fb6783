#include "equations/solution.h"

#include <cmath>

#include "base/format.h"
#include "base/log.h"

namespace tarve {

CSolutionCheck& CSolutionCheck::Require(bool pbHolds, const std::string& strReason) {
  if (IsSolution() && !pbHolds) mstrReason = strReason;
  return *this;
}

CSolutionCheck& CSolutionCheck::Finite(const char* pszSubject, double pdValue) {
  return Require(std::isfinite(pdValue), Format("%s is not a finite number", pszSubject));
}

CSolutionCheck& CSolutionCheck::Positive(const char* pszSubject, double pdValue) {
  Finite(pszSubject, pdValue);
  return Require(pdValue > 0.0, Format("%s is not above 0", pszSubject));
}

CSolutionCheck& CSolutionCheck::NotNegative(const char* pszSubject, double pdValue) {
  Finite(pszSubject, pdValue);
  return Require(pdValue >= 0.0, Format("%s is negative", pszSubject));
}

CSolutionCheck& CSolutionCheck::DelayAbove(const char* pszSubject, double pdD, const char* pszBound,
                                           double pdBound) {
  Finite(pszSubject, pdD);
  return Require(pdD > pdBound, Format("%s is not above %s (%.8f s)", pszSubject, pszBound, pdBound));
}

CSolutionCheck& CSolutionCheck::AtLeastTokenRate(const char* pszSubject, double pdR, double pdRho) {
  return Require(pdR >= pdRho, Format("%s is below the token rate (%.0f b/s)", pszSubject, pdRho));
}

std::string CSolutionCheck::LogText() const { return "  NO SOLUTION: " + mstrReason; }

std::string CSolutionCheck::MessageText() const { return "There is no solution\n" + mstrReason; }

bool CSolutionCheck::Report(CPrompts& prompts) const {
  if (IsSolution()) return true;
  prompts.MessageBox(MessageText(), EIcon::Warning);
  LogLine(LogText());
  return false;
}

}  // namespace tarve
