// "Envelope Points": the window that lists a set of envelope points and writes it as a text
// table ("Table generation") or as a .vpd record ("Dump to file"), without a toolkit.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/chart.h"
#include "base/input_file.h"
#include "base/prompts.h"
#include "envelope/points/envelope_points.h"

namespace tarve {

class CEnvelopePointsDlg {
 public:
  // Each window holds its own copy of the record and of the base name (a path ending in a
  // dot to which "pd" and "vpd" are appended).
  CEnvelopePointsDlg(const CEnvelopePoints& ep, std::string strBaseName);

  CEnvelopePoints mEnvelopePoints;
  std::string mstrBaseName;
  bool mbLineFormat = false;  // "Line format", unchecked when the window opens
  // The file the points came from (the trace they were computed from or the .vpd file they
  // were read from): an output that would replace it is written only after a Yes.
  SInputFile mInput;

  // One row per point: "%6u" window length (in intervals, not the row number), "%10.4f" T,
  // "%14.2f" rho, "%14.0f" E.
  std::vector<std::array<std::string, 4>> Rows() const;
  // The "Points:" field: n.
  std::string PointsText() const;

  // Logs "Envelope Points dialog" once the rows are in the list.
  void OnInitDialog() const;
  // "Table generation": the table in line or column format to base name + "pd".
  bool OnTableGeneration(CPrompts& prompts) const;
  // "Dump to file": the record to base name + "vpd".
  bool OnDumpToFile(CPrompts& prompts) const;
  // "Plot": the hull through the points and the points marked (EnvelopePointsChart).
  SChart OnPlot() const;

  std::string TablePath() const { return mstrBaseName + "pd"; }
  std::string DumpPath() const { return mstrBaseName + "vpd"; }
  // The text that "Table generation" writes, in the format of mbLineFormat.
  std::string TableText() const;
};

}  // namespace tarve
