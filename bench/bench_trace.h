// The trace the benchmarks run on: news_mpeg2.wrt of the shared traces repeated to the
// length asked and converted as a load does (bits per frame / 0.04, integer part), or a
// synthetic video-like trace (an I frame every 15) when the file is not there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/random15.h"
#include "traffic/trace_files.h"

namespace tarve::bench {

constexpr double VIDEO_INTERVAL = 0.04;

inline std::vector<double> VideoTrace(uint32_t uFrames, std::string& strSource) {
  const std::string strFile = TARVE_SHARED_TRACES "/news_mpeg2.wrt";
  std::vector<double> frames;
  if (std::filesystem::exists(strFile) && ReadTraceSamplesUpTo(strFile, uFrames, frames) && !frames.empty()) {
    strSource = strFile + " repeated";
  } else {
    strSource = "synthetic trace (news_mpeg2.wrt not found)";
    frames.clear();
    tarve::CRandom15 random(1);
    for (uint32_t i = 0; i < 20'500; ++i) {
      const uint32_t uRandom = random.Next();
      frames.push_back((i % 15 == 0) ? 400000.0 + uRandom * 12.0 : 20000.0 + uRandom * 4.0);
    }
  }
  std::vector<double> out(uFrames);
  for (uint32_t i = 0; i < uFrames; ++i) out[i] = frames[i % frames.size()];
  FramesToBandwidth(out, VIDEO_INTERVAL);
  return out;
}

}  // namespace tarve::bench
