// sigma(rho) from a trace: MaxBacklog against the definition written plainly, on a trace of
// one million samples, at drain rates that leave the queue mostly empty, often backlogged and
// never empty (rate 0); and RhoFromBacklog, which repeats the pass up to 1001 times.
//
// The plain version is the definition as stated: per interval x = (v[i] x d + q) - rho x d,
// q = x if x >= 0 else 0, and m = q whenever q >= m. The trace is news_mpeg2.wrt repeated up
// to 1 000 000 frames and converted as a load does (bits per frame / 0.04, integer part); a
// synthetic video-like trace stands in when the file is missing. Every result of the project
// must equal the plain one bit for bit; the last lines give the ratios.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "envelope/sigma/sigma_rho.h"
#include "bench/bench_trace.h"
#include "traffic/trace_files.h"

namespace {

constexpr uint32_t SAMPLES = 1'000'000;
constexpr double INTERVAL = 0.04;

std::string gstrSource;

const std::vector<double>& Trace() {
  static const std::vector<double> samples = [] {
    std::vector<double> out = tarve::bench::VideoTrace(SAMPLES, gstrSource);
    return out;
  }();
  return samples;
}

double Mean(const std::vector<double>& v) {
  double dMean = 0.0;
  uint32_t uIndex = 0;
  tarve::TraceStatistics(v, dMean, uIndex);
  return dMean;
}

double Peak(const std::vector<double>& v) {
  double dMean = 0.0;
  uint32_t uIndex = 0;
  return tarve::TraceStatistics(v, dMean, uIndex);
}

// The drain rate of a benchmark argument: per mille of the mean rate.
double RateOf(int64_t iPerMille) { return Mean(Trace()) * static_cast<double>(iPerMille) / 1000.0; }

double PlainMaxBacklog(const std::vector<double>& v, double d, double rho) {
  double q = 0.0, m = 0.0;
  for (size_t i = 0; i < v.size(); ++i) {
    const double x = (v[i] * d + q) - rho * d;
    if (x >= 0.0)
      q = x;
    else
      q = 0.0;
    if (q >= m) m = q;
  }
  return m;
}

struct SResult {
  double dResult = 0.0;
};
std::map<std::string, SResult> gRuns;

void Record(benchmark::State& state, const std::string& strKey, double dResult, double dPasses) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * dPasses * SAMPLES));
  state.counters["result"] = dResult;
  state.SetLabel(gstrSource);
  gRuns[strKey].dResult = dResult;
}

void BM_MaxBacklogPlain(benchmark::State& state) {
  const std::vector<double>& v = Trace();
  const double dRho = RateOf(state.range(0));
  double dResult = 0.0;
  for (auto _ : state) {
    dResult = PlainMaxBacklog(v, INTERVAL, dRho);
    benchmark::DoNotOptimize(dResult);
  }
  Record(state, "plain " + std::to_string(state.range(0)), dResult, 1.0);
}

void BM_MaxBacklog(benchmark::State& state) {
  const std::vector<double>& v = Trace();
  const double dRho = RateOf(state.range(0));
  double dResult = 0.0;
  for (auto _ : state) {
    dResult = tarve::MaxBacklog(v, INTERVAL, dRho);
    benchmark::DoNotOptimize(dResult);
  }
  Record(state, "ours " + std::to_string(state.range(0)), dResult, 1.0);
}

// rho(sigma) for the backlog at 1.2 times the mean rate: one bisection of MaxBacklog passes.
void BM_RhoFromBacklog(benchmark::State& state) {
  const std::vector<double>& v = Trace();
  const double dSigma = tarve::MaxBacklog(v, INTERVAL, RateOf(1200));
  const double dPeak = Peak(v);
  double dResult = 0.0;
  uint32_t uIterations = 0;
  for (auto _ : state) {
    dResult = tarve::RhoFromBacklog(v, INTERVAL, dPeak, dSigma, &uIterations);
    benchmark::DoNotOptimize(dResult);
  }
  Record(state, "rho", dResult, uIterations);
  state.counters["sigma"] = dSigma;
  state.counters["passes"] = uIterations;
  state.counters["rho"] = dResult;
}

BENCHMARK(BM_MaxBacklogPlain)->Arg(0)->Arg(1200)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaxBacklog)->Arg(0)->Arg(1200)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RhoFromBacklog)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The bit-for-bit check of every rate both versions ran at.
  bool bSame = true;
  for (const char* pszArg : {"0", "1200", "3000"}) {
    const auto plain = gRuns.find(std::string("plain ") + pszArg);
    const auto ours = gRuns.find(std::string("ours ") + pszArg);
    if (plain == gRuns.end() || ours == gRuns.end()) continue;
    const bool bEqual = std::memcmp(&plain->second.dResult, &ours->second.dResult, sizeof(double)) == 0;
    std::printf("rate %s per mille of the mean: MaxBacklog %s the plain result (%.0f bits)\n", pszArg,
                bEqual ? "identical to" : "DIFFERENT from", ours->second.dResult);
    bSame = bSame && bEqual;
  }
  return bSame ? 0 : 1;
}
