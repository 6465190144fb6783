// "Piecewise Linear Envelope" (the command that writes the "PLE" file) and the logic of the
// "Reduce Segments " window (its two lists and the "PLR" file), without a toolkit.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "base/chart.h"
#include "base/input_file.h"
#include "base/prompts.h"
#include "envelope/points/envelope_points.h"
#include "envelope/piecewise/piecewise.h"

namespace tarve {

// The text of a "PLE" or "PLR" file: the title line, "n = ", the header and one row per segment.
std::string PiecewiseTableText(const char* pszTitle, const CPiecewiseLinearEnvelope& envelope);

// "Piecewise Linear Envelope": the full list of the envelope points to base name + "PLE",
// then the confirmation, whose last line tells how "Write data in one line" is set (the
// file is the same either way). False when the file could not be written, or when it is the
// input file of the points and the user did not say Yes.
bool WritePiecewiseLinearEnvelope(CPrompts& prompts, const CEnvelopePoints& ep, const std::string& strBaseName,
                                  bool bWriteInOneLine = false, const SInputFile& input = {});

// Shown when fewer than two segments are asked for.
constexpr const char* TOO_FEW_SEGMENTS_MESSAGE =
    "Please, introduce at least 2 segments: the first and the last segments are always kept";

class CReduceSegmentsDlg {
 public:
  // The window keeps its own copy of the points and of the base name.
  CReduceSegmentsDlg(const CEnvelopePoints& ep, std::string strBaseName);

  uint32_t muSegments = 0;  // "Segments :"
  // The file the points came from (the trace they were computed from or the .vpd file they
  // were read from): an output that would replace it is written only after a Yes.
  SInputFile mInput;

  // Rows of the lists: "%2u" segment number, "%10.0f" rate, "%14.0f" depth.
  using Row = std::array<std::string, 3>;
  std::vector<Row> OriginalRows() const { return Rows(mFull); }
  std::vector<Row> ReducedRows() const;  // empty while there is no reduced list

  // "Reduce Segments...": nothing for 0 segments; 1 is refused with a warning; a count the
  // points cannot be reduced to (m >= n) leaves the window without a reduced list, silently.
  // True when a reduced list was made.
  bool OnReduceSegments(CPrompts& prompts);
  // "Write Segments...": the reduced list to base name + "PLR" (nothing while there is none).
  bool OnWriteSegments(CPrompts& prompts) const;

  bool HasReduced() const { return mbHaveReduced; }
  const CPiecewiseLinearEnvelope& Full() const { return mFull; }
  const CPiecewiseLinearEnvelope& Reduced() const { return mReduced; }
  std::string ReducedPath() const { return mstrBaseName + "PLR"; }
  const CEnvelopePoints& EnvelopePoints() const { return mEnvelopePoints; }
  // "Plot": b(t) of the full list and, once reduced, of the reduced one, over the horizon the
  // reduction is judged on (REDUCE_HORIZON_INTERVALS intervals).
  SChart OnPlot() const;

 private:
  static std::vector<Row> Rows(const CPiecewiseLinearEnvelope& envelope);

  CEnvelopePoints mEnvelopePoints;
  std::string mstrBaseName;
  CPiecewiseLinearEnvelope mFull;
  CPiecewiseLinearEnvelope mReduced;
  bool mbHaveReduced = false;
};

}  // namespace tarve
