// The empirical envelope of a trace: E(0) = 0 and, for k = 1 .. N-1, the largest number of
// bits in any window of k consecutive samples, the trace taken as cyclic:
//   E(k) = max(0, max over s of sum_{m=1..k} v[(s+m) mod N] x d),
// each window sum accumulated in the order m = 1, 2, ... (the product first, then the sum).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace tarve {

// The definition step by step, on one accumulator: Step(k) must be called for k = 1, 2, ...,
// N-1 in order.
class CEmpiricalEnvelope {
 public:
  CEmpiricalEnvelope(std::span<const double> samples, double dInterval, std::span<double> envelope);
  void EmpiricalEnvelopeStep(uint32_t uK);

 private:
  std::span<const double> mSamples;
  double mdInterval;
  std::span<double> mEnvelope;
  std::vector<double> mAccumulator;
};

// Called with the number of steps done so far (1 .. N-1); may be called from worker threads,
// never concurrently with itself.
using EnvelopeProgress = std::function<void(uint32_t uStepsDone)>;

// The whole envelope E[0 .. N-1] into envelope (at least N + 1 entries; entry N is not
// written), bit for bit the result of the step-by-step definition, on uThreads threads
// (0: one per core, but no more than one per 2048 samples; never more than N; the caller's
// thread is one of them, and the others inherit its scheduling priority; a thread that
// cannot be created leaves its share to the others). Progress is reported per block of steps; the cancel flag is polled
// between blocks (often enough to stop within a tenth of a second). Returns false when
// cancelled (the envelope then holds no result).
bool ComputeEmpiricalEnvelope(std::span<const double> samples, double dInterval, std::span<double> envelope,
                              const std::atomic<bool>* pCancel = nullptr, const EnvelopeProgress& progress = {},
                              unsigned uThreads = 0);

}  // namespace tarve
