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
  if (!ReadTraceSamplesUpTo(trace.mstrTracePath, uFrames, trace.mpdSamples, muPendingCount) ||
      trace.mpdSamples.empty())
    return false;
  trace.muNumFrames = static_cast<uint32_t>(trace.mpdSamples.size());

  if (bBytes) BytesToBits(trace.mpdSamples);
  if (!bAsBandwidth) FramesToBandwidth(trace.mpdSamples, trace.mdInterval);
  // The conversions give whole numbers; a bandwidth file may still hold "inf" or "nan",
  // which would leave the peak and mean without meaning. Such samples are taken as 0.
  uint32_t uNotFinite = 0;
  for (double& dSample : trace.mpdSamples) {
    if (!std::isfinite(dSample)) {
      dSample = 0.0;
      ++uNotFinite;
    }
  }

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
  if (uNotFinite > 0) LogMessage("  %u samples that are not finite numbers were taken as 0", uNotFinite);
  return true;
}

}  // namespace tarve
