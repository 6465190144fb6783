#include <gtest/gtest.h>

#include <cstring>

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
  const size_t uN = 3001;
  std::vector<double> samples(uN);
  for (size_t i = 0; i < uN; ++i) samples[i] = (1000.0 + static_cast<double>(((i + 1) * 1234) / uN - (i * 1234) / uN)) / 64.0;
  return samples;
}

std::vector<double> WholeBitTrace() {
  std::vector<double> samples;
  for (int i = 0; i < 900; ++i) samples.push_back(25.0 * ((i % 12 == 0 ? 40000 : 6000) + (i * 7919) % 3000));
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
      {"fractional bits, auto", MakeTrace({1234567.89, 100.0, 5.5, 777.0}, 0.04), EPointsMethod::Auto, true, 1,
       strFallback, false},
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
      if (!c.strFallbackStart.empty()) EXPECT_EQ(lines[1].substr(0, c.strFallbackStart.size()), c.strFallbackStart);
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
