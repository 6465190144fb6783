// "Generate Envelope Function": the piecewise linear envelope of the envelope points sampled
// on a regular grid of times, written as a two-column table ("eft").
#pragma once

#include <string>

#include "base/input_file.h"
#include "base/prompts.h"
#include "envelope/points/envelope_points.h"

namespace tarve {

constexpr const char* ENVELOPE_FUNCTION_RANGE_MESSAGE = "Please, introduce the range values and increment for T";
// Shown when Inc t never leads from t0 to t1.
constexpr const char* ENVELOPE_FUNCTION_INC_MESSAGE =
    "Inc t must be a positive increment that leads from t0 to t1";

class CEnvelopeFunctionDlg {
 public:
  // t0 = 0, t1 = the window length of the last point (the trace's duration), Inc t = t1 / 100.
  CEnvelopeFunctionDlg(const CEnvelopePoints& ep, std::string strBaseName);

  double mdT0 = 0.0;    // "t0(s) :"
  double mdT1 = 0.0;    // "t1(s) :"
  double mdIncT = 0.0;  // "Inc t (s):"
  // The file the points came from (the trace they were computed from or the .vpd file they
  // were read from): an output that would replace it is written only after a Yes.
  SInputFile mInput;

  // "Generate file...": the table to base name + "eft". True when written. A range that is
  // not finite, an increment that never leads from t0 to t1 and a table of more than
  // MAX_SWEEP_ROWS rows are refused before the file is opened.
  bool OnGenerateFile(CPrompts& prompts) const;
  // The text of the table for the current fields (only the header for a refused range).
  std::string TableText() const;
  std::string FilePath() const { return mstrBaseName + "eft"; }

 private:
  CEnvelopePoints mEnvelopePoints;
  std::string mstrBaseName;
};

}  // namespace tarve
