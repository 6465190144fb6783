#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <unistd.h>

#include "envelope/points/empirical_envelope.h"
#include "envelope/points/envelope_points.h"
#include "envelope/points/fast_envelope_points.h"
#include "envelope/points/window_search.h"

namespace tarve {
namespace {

// ---- the window search against every window

struct SBrute {
  Int128 value = 0;
  uint32_t uLength = 0;
  int64_t iSum = 0;
  bool bFound = false;
};

SBrute BruteBest(const std::vector<int64_t>& bits, uint32_t uMin, uint32_t uMax, Int128 num, Int128 den,
                 bool bLongest) {
  const size_t uN = bits.size();
  SBrute best;
  for (uint32_t k = std::max<uint32_t>(uMin, 1); k <= uMax && k < uN; ++k) {
    for (size_t s = 0; s < uN; ++s) {
      int64_t iSum = 0;
      for (uint32_t m = 0; m < k; ++m) iSum += bits[(s + m) % uN];
      const Int128 value = static_cast<Int128>(iSum) * den - num * k;
      if (!best.bFound || value > best.value ||
          (value == best.value && (bLongest ? k > best.uLength : k < best.uLength)))
        best = {value, k, iSum, true};
    }
  }
  return best;
}

TEST(WindowSearch, MatchesEveryWindowOnRandomTraces) {
  std::mt19937 random(17);
  for (int iCase = 0; iCase < 400; ++iCase) {
    const size_t uN = 2 + random() % 40;
    std::vector<int64_t> bits(uN);
    // Few values make many ties; a few cases hold frames beyond 32 bits.
    const int64_t iTop = iCase % 3 == 0 ? 3 : iCase % 5 == 1 ? int64_t{1} << 40 : 1000;
    for (int64_t& b : bits) b = static_cast<int64_t>(random() % (iTop + 1));
    const CWindowSearch search(bits);
    const uint32_t uMin = static_cast<uint32_t>(random() % (uN + 1));
    const uint32_t uMax = static_cast<uint32_t>(random() % (uN + 1));
    // Every other case scales the direction by about 2^50: the same windows then need
    // 128-bit values.
    const int iShift = iCase % 2 ? 50 : 0;
    const Int128 den = (1 + random() % 50) << iShift;
    const Int128 num = (static_cast<Int128>(random() % (iTop * 50 + 1)) << iShift) + (iShift ? random() % 1000 : 0);
    for (bool bLongest : {false, true}) {
      SCOPED_TRACE(testing::Message() << "case " << iCase << " shift " << iShift << " longest " << bLongest);
      const SBrute expected = BruteBest(bits, uMin, uMax, num, den, bLongest);
      const SWindowBest got = search.Best(uMin, uMax, num, den, bLongest);
      ASSERT_EQ(got.bFound, expected.bFound);
      if (!expected.bFound) continue;
      EXPECT_TRUE(got.value == expected.value);
      EXPECT_EQ(got.uLength, expected.uLength);
      EXPECT_EQ(got.iSum, expected.iSum);
    }
  }
}

// The search that passes over the windows on a line, against every window: the line through
// the best window of a random direction, so that every window lies on or below it and some
// on it, and a tilted direction of a few fraction bits.
TEST(WindowSearch, OffLineSearchMatchesEveryWindowOnRandomTraces) {
  std::mt19937 random(23);
  for (int iCase = 0; iCase < 600; ++iCase) {
    const size_t uN = 2 + random() % 60;
    std::vector<int64_t> bits(uN);
    const int64_t iTop = iCase % 3 == 0 ? 2 : 300;  // few values make long runs on the line
    for (int64_t& b : bits) b = static_cast<int64_t>(random() % (iTop + 1));
    if (iCase % 5 == 0)  // a periodic trace: every window of a multiple of the period on one line
      for (size_t i = 3; i < uN; ++i) bits[i] = bits[i % 3];
    const CWindowSearch search(bits);
    uint32_t uMin = static_cast<uint32_t>(1 + random() % (uN - 1));
    uint32_t uMax = static_cast<uint32_t>(1 + random() % (uN - 1));
    if (uMin > uMax) std::swap(uMin, uMax);
    const Int128 den = 1 + random() % 9;
    const Int128 num = static_cast<Int128>(random() % (iTop * 9 + 1));
    const SBrute line = BruteBest(bits, uMin, uMax, num, den, false);
    ASSERT_TRUE(line.bFound);
    const int iShift = static_cast<int>(random() % 9);
    const Int128 offset = random() % 40;
    SBrute expected;
    for (uint32_t k = uMin; k <= uMax; ++k) {
      for (size_t s = 0; s < uN; ++s) {
        int64_t iSum = 0;
        for (uint32_t m = 0; m < k; ++m) iSum += bits[(s + m) % uN];
        const Int128 value = static_cast<Int128>(iSum) * den - num * k;
        if (value == line.value) continue;
        const Int128 tilted = (value << iShift) + offset * k;
        if (!expected.bFound || tilted > expected.value) expected = {tilted, k, iSum, true};
      }
    }
    SCOPED_TRACE(testing::Message() << "case " << iCase);
    const SWindowBest got = search.BestOffLine(uMin, uMax, num, den, line.value, iShift, offset);
    ASSERT_EQ(got.bFound, expected.bFound);
    if (!expected.bFound) continue;
    EXPECT_TRUE(got.value == expected.value);
    // The window returned is one of the best: off the line, of that tilted value.
    const Int128 value = static_cast<Int128>(got.iSum) * den - num * got.uLength;
    EXPECT_FALSE(value == line.value);
    EXPECT_TRUE((value << iShift) + offset * got.uLength == got.value);
  }
  // A window above the line is reported as the largest value.
  const std::vector<int64_t> bits{5, 0, 0, 0};
  const SWindowBest above = CWindowSearch(bits).BestOffLine(1, 3, 1, 1, 0, 2, 1);
  ASSERT_TRUE(above.bFound);
  EXPECT_TRUE(above.value == std::numeric_limits<Int128>::max());
}

// A direction below every sample's bits keeps Q increasing, so the deque of starts grows to
// thousands of entries.
TEST(WindowSearch, LongDequesMatchEveryWindow) {
  std::mt19937 random(8);
  std::vector<int64_t> bits(5000);
  for (int64_t& b : bits) b = 9 + static_cast<int64_t>(random() % 3);
  const CWindowSearch search(bits);
  std::vector<int64_t> prefix(2 * bits.size() + 1, 0);
  for (size_t x = 0; x < 2 * bits.size(); ++x) prefix[x + 1] = prefix[x] + bits[x % bits.size()];
  for (bool bLongest : {false, true}) {
    SBrute expected;
    for (uint32_t k = 1; k < bits.size(); ++k)
      for (size_t s = 0; s < bits.size(); ++s) {
        const int64_t iSum = prefix[s + k] - prefix[s];
        const Int128 value = static_cast<Int128>(iSum) * 3 - 20 * static_cast<Int128>(k);
        if (!expected.bFound || value > expected.value ||
            (value == expected.value && (bLongest ? k > expected.uLength : k < expected.uLength)))
          expected = {value, k, iSum, true};
      }
    const SWindowBest got = search.Best(1, 4999, 20, 3, bLongest);
    EXPECT_TRUE(got.value == expected.value);
    EXPECT_EQ(got.uLength, expected.uLength);
    EXPECT_EQ(got.iSum, expected.iSum);
  }
}

TEST(WindowSearch, WindowsWrapAroundTheEnd) {
  // (10, 0, 0, 10): the best pair is the last sample followed by the first.
  const std::vector<int64_t> bits{10, 0, 0, 10};
  const SWindowBest best = CWindowSearch(bits).Best(2, 2, 0, 1, false);
  ASSERT_TRUE(best.bFound);
  EXPECT_EQ(best.iSum, 20);
}

// ---- the envelope points against the definition

// The definition: the empirical envelope step by step, then the chain.
CEnvelopePoints DefinitionPoints(const std::vector<double>& samples, double d) {
  std::vector<double> envelope(samples.size() + 1, 0.0);
  CEmpiricalEnvelope empirical(samples, d, envelope);
  for (uint32_t k = 1; k < samples.size(); ++k) empirical.EmpiricalEnvelopeStep(k);
  CEnvelopePoints ep;
  EXPECT_EQ(BuildEnvelopePoints(envelope, static_cast<uint32_t>(samples.size()), d, ep), EHullResult::Ok);
  return ep;
}

// The same through the definition's parallel computation, for traces too long to step.
CEnvelopePoints ParallelDefinitionPoints(const std::vector<double>& samples, double d) {
  std::vector<double> envelope(samples.size() + 1, 0.0);
  EXPECT_TRUE(ComputeEmpiricalEnvelope(samples, d, envelope));
  CEnvelopePoints ep;
  EXPECT_EQ(BuildEnvelopePoints(envelope, static_cast<uint32_t>(samples.size()), d, ep), EHullResult::Ok);
  return ep;
}

// The byte image of the .vpd file of a record.
std::vector<unsigned char> Image(const CEnvelopePoints& ep) {
  // One file per test process: the tests run side by side.
  const std::string strPath = testing::TempDir() + "fast_points_image_" + std::to_string(getpid()) + ".vpd";
  EXPECT_TRUE(WriteEnvelopePointsFile(strPath, ep));
  std::FILE* pFile = std::fopen(strPath.c_str(), "rb");
  std::vector<unsigned char> bytes(VPD_FILE_SIZE + 1);
  const size_t uRead = pFile ? std::fread(bytes.data(), 1, bytes.size(), pFile) : 0;
  if (pFile) std::fclose(pFile);
  std::remove(strPath.c_str());
  bytes.resize(uRead);
  return bytes;
}

// Rates from a trace of bits: at 25 frames/s, bits x 25 x 0.04 gives the bits back.
std::vector<double> Rates(const std::vector<int64_t>& bits, double d) {
  std::vector<double> samples;
  for (int64_t b : bits) samples.push_back(d == 0.04 ? static_cast<double>(b) * 25.0 : static_cast<double>(b) / d);
  return samples;
}

std::vector<int64_t> Repeat(const std::vector<int64_t>& piece, size_t uTimes) {
  std::vector<int64_t> bits;
  for (size_t t = 0; t < uTimes; ++t) bits.insert(bits.end(), piece.begin(), piece.end());
  return bits;
}

void ExpectSameAsDefinition(const std::vector<double>& samples, double d, const CEnvelopePoints& expected) {
  CEnvelopePoints fast;
  const SFastPointsResult result = FastEnvelopePoints(samples, d, fast);
  ASSERT_EQ(result.eResult, EFastPoints::Ok) << result.strReason;
  fast.mdPeak = expected.mdPeak;
  fast.mdMean = expected.mdMean;
  EXPECT_EQ(Image(fast), Image(expected));
}

struct SPointCase {
  const char* pszName;
  std::vector<int64_t> bits;
};

// Small traces with the chain's hard spots: collinear runs, tangents far below the hull,
// constant and on/off traces, two samples.
TEST(FastEnvelopePoints, SmallTracesGiveTheDefinitionsRecord) {
  const std::vector<SPointCase> cases{
      {"far-below tangent", Repeat({5000, 5000, 5000, 0, 0, 0, 0}, 3)},
      {"constant", std::vector<int64_t>(60, 4000)},
      {"on/off", Repeat({8000, 0}, 25)},
      {"on/off with long gaps", Repeat({8000, 8000, 0, 0, 0, 0, 0}, 9)},
      {"two samples", {12000, 30000}},
      {"two equal samples", {7, 7}},
      {"zeros", std::vector<int64_t>(12, 0)},
      {"a single burst", {0, 0, 0, 9000, 0, 0, 0, 0}},
      {"collinear ramp", {1000, 2000, 3000, 4000, 3000, 2000, 1000, 0, 0, 0}},
      {"runs on two edges", Repeat({6000, 6000, 3000, 3000, 0, 0}, 5)},
      {"gop", Repeat({40000, 8000, 8000, 12000, 8000, 8000, 12000, 8000, 8000, 12000, 8000, 8000}, 6)},
  };
  for (double d : {0.04, 1.0}) {
    for (const SPointCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.pszName << " at d = " << d);
      const std::vector<double> samples = Rates(c.bits, d);
      ExpectSameAsDefinition(samples, d, DefinitionPoints(samples, d));
    }
  }
}

// The 21-frame trace (5000, 5000, 5000, 0, 0, 0, 0) three times: the chain keeps
// (1, 5000) from the run of slope 5000 and goes on from there, so its next point is the
// tangent from (1, 5000), not the hull vertex at 3.
TEST(FastEnvelopePoints, TangentAfterACollinearRun) {
  const double d = 0.04;
  const std::vector<double> samples = Rates(Repeat({5000, 5000, 5000, 0, 0, 0, 0}, 3), d);
  CEnvelopePoints ep;
  ASSERT_EQ(FastEnvelopePoints(samples, d, ep).eResult, EFastPoints::Ok);
  const std::vector<uint32_t> windows{0, 1, 4, 10, 17, 21};
  const std::vector<double> values{0, 5000, 15000, 30000, 45000, 45000};
  ASSERT_EQ(ep.muNumPoints, windows.size());
  for (uint32_t i = 0; i < ep.muNumPoints; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ep.muIntervals[i], windows[i]);
    EXPECT_EQ(ep.mdE[i], values[i]);
  }
  // The rates: the definition's formula on the kept points, the closing window excluded.
  EXPECT_EQ(ep.mdRho[0], 5000 / d);
  EXPECT_EQ(ep.mdRho[1], 10000 / (3 * d));
  EXPECT_EQ(ep.mdRho[2], 15000 / (6 * d));
  EXPECT_EQ(ep.mdRho[3], 15000 / (7 * d));
  EXPECT_EQ(ep.mdRho[4], 0.0 / (3 * d));
  EXPECT_EQ(ep.mdRho[5], 0.0);
}

