/*
 * Checks the block-wise, multi-threaded ComputeEmpiricalEnvelope against CEmpiricalEnvelope run
 * one step at a time, and checks the progress texts and the throttled stream callback. Definition
 * and Fast both fill an array of N + 1 entries preset to SENTINEL, so comparing the whole arrays
 * shows wrong values as well as a write beyond entry N-1. MakeTrace supplies seeded sample data
 * whose rounding, signs and magnitudes would expose a changed order of additions. The cancel tests
 * use the same sentinel to tell which steps were stored.
 */
#include "envelope/points/empirical_envelope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "envelope/points/progress_bar.h"

namespace tarve {
namespace {

// An entry that still holds this value was not written. It is exactly representable in binary, so
// comparing it with == is exact.
constexpr double SENTINEL = 777.25;  // entry N is never written

// The definition, step by step.
std::vector<double> Definition(const std::vector<double>& samples, double dInterval) {
  std::vector<double> envelope(samples.size() + 1, SENTINEL);
  CEmpiricalEnvelope steps(samples, dInterval, envelope);
  // Steps run from 1 to N-1 in ascending order; entry 0 is not requested here, though the tests
  // expect 0 in it.
  for (uint32_t k = 1; k < samples.size(); ++k) steps.EmpiricalEnvelopeStep(k);
  return envelope;
}

// The outcome of one run: the array with its sentinel entry, the return value, and the reported
// step numbers in the order they arrived.
struct SFastRun {
  std::vector<double> envelope;
  bool bDone = false;
  std::vector<uint32_t> progress;
};

SFastRun Fast(const std::vector<double>& samples, double dInterval, unsigned uThreads) {
  SFastRun run;
  run.envelope.assign(samples.size() + 1, SENTINEL);
  std::atomic<int> iInside{0};
  run.bDone = ComputeEmpiricalEnvelope(
      samples, dInterval, run.envelope, nullptr,
      [&](uint32_t uDone) {
        // fetch_add returns the count before the increment, so anything but 0 means another thread
        // is inside the callback. The push_back below takes no lock and relies on the calls coming
        // one at a time.
        EXPECT_EQ(iInside.fetch_add(1), 0) << "progress called concurrently";
        run.progress.push_back(uDone);
        iInside.fetch_sub(1);
      },
      uThreads);
  return run;
}

// Compares bytes because == would accept -0.0 for 0.0. The sentinel entry is part of the
// comparison.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Index of the first entry whose bits differ, for the failure message. Without a difference it is
// the shorter length, which for arrays of unequal size is where one of them ends.
size_t FirstDifference(const std::vector<double>& a, const std::vector<double>& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0) return i;
  return std::min(a.size(), b.size());
}

enum class EKind { MixedMagnitudes, FractionalRates, NegativeAndSignedZero, VideoLike, AllNegative };

// The same kind, length and seed give the same trace within a run, so both computations can be fed
// identical input.
std::vector<double> MakeTrace(EKind eKind, size_t uN, uint32_t uSeed) {
  std::mt19937_64 random(uSeed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<double> samples(uN);
  for (size_t i = 0; i < uN; ++i) {
    const double u = unit(random);
    switch (eKind) {
      case EKind::MixedMagnitudes:
        // The second draw picks a power of ten from -3 to 8. Adding such unlike values loses low
        // bits, so sums taken in another order tend to differ.
        samples[i] = u * std::pow(10.0, std::floor(unit(random) * 12.0) - 3.0);
        break;
      case EKind::FractionalRates:
        // Tenths and thirds have no exact binary form, so nearly every addition rounds.
        samples[i] = std::floor(u * 4e6) + 0.1 * static_cast<double>(i % 10) + 1.0 / 3.0;
        break;
      case EKind::NegativeAndSignedZero:
        // Multiples of 5 are -0.0, the remaining multiples of 3 are negative, the rest are
        // positive or zero. Index 15 is a multiple of both and gives -0.0, since the test for 5
        // comes first.
        samples[i] = (i % 5 == 0) ? -0.0 : (i % 3 == 0) ? -u * 5e5 : u * 1e6;
        break;
      case EKind::VideoLike:
        // Every twelfth sample is large, 3.75 to 10.25 million, and the others lie between 0.2 and
        // 1.825 million. floor makes them whole numbers.
        samples[i] = std::floor(((i % 12 == 0) ? 150000.0 + u * 260000.0 : 8000.0 + u * 65000.0) / 0.04);
        break;
      case EKind::AllNegative:
        // Even entries are -0.0 and odd ones lie between -2 and -1, so no window has a sum above
        // zero.
        samples[i] = (i % 2 == 0) ? -0.0 : -1.0 - u;
        break;
    }
  }
  return samples;
}

struct SCase {
  const char* pszName;
  EKind eKind;
  size_t uN;
  double dInterval;
};

// The fast computation against the definition, bit for bit, for every thread count. The
// longer traces span several blocks of steps for 1, 2 and 3 threads (seen in the number of
// progress reports) and end in a partial block, tile and vector.
TEST(EmpiricalEnvelope, FastIsBitIdenticalToDefinition) {
  const SCase cases[] = {
      {"two samples", EKind::MixedMagnitudes, 2, 0.04},
      {"three samples", EKind::NegativeAndSignedZero, 3, 0.04},
      {"fewer samples than threads", EKind::FractionalRates, 5, 0.04},
      {"prime length, mixed magnitudes", EKind::MixedMagnitudes, 1009, 0.04},
      {"fractional rates", EKind::FractionalRates, 1500, 1.0 / 30.0},
      {"negative samples and -0.0", EKind::NegativeAndSignedZero, 2053, 0.04},
      {"all negative or -0.0", EKind::AllNegative, 333, 0.04},
      {"several blocks, prime length", EKind::VideoLike, 6007, 0.04},
      {"several blocks, mixed magnitudes", EKind::MixedMagnitudes, 4133, 0.1},
  };
  // 16 threads are more than the 4 steps of the five-sample trace can occupy.
  const unsigned threadCounts[] = {1, 2, 3, 7, 16, 0};
  for (const SCase& c : cases) {
    const std::vector<double> samples = MakeTrace(c.eKind, c.uN, static_cast<uint32_t>(c.uN));
    const std::vector<double> expected = Definition(samples, c.dInterval);
    for (unsigned uThreads : threadCounts) {
      SCOPED_TRACE(std::string(c.pszName) + ", threads " + std::to_string(uThreads));
      const SFastRun run = Fast(samples, c.dInterval, uThreads);
      EXPECT_TRUE(run.bDone);
      EXPECT_TRUE(SameBits(run.envelope, expected)) << "first difference at " << FirstDifference(run.envelope, expected);
      ASSERT_FALSE(run.progress.empty());
      // The last report must name the final step, N-1, and the loop below requires strictly rising
      // step numbers, so no step is reported twice.
      EXPECT_EQ(run.progress.back(), c.uN - 1);
      for (size_t i = 1; i < run.progress.size(); ++i) EXPECT_LT(run.progress[i - 1], run.progress[i]);
      if (c.uN > 6000 && uThreads >= 1 && uThreads <= 3) {
        EXPECT_GE(run.progress.size(), 2u) << "one block only";
      }
    }
  }
}

TEST(EmpiricalEnvelope, WindowsWrapAroundTheEnd) {
  const std::vector<double> samples = {10, 0, 0, 10};
  // The window of two covers the last and the first sample, 10 + 10 = 20. Without the wrap it
  // would reach only 10. Entry 4 is N and keeps the sentinel.
  const std::vector<double> expected = {0, 10, 20, 20, SENTINEL};
  EXPECT_EQ(Definition(samples, 1.0), expected);
  EXPECT_EQ(Fast(samples, 1.0, 2).envelope, expected);
}

TEST(EmpiricalEnvelope, MaximumNeverBelowPositiveZero) {
  const std::vector<double> samples = MakeTrace(EKind::AllNegative, 64, 5);
  for (const std::vector<double>& envelope : {Definition(samples, 0.04), Fast(samples, 0.04, 3).envelope}) {
    for (size_t k = 0; k < samples.size(); ++k) {
      EXPECT_EQ(envelope[k], 0.0) << k;
      // EXPECT_EQ with 0.0 also accepts -0.0, so the sign bit needs its own check.
      EXPECT_FALSE(std::signbit(envelope[k])) << k;
    }
  }
}

// One sample leaves no step to run, but entry 0 is still set to 0. An empty trace writes nothing
// at all, and both count as completed.
TEST(EmpiricalEnvelope, TracesWithoutSteps) {
  std::vector<double> envelope = {SENTINEL, SENTINEL};
  EXPECT_TRUE(ComputeEmpiricalEnvelope(std::vector<double>{5.0}, 0.04, envelope));
  EXPECT_EQ(envelope, (std::vector<double>{0.0, SENTINEL}));
  std::vector<double> empty = {SENTINEL};
  EXPECT_TRUE(ComputeEmpiricalEnvelope(std::vector<double>{}, 0.04, empty));
  EXPECT_EQ(empty[0], SENTINEL);
}

TEST(EmpiricalEnvelope, CancelStopsBetweenBlocks) {
  const std::vector<double> samples = MakeTrace(EKind::VideoLike, 6007, 1);
  for (unsigned uThreads : {1u, 2u, 3u}) {
    SCOPED_TRACE(uThreads);
    std::vector<double> envelope(samples.size() + 1, SENTINEL);
    std::atomic<bool> bCancel{false};
    std::vector<uint32_t> progress;
    const bool bDone = ComputeEmpiricalEnvelope(
        samples, 0.04, envelope, &bCancel,
        [&](uint32_t uDone) {
          progress.push_back(uDone);
          // Raised inside the first report, so the computation must notice it before the next
          // block: exactly one report, and the entry after the reported step still holds the
          // sentinel.
          bCancel = true;
        },
        uThreads);
    EXPECT_FALSE(bDone);
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_LT(progress[0], samples.size() - 1);
    EXPECT_EQ(envelope[progress[0] + 1], SENTINEL) << "a step after the cancel was stored";
  }
  // A flag raised before the start: no step at all.
  std::atomic<bool> bCancel{true};
  std::vector<double> envelope(samples.size() + 1, SENTINEL);
  int iCalls = 0;
  EXPECT_FALSE(ComputeEmpiricalEnvelope(samples, 0.04, envelope, &bCancel, [&](uint32_t) { ++iCalls; }, 2));
  EXPECT_EQ(iCalls, 0);
}

// As the progress window runs it: the computation on a worker thread of its own, its progress
// watched from another thread, which raises the flag ("Cancel") once a first block was
// reported. The test's own signals are relaxed atomics, so they order nothing between the
// threads: only the computation's own synchronisation does.
TEST(EmpiricalEnvelope, CancelFromAnotherThreadKeepsTheStepsDoneAndStoresNoMore) {
  const std::vector<double> samples = MakeTrace(EKind::VideoLike, 6007, 3);
  const std::vector<double> expected = Definition(samples, 0.04);
  for (unsigned uThreads : {1u, 3u}) {
    SCOPED_TRACE(uThreads);
    std::vector<double> envelope(samples.size() + 1, SENTINEL);
    std::atomic<bool> bCancel{false};
    std::atomic<uint32_t> uLastReport{0};
    // Starts as true so that the false expected below can only come from the computation. It is a
    // plain bool, read only after join, which orders the worker's write before the read.
    bool bDone = true;
    std::thread worker([&] {
      bDone = ComputeEmpiricalEnvelope(
          samples, 0.04, envelope, &bCancel,
          [&](uint32_t uDone) {
            uLastReport.store(uDone, std::memory_order_relaxed);
            // The first block waits for the watcher's cancel, so that the run cannot end first.
            while (!bCancel.load(std::memory_order_relaxed)) std::this_thread::yield();
          },
          uThreads);
    });
    while (uLastReport.load(std::memory_order_relaxed) == 0) std::this_thread::yield();
    bCancel = true;
    worker.join();
    EXPECT_FALSE(bDone);
    const uint32_t uDone = uLastReport.load();
    ASSERT_LT(uDone, samples.size() - 1);
    // Steps up to the reported one must match the definition bit for bit; everything after it,
    // entry N included, must be untouched.
    for (size_t k = 0; k <= uDone; ++k)
      ASSERT_EQ(std::memcmp(&envelope[k], &expected[k], sizeof(double)), 0) << "step " << k;
    for (size_t k = uDone + 1; k <= samples.size(); ++k) ASSERT_EQ(envelope[k], SENTINEL) << "step " << k;
  }
}

TEST(EnvelopeProgress, TextsAndPercent) {
  EXPECT_EQ(EnvelopeProgressText(7, 1000), "Frames        7/    1000");
  EXPECT_EQ(EnvelopeProgressText(999, 1000), "Frames      999/    1000");
  // 99.9 is truncated, not rounded, so 100 appears only when k reaches N.
  EXPECT_EQ(EnvelopeProgressPercent(999, 1000), 99u);
  EXPECT_EQ(EnvelopeProgressPercent(1, 3), 33u);
  // k x 100 wraps in 32 bits here.
  EXPECT_EQ(EnvelopeProgressPercent(99'999'999, 100'000'000), 99u);
  EXPECT_EQ(EnvelopeProgressPercent(5, 0), 0u);
  EXPECT_EQ(EnvelopeProgressBarText(5, 20), "\rFrames        5/      20 [#####               ]");
  EXPECT_EQ(EnvelopeProgressBarText(19, 20), "\rFrames       19/      20 [################### ]");
}

TEST(EnvelopeProgress, StreamIsThrottledAndEndsWithLineFeed) {
  std::FILE* pFile = std::tmpfile();
  ASSERT_NE(pFile, nullptr);
  EnvelopeProgress progress = StreamProgress(5, pFile);
  // Step 1 passes because the time stamp starts a second in the past, steps 2 and 3 fall within
  // 100 ms of it and are dropped, and step 4 is N-1. The bars hold 1 x 20 / 5 = 4 and 4 x 20 / 5 =
  // 16 marks.
  for (uint32_t k = 1; k <= 4; ++k) progress(k);
  // A stream open for update has to be repositioned between writing and reading.
  std::rewind(pFile);
  char szBuffer[512] = {};
  const size_t uRead = std::fread(szBuffer, 1, sizeof szBuffer - 1, pFile);
  std::fclose(pFile);
  EXPECT_EQ(std::string(szBuffer, uRead),
            "\rFrames        1/       5 [####                ]"
            "\rFrames        4/       5 [################    ]\n");
}

}  // namespace
}  // namespace tarve
