#include "equations/diffserv.h"

namespace tarve {

double EfRate(double pdD, double pdB, double pdEtot, uint32_t puHops) {
  if (pdD > pdEtot) return static_cast<double>(puHops) * pdB / (pdD - pdEtot);
  return 0.0;
}

double EfDelay(double pdR, double pdB, double pdEtot, uint32_t puHops) {
  if (pdR > 0.0) return static_cast<double>(puHops) * pdB / pdR + pdEtot;
  return 0.0;
}

double EfBuffer(double pdD, double pdR, double pdEtot, uint32_t puHops) {
  if (puHops > 0) return (pdD - pdEtot) * pdR / static_cast<double>(puHops);
  return 0.0;
}

}  // namespace tarve
