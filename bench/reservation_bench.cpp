// The iterative optimal reservation (a bisection on the rate with one backlog pass over the
// trace per step) on a 100 000-sample video trace.
//
// BM_ReservationPlain is the definition written plainly: the bisection, the fluid queue and
// the IETF and Parekh-Gallager reservation equations spelled out here. BM_ReservationTrace is
// OptimalReservationTrace. Both run the same delays, in both forms, on the same trace: news_mpeg2.wrt
// repeated up to 100 000 frames and converted as a load does (bits per frame / 0.04, integer
// part), or a synthetic video-like trace when the file is missing. Every result (R, sigma,
// iterations) must be identical; the last lines give the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "envelope/reservation/optimal_reservation.h"
#include "bench/bench_trace.h"
#include "traffic/trace_files.h"

namespace {

constexpr uint32_t FRAMES = 100'000;
constexpr double INTERVAL = 0.04;
constexpr double CTOT = 24000.0, DTOT = 0.0024, M = 12000.0;
const double DELAYS[] = {0.02, 0.05, 0.1, 0.2, 0.5};

struct SAnswer {
  double dR = 0.0, dSigma = 0.0;
  uint32_t uIterations = 0;
  bool operator==(const SAnswer&) const = default;
};

struct SResult {
  std::vector<SAnswer> answers;
  double dSeconds = 0.0;
  bool bDone = false;
};

std::string gstrSource;
double gdPeak = 0.0;
SResult gPlain, gProject;

const std::vector<double>& Trace() {
  static const std::vector<double> samples = [] {
    std::vector<double> out = tarve::bench::VideoTrace(FRAMES, gstrSource);
    for (double v : out) gdPeak = v > gdPeak ? v : gdPeak;
    return out;
  }();
  return samples;
}

// The definition, plainly.
double PlainBacklog(const std::vector<double>& v, double d, double rho) {
  double q = 0.0, m = 0.0;
  for (double x : v) {
    const double y = (x * d + q) - rho * d;
    q = y >= 0.0 ? y : 0.0;
    if (q >= m) m = q;
  }
  return m;
}

double PlainRate(double D, double b, double r, double p, bool bPg) {
  if (bPg) return b > 0.0 ? (b + CTOT) / (D - DTOT) : 0.0;
  double R = (M + CTOT) / (D - DTOT);
  if (R < 0.0 || std::isnan(R)) return 0.0;
  if (b > 0.0 && R < p) R = ((b - M) * p + (M + CTOT) * (p - r)) / ((D - DTOT) * (p - r) + b - M);
  if (R < r || std::isnan(R)) return 0.0;
  return R;
}

SAnswer PlainReservation(const std::vector<double>& v, double D, bool bPg) {
  SAnswer answer;
  if (D < DTOT || CTOT / (D - DTOT) > gdPeak) return {-1.0, 0.0, 0};
  double lo = 0.0, hi = gdPeak;
  for (;;) {
    const double rho = (lo + hi) / 2.0;
    answer.dSigma = PlainBacklog(v, INTERVAL, rho);
    answer.dR = PlainRate(D, answer.dSigma, rho, gdPeak, bPg);
    if (answer.dR < rho) hi = rho;
    if (answer.dR > rho) lo = rho;
    ++answer.uIterations;
    if (answer.uIterations > 1000 || std::trunc(answer.dR) == std::trunc(rho)) break;
  }
  return answer;
}

template <class Solve>
void Run(benchmark::State& state, SResult& result, Solve solve) {
  const std::vector<double>& samples = Trace();
  double dTotal = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    result.answers.clear();
    for (bool bPg : {true, false})
      for (double D : DELAYS) result.answers.push_back(solve(samples, D, bPg));
    dTotal += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(result.answers.data());
  }
  result.bDone = true;
  result.dSeconds = dTotal / static_cast<double>(state.iterations());
  uint32_t uIterations = 0;
  for (const SAnswer& answer : result.answers) uIterations += answer.uIterations;
  state.counters["passes"] = uIterations;
  state.SetLabel(gstrSource);
}

void BM_ReservationPlain(benchmark::State& state) { Run(state, gPlain, PlainReservation); }

void BM_ReservationTrace(benchmark::State& state) {
  Run(state, gProject, [](const std::vector<double>& v, double D, bool bPg) {
    tarve::SNetworkPath path;
    path.dCtot = CTOT;
    path.dDtot = DTOT;
    path.uM = static_cast<uint32_t>(M);
    const tarve::SReservation found = tarve::OptimalReservationTrace(v, INTERVAL, D, gdPeak, path, bPg);
    SAnswer answer;
    answer.dR = found.dR;
    answer.dSigma = found.dSigma;
    answer.uIterations = found.uIterations;
    return answer;
  });
}

BENCHMARK(BM_ReservationPlain)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReservationTrace)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!gPlain.bDone || !gProject.bDone) return 0;  // filtered out
  std::printf("trace: %s, %u samples, peak %.0f b/s\n", gstrSource.c_str(), FRAMES, gdPeak);
  size_t i = 0;
  for (bool bPg : {true, false})
    for (double D : DELAYS) {
      const SAnswer& a = gProject.answers[i++];
      std::printf("  %s D = %.3f s: R = %.2f b/s, sigma = %.0f bits, %u iterations\n", bPg ? "P&G " : "IETF", D, a.dR,
                  a.dSigma, a.uIterations);
    }
  const bool bSame = gPlain.answers == gProject.answers;
  std::printf("OptimalReservationTrace: %s, %.3f s against %.3f s plain, ratio %.2f\n",
              bSame ? "identical to the plain result" : "DIFFERENT from the plain result", gProject.dSeconds,
              gPlain.dSeconds, gPlain.dSeconds / gProject.dSeconds);
  return bSame ? 0 : 1;
}
