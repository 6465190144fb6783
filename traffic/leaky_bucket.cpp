#include "traffic/leaky_bucket.h"

#include <algorithm>
#include <cassert>

#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "traffic/derived_files.h"
#include "traffic/trace_files.h"

namespace tarve {

uint32_t LeakyBucketCap(double dRho, double dInterval) { return TruncU32(dRho * dInterval); }

uint64_t ShapeLeakyBucket(std::span<const double> frames, std::vector<double>& output, double dRho,
                          double dInterval) {
  const uint64_t uCap = LeakyBucketCap(dRho, dInterval);
  uint64_t uBacklog = 0, uLargest = 0;
  output.assign(frames.size(), 0.0);
  for (size_t i = 0; i < frames.size(); ++i) {
    const uint64_t uFrame = TruncU32(frames[i]);
    if (uBacklog == 0 && uFrame <= uCap) {
      output[i] = frames[i];
    } else {
      uBacklog = uBacklog + uFrame;
      const uint64_t uSent = uBacklog < uCap ? uBacklog : uCap;
      output[i] = static_cast<double>(uSent);
      uBacklog = uBacklog - uSent;
      uLargest = std::max(uLargest, uBacklog);
    }
  }
  assert((uBacklog == 0 || uCap > 0) && "cap > 0");
  if (uBacklog > 0 && uCap > 0) {
    output.reserve(output.size() + static_cast<size_t>((uBacklog + uCap - 1) / uCap));
    while (uBacklog > uCap) {
      output.push_back(static_cast<double>(uCap));
      uBacklog -= uCap;
    }
    output.push_back(static_cast<double>(uBacklog));
  }
  return uLargest;
}

CLeakyBucketDlg::CLeakyBucketDlg(TracePtr pTrace) : mpTrace(std::move(pTrace)) {}

std::string CLeakyBucketDlg::FileName() const { return Format("%ssLB", mpTrace->GetBaseName().c_str()); }

bool CLeakyBucketDlg::OnGenerateFile(CPrompts& prompts) {
  if (muRho == 0) {
    prompts.MessageBox("Introduce Rho value", EIcon::Information);
    return false;
  }
  const CTrace& trace = *mpTrace;
  const double dInterval = trace.mdInterval;
  if (LeakyBucketCap(muRho, dInterval) == 0) {
    prompts.MessageBox(RHO_TOO_SMALL, EIcon::Warning);
    return false;
  }
  std::vector<double> frames(trace.mpdSamples);
  BandwidthToFrames(frames, dInterval);
  LogMessage("Traffic shaped generation %s", mbInOneLine ? "in one line " : "in one column");
  std::vector<double> output;
  const uint64_t uLargest = ShapeLeakyBucket(frames, output, muRho, dInterval);
  muSigma = uLargest;
  mdDelay = static_cast<double>(muSigma) / muRho;
  const std::string strFile = FileName();
  LogMessage("  Sigma = %llu Delay = %f", static_cast<unsigned long long>(muSigma), mdDelay);
  FramesToBandwidth(output, dInterval);
  mShaped = output;
  if (!MayOverwrite(prompts, trace, strFile)) return false;
  if (!WriteNumbers(strFile, output, mbInOneLine)) {
    prompts.MessageBox("File error", EIcon::Error);
    LogMessage("  File error: %s", strFile.c_str());
    return false;
  }
  LogMessage("  The filename is: %s", strFile.c_str());
  prompts.MessageBox("The filename is: " + strFile, EIcon::Information);
  return true;
}

}  // namespace tarve
