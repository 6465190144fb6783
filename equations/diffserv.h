// The DiffServ Expedited Forwarding bound of an aggregate: rate, delay and buffer for a path
// of hops with error term Etot (the path's other terms do not enter).
#pragma once

#include "equations/network_path.h"

namespace tarve {

double EfRate(double dD, double dB, const SNetworkPath& path);    // hops x B / (D - Etot) if D > Etot, else 0
double EfDelay(double dR, double dB, const SNetworkPath& path);   // hops x B / R + Etot if R > 0, else 0
double EfBuffer(double dD, double dR, const SNetworkPath& path);  // (D - Etot) x R / hops if hops > 0, else 0

}  // namespace tarve
