/*
 * Keeps the first reason why a value is no result and turns it into a log line and a warning.
 * Every check ends in Require, which stores a reason only while none is stored, so checks can be
 * chained and their order decides which reason is shown. Report reads that state without changing
 * it.
 */
#include "equations/solution.h"

#include <cmath>

#include "base/format.h"
#include "base/log.h"

namespace tarve {

// The stored text doubles as the failed state, so strReason must not be empty: with an empty one a
// check that does not hold would still count as passed.
CSolutionCheck& CSolutionCheck::Require(bool bHolds, const std::string& strReason) {
  if (IsSolution() && !bHolds) mstrReason = strReason;
  return *this;
}

CSolutionCheck& CSolutionCheck::Finite(const char* pszSubject, double dValue) {
  return Require(std::isfinite(dValue), Format("%s is not a finite number", pszSubject));
}

CSolutionCheck& CSolutionCheck::Positive(const char* pszSubject, double dValue) {
  // For NaN, Finite stores its reason first, and the failed comparison below cannot replace it.
  Finite(pszSubject, dValue);
  return Require(dValue > 0.0, Format("%s is not above 0", pszSubject));
}

CSolutionCheck& CSolutionCheck::NotNegative(const char* pszSubject, double dValue) {
  Finite(pszSubject, dValue);
  return Require(dValue >= 0.0, Format("%s is negative", pszSubject));
}

CSolutionCheck& CSolutionCheck::DelayAbove(const char* pszSubject, double dD, const char* pszBound,
                                           double dBound) {
  Finite(pszSubject, dD);
  return Require(dD > dBound, Format("%s is not above %s (%.8f s)", pszSubject, pszBound, dBound));
}

CSolutionCheck& CSolutionCheck::AtLeastTokenRate(const char* pszSubject, double dR, double dRho) {
  return Require(dR >= dRho, Format("%s is below the token rate (%.0f b/s)", pszSubject, dRho));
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
