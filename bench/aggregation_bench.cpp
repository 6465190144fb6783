// Dynamic and shaped aggregates: the library's build (arrivals first, then each flow's whole
// contribution added in the order of the list by end) against the plain definition (a singly
// linked list of the active flows walked in every slot), on the same traces in the same run.
// Before timing, every scenario is built both ways and the outputs compared value for value;
// a difference ends the program with status 1.
//
// The traces are the three shared encoder traces converted to b/s at 0.04 s (or a synthetic
// video-like trace when they are not there). Scenarios: an hour of dynamic aggregate at about
// 100 flows, the same oversampled 4 times, and a day shaped by the hourly offered bandwidth of
// samples/day.wsh (in flows of the traces' mean rate) averaged over groups of 4 slots.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "aggregation/aggregate.h"
#include "aggregation/tests/plain_aggregate.h"
#include "bench/bench_trace.h"
#include "traffic/trace_files.h"

namespace {

using namespace tarve;

struct SInputs {
  std::vector<std::vector<double>> owned;
  std::vector<std::span<const double>> traces;
  double dMeanRate = 0.0;
  std::string strSource;
};

const SInputs& Inputs() {
  static const SInputs inputs = [] {
    SInputs in;
    const std::pair<const char*, bool> files[] = {
        {"/news_mpeg2.wrt", false}, {"/talk_mpeg4.wrt", false}, {"/lecture_h264.wrb", true}};
    for (const auto& [pszName, bBytes] : files) {
      const std::string strFile = std::string(TARVE_SHARED_TRACES) + pszName;
      std::vector<double> samples;
      if (!std::filesystem::exists(strFile) || !ReadTraceSamplesUpTo(strFile, 1u << 30, samples) || samples.empty())
        continue;
      if (bBytes) BytesToBits(samples);
      FramesToBandwidth(samples, AGGREGATE_STEP);
      in.owned.push_back(std::move(samples));
      in.strSource += (in.strSource.empty() ? "" : ", ") + strFile;
    }
    if (in.owned.empty()) in.owned.push_back(bench::VideoTrace(20500, in.strSource));
    for (const auto& samples : in.owned) in.traces.emplace_back(samples);
    for (const auto& samples : in.traces) in.dMeanRate += SampleMean(samples);
    in.dMeanRate = in.dMeanRate / static_cast<double>(in.traces.size());
    return in;
  }();
  return inputs;
}

// Hourly offered bandwidth of samples/day.wsh, in flows.
const double DAY_FLOWS[24] = {3, 2, 2, 2, 2, 3, 5, 9, 14, 16, 17, 16, 13, 14, 16, 17, 16, 15, 17, 20, 22, 20, 14, 7};

struct SScenario {
  const char* pszName;
  bool bShaped;
  double dMeanDuration;
  double dFlows;  // dynamic: offered bandwidth in flows
  uint32_t uSeconds;
  int32_t iOversampling;
};

const SScenario SCENARIOS[] = {
    {"dynamic 1 h, 100 flows", false, 60.0, 100.0, 3600, 0},
    {"dynamic 1 h, 100 flows, oversampling 4", false, 60.0, 100.0, 3600, 4},
    {"shaped day (24 x 3600 s), oversampling -4", true, 120.0, 0.0, 0, -4},
};

std::vector<double> DayShape() {
  std::vector<double> shape;
  for (double dFlows : DAY_FLOWS) shape.push_back(dFlows * Inputs().dMeanRate);
  return shape;
}

template <class Build>
uint32_t RunScenario(const SScenario& s, std::vector<double>& out, Build build) {
  const SInputs& in = Inputs();
  return build(in.traces, s, out);
}

uint32_t Fast(std::span<const std::span<const double>> traces, const SScenario& s, std::vector<double>& out) {
  if (s.bShaped)
    return ShapedAggregate(traces, s.dMeanDuration, DayShape(), 3600.0, out, AGGREGATE_STEP, s.iOversampling);
  return DynamicAggregate(traces, s.dMeanDuration, s.dFlows * Inputs().dMeanRate, s.uSeconds, out, AGGREGATE_STEP,
                          s.iOversampling);
}

uint32_t Plain(std::span<const std::span<const double>> traces, const SScenario& s, std::vector<double>& out) {
  if (s.bShaped)
    return plain::ShapedAggregate(traces, s.dMeanDuration, DayShape(), 3600.0, out, AGGREGATE_STEP, s.iOversampling);
  return plain::DynamicAggregate(traces, s.dMeanDuration, s.dFlows * Inputs().dMeanRate, s.uSeconds, out,
                                 AGGREGATE_STEP, s.iOversampling);
}

template <uint32_t (*BUILD)(std::span<const std::span<const double>>, const SScenario&, std::vector<double>&)>
void BM_Aggregate(benchmark::State& state) {
  const SScenario& s = SCENARIOS[state.range(0)];
  state.SetLabel(s.pszName);
  std::vector<double> out;
  uint32_t uSlots = 0;
  for (auto _ : state) {
    uSlots = RunScenario(s, out, BUILD);
    benchmark::DoNotOptimize(out.data());
  }
  double dMean = 0.0;
  uint32_t uPeak = 0;
  TraceStatistics(out, dMean, uPeak);
  state.counters["slots"] = uSlots;
  state.counters["mean"] = dMean;
}

void BM_AggregateFast(benchmark::State& state) { BM_Aggregate<Fast>(state); }
void BM_AggregatePlain(benchmark::State& state) { BM_Aggregate<Plain>(state); }

}  // namespace

BENCHMARK(BM_AggregateFast)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AggregatePlain)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  std::fprintf(stderr, "traces: %s (mean rate %.0f b/s)\n", Inputs().strSource.c_str(), Inputs().dMeanRate);
  for (const SScenario& s : SCENARIOS) {
    std::vector<double> fast, plain;
    const uint32_t uFast = RunScenario(s, fast, Fast), uPlain = RunScenario(s, plain, Plain);
    if (uFast != uPlain || fast != plain) {
      std::fprintf(stderr, "%s: the outputs differ (%u and %u slots)\n", s.pszName, uFast, uPlain);
      return 1;
    }
    std::fprintf(stderr, "%s: %u slots, identical\n", s.pszName, uFast);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
