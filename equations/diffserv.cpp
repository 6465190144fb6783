/*
 * Solves one relation, D = hops x B / R + Etot, for the rate, the delay or the buffer.
 */
#include "equations/diffserv.h"

namespace tarve {

double EfRate(double dD, double dB, const SNetworkPath& path) {
  // 5 hops, B = 1000, D = 0.3 and Etot = 0.1 give 25000; D = Etot would divide by zero.
  if (dD > path.dEtot) return static_cast<double>(path.uHops) * dB / (dD - path.dEtot);
  return 0.0;
}

double EfDelay(double dR, double dB, const SNetworkPath& path) {
  if (dR > 0.0) return static_cast<double>(path.uHops) * dB / dR + path.dEtot;
  return 0.0;
}

double EfBuffer(double dD, double dR, const SNetworkPath& path) {
  if (path.uHops > 0) return (dD - path.dEtot) * dR / static_cast<double>(path.uHops);
  return 0.0;
}

}  // namespace tarve