TEST(FastEnvelopePoints, ConstantTraceGivesItsTwoEnds) {
  const double d = 0.04;
  const std::vector<double> samples(500, 1500000.0);
  CEnvelopePoints ep;
  ASSERT_EQ(FastEnvelopePoints(samples, d, ep).eResult, EFastPoints::Ok);
  ASSERT_EQ(ep.muNumPoints, 2u);
  EXPECT_EQ(ep.muIntervals[1], 500u);
  EXPECT_EQ(ep.mdE[1], 60000.0);
  EXPECT_EQ(ep.mdRho[0], 1500000.0);
}

TEST(FastEnvelopePoints, RandomWholeBitTracesGiveTheDefinitionsRecord) {
  std::mt19937 random(1717);
  for (int iCase = 0; iCase < 500; ++iCase) {
    const size_t uN = 2 + random() % 300;
    std::vector<int64_t> bits(uN);
    switch (iCase % 4) {
      case 0:  // a few levels: ties and collinear runs
        for (int64_t& b : bits) b = 1000 * static_cast<int64_t>(random() % 4);
        break;
      case 1:  // video-like: a large frame every twelve
        for (size_t i = 0; i < uN; ++i) bits[i] = (i % 12 == 0 ? 30000 : 5000) + static_cast<int64_t>(random() % 3000);
        break;
      case 2:  // on/off bursts
        for (size_t i = 0; i < uN; ++i) bits[i] = (i / (1 + iCase % 7)) % 2 ? 0 : 8000;
        break;
      default:
        for (int64_t& b : bits) b = static_cast<int64_t>(random() % 200000);
    }
    const double d = iCase % 5 == 0 ? 1.0 : 0.04;
    SCOPED_TRACE(testing::Message() << "case " << iCase << ", N = " << uN);
    const std::vector<double> samples = Rates(bits, d);
    ExpectSameAsDefinition(samples, d, DefinitionPoints(samples, d));
  }
}

