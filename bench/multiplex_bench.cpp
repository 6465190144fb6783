// The multiplexed node buffer of the buffer simulation: MultiplexBacklog against the
// definition written plainly (time by time, every flow tested for activity), on 15 flows
// (5 of each of three traces) with the offsets of simulation run 3 (flow i starts 15 x i
// samples after flow 0), and SimulateNodeBuffer over 10 runs.
//
// The traces are news_mpeg2.wrt and talk_mpeg4.wrt beside the repository read as the window
// reads them (bits per frame at 0.04 s), the third the news trace reversed; each is cut to
// 200 000 frames. A synthetic video-like trace stands in for a missing file. Both versions
// must give the same result bit for bit; the last lines say whether they did.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/random15.h"
#include "envelope/node/buffer_opt.h"
#include "traffic/trace_files.h"

namespace {

constexpr double INTERVAL = 0.04;
constexpr uint32_t MAX_FRAMES = 200'000;
constexpr uint32_t FLOWS_PER_TYPE = 5;

struct SFlows {
  std::vector<std::vector<double>> traces;
  std::vector<const double*> samples;
  std::vector<uint32_t> counts;
  std::vector<double> rates;
  std::string strSource;
};

std::vector<double> Synthetic(uint32_t uSeed) {
  std::vector<double> v(MAX_FRAMES);
  tarve::CRandom15 random(uSeed);
  for (uint32_t i = 0; i < MAX_FRAMES; ++i) {
    const uint32_t uRandom = random.Next();
    v[i] = ((i % 12 == 0) ? 150000.0 + uRandom * 8.0 : 8000.0 + uRandom * 2.0) / INTERVAL;
  }
  return v;
}

std::vector<double> Load(const std::string& strPath, uint32_t uSeed, std::string& strSource) {
  std::vector<tarve::SampleArrayPtr> slot(1);
  std::vector<uint32_t> count(1);
  if (tarve::LoadTraceIntoSlots(slot, count, 0, 1, strPath)) {
    strSource += strPath + " ";
    std::vector<double> v(*slot[0]);
    if (v.size() > MAX_FRAMES) v.resize(MAX_FRAMES);
    return v;
  }
  strSource += "synthetic ";
  return Synthetic(uSeed);
}

const SFlows& Flows() {
  static const SFlows flows = [] {
    SFlows f;
    f.traces.push_back(Load(TARVE_SHARED_TRACES "/news_mpeg2.wrt", 7, f.strSource));
    f.traces.push_back(Load(TARVE_SHARED_TRACES "/talk_mpeg4.wrt", 11, f.strSource));
    f.traces.push_back(f.traces[0]);
    std::reverse(f.traces[2].begin(), f.traces[2].end());
    for (const std::vector<double>& v : f.traces) {
      double dMean = 0.0;
      for (double x : v) dMean += x / static_cast<double>(v.size());
      for (uint32_t n = 0; n < FLOWS_PER_TYPE; ++n) {
        f.samples.push_back(v.data());
        f.counts.push_back(static_cast<uint32_t>(v.size()));
        // Reservations a little above the mean rate: queues that fill and empty.
        f.rates.push_back(static_cast<double>(static_cast<uint32_t>(dMean * 1.3)));
      }
    }
    return f;
  }();
  return flows;
}

std::vector<uint32_t> Offsets(uint32_t uRun) {
  std::vector<uint32_t> offsets(Flows().samples.size());
  for (size_t i = 0; i < offsets.size(); ++i) offsets[i] = static_cast<uint32_t>(uRun * 5u * i);
  return offsets;
}

// The definition as stated: for each time, every active flow's queue in flow order.
double PlainMultiplexBacklog(const SFlows& f, const std::vector<uint32_t>& offsets, double d) {
  size_t uEnd = 0;
  for (size_t i = 0; i < f.samples.size(); ++i) uEnd = std::max<size_t>(uEnd, offsets[i] + f.counts[i]);
  std::vector<double> q(f.samples.size(), 0.0);
  double dMax = 0.0;
  for (size_t t = 0; t < uEnd; ++t) {
    double dSum = 0.0;
    for (size_t i = 0; i < f.samples.size(); ++i) {
      if (t < offsets[i] || t >= offsets[i] + static_cast<size_t>(f.counts[i])) continue;
      q[i] = std::max(0.0, q[i] + f.samples[i][t - offsets[i]] * d - f.rates[i] * d);
      dSum += q[i];
    }
    if (dSum > dMax) dMax = dSum;
  }
  return dMax;
}

double gdPlain = -1.0, gdOurs = -2.0, gdSimPlainMax = -1.0, gdSimMax = -2.0, gdSimPlainMean = -1.0,
       gdSimMean = -2.0;

size_t Items(const SFlows& f) {
  size_t u = 0;
  for (uint32_t c : f.counts) u += c;
  return u;
}

void BM_MultiplexPlain(benchmark::State& state) {
  const SFlows& f = Flows();
  const std::vector<uint32_t> offsets = Offsets(3);
  for (auto _ : state) {
    double dResult = PlainMultiplexBacklog(f, offsets, INTERVAL);
    benchmark::DoNotOptimize(dResult);
    gdPlain = dResult;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * Items(f)));
  state.SetLabel(f.strSource);
}

void BM_MultiplexBacklog(benchmark::State& state) {
  const SFlows& f = Flows();
  const std::vector<uint32_t> offsets = Offsets(3);
  tarve::CMultiplexWorkspace work;
  for (auto _ : state) {
    double dResult = tarve::MultiplexBacklog(f.samples, f.counts, f.rates, offsets, INTERVAL, work);
    benchmark::DoNotOptimize(dResult);
    gdOurs = dResult;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * Items(f)));
  state.SetLabel(f.strSource);
}

void BM_SimulatePlain(benchmark::State& state) {
  const SFlows& f = Flows();
  for (auto _ : state) {
    double dMax = 0.0, dMean = 0.0;
    for (uint32_t r = 0; r < 10; ++r) {
      const double b = PlainMultiplexBacklog(f, Offsets(r), INTERVAL);
      if (b > dMax) dMax = b;
      dMean = dMean + b / 10.0;
    }
    gdSimPlainMax = dMax;
    gdSimPlainMean = dMean;
    benchmark::DoNotOptimize(dMean);
  }
}

void BM_SimulateNodeBuffer(benchmark::State& state) {
  const SFlows& f = Flows();
  for (auto _ : state) {
    tarve::SNodeBuffer buffer = tarve::SimulateNodeBuffer(f.samples, f.counts, f.rates, 10, INTERVAL);
    benchmark::DoNotOptimize(buffer);
    gdSimMax = buffer.dMax;
    gdSimMean = buffer.dMean;
  }
}

BENCHMARK(BM_MultiplexPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultiplexBacklog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimulatePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimulateNodeBuffer)->Unit(benchmark::kMillisecond);

bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const bool bOne = Same(gdPlain, gdOurs);
  const bool bSim = Same(gdSimPlainMax, gdSimMax) && Same(gdSimPlainMean, gdSimMean);
  std::printf("MultiplexBacklog %s the plain result (%.0f bits)\n", bOne ? "identical to" : "DIFFERENT from", gdOurs);
  std::printf("SimulateNodeBuffer %s the plain results (max %.0f, mean %.0f bits)\n",
              bSim ? "identical to" : "DIFFERENT from", gdSimMax, gdSimMean);
  return bOne && bSim ? 0 : 1;
}
