#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/format.h"
#include "base/log.h"
#include "envelope/points/empirical_envelope.h"
#include "envelope/points/envelope_points_commands.h"

namespace tarve {
namespace {

CTrace MakeTrace(std::vector<double> samples, double dInterval) {
  CTrace trace;
  trace.mstrTracePath = "/data/long.wrt";
  trace.mdInterval = dInterval;
  trace.muNumFrames = static_cast<uint32_t>(samples.size());
  trace.mpdSamples = std::move(samples);
  for (double d : trace.mpdSamples) trace.mdPeak = std::max(trace.mdPeak, d);
  for (double d : trace.mpdSamples) trace.mdMean += d / trace.muNumFrames;
  return trace;
}

// The definition's computation, and how often it was asked for.
struct SCountedDefinition {
  int* piCalls;
  bool operator()(std::span<const double> v, double d, std::span<double> envelope) const {
    ++*piCalls;
    return ComputeEmpiricalEnvelope(v, d, envelope);
  }
};

bool SameRecord(const CEnvelopePoints& a, const CEnvelopePoints& b) {
  return a.muIntervals == b.muIntervals && std::memcmp(a.mdRho.data(), b.mdRho.data(), sizeof a.mdRho) == 0 &&
         std::memcmp(a.mdE.data(), b.mdE.data(), sizeof a.mdE) == 0 && a.muNumPoints == b.muNumPoints &&
         a.mdInterval == b.mdInterval && a.mdPeak == b.mdPeak && a.mdMean == b.mdMean;
}

// Frames of 1000 and 1001 bits in a balanced arrangement, at 64 s per frame: slopes of long
// windows come closer than the tolerance.
std::vector<double> BalancedTrace() {
  const size_t uN = AUTO_SEARCH_MIN_FRAMES + 1000;
  std::vector<double> samples(uN);
  for (size_t i = 0; i < uN; ++i) samples[i] = (1000.0 + static_cast<double>(((i + 1) * 1234) / uN - (i * 1234) / uN)) / 64.0;
  return samples;
}

std::vector<double> WholeBitTrace(uint32_t uN = AUTO_SEARCH_MIN_FRAMES) {
  std::vector<double> samples;
  for (uint32_t i = 0; i < uN; ++i) samples.push_back(25.0 * ((i % 12 == 0 ? 40000 : 6000) + (i * 7919) % 3000));
  return samples;
}

// One sample in a thousand is not a whole number of bits per interval.
std::vector<double> FractionalTrace() {
  std::vector<double> samples = WholeBitTrace();
  for (size_t i = 0; i < samples.size(); i += 1000) samples[i] += 1.0;
  return samples;
}

TEST(EnvelopePointsMethod, EveryMethodGivesTheDefinitionsRecordOrSaysWhyNot) {
  struct SCase {
    const char* pszName;
    CTrace trace;
    EPointsMethod eMethod;
    bool bDone;
    int iDefinitionCalls;  // besides the reference computation
    std::string strFallbackStart;  // the start of the log line between the two of every run
    bool bRefusedMessage;
  };
  const std::string strFallback = std::string(FALLBACK_LINE).substr(0, std::string(FALLBACK_LINE).find('%'));
  const std::vector<SCase> cases{
      {"whole bits, auto", MakeTrace(WholeBitTrace(), 0.04), EPointsMethod::Auto, true, 0, "", false},
      {"whole bits, fast", MakeTrace(WholeBitTrace(), 0.04), EPointsMethod::Fast, true, 0, "", false},
      {"whole bits, definition", MakeTrace(WholeBitTrace(), 0.04), EPointsMethod::Definition, true, 1, "", false},
      // Shorter than AUTO_SEARCH_MIN_FRAMES, and fractional bits: auto steps through the
      // envelope as it always has, without a word.
      {"short, auto", MakeTrace(WholeBitTrace(AUTO_SEARCH_MIN_FRAMES - 1), 0.04), EPointsMethod::Auto, true, 1, "",
       false},
      {"short, fast", MakeTrace(WholeBitTrace(900), 0.04), EPointsMethod::Fast, true, 0, "", false},
      {"fractional bits, auto", MakeTrace(FractionalTrace(), 0.04), EPointsMethod::Auto, true, 1, "", false},
      {"fractional bits, fast", MakeTrace({1234567.89, 100.0, 5.5, 777.0}, 0.04), EPointsMethod::Fast, false, 0, "",
       true},
      {"close slopes, auto", MakeTrace(BalancedTrace(), 64.0), EPointsMethod::Auto, true, 1, strFallback, false},
      {"close slopes, fast", MakeTrace(BalancedTrace(), 64.0), EPointsMethod::Fast, false, 0, "", true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    // The reference: the definition's path.
    int iReferenceCalls = 0;
    CRecordingPrompts referencePrompts;
    CEnvelopePoints reference;
    std::string strReferenceBase;
    ASSERT_TRUE(GenerateEnvelopePoints(referencePrompts, c.trace, SCountedDefinition{&iReferenceCalls}, reference,
                                       strReferenceBase, EPointsMethod::Definition));

    int iCalls = 0;
    CRecordingPrompts prompts;
    CLogCapture log;
    CEnvelopePoints ep;
    ep.muNumPoints = 77;
    std::string strBase = "old.";
    EXPECT_EQ(GenerateEnvelopePoints(prompts, c.trace, SCountedDefinition{&iCalls}, ep, strBase, c.eMethod), c.bDone);
    EXPECT_EQ(iCalls, c.iDefinitionCalls);
    const std::vector<std::string>& lines = log.Texts();
    if (c.bDone) {
      EXPECT_TRUE(SameRecord(ep, reference));
      EXPECT_EQ(strBase, "/data/long.");
      ASSERT_EQ(lines.size(), c.strFallbackStart.empty() ? 2u : 3u);
      if (!c.strFallbackStart.empty()) {
        EXPECT_EQ(lines[1].substr(0, c.strFallbackStart.size()), c.strFallbackStart);
      }
      EXPECT_EQ(lines.back(), Format("  Generated. Points = %u", reference.muNumPoints));
      EXPECT_TRUE(prompts.Messages().empty());
    } else {
      EXPECT_EQ(ep.muNumPoints, 77u);
      EXPECT_EQ(strBase, "old.");
      EXPECT_EQ(lines, (std::vector<std::string>{"Calculating Envelope Points..."}));
      ASSERT_EQ(prompts.Messages().size(), 1u);
      const std::string strStart = std::string(FAST_REFUSED_MESSAGE).substr(0, std::string(FAST_REFUSED_MESSAGE).find('%'));
      EXPECT_EQ(prompts.Messages()[0].substr(0, strStart.size()), strStart);
    }
  }
}

// The chain with exact comparisons (drop when steeper, keep when less steep, skip when equal)
// over an envelope of whole bits: what the definition would give without its tolerance.
uint32_t ExactChainPoints(std::span<const double> envelope, uint32_t uN) {
  std::vector<int64_t> k{0, 1}, e{0, static_cast<int64_t>(envelope[1])};
  // The sign of slope(b -> c) - slope(a -> b).
  auto turn = [&](size_t a, size_t b, int64_t kc, int64_t ec) {
    const __int128 lhs = static_cast<__int128>(ec - e[b]) * (k[b] - k[a]);
    const __int128 rhs = static_cast<__int128>(e[b] - e[a]) * (kc - k[b]);
    return lhs > rhs ? 1 : lhs < rhs ? -1 : 0;
  };
  for (uint32_t c = 2; c < uN; ++c) {
    const int64_t ec = static_cast<int64_t>(envelope[c]);
    while (k.size() > 2 && turn(k.size() - 2, k.size() - 1, c, ec) > 0) {
      k.pop_back();
      e.pop_back();
    }
    if (turn(k.size() - 2, k.size() - 1, c, ec) < 0) {
      k.push_back(c);
      e.push_back(ec);
    }
  }
  return static_cast<uint32_t>(k.size());
}

// Frames of 1000 and 1001 bits, uOnes of them 1001, spread as evenly as they can be (a
// Christoffel word), at 25 frames/s: the slopes of windows of some ten thousand frames and
// more differ by less than the tolerance, and the definition's chain keeps other points than
// the exact one. The fast path must refuse such a trace, and auto then gives the definition's
// record after one line saying why.
TEST(EnvelopePointsMethod, BalancedTraceFallsBackToTheDefinition) {
  struct SCase {
    uint32_t uN;
    uint64_t uOnes;
  };
  std::vector<SCase> cases{{60000, 17}};
#ifdef NDEBUG
  // Three seconds or so in an optimised build; too slow under the sanitizers.
  cases.push_back({200000, 1234});
#endif
  const std::string strFallback = std::string(FALLBACK_LINE).substr(0, std::string(FALLBACK_LINE).find('%'));
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "N = " << c.uN << ", " << c.uOnes << " frames of 1001 bits");
    std::vector<double> samples(c.uN);
    for (uint64_t i = 0; i < c.uN; ++i)
      samples[i] = 25.0 * static_cast<double>(1000 + ((i + 1) * c.uOnes) / c.uN - (i * c.uOnes) / c.uN);
    const CTrace trace = MakeTrace(samples, 0.04);

    CEnvelopePoints fast;
    const SFastPointsResult refused = FastEnvelopePoints(samples, 0.04, fast);
    EXPECT_EQ(refused.eResult, EFastPoints::Refused);

    // The definition's envelope, kept as the command computes it.
    std::vector<double> envelope;
    int iCalls = 0;
    auto definition = [&](std::span<const double> v, double d, std::span<double> out) {
      ++iCalls;
      if (!ComputeEmpiricalEnvelope(v, d, out)) return false;
      envelope.assign(out.begin(), out.end());
      return true;
    };
    CRecordingPrompts prompts;
    CLogCapture log;
    CEnvelopePoints ep;
    std::string strBase;
    ASSERT_TRUE(GenerateEnvelopePoints(prompts, trace, definition, ep, strBase, EPointsMethod::Auto));
    ASSERT_EQ(iCalls, 1);
    CEnvelopePoints expected;
    ASSERT_EQ(BuildEnvelopePoints(envelope, c.uN, 0.04, expected), EHullResult::Ok);
    expected.mdPeak = trace.mdPeak;
    expected.mdMean = trace.mdMean;
    EXPECT_TRUE(SameRecord(ep, expected));
    EXPECT_NE(ExactChainPoints(envelope, c.uN), expected.muNumPoints) << "the tolerance changes the points";
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Calculating Envelope Points...", strFallback + refused.strReason,
                                                     Format("  Generated. Points = %u", expected.muNumPoints)}));
  }
}

TEST(EnvelopePointsMethod, CancelledSearchesChangeNothing) {
  const CTrace trace = MakeTrace(WholeBitTrace(), 0.04);
  int iCalls = 0;
  auto cancelled = [](std::span<const double> v, double d, CEnvelopePoints& ep) {
    const std::atomic<bool> bCancel{true};
    return FastEnvelopePoints(v, d, ep, &bCancel);
  };
  CRecordingPrompts prompts;
  CLogCapture log;
  CEnvelopePoints ep;
  ep.muNumPoints = 77;
  std::string strBase = "old.";
  EXPECT_FALSE(GenerateEnvelopePoints(prompts, trace, SCountedDefinition{&iCalls}, ep, strBase, EPointsMethod::Auto,
                                      cancelled));
  EXPECT_EQ(iCalls, 0) << "a cancelled search is not followed by the definition";
  EXPECT_EQ(ep.muNumPoints, 77u);
  EXPECT_EQ(strBase, "old.");
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Calculating Envelope Points...",
                                                   "  Cancelled: the envelope points were not generated"}));
}

}  // namespace
}  // namespace tarve
