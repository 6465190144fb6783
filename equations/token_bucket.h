// A flow's token bucket: depth b (bits), token rate r (b/s) and peak rate p (b/s).
#pragma once

namespace tarve {

struct STokenBucket {
  double dB = 0.0, dR = 0.0, dP = 0.0;
};

}  // namespace tarve
