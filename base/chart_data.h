// The numbers behind the chart window, without a toolkit: display decimation, the CSV of a
// chart and SI-prefixed labels.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "base/chart.h"

namespace tarve {

struct SDecimated {
  std::vector<double> x, y;
};

// Decimation for display: the x range of the input is cut into uColumns equal columns (by
// index when x is not ascending) and each column keeps its lowest and its highest point, in
// their original order, so no peak or trough is hidden. The first and the last points are
// always kept. An input of at most 2 * uColumns points (or uColumns == 0) comes back unchanged.
SDecimated DecimateMinMax(std::span<const double> x, std::span<const double> y, size_t uColumns);

// The numbers of every series as CSV text, one block per series:
//   # <series name>
//   <x title>,<y title>
//   x,y            (one line per point, each number in the shortest form that reads back exactly)
// and an empty line between blocks. Titles with a comma or a quote are quoted.
std::string ChartCsv(const SChart& chart);

// "12.5 Mb/s", "800 kb/s", "3.2 kbits", "40 ms": iDigits significant digits at most, trailing
// zeros dropped, with an SI prefix from f to P. Seconds take no prefix above one ("3600 s",
// not "3.6 ks"). "-" for a value that is not finite.
std::string SiLabel(double dValue, const char* pszUnit, int iDigits = 3);

// How an axis shows its numbers: the unit in the title's last parentheses gets an SI prefix
// when the range is large or small ("Rate (b/s)" over 0..12e6 gives "Rate (Mb/s)" and a
// factor 1e6 to divide the values by). Seconds are never given a prefix above one ("ks").
struct SAxisScale {
  std::string strTitle;
  double dFactor = 1.0;
};
SAxisScale SiAxisScale(const std::string& strTitle, double dMin, double dMax);

// The unit in a title's last parentheses ("b/s" for "Rate (b/s)"), empty when none.
std::string AxisUnit(const std::string& strTitle);

}  // namespace tarve
