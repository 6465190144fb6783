#include "admission/hop_terms.h"

namespace tarve {

SPathTerms HopTerms(uint32_t uHops, uint32_t uM, uint32_t uUnit, uint32_t uC) {
  SPathTerms terms;
  const SLink link{static_cast<double>(uC), static_cast<double>(uUnit)};
  for (uint32_t h = 0; h < uHops; ++h) terms = AccumulateHop(terms, link, static_cast<double>(uM));
  return terms;
}

SNetworkPath HopPath(uint32_t uHops, uint32_t uM, uint32_t uUnit, uint32_t uC) {
  const SPathTerms terms = HopTerms(uHops, uM, uUnit, uC);
  SNetworkPath path;
  path.dCtot = terms.dCtot;
  path.dDtot = terms.dDtot;
  path.uM = uM;
  path.uHops = uHops;
  return path;
}

}  // namespace tarve
