// A loaded traffic trace: the samples in b/s per sampling interval and what was computed
// from them at load. Immutable once built; shared by every window opened on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarve {

struct CTrace {
  std::string mstrTracePath;
  bool mbAsBandwidth = false;
  uint32_t muFramesPerSecond = 25;
  double mdInterval = 0.04;  // 1.0 / muFramesPerSecond
  uint32_t muNumFrames = 0;
  std::vector<double> mpdSamples;  // b/s, muNumFrames of them (room for one more)
  double mdPeak = 0.0;
  double mdMean = 0.0;
  uint32_t muPeakIndex = 0;
  uint32_t muMaxFrame = 0;
  uint32_t muMeanFrame = 0;
  // Derived file names: the path without its last three characters plus a new extension.
  std::string mstrWrkPath, mstrWrtPath, mstrRedPath, mstrEnvPath, mstrAcuPath, mstrHstPath;

  // The path without its last three characters ("C:\t\news." for "C:\t\news.wrt").
  std::string GetBaseName() const;
};

using TracePtr = std::shared_ptr<const CTrace>;

}  // namespace tarve
