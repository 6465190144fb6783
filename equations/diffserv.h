// The DiffServ Expedited Forwarding bound of an aggregate: rate, delay and buffer for a path
// of hops with error term Etot.
#pragma once

#include <cstdint>

namespace tarve {

double EfRate(double pdD, double pdB, double pdEtot, uint32_t puHops);    // hops x B / (D - Etot) if D > Etot, else 0
double EfDelay(double pdR, double pdB, double pdEtot, uint32_t puHops);   // hops x B / R + Etot if R > 0, else 0
double EfBuffer(double pdD, double pdR, double pdEtot, uint32_t puHops);  // (D - Etot) x R / hops if hops > 0, else 0

}  // namespace tarve
