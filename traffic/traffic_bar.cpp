#include "traffic/traffic_bar.h"

#include <cmath>
#include <utility>

#include "base/log.h"
#include "base/numbers.h"
#include "traffic/trace_files.h"

namespace tarve {

uint32_t CTrafficBar::SetTracePath(const std::string& strPath) {
  mstrPendingPath = strPath;
  muPendingCount = CountTraceLines(strPath);
  return muPendingCount;
}

const std::string& CTrafficBar::PendingPath() const { return mstrPendingPath; }

bool CTrafficBar::LoadTrace(uint32_t uFrames, uint32_t uFramesPerSecond, bool bAsBandwidth, bool bBytes) {
  if (uFrames == 0 || uFramesPerSecond == 0) return false;
  auto pTrace = std::make_shared<CTrace>();
  CTrace& trace = *pTrace;
  trace.mstrTracePath = mstrPendingPath;
  trace.mbAsBandwidth = bAsBandwidth;
  trace.muFramesPerSecond = uFramesPerSecond;
  trace.mdInterval = 1.0 / uFramesPerSecond;

  // Only the samples the file holds are loaded, however many were asked for; the trace's
  // count is the number read.
  SLinesWithoutNumber withoutNumber;
  if (!ReadTraceSamplesUpTo(trace.mstrTracePath, uFrames, trace.mpdSamples, muPendingCount, &withoutNumber) ||
      trace.mpdSamples.empty())
    return false;
  trace.muNumFrames = static_cast<uint32_t>(trace.mpdSamples.size());

  // Samples are b/s in 0 .. 4294967295 once converted. "inf" or "nan" would leave the peak
  // and mean without meaning: such samples are taken as 0. A sample whose rate as read (x 8
  // for bytes, / interval for frame sizes) is below 0 or beyond 32 bits is taken as the
  // nearest end of that range (the conversions of frame sizes do so by themselves). Each
  // kind is counted for the log, with the first sample's index.
  constexpr double RATE_LIMIT = 4294967296.0;  // 2^32
  uint32_t uNotFinite = 0, uNegative = 0, uOversized = 0;
  uint32_t uFirstNegative = 0, uFirstOversized = 0;
  for (uint32_t i = 0; i < trace.muNumFrames; ++i) {
    double& dSample = trace.mpdSamples[i];
    if (!std::isfinite(dSample)) {
      dSample = 0.0;
      ++uNotFinite;
      continue;
    }
    double dRate = bBytes ? dSample * 8.0 : dSample;
    if (!bAsBandwidth) dRate = dRate / trace.mdInterval;
    if (dRate < 0.0) {
      if (uNegative++ == 0) uFirstNegative = i;
      dSample = 0.0;
    } else if (dRate >= RATE_LIMIT) {
      if (uOversized++ == 0) uFirstOversized = i;
      if (bAsBandwidth && !bBytes) dSample = RATE_LIMIT - 1.0;
    }
  }
  if (bBytes) BytesToBits(trace.mpdSamples);
  if (!bAsBandwidth) FramesToBandwidth(trace.mpdSamples, trace.mdInterval);

  trace.mdPeak = TraceStatistics(trace.mpdSamples, trace.mdMean, trace.muPeakIndex);
  trace.muMaxFrame = RoundU32(trace.mdPeak * trace.mdInterval);
  trace.muMeanFrame = RoundU32(trace.mdMean * trace.mdInterval);

  const std::string strBase = TraceBaseName(trace.mstrTracePath);
  trace.mstrWrkPath = strBase + "wrk";
  trace.mstrWrtPath = strBase + "wrt";
  trace.mstrRedPath = strBase + "red";
  trace.mstrEnvPath = strBase + "env";
  trace.mstrAcuPath = strBase + "acu";
  trace.mstrHstPath = strBase + "hst";

  mpTrace = std::move(pTrace);

  LogLine("Traffic load...");
  LogMessage("  File=[%s] %s", trace.mstrTracePath.c_str(), bAsBandwidth ? "As Bandwidth" : "As Frame Size");
  LogMessage("  Frames = %u Frames/s= %u Period = %-6.4f", trace.muNumFrames, trace.muFramesPerSecond,
             trace.mdInterval);
  LogMessage("  Peak rate= %u bps  Mean Rate= %u bps    Max.Frame = %u bits  Mean Frame = %u bits",
             TruncU32(trace.mdPeak), TruncU32(trace.mdMean), trace.muMaxFrame, trace.muMeanFrame);
  if (trace.muNumFrames < uFrames)
    LogMessage("  Only %u frames in the file, %u were asked for", trace.muNumFrames, uFrames);
  if (withoutNumber.uCount > 0)
    LogMessage("  %u lines hold no number and were read as 0, the first is line %llu", withoutNumber.uCount,
               static_cast<unsigned long long>(withoutNumber.uFirstLine));
  if (uNotFinite > 0) LogMessage("  %u samples that are not finite numbers were taken as 0", uNotFinite);
  if (uNegative > 0)
    LogMessage("  %u samples below 0 b/s were taken as 0, the first is line %llu", uNegative,
               static_cast<unsigned long long>(SampleLineNumber(trace.mstrTracePath, uFirstNegative)));
  if (uOversized > 0)
    LogMessage("  %u samples above 4294967295 b/s were taken as 4294967295 b/s, the first is line %llu", uOversized,
               static_cast<unsigned long long>(SampleLineNumber(trace.mstrTracePath, uFirstOversized)));
  return true;
}

}  // namespace tarve
