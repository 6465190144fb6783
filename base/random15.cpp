/*
 * Builds the shared aggregation source on first use, seeded with 1.
 */
#include "base/random15.h"

namespace tarve {

CRandom15& AggregationRandom() {
  static CRandom15 source(1);
  return source;
}

}  // namespace tarve
