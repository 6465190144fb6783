// The simulation kernel's event list: events per second of Cause + Schedule in a steady state
// of 10, 100 and 1000 pending events (each step causes the first event and schedules one at a
// pseudo-random delay of 0 to 999 time units), against a plain kernel whose insertion walks
// the list from its head, as the definition states.
//
// Both kernels see the same delays. After the timings, main runs both for 200 000 steps from
// the same start and checks that they cause the same events in the same order at the same
// times; the last lines give the ratios.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "netsim/kernel/smpl_kernel.h"

namespace {

using tarve::SimTime;
using tarve::SimToken;

// The plain event list: pool elements chained from a free list; a new event goes before the
// first element due later than itself, found by a walk from the head.
class CPlainKernel {
 public:
  CPlainKernel() {
    for (int i = 1; i < POOL - 1; ++i) ml1[i] = i + 1;
    miFree = 1;
  }
  void Schedule(int32_t ev, SimTime te, SimToken tkn) {
    const int i = miFree;
    miFree = ml1[i];
    ml2[i] = tkn;
    ml3[i] = ev;
    ml5[i] = miClock + te;
    int iPrev = 0, s = miHead;
    while (s != 0 && ml5[s] <= ml5[i]) {
      iPrev = s;
      s = ml1[s];
    }
    ml1[i] = s;
    if (iPrev != 0) ml1[iPrev] = i;
    else miHead = i;
  }
  bool Cause(int32_t& rEvent, SimToken& rToken) {
    if (miHead == 0) return false;
    const int i = miHead;
    miHead = ml1[i];
    rToken = ml2[i];
    rEvent = ml3[i];
    miClock = ml5[i];
    ml1[i] = miFree;
    miFree = i;
    return true;
  }
  SimTime Now() const { return miClock; }

 private:
  static constexpr int POOL = 2048;
  int32_t ml1[POOL] = {};
  SimToken ml2[POOL] = {};
  int32_t ml3[POOL] = {};
  int64_t ml5[POOL] = {};
  int32_t miHead = 0, miFree = 0;
  SimTime miClock = 0;
};

// Delays 0 .. 999 from a fixed linear congruential sequence.
struct SDelays {
  uint64_t uState = 88172645463325252ull;
  SimTime Next() {
    uState = uState * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<SimTime>((uState >> 33) % 1000);
  }
};

template <class Kernel>
void Fill(Kernel& kernel, SDelays& delays, int iPending) {
  for (int i = 0; i < iPending; ++i) kernel.Schedule(i % 16, delays.Next(), i);
}

// One step: cause the first event, schedule it again.
template <class Kernel>
inline void Step(Kernel& kernel, SDelays& delays) {
  int32_t iEvent = 0;
  SimToken token = 0;
  kernel.Cause(iEvent, token);
  kernel.Schedule(iEvent, delays.Next(), token);
}

std::map<std::string, double> gEventsPerSecond;

template <class Kernel>
void Run(benchmark::State& state, Kernel& kernel, const char* pszName) {
  SDelays delays;
  Fill(kernel, delays, static_cast<int>(state.range(0)));
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) Step(kernel, delays);
  const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  benchmark::DoNotOptimize(kernel.Now());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  gEventsPerSecond[std::string(pszName) + " " + std::to_string(state.range(0))] =
      static_cast<double>(state.iterations()) / dSeconds;
}

void BM_PlainKernel(benchmark::State& state) {
  auto pKernel = std::make_unique<CPlainKernel>();
  Run(state, *pKernel, "plain");
}

void BM_Kernel(benchmark::State& state) {
  tarve::CSmplKernel kernel(0, "bench");
  Run(state, kernel, "ours");
}

BENCHMARK(BM_PlainKernel)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_Kernel)->Arg(10)->Arg(100)->Arg(1000);

// Both kernels from the same start: the same events, tokens and times, step by step.
bool SameEvents(int iPending) {
  auto pPlain = std::make_unique<CPlainKernel>();
  tarve::CSmplKernel ours(0, "bench");
  SDelays plainDelays, ourDelays;
  Fill(*pPlain, plainDelays, iPending);
  Fill(ours, ourDelays, iPending);
  for (int i = 0; i < 200000; ++i) {
    int32_t iPlainEvent = 0, iOurEvent = 0;
    SimToken plainToken = 0, ourToken = 0;
    pPlain->Cause(iPlainEvent, plainToken);
    ours.Cause(iOurEvent, ourToken);
    if (iPlainEvent != iOurEvent || plainToken != ourToken || pPlain->Now() != ours.Now()) return false;
    pPlain->Schedule(iPlainEvent, plainDelays.Next(), plainToken);
    ours.Schedule(iOurEvent, ourDelays.Next(), ourToken);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bool bSame = true;
  for (int iPending : {10, 100, 1000}) {
    const bool bEqual = SameEvents(iPending);
    bSame = bSame && bEqual;
    const auto plain = gEventsPerSecond.find("plain " + std::to_string(iPending));
    const auto ours = gEventsPerSecond.find("ours " + std::to_string(iPending));
    std::printf("%4d pending: events %s", iPending, bEqual ? "identical" : "DIFFERENT");
    if (plain != gEventsPerSecond.end() && ours != gEventsPerSecond.end())
      std::printf(", ours %.1f M events/s, plain %.1f M events/s, ratio %.2f x", ours->second / 1e6,
                  plain->second / 1e6, ours->second / plain->second);
    std::printf("\n");
  }
  return bSame ? 0 : 1;
}
