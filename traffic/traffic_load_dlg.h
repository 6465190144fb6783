// "Traffic load confirmation" and the "Read Traffic" command, without a toolkit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/prompts.h"
#include "traffic/traffic_bar.h"

namespace tarve {

class CTrafficLoadDlg {
 public:
  // Fields as the window shows them.
  std::string mstrTrace;           // "Traffic :" (read-only)
  uint32_t muNumFrames = 0;        // "Number of Frames :"
  uint32_t muFramesPerSecond = 25; // "Frames/s:"
  double mdInterval = 0.04;        // "I (s) :"
  bool mbAsBandwidth = true;       // "As Bandwidth"
  bool mbBytes = false;            // "Frame size as bytes"
  bool mbIntervalEditable = false; // which of "Frames/s:" and "I (s) :" is editable

  // Initial values for a chosen path and its count (the extension preselects the boxes).
  void Init(const std::string& strPath, uint32_t uCount);
  // "<>": the other field becomes editable, and the one that is no longer editable is set
  // from it, so that the two always agree.
  void OnSwap();
  void OnLeaveFramesPerSecond();
  void OnLeaveInterval();
  // "&Load": true when the window may close.
  bool OnLoad(CPrompts& prompts);
  // While the interval is typed, the frame rate kept is 1 / interval rounded; when the
  // interval of that rate differs from the typed one (at the ten digits shown), the text
  // "The interval 0.0333667 s is kept as 30 frames/s (0.03333333333 s)"; empty otherwise.
  std::string KeptRateNote() const;
};

// The message of a trace that cannot be loaded: "File error reading the traffic", then the
// path and the reason (TraceFileProblem) on a second line.
std::string TrafficFileError(const std::string& strPath);

// The whole "Read Traffic" command: file choice, count, confirmation, load. The confirm
// function shows the window (modal) and returns true for "&Load" or false for "&Cancel".
// Returns true when a new trace was loaded.
bool ReadTraffic(CPrompts& prompts, const std::function<bool(CTrafficLoadDlg&)>& confirm, CTrafficBar& bar);

constexpr const char* TRACE_FILTER = "Workload files (*.wrt;*.wrk;*.wrb)|*.wrt;*.wrk;*.wrb|All Files (*.*)|*.*||";

}  // namespace tarve
