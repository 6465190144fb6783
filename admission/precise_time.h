// The clock that times an admission decision.
#pragma once

namespace tarve {

// Seconds on a monotonic high-resolution clock; only the difference of two readings means
// anything.
double GetPreciseTime();

}  // namespace tarve
