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

namespace {
std::string Qualified(const std::string& strFor) { return strFor.empty() ? strFor : " " + strFor; }
}  // namespace

std::string CSolutionCheck::LogText(const std::string& strFor) const {
  return "  NO SOLUTION" + Qualified(strFor) + ": " + mstrReason;
}

std::string CSolutionCheck::MessageText(const std::string& strFor) const {
  return "There is no solution" + Qualified(strFor) + "\n" + mstrReason;
}

bool CSolutionCheck::Report(CPrompts& prompts, const std::string& strFor) const {
  if (IsSolution()) return true;
  prompts.MessageBox(MessageText(strFor), EIcon::Warning);
  LogLine(LogText(strFor));
  return false;
}

}  // namespace tarve
