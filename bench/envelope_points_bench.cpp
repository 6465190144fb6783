// Envelope points of long traces: the window searches of FastEnvelopePoints against the
// definition's path (ComputeEmpiricalEnvelope on every core, then BuildEnvelopePoints) on
// the same trace in the same run, with the records compared field by field.
//
// The traces are the shared encoder traces (bits per frame; lecture_h264.wrb in bytes)
// repeated to the length asked and converted to b/s as a load does; a synthetic video-like
// trace stands in when they are missing. Sizes: a few short traces (the searches must not
// be slower there), 10^5 and 10^6 frames against the definition, and 10^7 frames for the
// searches alone: the definition would take about half an hour on 15 cores there.
//
//   tarve_bench_envelope_points            news_mpeg2.wrt at every size
//   tarve_bench_envelope_points --all      the three shared traces at 10^5 and 10^6 too
//   tarve_bench_envelope_points --quick    sizes up to 10^5 only (to try the program)
//
// The traces are read from ../shared/traces beside the clone, or from the folder that the
// environment variable TARVE_SHARED_TRACES names.
//
// Google Benchmark's own options (--benchmark_filter=...) follow. The last lines give each
// size's times, their ratio and whether the records are identical; the exit status is 1 when
// a record differs or the searches refuse a trace.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "base/random15.h"
#include "envelope/points/empirical_envelope.h"
#include "envelope/points/envelope_points.h"
#include "envelope/points/envelope_points_commands.h"
#include "envelope/points/fast_envelope_points.h"
#include "traffic/trace_files.h"

namespace {

constexpr double INTERVAL = 0.04;

struct STraceSource {
  std::string strName;
  std::vector<double> bits;  // per frame
};

STraceSource Source(const char* pszFile, bool bBytes) {
  STraceSource source;
  // TARVE_SHARED_TRACES in the environment names another folder of the shared traces.
  const char* pszFolder = std::getenv("TARVE_SHARED_TRACES");
  const std::string strPath = std::string(pszFolder ? pszFolder : TARVE_SHARED_TRACES) + "/" + pszFile;
  if (std::filesystem::exists(strPath) && tarve::ReadTraceSamplesUpTo(strPath, 100'000'000, source.bits) &&
      !source.bits.empty()) {
    if (bBytes) tarve::BytesToBits(source.bits);
    source.strName = pszFile;
    return source;
  }
  source.strName = std::string("synthetic (") + pszFile + " not found)";
  source.bits.clear();
  tarve::CRandom15 random(1);
  for (uint32_t i = 0; i < 20'500; ++i) {
    const uint32_t uRandom = random.Next();
    source.bits.push_back((i % 15 == 0) ? 400000.0 + uRandom * 12.0 : 20000.0 + uRandom * 4.0);
  }
  return source;
}

std::vector<double> Repeated(const STraceSource& source, uint32_t uFrames) {
  std::vector<double> samples(uFrames);
  for (uint32_t i = 0; i < uFrames; ++i) samples[i] = source.bits[i % source.bits.size()];
  tarve::FramesToBandwidth(samples, INTERVAL);
  return samples;
}

struct SRun {
  tarve::CEnvelopePoints points;
  double dSeconds = 0.0;
  bool bDone = false;
  std::string strNote;  // a refusal's reason
};

struct SCase {
  std::string strTrace;
  uint32_t uFrames = 0;
  SRun fast, definition;
};

std::vector<STraceSource> gSources;
std::map<std::string, SCase> gCases;  // by trace name and size
std::vector<std::string> gOrder;       // the keys in the order of the runs

const std::vector<double>& Samples(size_t uSource, uint32_t uFrames) {
  static std::map<std::pair<size_t, uint32_t>, std::vector<double>> cache;
  auto& samples = cache[{uSource, uFrames}];
  if (samples.empty()) samples = Repeated(gSources[uSource], uFrames);
  return samples;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Fast(benchmark::State& state, size_t uSource, uint32_t uFrames, const std::string& strKey) {
  const std::vector<double>& samples = Samples(uSource, uFrames);
  SRun& run = gCases[strKey].fast;
  double dTotal = 0.0;
  uint32_t uPasses = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const tarve::SFastPointsResult result = tarve::FastEnvelopePoints(samples, INTERVAL, run.points);
    dTotal += Seconds(start);
    run.bDone = result.eResult == tarve::EFastPoints::Ok;
    run.strNote = result.strReason;
    uPasses = result.uPasses;
  }
  run.dSeconds = dTotal / static_cast<double>(state.iterations());
  state.counters["points"] = run.points.muNumPoints;
  state.counters["searches"] = uPasses;
  state.SetLabel(gCases[strKey].strTrace);
}

void Definition(benchmark::State& state, size_t uSource, uint32_t uFrames, const std::string& strKey) {
  const std::vector<double>& samples = Samples(uSource, uFrames);
  SRun& run = gCases[strKey].definition;
  double dTotal = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<double> envelope(samples.size() + 1, 0.0);
    run.bDone = tarve::ComputeEmpiricalEnvelope(samples, INTERVAL, envelope) &&
                tarve::BuildEnvelopePoints(envelope, uFrames, INTERVAL, run.points) == tarve::EHullResult::Ok;
    dTotal += Seconds(start);
  }
  run.dSeconds = dTotal / static_cast<double>(state.iterations());
  state.counters["points"] = run.points.muNumPoints;
  state.SetLabel(gCases[strKey].strTrace);
}

