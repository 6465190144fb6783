// One flow as the earliest-deadline-first admission tests see it: its piecewise linear
// envelope (slack-curve tests and the envelope check), its empirical envelope samples (demand
// tests) and its local deadline. The admission tests fill one per flow and hand it over.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tarve {

struct SEdfFlow {
  std::vector<double> mdRho;         // segment rates, b/s, steepest first (strictly decreasing)
  std::vector<double> mdSigma;       // segment bursts, bits, non-decreasing
  uint32_t muNumSeg = 0;             // valid segments in mdRho/mdSigma
  std::span<const double> mSamples;  // E[k]: most bits sent in k sample steps (not owned)
  double mdD = 0.0;                  // local deadline, s
};

}  // namespace tarve
