// The geometry of a chart's view, without a toolkit: the extent of the data, the range that
// "Reset" shows, a zoom about a point, the part of a sorted series that is in view, the outline
// of bars and the step between the ticks of an axis. All in data units.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "base/chart.h"

namespace tarve {

struct SChartRange {
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

// The smallest and largest x and y over the points of every series whose x and y are both
// finite (0 to 1 on both axes when there is none), and whether an axis may be logarithmic:
// every x (y) of every series is finite and above 0, and there is at least one.
struct SChartExtent {
  double dMinX = 0, dMaxX = 1, dMinY = 0, dMaxY = 1;
  bool bCanLogX = false, bCanLogY = false;
};
SChartExtent ChartExtent(const SChart& chart);

// What "Reset" shows. A linear x axis spans the data exactly (half a unit either side of a
// single x); a logarithmic one from min / 1.2 to max x 1.2. A linear y axis always takes in 0,
// with 5% of the span above (and below, when the data go below 0); a logarithmic one from
// min / 1.5 to max x 1.5.
SChartRange FullRange(const SChartExtent& extent, bool bLogX, bool bLogY);

// The range after zooming now by dFactor (below 1 zooms in) about the point (dAtX, dAtY), which
// stays where it is; on a logarithmic axis the zoom is done on the logarithms. Nothing (no zoom)
// when the x span would shrink below 1e-12 of max(1, |now.xMax|).
std::optional<SChartRange> ZoomAbout(const SChartRange& now, double dAtX, double dAtY, double dFactor, bool bLogX,
                                     bool bLogY);

// The indices [first, end) of an ascending x that a view from dLo to dHi draws: the points
// inside and one more on each side, so that a line reaches the edges.
std::pair<size_t, size_t> VisibleSpan(std::span<const double> x, double dLo, double dHi);

// Half the width of the bars centred on x: 0.4 of the smallest gap between two different
// neighbours, so that bars never touch; with no such gap, 0.4 of a fifth of |x[0]| (or of 1
// when x[0] is 0 or there is no x).
double BarHalfWidth(std::span<const double> x);
// The outline of the bars as four corners a bar, from dBase up to y[i] and back.
std::vector<std::pair<double, double>> BarOutline(std::span<const double> x, std::span<const double> y,
                                                  double dBase);

// 1, 2 or 5 times a power of ten, at least dRaw (1 for a raw step that is not above 0).
double NiceStep(double dRaw);
// The tick interval for dSpan over dPixels of an axis, about one tick every dPixelsPerTick
// pixels (an axis not yet laid out, 50 pixels or less, counts as 500) and at least two ticks.
double TickStep(double dSpan, double dPixels, double dPixelsPerTick);
// The decimals a tick label of that interval needs, from 0 to 12.
int TickDecimals(double dStep);

}  // namespace tarve
