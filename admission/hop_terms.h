// The error terms of a flow's path as the admission tests build them: every hop of the path
// crosses a link of the same capacity C, so the terms are H times the terms of one hop.
#pragma once

#include <cstdint>

#include "equations/network_params.h"
#include "equations/network_path.h"

namespace tarve {

// From Ctot = Dtot = 0, uHops times AccumulateHop with the link (C, uUnit) and M: per hop
// Ctot += M and Dtot += uUnit / C. uUnit is the MTU for the GPS tests and the evaluation,
// M for "RC-EDF(LB) ". A link of capacity 0 adds nothing to Dtot (AccumulateHop's rule).
SPathTerms HopTerms(uint32_t uHops, uint32_t uM, uint32_t uUnit, uint32_t uC);

// The path the reservation searches take: those terms, M and the hop count.
SNetworkPath HopPath(uint32_t uHops, uint32_t uM, uint32_t uUnit, uint32_t uC);

}  // namespace tarve
