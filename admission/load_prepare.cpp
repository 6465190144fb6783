#include "admission/load_prepare.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include "admission/workload.h"
#include "base/format.h"
#include "base/input_file.h"
#include "base/log.h"
#include "envelope/piecewise/piecewise.h"
#include "traffic/trace_files.h"
#include "traffic/traffic_bar.h"

namespace tarve {

namespace {

bool Written(CPrompts& prompts, bool bOk, const std::string& strPath) {
  if (!bOk) {
    prompts.MessageBox("File error", EIcon::Error);
    LogMessage("  File error: %s", strPath.c_str());
    return false;
  }
  LogMessage("  The filename is: %s", strPath.c_str());
  return true;
}

bool WriteSegments(const std::string& strPath, const CPiecewiseLinearEnvelope& segments) {
  std::FILE* pFile = std::fopen(strPath.c_str(), "wb");
  if (!pFile) return false;
  bool bOk = FormatToFile(pFile, "# sigma(bits) rho(b/s)\n");
  for (uint32_t i = 0; i < segments.muNumSegments && bOk; ++i)
    bOk = FormatToFile(pFile, "%.3f %.3f\n", segments.mdSigma[i], segments.mdRho[i]);
  if (std::fclose(pFile) != 0) bOk = false;
  return bOk;
}

}  // namespace

std::string DefaultLoadBase(const std::string& strTracePath) {
  const size_t uSlash = strTracePath.find_last_of("/\\");
  const size_t uDot = strTracePath.rfind('.');
  if (uDot == std::string::npos || (uSlash != std::string::npos && uDot < uSlash)) return strTracePath;
  return strTracePath.substr(0, uDot);
}

bool PrepareLoad(CPrompts& prompts, const CTrace& trace, const std::string& strBase, uint32_t uSegments,
                 const RunEnvelopeFn& runEnvelope) {
  if (std::fabs(trace.mdInterval - ENV_SAMPLE_STEP) > 1e-12) {
    prompts.MessageBox(LOAD_STEP_MESSAGE, EIcon::Warning);
    return false;
  }
  const std::string strVpd = strBase + ".VPD", strEnv = strBase + ".env", strTse = strBase + ".tse";
  for (const std::string* pstrOut : {&strVpd, &strEnv, &strTse})
    if (SameFile(*pstrOut, trace.mstrTracePath)) {
      prompts.MessageBox(Format(LOAD_OVERWRITES_TRACE_MESSAGE, pstrOut->c_str()), EIcon::Warning);
      return false;
    }
  const uint32_t uN = trace.muNumFrames;
  if (uN < 2) {
    prompts.MessageBox(TOO_SHORT_MESSAGE, EIcon::Warning);
    return false;
  }
  LogMessage("Preparing load %s...", strBase.c_str());
  const std::span<const double> samples(trace.mpdSamples.data(), uN);
  std::vector<double> envelope(static_cast<size_t>(uN) + 1, 0.0);
  if (!runEnvelope(samples, trace.mdInterval, envelope)) {
    LogMessage("  Cancelled: no file was written");
    return false;
  }
  CEnvelopePoints ep;
  if (BuildEnvelopePoints(envelope, uN, trace.mdInterval, ep) != EHullResult::Ok) {
    prompts.MessageBox(TOO_MANY_POINTS_MESSAGE, EIcon::Warning);
    return false;
  }
  ep.mdPeak = trace.mdPeak;
  ep.mdMean = trace.mdMean;

  // All the segments when the points give no more; else the reduction to uSegments tangents
  // (a single segment is the steepest, which bounds the hull alone).
  CPiecewiseLinearEnvelope segments;
  const uint32_t uAll = ep.muNumPoints - 1;
  uint32_t uCount = uSegments < uAll ? uSegments : uAll;
  if (uCount >= 2 && uCount < uAll) {
    if (!ReduceSegments(ep, segments.mdRho, segments.mdSigma, uCount, REDUCE_EPS,
                        REDUCE_HORIZON_INTERVALS * ep.mdInterval)) {
      prompts.MessageBox("The envelope points could not be reduced", EIcon::Error);
      return false;
    }
  } else {
    BuildPiecewiseLinearEnvelope(ep, segments.mdRho, segments.mdSigma, uCount);
  }
  segments.muNumSegments = uCount;
  LogMessage("  Envelope points: %u", ep.muNumPoints);
  LogMessage("  Segments: %u", uCount);
  return Written(prompts, WriteEnvelopePointsFile(strVpd, ep), strVpd) &&
         Written(prompts, WriteNumbers(strEnv, std::span<const double>(envelope.data(), uN), false), strEnv) &&
         Written(prompts, WriteSegments(strTse, segments), strTse);
}

bool PrepareAndAddLoad(CPrompts& prompts, CWorkload& workload, const std::function<bool(CTrafficLoadDlg&)>& confirm,
                       uint32_t uSegments, const RunEnvelopeFn& runEnvelope) {
  CTrafficBar bar;
  if (!ReadTraffic(prompts, confirm, bar) || !bar.HasTrace()) return false;
  const CTrace& trace = *bar.Trace();
  std::error_code error;
  std::string strBase = DefaultLoadBase(trace.mstrTracePath);
  const std::filesystem::path absolute = std::filesystem::absolute(strBase, error);
  if (!error) strBase = absolute.string();
  if (!PrepareLoad(prompts, trace, strBase, uSegments, runEnvelope)) return false;
  // The trace's folder becomes the one the workload's names are looked for in, as a file
  // chosen for "Add" makes it.
  const std::filesystem::path base(strBase);
  workload.mstrFolder = base.parent_path().string();
  return workload.AddLoad(prompts, base.filename().string(), 0, 0.0);
}

}  // namespace tarve
