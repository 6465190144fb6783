#include "envelope/points/envelope_points_commands.h"

#include <vector>

#include "base/format.h"
#include "base/log.h"
#include "traffic/derived_files.h"

namespace tarve {

namespace {

// The samples of the trace: N of them (the vector may hold one more).
std::span<const double> TraceSamples(const CTrace& trace) {
  const size_t uN = trace.muNumFrames < trace.mpdSamples.size() ? trace.muNumFrames : trace.mpdSamples.size();
  return std::span<const double>(trace.mpdSamples.data(), uN);
}

}  // namespace

bool GenerateEnvelopePoints(CPrompts& prompts, const CTrace& trace, const RunEnvelopeFn& runEnvelope,
                            CEnvelopePoints& ep, std::string& strBaseName, EPointsMethod eMethod,
                            const RunFastPointsFn& runFast) {
  LogMessage("Calculating Envelope Points...");
  const std::span<const double> samples = TraceSamples(trace);
  // With fewer than two samples there is no step to run and no hull to build.
  if (samples.size() < 2) {
    prompts.MessageBox(TOO_SHORT_MESSAGE, EIcon::Warning);
    return false;
  }
  const uint32_t uN = static_cast<uint32_t>(samples.size());
  // Built aside so that a refused hull leaves the current set whole.
  CEnvelopePoints built;
  bool bBuilt = false;
  // Auto steps through the envelope, as it always has, for a trace of fractional bits and
  // for a short one, where the steps take no longer than the searches.
  const bool bSearch = eMethod == EPointsMethod::Fast ||
                       (eMethod == EPointsMethod::Auto && uN >= AUTO_SEARCH_MIN_FRAMES &&
                        IsWholeBitTrace(samples, trace.mdInterval));
  if (bSearch) {
    const SFastPointsResult fast =
        runFast ? runFast(samples, trace.mdInterval, built) : FastEnvelopePoints(samples, trace.mdInterval, built);
    switch (fast.eResult) {
      case EFastPoints::Ok: bBuilt = true; break;
      case EFastPoints::Cancelled: LogMessage("  Cancelled: the envelope points were not generated"); return false;
      case EFastPoints::TooShort: prompts.MessageBox(TOO_SHORT_MESSAGE, EIcon::Warning); return false;
      case EFastPoints::TooManyPoints: prompts.MessageBox(TOO_MANY_POINTS_MESSAGE, EIcon::Error); return false;
      case EFastPoints::NotWholeBits:  // only Fast gets here with such a trace
      case EFastPoints::Refused:
        if (eMethod == EPointsMethod::Fast) {
          prompts.MessageBox(Format(FAST_REFUSED_MESSAGE, fast.strReason.c_str()), EIcon::Error);
          return false;
        }
        LogMessage(FALLBACK_LINE, fast.strReason.c_str());
        break;
    }
  }
  if (!bBuilt) {
    std::vector<double> envelope(samples.size() + 1, 0.0);
    if (!runEnvelope(samples, trace.mdInterval, envelope)) {
      // The title line would otherwise be left without an end.
      LogMessage("  Cancelled: the envelope points were not generated");
      return false;
    }
    switch (BuildEnvelopePoints(envelope, uN, trace.mdInterval, built)) {
      case EHullResult::Ok: break;
      case EHullResult::TooShort: prompts.MessageBox(TOO_SHORT_MESSAGE, EIcon::Warning); return false;
      case EHullResult::TooManyPoints: prompts.MessageBox(TOO_MANY_POINTS_MESSAGE, EIcon::Error); return false;
    }
  }
  built.mdPeak = trace.mdPeak;
  built.mdMean = trace.mdMean;
  ep = built;
  LogMessage("  Generated. Points = %u", ep.muNumPoints);
  strBaseName = trace.GetBaseName();
  return true;
}

std::string EnvelopePointsBaseName(const std::string& strPath) {
  const size_t uSeparator = strPath.find_last_of("/\\");
  const size_t uDot = strPath.rfind('.');
  if (uDot == std::string::npos || (uSeparator != std::string::npos && uDot < uSeparator)) return strPath + ".";
  return strPath.substr(0, uDot + 1);
}

SInputFile PointsFileInput(const std::string& strPath) { return {strPath, OVERWRITE_POINTS_QUESTION}; }

bool ReadEnvelopePoints(CPrompts& prompts, CEnvelopePoints& ep, std::string& strBaseName, SInputFile* pInput) {
  const std::optional<std::string> path = prompts.OpenFile(VPD_FILTER);
  if (!path) return false;
  LogMessage("Reading Envelope Points...");
  const EVpdRead eRead = ReadEnvelopePointsFile(*path, ep);
  if (eRead != EVpdRead::Ok) {
    prompts.MessageBox(VpdReadError(eRead, *path), EIcon::Error);
    LogMessage("  File error: %s", path->c_str());
    return false;
  }
  LogMessage("  The filename is: %s ", path->c_str());
  strBaseName = EnvelopePointsBaseName(*path);
  if (pInput) *pInput = PointsFileInput(*path);
  return true;
}

bool GenerateEmpiricalEnvelopeFile(CPrompts& prompts, const CTrace& trace, bool bLineFormat,
                                   const RunEnvelopeFn& runEnvelope) {
  // Asked before the computation, which may take long; a No logs nothing, as for the other
  // derived files.
  if (!MayOverwrite(prompts, trace, trace.mstrEnvPath)) return false;
  LogMessage("Empirical envelope file generation...");
  const std::span<const double> samples = TraceSamples(trace);
  std::vector<double> envelope(samples.size() + 1, 0.0);
  // E(0) = 0 needs no step: a trace of one sample has nothing to compute (and no progress
  // to show).
  if (samples.size() >= 2 && !runEnvelope(samples, trace.mdInterval, envelope)) {
    LogMessage("  Cancelled: the file was not written");
    return false;
  }
  return WriteDerivedFile(prompts, trace.mstrEnvPath, std::span<const double>(envelope.data(), samples.size()),
                          bLineFormat,
                          "The empirical envelope file has been correctly generated\nFilename <%s>\n\t**%s**");
}

}  // namespace tarve
