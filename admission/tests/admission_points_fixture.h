// Envelope points whose reservations work out by hand, for the tests of the rate and
// token-bucket admission tests.
#pragma once

#include "envelope/tests/points_fixture.h"

namespace tarve::test {

// Windows of 0, 1 and 2 intervals of 1 s holding 0, 1000 and 1500 bits: segment rates
// 1000, 500 and 0 b/s; peak 1000.75 b/s, mean 250.9 b/s.
inline CEnvelopePoints HandPoints() {
  return MakePoints({0, 1, 2}, {1000.0, 500.0, 0.0}, {0.0, 1000.0, 1500.0}, 1.0, 1000.75, 250.9);
}

}  // namespace tarve::test
