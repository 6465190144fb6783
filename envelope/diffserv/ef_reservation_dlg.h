// The logic of the window "DiffServ EF delay utilities", without a toolkit: the optimal EF
// reservation of the loaded trace for a delay ("Find -->"), its table over a range of delays
// (base name + "rfd") and the sequence of optimal EF parameters of consecutive pieces of the
// trace (base name + "seq").
#pragma once

#include <cstdint>
#include <string>

#include "base/prompts.h"
#include "equations/network_path.h"
#include "traffic/trace.h"

namespace tarve {

constexpr const char* EF_SEGMENTS_MESSAGE = "Please, introduce no more segments than the trace has samples";

class CDiffServEFDlg {
 public:
  // The window keeps the trace it was opened on (a later load does not free its samples); it
  // computes with Etot and the hop count of mPath, which the window sets to the current path
  // before each button.
  CDiffServEFDlg(TracePtr pTrace, const SNetworkPath& path);

  SNetworkPath mPath;

  double mdD = 0.0;            // "D (s) :"
  uint32_t muR = 0;            // "R (b/s):"
  uint32_t muB = 0;            // "B (bits) :"
  uint32_t muIterations = 0;   // "I :"
  double mdD0 = 0.0, mdD1 = 0.0, mdIncD = 0.0;  // "d0 :", "d1 :", "Inc d :"
  bool mbLineFormat = false;   // "Line format generation"
  double mdSeqD = 0.0;         // "D (s) :" of the sequence group
  uint32_t muSegments = 0;     // "Segments (s):", the number of pieces

  // "Find -->": nothing at all for D <= 0; false also when there is no solution (the fields
  // keep their values).
  bool OnFind(CPrompts& prompts);
  // The first "Generate file": the optimal reservation over the delays d0 .. d1.
  bool OnGenerateFile(CPrompts& prompts);
  // The second "Generate file": one optimal reservation per piece of N / S samples.
  bool OnGenerateSequence(CPrompts& prompts);

  std::string FilePath() const { return mstrBaseName + "rfd"; }
  std::string SequencePath() const { return mstrBaseName + "seq"; }

 private:
  TracePtr mpTrace;
  std::string mstrBaseName;
};

}  // namespace tarve
