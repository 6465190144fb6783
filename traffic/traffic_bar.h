// The traffic bar's model: the one loaded trace of the run. "A trace is loaded" means the
// bar holds a trace; a new load replaces it, and windows that were handed the previous one
// keep theirs.
#pragma once

#include <cstdint>
#include <string>

#include "traffic/trace.h"

namespace tarve {

class CTrafficBar {
 public:
  bool HasTrace() const { return static_cast<bool>(mpTrace); }
  const TracePtr& Trace() const { return mpTrace; }

  // Takes a new path: forms the derived names and counts the samples (CountTraceLines).
  // Returns the count. The loaded trace is not replaced until LoadTrace.
  uint32_t SetTracePath(const std::string& strPath);
  const std::string& PendingPath() const;

  // Reads and converts the samples of the pending path, computes the statistics, replaces
  // the loaded trace and logs the summary. False (nothing replaced) if the file cannot be read.
  bool LoadTrace(uint32_t uFrames, uint32_t uFramesPerSecond, bool bAsBandwidth, bool bBytes);

 private:
  TracePtr mpTrace;
  std::string mstrPendingPath;
  uint32_t muPendingCount = 0;
};

}  // namespace tarve
