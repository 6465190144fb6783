// Envelope points of a 100 000-sample video trace: the empirical envelope and its hull.
//
// BM_EnvelopePointsPlain is the definition written plainly: one accumulator, steps
// k = 1 .. N-1 in order, v[(s+k) mod N] x d added per start position (CEmpiricalEnvelope).
// BM_EnvelopePointsFast is ComputeEmpiricalEnvelope on every core, then on two threads. The
// trace is news_mpeg2.wrt repeated up to 100 000 frames and converted as a load does (bits
// per frame / 0.04, integer part); a synthetic video-like trace stands in when the file is
// missing. Every fast result must equal the plain one bit for bit; the last lines give the
// speed-up ratios.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "envelope/points/empirical_envelope.h"
#include "envelope/points/envelope_points.h"
#include "bench/bench_trace.h"
#include "traffic/trace_files.h"

namespace {

constexpr uint32_t FRAMES = 100'000;
constexpr double INTERVAL = 0.04;

struct SResult {
  std::vector<double> envelope;
  tarve::CEnvelopePoints points;
  double dSeconds = 0.0;  // per run
  bool bDone = false;
};

std::string gstrSource;
SResult gPlain;
SResult gFastAll, gFastTwo;

const std::vector<double>& Trace() {
  static const std::vector<double> samples = [] {
    std::vector<double> out = tarve::bench::VideoTrace(FRAMES, gstrSource);
    return out;
  }();
  return samples;
}

void Points(SResult& result) {
  tarve::CEnvelopePoints points;
  if (tarve::BuildEnvelopePoints(result.envelope, FRAMES, INTERVAL, points) == tarve::EHullResult::Ok)
    result.points = points;
}

void BM_EnvelopePointsPlain(benchmark::State& state) {
  const std::vector<double>& samples = Trace();
  double dTotal = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    gPlain.envelope.assign(FRAMES + 1, 0.0);
    tarve::CEmpiricalEnvelope steps(samples, INTERVAL, gPlain.envelope);
    for (uint32_t k = 1; k < FRAMES; ++k) steps.EmpiricalEnvelopeStep(k);
    Points(gPlain);
    gPlain.bDone = true;
    dTotal += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(gPlain.envelope.data());
  }
  gPlain.dSeconds = dTotal / static_cast<double>(state.iterations());
  state.counters["points"] = gPlain.points.muNumPoints;
  state.SetLabel(gstrSource);
}

void BM_EnvelopePointsFast(benchmark::State& state) {
  const std::vector<double>& samples = Trace();
  const unsigned uThreads = static_cast<unsigned>(state.range(0));
  SResult& result = uThreads == 2 ? gFastTwo : gFastAll;
  double dTotal = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    result.envelope.assign(FRAMES + 1, 0.0);
    result.bDone = tarve::ComputeEmpiricalEnvelope(samples, INTERVAL, result.envelope, nullptr, {}, uThreads);
    Points(result);
    dTotal += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(result.envelope.data());
  }
  result.dSeconds = dTotal / static_cast<double>(state.iterations());
  state.counters["points"] = result.points.muNumPoints;
  state.counters["threads"] = uThreads == 0 ? std::thread::hardware_concurrency() : uThreads;
  state.SetLabel(gstrSource);
}

BENCHMARK(BM_EnvelopePointsPlain)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EnvelopePointsFast)->Arg(0)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

bool SameRecord(const tarve::CEnvelopePoints& a, const tarve::CEnvelopePoints& b) {
  return std::memcmp(a.muIntervals.data(), b.muIntervals.data(), sizeof a.muIntervals) == 0 &&
         std::memcmp(a.mdRho.data(), b.mdRho.data(), sizeof a.mdRho) == 0 &&
         std::memcmp(a.mdE.data(), b.mdE.data(), sizeof a.mdE) == 0 && a.muNumPoints == b.muNumPoints &&
         a.mdInterval == b.mdInterval;
}

bool Compare(const char* pszName, const SResult& fast) {
  if (!gPlain.bDone || !fast.bDone) return true;  // filtered out
  const bool bSame = fast.envelope.size() == gPlain.envelope.size() &&
                     std::memcmp(fast.envelope.data(), gPlain.envelope.data(),
                                 gPlain.envelope.size() * sizeof(double)) == 0 &&
                     SameRecord(fast.points, gPlain.points);
  std::printf("%s: %s, %.3f s against %.3f s plain, ratio %.1f\n", pszName,
              bSame ? "identical to the plain result" : "DIFFERENT from the plain result", fast.dSeconds,
              gPlain.dSeconds, gPlain.dSeconds / fast.dSeconds);
  return bSame;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("trace: %s, %u samples, %u points\n", gstrSource.c_str(), FRAMES, gPlain.points.muNumPoints);
  const std::string strAll = "fast, " + std::to_string(std::thread::hardware_concurrency()) + " threads";
  bool bSame = Compare(strAll.c_str(), gFastAll);
  bSame = Compare("fast, 2 threads", gFastTwo) && bSame;
  return bSame ? 0 : 1;
}