TEST(FastEnvelopePoints, LongerTracesOnEveryThreadCountGiveTheDefinitionsRecord) {
  std::mt19937 random(99);
  std::vector<int64_t> gop;
  for (int i = 0; i < 180; ++i) gop.push_back((i % 12 == 0 ? 60000 : 9000) + static_cast<int64_t>(random() % 7000));
  const std::vector<int64_t> bits = Repeat(gop, 40);  // 7200 frames
  const double d = 0.04;
  const std::vector<double> samples = Rates(bits, d);
  const CEnvelopePoints expected = ParallelDefinitionPoints(samples, d);
  const std::vector<unsigned char> image = Image(expected);
  for (unsigned uThreads : {1u, 3u, 0u}) {
    SCOPED_TRACE(uThreads);
    CEnvelopePoints fast;
    const SFastPointsResult result = FastEnvelopePoints(samples, d, fast, nullptr, {}, uThreads);
    ASSERT_EQ(result.eResult, EFastPoints::Ok) << result.strReason;
    EXPECT_EQ(Image(fast), image);
  }
}

// A trace repeated many times holds a point every period on its long hull edges; with a long
// interval the band below such an edge is wider than the whole-bit spacing, so the band is
// searched between the points on the edge.
TEST(FastEnvelopePoints, RepeatedTraceWithPointsAlongItsEdges) {
  std::mt19937 random(5);
  std::vector<int64_t> piece;
  for (int i = 0; i < 500; ++i) piece.push_back((i % 10 == 0 ? 50000 : 4000) + static_cast<int64_t>(random() % 2000));
  std::vector<int64_t> bits = Repeat(piece, 12);
  bits.resize(12 * 500 - 250);
  for (double d : {64.0, 0.04}) {
    SCOPED_TRACE(d);
    const std::vector<double> samples = Rates(bits, d);
    ExpectSameAsDefinition(samples, d, ParallelDefinitionPoints(samples, d));
  }
}

