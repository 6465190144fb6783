// Traffic reduction: ReduceTrace against the plain definition (k peak searches over the
// whole trace, each marking one sample) on the same generated trace.
//
// BM_ReducePlain runs the definition on 20 000 samples (k = 2 000 passes); BM_ReduceTrace
// runs the project's selection on the same 20 000 samples and on one million. The counters
// show the mean of each result, which must agree at the same size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "base/numbers.h"
#include "base/random15.h"
#include "traffic/reduction.h"
#include "traffic/trace_files.h"

namespace {

constexpr double FRACTION = 0.10;

// A video-like trace in b/s with many equal values: the 15-bit generator of the system.
std::vector<double> MakeTrace(size_t n) {
  std::vector<double> samples(n);
  tarve::CRandom15 random(7);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t uRandom = random.Next();
    samples[i] = (i % 12 == 0) ? 3750000.0 + uRandom * 200.0 : 200000.0 + uRandom * 50.0;
  }
  return samples;
}

void ReducePlain(std::vector<double>& values, double dFraction) {
  const uint32_t uK = tarve::TruncU32(static_cast<double>(values.size()) * dFraction);
  uint32_t uIndex = std::numeric_limits<uint32_t>::max();
  double dLast = 0.0;
  for (uint32_t j = 0; j < uK; ++j) {
    double dMean = 0.0;
    const double dPeak = tarve::TraceStatistics(values, dMean, uIndex);
    if (uIndex != std::numeric_limits<uint32_t>::max()) values[uIndex] = -1.0;
    dLast = dPeak;
  }
  for (double& d : values)
    if (d == -1.0) d = dLast;
}

double Mean(const std::vector<double>& values) {
  double dMean = 0.0;
  uint32_t uIndex = 0;
  tarve::TraceStatistics(values, dMean, uIndex);
  return dMean;
}

void BM_ReducePlain(benchmark::State& state) {
  const std::vector<double> trace = MakeTrace(static_cast<size_t>(state.range(0)));
  std::vector<double> work;
  for (auto _ : state) {
    work = trace;
    ReducePlain(work, FRACTION);
    benchmark::DoNotOptimize(work.data());
  }
  state.counters["mean"] = Mean(work);
}

void BM_ReduceTrace(benchmark::State& state) {
  const std::vector<double> trace = MakeTrace(static_cast<size_t>(state.range(0)));
  std::vector<double> work;
  for (auto _ : state) {
    work = trace;
    tarve::ReduceTrace(work, FRACTION);
    benchmark::DoNotOptimize(work.data());
  }
  state.counters["mean"] = Mean(work);
}

}  // namespace

BENCHMARK(BM_ReducePlain)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReduceTrace)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
