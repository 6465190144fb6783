// Loading a 10-million-line frame-size trace: count, read, convert and statistics.
//
// BM_LoadTraceBar goes through CTrafficBar (SetTracePath + LoadTrace); BM_LoadTracePlain is
// the definition written plainly: fgets of a 100-character buffer and strtod per line, one
// pass to count and one to read, then the conversion and the statistics. Both run on the
// same generated file; the counters show the peak and mean each computed, which must agree.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/numbers.h"
#include "base/random15.h"
#include "traffic/trace_files.h"
#include "traffic/traffic_bar.h"

namespace {

constexpr uint32_t LINES = 10'000'000;
bool gbGenerated = false;

// The trace file, generated once: a comment header and frame sizes of a video-like mix.
const std::string& TraceFile() {
  static const std::string strPath = [] {
    std::string strFile = (std::filesystem::temp_directory_path() /
                           ("tarve_bench_trace_" + std::to_string(getpid()) + ".wrt")).string();
    std::FILE* pFile = std::fopen(strFile.c_str(), "wb");
    if (!pFile) std::abort();
    std::fputs("# generated trace: frame sizes in bits\n# 25 frames per second\n", pFile);
    tarve::CRandom15 random(1);
    std::string strBlock;
    for (uint32_t i = 0; i < LINES; ++i) {
      uint32_t uRandom = random.Next();
      uint32_t uFrame = (i % 12 == 0) ? 150000 + uRandom * 8 : 8000 + uRandom * 2;
      strBlock += std::to_string(uFrame);
      strBlock += '\n';
      if (strBlock.size() > (1u << 20)) {
        std::fwrite(strBlock.data(), 1, strBlock.size(), pFile);
        strBlock.clear();
      }
    }
    std::fwrite(strBlock.data(), 1, strBlock.size(), pFile);
    std::fclose(pFile);
    gbGenerated = true;
    return strFile;
  }();
  return strPath;
}

void BM_LoadTraceBar(benchmark::State& state) {
  const std::string& strPath = TraceFile();
  double dPeak = 0, dMean = 0;
  for (auto _ : state) {
    tarve::CTrafficBar bar;
    uint32_t uCount = bar.SetTracePath(strPath);
    if (!bar.LoadTrace(uCount, 25, false, false)) state.SkipWithError("load failed");
    dPeak = bar.Trace()->mdPeak;
    dMean = bar.Trace()->mdMean;
    benchmark::DoNotOptimize(bar.Trace()->mpdSamples.data());
  }
  state.counters["peak"] = dPeak;
  state.counters["mean"] = dMean;
}

void BM_LoadTracePlain(benchmark::State& state) {
  const std::string& strPath = TraceFile();
  double dPeak = 0, dMean = 0;
  for (auto _ : state) {
    char szLine[100];
    std::FILE* pFile = std::fopen(strPath.c_str(), "r");
    uint32_t uCount = 0;
    while (std::fgets(szLine, sizeof szLine, pFile))
      if (szLine[0] != '#') ++uCount;
    std::rewind(pFile);
    std::vector<double> samples(uCount + 1);
    uint32_t uRead = 0;
    while (uRead < uCount && std::fgets(szLine, sizeof szLine, pFile))
      if (szLine[0] != '#') samples[uRead++] = std::strtod(szLine, nullptr);
    std::fclose(pFile);
    const double dInterval = 1.0 / 25;
    for (uint32_t i = 0; i < uCount; ++i) samples[i] = tarve::TruncU32(samples[i] / dInterval);
    dPeak = 0;
    dMean = 0;
    for (uint32_t i = 0; i < uCount; ++i) {
      if (samples[i] > dPeak) dPeak = samples[i];
      dMean = dMean + samples[i] / uCount;
    }
    benchmark::DoNotOptimize(samples.data());
  }
  state.counters["peak"] = dPeak;
  state.counters["mean"] = dMean;
}

BENCHMARK(BM_LoadTraceBar)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_LoadTracePlain)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  if (gbGenerated) std::filesystem::remove(TraceFile(), ec);
  return 0;
}
