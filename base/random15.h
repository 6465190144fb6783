// The system's 15-bit generator: values 0 to 32767 that repeat on every machine (the
// platform's rand() is another sequence). Each draw takes
// state = state * 214013 + 2531011 (mod 2^32) and gives (state >> 16) & 32767; seeding sets
// the state.
#pragma once

#include <cstdint>

namespace tarve {

class CRandom15 {
 public:
  static constexpr uint32_t MAX_VALUE = 32767;

  explicit CRandom15(uint32_t uSeed = 1) : muState(uSeed) {}
  void Seed(uint32_t uSeed) { muState = uSeed; }
  uint32_t Next() {
    muState = muState * 214013u + 2531011u;
    return (muState >> 16) & MAX_VALUE;
  }
  // The whole 32-bit state after the last draw.
  uint32_t State() const { return muState; }

 private:
  uint32_t muState;
};

// The one source of the aggregation tools, shared by the whole process; it starts as if
// seeded with 1. Not for the simulations, whose runs own their sources. Used from one thread
// at a time.
CRandom15& AggregationRandom();

}  // namespace tarve