// Fractional bits per interval: sums of doubles depend on their order, so only the
// definition's order gives the definition's values.
TEST(FastEnvelopePoints, FractionalBitsAreNotTaken) {
  CEnvelopePoints ep;
  ep.muNumPoints = 77;
  const SFastPointsResult result = FastEnvelopePoints(std::vector<double>{1234567.89, 100.0, 5.0}, 0.04, ep);
  EXPECT_EQ(result.eResult, EFastPoints::NotWholeBits);
  EXPECT_FALSE(result.strReason.empty());
  EXPECT_EQ(ep.muNumPoints, 77u) << "a refusal leaves the record as it was";
  EXPECT_EQ(FastEnvelopePoints(std::vector<double>{-25.0, 25.0}, 0.04, ep).eResult, EFastPoints::NotWholeBits);
  EXPECT_EQ(FastEnvelopePoints(std::vector<double>{25.0}, 0.04, ep).eResult, EFastPoints::TooShort);
}

TEST(FastEnvelopePoints, CancelStopsBetweenSearches) {
  const std::vector<double> samples = Rates(Repeat({40000, 8000, 9000, 12000, 7000}, 400), 0.04);
  std::atomic<bool> bCancel{false};
  uint32_t uSeen = 0;
  CEnvelopePoints ep;
  ep.muNumPoints = 5;
  const SFastPointsResult result = FastEnvelopePoints(samples, 0.04, ep, &bCancel, [&](uint32_t uPasses) {
    uSeen = uPasses;
    bCancel = true;
  });
  EXPECT_EQ(result.eResult, EFastPoints::Cancelled);
  EXPECT_GE(uSeen, 1u);
  EXPECT_EQ(ep.muNumPoints, 5u);
}

// Frames of 1000 and 1001 bits in the balanced arrangement of a Christoffel word: slopes of
// long windows come closer than the tolerance, so the chain's decisions can differ from the
// exact comparison and the fast path must refuse.
std::vector<int64_t> ChristoffelTrace(size_t uN, uint64_t uNumerator) {
  std::vector<int64_t> bits(uN);
  for (size_t i = 0; i < uN; ++i)
    bits[i] = 1000 + static_cast<int64_t>(((i + 1) * uNumerator) / uN - (i * uNumerator) / uN);
  return bits;
}

TEST(FastEnvelopePoints, CloseSlopesAreRefused) {
  // At d = 64 s the tolerance is 6.4e-6 bits per interval: windows of a few hundred
  // intervals already bring distinct slopes that close.
  const double d = 64.0;
  const std::vector<double> samples = Rates(ChristoffelTrace(3001, 1234), d);
  CEnvelopePoints ep;
  const SFastPointsResult result = FastEnvelopePoints(samples, d, ep);
  EXPECT_EQ(result.eResult, EFastPoints::Refused);
  EXPECT_FALSE(result.strReason.empty());
}

}  // namespace
}  // namespace tarve
