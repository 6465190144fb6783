// What a chart shows, without a toolkit: the libraries build these from their results and
// the chart window draws them. Units belong in the axis titles ("Time (s)", "Rate (b/s)").
#pragma once

#include <string>
#include <vector>

namespace tarve {

struct SChartSeries {
  // Line: the points joined in order. Points: markers only. Steps: y[i] holds from x[i] to
  // x[i+1] (the last point closes the curve). Bars: a bar of height y[i] centred on x[i].
  enum class EKind { Line, Points, Steps, Bars };
  std::string strName;  // legend text
  EKind eKind = EKind::Line;
  std::vector<double> x, y;
  bool bDashed = false;  // drawn dashed: reference lines (peak, mean, a tangent)
};

struct SChart {
  std::string strTitle;
  std::string strXTitle, strYTitle;  // with units
  bool bLogX = false, bLogY = false;  // the initial choice; the window lets the user switch
  std::vector<SChartSeries> series;
};

}  // namespace tarve
