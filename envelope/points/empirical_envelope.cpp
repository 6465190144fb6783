#include "envelope/points/empirical_envelope.h"

#include <algorithm>
#include <barrier>
#include <cassert>
#include <latch>
#include <optional>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TARVE_ENVELOPE_X86 1
#endif

namespace tarve {

CEmpiricalEnvelope::CEmpiricalEnvelope(std::span<const double> samples, double dInterval, std::span<double> envelope)
    : mSamples(samples), mdInterval(dInterval), mEnvelope(envelope) {
  assert(envelope.size() >= samples.size() && "envelope holds E(0 .. N-1)");
}

void CEmpiricalEnvelope::EmpiricalEnvelopeStep(uint32_t uK) {
  const size_t uN = mSamples.size();
  assert(uK >= 1 && uK < uN && "1 <= uK <= N-1");
  if (uK == 1) {
    mAccumulator.assign(uN, 0.0);
    mEnvelope[0] = 0.0;
  }
  assert(mAccumulator.size() == uN && "steps run in the order 1, 2, ..., N-1");
  double dMax = 0.0;
  for (size_t s = 0; s < uN; ++s) {
    mAccumulator[s] = mAccumulator[s] + mSamples[(s + uK) % uN] * mdInterval;
    if (mAccumulator[s] > dMax) dMax = mAccumulator[s];
  }
  mEnvelope[uK] = dMax;
  if (uK == uN - 1) {
    mAccumulator.clear();
    mAccumulator.shrink_to_fit();
  }
}

namespace {

// The fast computation keeps every accumulator's additions in the order k = 1, 2, ... and
// adds the very same products w[i] = v[i] x d, so each A[s] carries the bits of the
// definition. The running maximum of the definition starts at 0.0 and takes only strictly
// greater values, so it ends as +0.0 or as the largest positive A[s]; that value does not
// depend on the order in which the A[s] are visited, which lets the start positions be
// split into lanes, chunks and threads and the partial maxima be combined with the same
// "strictly greater" rule. A NaN is never taken (a comparison with NaN is false); loaded
// traces have none anyway.

// Steps per block are sized so that one thread updates about this many accumulators per
// block: a few milliseconds, so progress and the cancel flag are seen several times per
// tenth of a second even for a million samples on two cores.
constexpr size_t BLOCK_UPDATES = size_t{1} << 23;
// Start positions per tile: the tile's accumulators (4 KiB) and the samples it reads stay
// in the first-level cache across the steps of a block. Threads take tiles one at a time,
// so a thread that the system holds back delays only the tile it is on.
constexpr size_t TILE = 512;
// With one thread per core, threads get at least this many start positions each.
constexpr size_t MIN_POSITIONS_PER_THREAD = 2048;

constexpr size_t LINE_DOUBLES = 8;  // a 64-byte cache line

double* AlignToLine(double* pdBuffer) {
  const uintptr_t uAddress = reinterpret_cast<uintptr_t>(pdBuffer);
  return pdBuffer + ((64 - uAddress % 64) % 64) / sizeof(double);
}

inline double Larger(double dValue, double dMax) { return dValue > dMax ? dValue : dMax; }

// One step over A[0 .. uCount-1]: A[s] += w[s], the largest sum folded into the result.
// pdW already points at w[first position + k].
double StepScalar(double* pdA, const double* pdW, size_t uCount) {
  double dMax = 0.0;
  for (size_t s = 0; s < uCount; ++s) {
    const double dSum = pdA[s] + pdW[s];
    pdA[s] = dSum;
    dMax = Larger(dSum, dMax);
  }
  return dMax;
}

#ifdef TARVE_ENVELOPE_X86
// _mm_max_pd(a, m) is exactly "a > m ? a : m" per lane (m when they compare equal or one is
// NaN), the rule of the running maximum. Four independent maxima hide the latency.
double StepSse2(double* pdA, const double* pdW, size_t uCount) {
  __m128d m0 = _mm_setzero_pd(), m1 = m0, m2 = m0, m3 = m0;
  size_t s = 0;
  for (; s + 8 <= uCount; s += 8) {
    const __m128d a0 = _mm_add_pd(_mm_loadu_pd(pdA + s), _mm_loadu_pd(pdW + s));
    const __m128d a1 = _mm_add_pd(_mm_loadu_pd(pdA + s + 2), _mm_loadu_pd(pdW + s + 2));
    const __m128d a2 = _mm_add_pd(_mm_loadu_pd(pdA + s + 4), _mm_loadu_pd(pdW + s + 4));
    const __m128d a3 = _mm_add_pd(_mm_loadu_pd(pdA + s + 6), _mm_loadu_pd(pdW + s + 6));
    _mm_storeu_pd(pdA + s, a0);
    _mm_storeu_pd(pdA + s + 2, a1);
    _mm_storeu_pd(pdA + s + 4, a2);
    _mm_storeu_pd(pdA + s + 6, a3);
    m0 = _mm_max_pd(a0, m0);
    m1 = _mm_max_pd(a1, m1);
    m2 = _mm_max_pd(a2, m2);
    m3 = _mm_max_pd(a3, m3);
  }
  m0 = _mm_max_pd(_mm_max_pd(m0, m1), _mm_max_pd(m2, m3));
  alignas(16) double adLanes[2];
  _mm_store_pd(adLanes, m0);
  double dMax = Larger(adLanes[1], adLanes[0]);
  return Larger(StepScalar(pdA + s, pdW + s, uCount - s), dMax);
}

__attribute__((target("avx"))) double StepAvx(double* pdA, const double* pdW, size_t uCount) {
  __m256d m0 = _mm256_setzero_pd(), m1 = m0, m2 = m0, m3 = m0;
  size_t s = 0;
  for (; s + 16 <= uCount; s += 16) {
    const __m256d a0 = _mm256_add_pd(_mm256_loadu_pd(pdA + s), _mm256_loadu_pd(pdW + s));
    const __m256d a1 = _mm256_add_pd(_mm256_loadu_pd(pdA + s + 4), _mm256_loadu_pd(pdW + s + 4));
    const __m256d a2 = _mm256_add_pd(_mm256_loadu_pd(pdA + s + 8), _mm256_loadu_pd(pdW + s + 8));
    const __m256d a3 = _mm256_add_pd(_mm256_loadu_pd(pdA + s + 12), _mm256_loadu_pd(pdW + s + 12));
    _mm256_storeu_pd(pdA + s, a0);
    _mm256_storeu_pd(pdA + s + 4, a1);
    _mm256_storeu_pd(pdA + s + 8, a2);
    _mm256_storeu_pd(pdA + s + 12, a3);
    m0 = _mm256_max_pd(a0, m0);
    m1 = _mm256_max_pd(a1, m1);
    m2 = _mm256_max_pd(a2, m2);
    m3 = _mm256_max_pd(a3, m3);
  }
  m0 = _mm256_max_pd(_mm256_max_pd(m0, m1), _mm256_max_pd(m2, m3));
  alignas(32) double adLanes[4];
  _mm256_store_pd(adLanes, m0);
  double dMax = Larger(adLanes[3], Larger(adLanes[2], Larger(adLanes[1], adLanes[0])));
  return Larger(StepScalar(pdA + s, pdW + s, uCount - s), dMax);
}
#endif

using StepFunction = double (*)(double*, const double*, size_t);

StepFunction ChooseStep() {
#ifdef TARVE_ENVELOPE_X86
  if (__builtin_cpu_supports("avx")) return StepAvx;
  return StepSse2;
#else
  return StepScalar;
#endif
}

// What the threads share. Written before they start, then read; the block results are
// combined by the barrier's completion, which runs while every thread waits.
struct SShared {
  size_t uN = 0;
  size_t uBlock = 0;  // steps per block
  unsigned uThreads = 1;
  std::vector<double> w;                    // v[i mod N] x d for i = 0 .. 2N-1
  std::vector<double> accumulatorStorage;
  double* pdA = nullptr;  // A[0 .. N-1], on a cache-line boundary so that threads on neighbouring tiles
                          // never write the same line
  std::vector<double> maximaStorage;
  size_t uMaximaStride = 0;  // per thread, the maximum of each step of the block, a whole number of lines apart
  StepFunction step = StepScalar;
  std::atomic<size_t> uNextTile{0};  // the next tile of the block to take
};

// The barrier's completion; what it runs does not throw (a progress callback that throws
// ends the program).
struct SCompletion {
  std::function<void()>* pFunction;
  void operator()() noexcept { (*pFunction)(); }
};

// The steps [uFirstK, uEndK) for the tiles this thread takes; the maxima of its tiles are
// folded into pdMaxima.
void RunBlock(SShared& shared, size_t uFirstK, size_t uEndK, double* pdMaxima) {
  const size_t uSteps = uEndK - uFirstK;
  std::fill(pdMaxima, pdMaxima + uSteps, 0.0);
  double* pdA = shared.pdA;
  const double* pdW = shared.w.data();
  for (;;) {
    const size_t uTile = shared.uNextTile.fetch_add(1, std::memory_order_relaxed) * TILE;
    if (uTile >= shared.uN) break;
    const size_t uCount = std::min(TILE, shared.uN - uTile);
    for (size_t j = 0; j < uSteps; ++j) {
      const double dMax = shared.step(pdA + uTile, pdW + uTile + uFirstK + j, uCount);
      pdMaxima[j] = Larger(dMax, pdMaxima[j]);
    }
  }
}

}  // namespace

bool ComputeEmpiricalEnvelope(std::span<const double> samples, double dInterval, std::span<double> envelope,
                              const std::atomic<bool>* pCancel, const EnvelopeProgress& progress,
                              unsigned uThreads) {
  const size_t uN = samples.size();
  assert(envelope.size() >= uN + 1 && "envelope holds N + 1 entries");
  if (envelope.size() < uN) return false;
  if (uN == 0) return true;
  envelope[0] = 0.0;
  if (uN == 1) return true;
  if (pCancel && pCancel->load()) return false;

  SShared shared;
  shared.uN = uN;
  if (uThreads == 0) {
    const unsigned uCores = std::max(1u, std::thread::hardware_concurrency());
    uThreads = static_cast<unsigned>(std::clamp<size_t>(uN / MIN_POSITIONS_PER_THREAD, 1, uCores));
  }
  uThreads = static_cast<unsigned>(std::min<size_t>(uThreads, uN));

  // Every buffer is allocated here, before the first step.
  shared.w.resize(2 * uN);
  for (size_t i = 0; i < uN; ++i) shared.w[i] = samples[i] * dInterval;
  std::copy(shared.w.begin(), shared.w.begin() + static_cast<std::ptrdiff_t>(uN), shared.w.begin() + static_cast<std::ptrdiff_t>(uN));
  shared.accumulatorStorage.assign(uN + LINE_DOUBLES, 0.0);
  shared.pdA = AlignToLine(shared.accumulatorStorage.data());
  shared.step = ChooseStep();

  // Helpers wait until the number of threads is known: a helper that cannot be created
  // leaves its share to the others.
  std::latch start(1);
  std::atomic<bool> bStop{false};
  std::vector<std::jthread> helpers;
  helpers.reserve(uThreads - 1);
  std::optional<std::barrier<SCompletion>> barrier;
  std::function<void(unsigned)> work;
  for (unsigned t = 1; t < uThreads; ++t) {
    try {
      helpers.emplace_back([&, t] {
        start.wait();
        work(t);
      });
    } catch (...) {
      break;
    }
  }
  shared.uThreads = static_cast<unsigned>(helpers.size()) + 1;
  shared.uBlock = std::clamp<size_t>(BLOCK_UPDATES * shared.uThreads / uN, 1, uN - 1);
  shared.uMaximaStride = (shared.uBlock + LINE_DOUBLES - 1) / LINE_DOUBLES * LINE_DOUBLES;
  shared.maximaStorage.assign(shared.uMaximaStride * shared.uThreads + LINE_DOUBLES, 0.0);
  double* const pdMaxima = AlignToLine(shared.maximaStorage.data());

  // Runs once per block while every thread waits: the step maxima, progress and the cancel flag.
  size_t uBlockStart = 1;
  auto complete = [&]() {
    const size_t uBlockEnd = std::min(uN, uBlockStart + shared.uBlock);
    for (size_t k = uBlockStart; k < uBlockEnd; ++k) {
      double dMax = 0.0;
      for (unsigned t = 0; t < shared.uThreads; ++t)
        dMax = Larger(pdMaxima[t * shared.uMaximaStride + (k - uBlockStart)], dMax);
      envelope[k] = dMax;
    }
    uBlockStart = uBlockEnd;
    shared.uNextTile.store(0, std::memory_order_relaxed);
    if (progress) progress(static_cast<uint32_t>(uBlockEnd - 1));
    if (uBlockEnd < uN && pCancel && pCancel->load()) bStop.store(true);
  };
  std::function<void()> completion = complete;
  barrier.emplace(static_cast<std::ptrdiff_t>(shared.uThreads), SCompletion{&completion});

  work = [&](unsigned t) {
    double* const pdOwn = pdMaxima + t * shared.uMaximaStride;
    for (size_t uFirstK = 1; uFirstK < uN; uFirstK += shared.uBlock) {
      RunBlock(shared, uFirstK, std::min(uN, uFirstK + shared.uBlock), pdOwn);
      barrier->arrive_and_wait();
      if (bStop.load()) break;
    }
  };
  start.count_down();
  work(0);
  for (std::jthread& helper : helpers) helper.join();
  return !bStop.load();
}

}  // namespace tarve
