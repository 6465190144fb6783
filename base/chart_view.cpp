/*
 * Turns chart data into the numbers a view draws with, keeping no state between calls. ChartExtent
 * gives bounds that FullRange widens into a starting range, and ZoomAbout derives one range from
 * another. BarHalfWidth serves both ChartExtent and BarOutline, so the extent and the drawn bars
 * agree. TickStep rounds through NiceStep.
 */
#include "base/chart_view.h"

#include <algorithm>
#include <cmath>

namespace tarve {
namespace {

// NaN fails the first test and infinity the second. With no values at all the answer is false.
bool AllPositive(const SChart& chart, bool bX) {
  bool bAny = false;
  for (const SChartSeries& s : chart.series)
    for (double d : bX ? s.x : s.y) {
      if (!(d > 0.0) || !std::isfinite(d)) return false;
      bAny = true;
    }
  return bAny;
}

}  // namespace

SChartExtent ChartExtent(const SChart& chart) {
  SChartExtent extent;
  bool bFirst = true;
  for (const SChartSeries& s : chart.series) {
    const size_t n = std::min(s.x.size(), s.y.size());
    // A bar reaches half its width each side of its x: the whole of the outer bars is shown.
    const double dHalf = s.eKind == SChartSeries::EKind::Bars ? BarHalfWidth(std::span(s.x.data(), n)) : 0.0;
    for (size_t i = 0; i < n; ++i) {
      if (!std::isfinite(s.x[i]) || !std::isfinite(s.y[i])) continue;
      // The first usable point must replace the 0 to 1 defaults: data from 5 to 9 would otherwise
      // report a minimum of 0.
      if (bFirst) {
        extent.dMinX = s.x[i] - dHalf;
        extent.dMaxX = s.x[i] + dHalf;
        extent.dMinY = extent.dMaxY = s.y[i];
        bFirst = false;
      }
      extent.dMinX = std::min(extent.dMinX, s.x[i] - dHalf);
      extent.dMaxX = std::max(extent.dMaxX, s.x[i] + dHalf);
      extent.dMinY = std::min(extent.dMinY, s.y[i]);
      extent.dMaxY = std::max(extent.dMaxY, s.y[i]);
    }
  }
  extent.bCanLogX = AllPositive(chart, true);
  extent.bCanLogY = AllPositive(chart, false);
  return extent;
}

SChartRange FullRange(const SChartExtent& extent, bool bLogX, bool bLogY) {
  SChartRange range;
  if (bLogX) {
    range.xMin = extent.dMinX / 1.2;
    range.xMax = extent.dMaxX * 1.2;
  } else {
    range.xMin = extent.dMinX;
    range.xMax = extent.dMaxX;
    if (!(range.xMax > range.xMin)) {
      range.xMin -= 0.5;
      range.xMax += 0.5;
    }
  }
  if (bLogY) {
    range.yMin = extent.dMinY / 1.5;
    range.yMax = extent.dMaxY * 1.5;
  } else {
    // Data from -4 to 6 span 10, so the pad is 0.5 and the range -4.5 to 6.5; data from 2 to 10
    // give 0 to 10.5.
    double dLo = std::min(0.0, extent.dMinY), dHi = std::max(0.0, extent.dMaxY);
    if (!(dHi > dLo)) dHi = dLo + 1.0;
    double dPad = (dHi - dLo) * 0.05;
    range.yMin = dLo < 0.0 ? dLo - dPad : dLo;
    range.yMax = dHi + dPad;
  }
  return range;
}

std::optional<SChartRange> ZoomAbout(const SChartRange& now, double dAtX, double dAtY, double dFactor, bool bLogX,
                                     bool bLogY) {
  // Scaling both distances from dAt keeps its relative place: 0 to 10 about 4 with factor 0.5
  // gives 2 to 7, with 4 still 40% along. On a logarithmic axis the bounds and dAt must be above
  // 0.
  auto zoom = [dFactor](double dLo, double dHi, double dAt, bool bLog, double& dNewLo, double& dNewHi) {
    if (bLog) {
      dLo = std::log10(dLo), dHi = std::log10(dHi), dAt = std::log10(dAt);
    }
    dNewLo = dAt - (dAt - dLo) * dFactor;
    dNewHi = dAt + (dHi - dAt) * dFactor;
    if (bLog) {
      dNewLo = std::pow(10.0, dNewLo), dNewHi = std::pow(10.0, dNewHi);
    }
  };
  SChartRange next;
  zoom(now.xMin, now.xMax, dAtX, bLogX, next.xMin, next.xMax);
  zoom(now.yMin, now.yMax, dAtY, bLogY, next.yMin, next.yMax);
  if ((next.xMax - next.xMin) < 1e-12 * std::max(1.0, std::fabs(now.xMax))) return std::nullopt;
  return next;
}

std::pair<size_t, size_t> VisibleSpan(std::span<const double> x, double dLo, double dHi) {
  const size_t n = x.size();
  size_t uFirst = static_cast<size_t>(std::lower_bound(x.begin(), x.end(), dLo) - x.begin());
  size_t uEnd = static_cast<size_t>(std::upper_bound(x.begin(), x.end(), dHi) - x.begin());
  // For x = 0, 1, 2, 3, 4 and a view from 1.5 to 2.5 the searches give [2, 3), widened here to [1,
  // 4).
  uFirst = uFirst > 0 ? uFirst - 1 : 0;
  uEnd = std::min(n, uEnd + 1);
  if (uEnd < uFirst) uEnd = uFirst;
  return {uFirst, uEnd};
}

double BarHalfWidth(std::span<const double> x) {
  const size_t m = x.size();
  double dGap = 0.0;
  for (size_t i = 1; i < m; ++i) {
    double d = std::fabs(x[i] - x[i - 1]);
    // A repeated x gives a gap of 0, which is skipped or the bars would have no width. For x = 0,
    // 2, 3 the half width is 0.4.
    if (d > 0.0 && (dGap == 0.0 || d < dGap)) dGap = d;
  }
  if (dGap == 0.0) dGap = m > 0 && x[0] != 0.0 ? std::fabs(x[0]) * 0.2 : 1.0;
  return dGap * 0.4;
}

std::vector<std::pair<double, double>> BarOutline(std::span<const double> x, std::span<const double> y,
                                                  double dBase) {
  const size_t m = std::min(x.size(), y.size());
  const double dHalf = BarHalfWidth(x.first(m));
  std::vector<std::pair<double, double>> points;
  points.reserve(4 * m);
  for (size_t i = 0; i < m; ++i) {
    points.emplace_back(x[i] - dHalf, dBase);
    points.emplace_back(x[i] - dHalf, y[i]);
    points.emplace_back(x[i] + dHalf, y[i]);
    points.emplace_back(x[i] + dHalf, dBase);
  }
  return points;
}

double NiceStep(double dRaw) {
  if (!(dRaw > 0.0) || !std::isfinite(dRaw)) return 1.0;
  double dPow = std::pow(10.0, std::floor(std::log10(dRaw)));
  // A raw step of 0.03 has the power 0.01 and gives 0.05. The tolerance keeps a step that rounding
  // left just above 2 from jumping to 5.
  for (double d : {1.0, 2.0, 5.0, 10.0})
    if (d * dPow >= dRaw * (1.0 - 1e-9)) return d * dPow;
  return 10.0 * dPow;
}

double TickStep(double dSpan, double dPixels, double dPixelsPerTick) {
  double dTicks = std::max(2.0, (dPixels > 50.0 ? dPixels : 500.0) / dPixelsPerTick);
  return NiceStep(dSpan / dTicks);
}

int TickDecimals(double dStep) {
  // A step of 0.05 has a logarithm of about -1.3, floored to -2: two decimals. The step must be
  // above 0.
  int iDecimals = std::max(0, -static_cast<int>(std::floor(std::log10(dStep) + 1e-9)));
  return std::min(iDecimals, 12);
}

}  // namespace tarve