bool SameRecord(const tarve::CEnvelopePoints& a, const tarve::CEnvelopePoints& b) {
  return std::memcmp(a.muIntervals.data(), b.muIntervals.data(), sizeof a.muIntervals) == 0 &&
         std::memcmp(a.mdRho.data(), b.mdRho.data(), sizeof a.mdRho) == 0 &&
         std::memcmp(a.mdE.data(), b.mdE.data(), sizeof a.mdE) == 0 && a.muNumPoints == b.muNumPoints &&
         a.mdInterval == b.mdInterval;
}

void Register(size_t uSource, uint32_t uFrames, bool bDefinition) {
  const std::string strKey = gSources[uSource].strName + "/" + std::to_string(uFrames);
  gOrder.push_back(strKey);
  gCases[strKey].strTrace = gSources[uSource].strName;
  gCases[strKey].uFrames = uFrames;
  // Long runs are timed once; short ones often enough to be steady.
  const int iIterations = uFrames >= 1'000'000 ? 1 : uFrames >= 100'000 ? 3 : 20;
  benchmark::RegisterBenchmark(("BM_FastPoints/" + strKey).c_str(),
                               [=](benchmark::State& state) { Fast(state, uSource, uFrames, strKey); })
      ->Iterations(iIterations)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  if (bDefinition)
    benchmark::RegisterBenchmark(("BM_DefinitionPoints/" + strKey).c_str(),
                                 [=](benchmark::State& state) { Definition(state, uSource, uFrames, strKey); })
        ->Iterations(iIterations)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
  bool bAll = false, bQuick = false;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--all") == 0)
      bAll = true;
    else if (std::strcmp(argv[i], "--quick") == 0)
      bQuick = true;
    else
      rest.push_back(argv[i]);
  }
  int iArgs = static_cast<int>(rest.size());
  benchmark::Initialize(&iArgs, rest.data());
  if (benchmark::ReportUnrecognizedArguments(iArgs, rest.data())) return 1;

  gSources.push_back(Source("news_mpeg2.wrt", false));
  if (bAll) {
    gSources.push_back(Source("talk_mpeg4.wrt", false));
    gSources.push_back(Source("lecture_h264.wrb", true));
  }
  for (uint32_t uFrames : {1'000u, 3'000u, 10'000u, tarve::AUTO_SEARCH_MIN_FRAMES, 30'000u}) Register(0, uFrames, true);
  for (size_t s = 0; s < gSources.size(); ++s) {
    Register(s, 100'000, true);
    if (!bQuick) Register(s, 1'000'000, true);
  }
  if (!bQuick) Register(0, 10'000'000, false);

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\n%u threads; definition: the empirical envelope on every core, then the hull\n",
              std::thread::hardware_concurrency());
  bool bGood = true;
  for (const std::string& strKey : gOrder) {
    const SCase& c = gCases[strKey];
    if (!c.fast.bDone && c.fast.dSeconds == 0.0) continue;  // filtered out
    if (!c.fast.bDone) {
      std::printf("%-40s searches REFUSED: %s\n", strKey.c_str(), c.fast.strNote.c_str());
      bGood = false;
      continue;
    }
    if (!c.definition.bDone) {
      std::printf("%-40s searches %9.3f s, %u points (definition not run)\n", strKey.c_str(), c.fast.dSeconds,
                  c.fast.points.muNumPoints);
      continue;
    }
    const bool bSame = SameRecord(c.fast.points, c.definition.points);
    bGood = bGood && bSame;
    std::printf("%-40s searches %9.3f s, definition %9.3f s, ratio %7.1f, %u points, %s%s\n", strKey.c_str(),
                c.fast.dSeconds, c.definition.dSeconds, c.definition.dSeconds / c.fast.dSeconds,
                c.fast.points.muNumPoints, bSame ? "identical records" : "DIFFERENT records",
                c.uFrames < tarve::AUTO_SEARCH_MIN_FRAMES ? " (auto takes the definition)" : "");
  }
  return bGood ? 0 : 1;
}
