#include "envelope/diffserv/ef_reservation.h"

#include <cmath>

#include "envelope/sigma/sigma_rho.h"
#include "equations/diffserv.h"

namespace tarve {

namespace {
constexpr uint32_t MAX_EF_BISECTION_STEPS = 1000;  // "iterations > 1000" ends the search
}

double OptimalEFReservationTrace(std::span<const double> samples, double pdInterval, double pdD, double& pdB,
                                 double pdPeak, double pdEtot, uint32_t puHops, uint32_t& puIterations) {
  if (pdD < pdEtot || static_cast<double>(puHops) / (pdD - pdEtot) > pdPeak) return -1.0;
  double dLo = 0.0, dHi = pdPeak, dB = 0.0, dR = 0.0;
  uint32_t uIterations = 0;
  for (;;) {
    const double dRho = (dLo + dHi) / 2.0;
    dB = MaxBacklog(samples, pdInterval, dRho);
    dR = EfRate(pdD, dB, pdEtot, puHops);
    if (dR < dRho) dHi = dRho;
    if (dR > dRho) dLo = dRho;
    ++uIterations;
    if (uIterations > MAX_EF_BISECTION_STEPS || std::trunc(dR) == std::trunc(dRho)) break;
  }
  pdB = dB;
  puIterations = uIterations;
  return dR;
}

}  // namespace tarve
