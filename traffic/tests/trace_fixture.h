// A trace loaded from a small file written into a temporary folder, as "Read Traffic" loads it.
#pragma once

#include <string>

#include "traffic/tests/test_files.h"
#include "traffic/trace_files.h"
#include "traffic/traffic_bar.h"

namespace tarve::test {

// Writes the file and loads every sample in it at the given frames per second.
inline TracePtr LoadTraceFile(CTrafficBar& bar, const std::string& strPath, const std::string& strContent,
                              bool bAsBandwidth, uint32_t uFps = 25) {
  WriteBytes(strPath, strContent);
  uint32_t uCount = bar.SetTracePath(strPath);
  if (!bar.LoadTrace(uCount, uFps, bAsBandwidth, false)) return nullptr;
  return bar.Trace();
}

}  // namespace tarve::test
