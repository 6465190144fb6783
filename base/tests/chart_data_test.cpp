/*
 * Tests the functions that prepare chart data: thinning a series to a number of columns, labels
 * and axis titles with SI prefixes, and CSV export. The thinning tests build large inputs with
 * known extremes and look for them in the output, while the label, axis and CSV tests compare with
 * exact text. Numbers in the CSV are also read back, to show that they lose nothing.
 */
#include "base/chart_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarve {
namespace {

// Every column of the input keeps its lowest and its highest value among the output points.
TEST(DecimateMinMax, KeepsEachColumnsExtremesAndEnds) {
  // About 333 points fall in a column, so most of them must go.
  const size_t n = 100000, uColumns = 300;
  std::vector<double> x(n), y(n);
  for (size_t i = 0; i < n; ++i) {
    x[i] = 0.04 * static_cast<double>(i);
    y[i] = std::sin(static_cast<double>(i) * 0.37) * 1000.0 + static_cast<double>(i % 97);
  }
  SDecimated d = DecimateMinMax(x, y, uColumns);
  ASSERT_EQ(d.x.size(), d.y.size());
  // Two points a column, lowest and highest, plus the first and last of the input: at most 602
  // here.
  EXPECT_LE(d.x.size(), 2 * uColumns + 2);
  EXPECT_GE(d.x.size(), 2 * uColumns - 2);
  EXPECT_EQ(d.x.front(), x.front());
  EXPECT_EQ(d.y.front(), y.front());
  EXPECT_EQ(d.x.back(), x.back());
  EXPECT_EQ(d.y.back(), y.back());
  EXPECT_TRUE(std::is_sorted(d.x.begin(), d.x.end()));
  // Per column, the extremes of the input appear in the output (same x, same y).
  const double dSpan = x.back() - x.front();
  // The start values lie outside the data, so a column that received no output point keeps them
  // and fails the comparison below.
  std::vector<double> inMin(uColumns, 1e300), inMax(uColumns, -1e300), outMin(uColumns, 1e300), outMax(uColumns, -1e300);
  // The last x gives exactly uColumns, one past the end, so it is clamped into the last column.
  auto col = [&](double dX) { return std::min(uColumns - 1, static_cast<size_t>((dX - x.front()) / dSpan * uColumns)); };
  for (size_t i = 0; i < n; ++i) {
    inMin[col(x[i])] = std::min(inMin[col(x[i])], y[i]);
    inMax[col(x[i])] = std::max(inMax[col(x[i])], y[i]);
  }
  for (size_t i = 0; i < d.x.size(); ++i) {
    outMin[col(d.x[i])] = std::min(outMin[col(d.x[i])], d.y[i]);
    outMax[col(d.x[i])] = std::max(outMax[col(d.x[i])], d.y[i]);
  }
  for (size_t c = 0; c < uColumns; ++c) {
    EXPECT_EQ(outMin[c], inMin[c]) << "column " << c;
    EXPECT_EQ(outMax[c], inMax[c]) << "column " << c;
  }
  // Every output point is an input point.
  for (size_t i = 0; i < d.x.size(); i += 37) {
    // x was made as 0.04 * i; dividing and rounding gets the index back despite floating-point
    // error.
    size_t k = static_cast<size_t>(std::llround(d.x[i] / 0.04));
    EXPECT_EQ(d.y[i], y[k]);
  }
}

TEST(DecimateMinMax, SingleSpikeAndDipSurvive) {
  // With 2000 columns, 500 points share a column, so taking every 500th point or averaging would
  // lose a single spike.
  std::vector<double> x(1000000), y(1000000, 5.0);
  for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i);
  y[123457] = 9e6;
  y[876543] = -3.0;
  SDecimated d = DecimateMinMax(x, y, 2000);
  EXPECT_LE(d.x.size(), 4002u);
  auto itPeak = std::find(d.y.begin(), d.y.end(), 9e6);
  ASSERT_NE(itPeak, d.y.end());
  EXPECT_EQ(d.x[static_cast<size_t>(itPeak - d.y.begin())], 123457.0);
  EXPECT_NE(std::find(d.y.begin(), d.y.end(), -3.0), d.y.end());
}

TEST(DecimateMinMax, UnsortedXDecimatesByIndex) {
  std::vector<double> x(5000), y(5000, 1.0);
  // 7919 and 5000 have no common factor, so x takes each value from 0 to 4999 once, out of order.
  // Columns cut by x would need sorted data.
  for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>((i * 7919) % 5000);
  y[4321] = 50.0;
  SDecimated d = DecimateMinMax(x, y, 100);
  EXPECT_LE(d.x.size(), 202u);
  EXPECT_NE(std::find(d.y.begin(), d.y.end(), 50.0), d.y.end());
  EXPECT_EQ(d.x.back(), x.back());
}

TEST(DecimateMinMax, SmallInputsComeBackUnchanged) {
  std::vector<double> x = {0, 1, 2, 3, 4}, y = {3, 1, 4, 1, 5};
  // Zero columns must not divide by zero or drop the data; 3 columns could hold 6 points, more
  // than the 5 given.
  for (size_t uColumns : {size_t{0}, size_t{3}, size_t{100}}) {
    SDecimated d = DecimateMinMax(x, y, uColumns);
    EXPECT_EQ(d.x, x);
    EXPECT_EQ(d.y, y);
  }
  SDecimated e = DecimateMinMax({}, {}, 10);
  EXPECT_TRUE(e.x.empty());
}

TEST(SiLabel, PrefixesAndDigits) {
  struct {
    double d;
    const char* pszUnit;
    int iDigits;
    const char* pszWant;
  } cases[] = {
      {12.5e6, "b/s", 3, "12.5 Mb/s"}, {800e3, "b/s", 3, "800 kb/s"}, {3200, "bits", 3, "3.2 kbits"},
      {0.04, "s", 3, "40 ms"},         {3600, "s", 3, "3600 s"},      {12.36, "s", 4, "12.36 s"},
      {0, "b/s", 3, "0 b/s"},          {-1500, "b/s", 3, "-1.5 kb/s"}, {999.7e3, "b/s", 3, "1 Mb/s"},
      {786504, "b/s", 4, "786.5 kb/s"}, {42, "", 3, "42"},            {2e-6, "s", 3, "2 \xC2\xB5s"},
      {std::numeric_limits<double>::quiet_NaN(), "b/s", 3, "-"},
  };
  // The cases fix the edges: 999.7e3 rounds to 1000 at three digits and so moves up to "1 Mb/s",
  // seconds get no prefix above 1 (3600 s), and NaN becomes "-". The micro sign is expected as its
  // two UTF-8 bytes.
  for (const auto& c : cases) EXPECT_EQ(SiLabel(c.d, c.pszUnit, c.iDigits), c.pszWant) << c.d;
}

TEST(SiAxisScale, PrefixInTheTitle) {
  struct {
    const char* pszTitle;
    double dMin, dMax;
    const char* pszWant;
    double dFactor;
  } cases[] = {
      {"Rate (b/s)", 0, 12e6, "Rate (Mb/s)", 1e6}, {"Rate (b/s)", 0, 800, "Rate (b/s)", 1},
      {"Time (s)", 0, 7200, "Time (s)", 1},        {"Delay (s)", 0, 0.02, "Delay (ms)", 1e-3},
      {"Share (%)", 0, 1e5, "Share (%)", 1},       {"Count", 0, 1e6, "Count", 1},
      {"Burst (bits)", -2e4, 1e3, "Burst (kbits)", 1e3},
  };
  for (const auto& c : cases) {
    // The larger magnitude of the two ends picks the prefix: -2e4 outweighs 1e3 and gives kbits. A
    // percentage, or a title without a unit, stays unscaled, and so do long times in seconds.
    SAxisScale s = SiAxisScale(c.pszTitle, c.dMin, c.dMax);
    EXPECT_EQ(s.strTitle, c.pszWant);
    EXPECT_DOUBLE_EQ(s.dFactor, c.dFactor);
  }
}

TEST(ChartCsv, OneBlockPerSeriesWithExactNumbers) {
  SChart chart;
  chart.strXTitle = "Time (s)";
  // The comma in the title makes the CSV quote that field; a blank line separates the two blocks.
  chart.strYTitle = "Rate, shaped (b/s)";
  chart.series.push_back({"Rate", SChartSeries::EKind::Steps, {0.0, 0.04, 0.08}, {786504, 0.1, 1e21}});
  chart.series.push_back({"Peak", SChartSeries::EKind::Line, {0, 0.08}, {786504, 786504}, true});
  EXPECT_EQ(ChartCsv(chart),
            "# Rate\nTime (s),\"Rate, shaped (b/s)\"\n0,786504\n0.04,0.1\n0.08,1e+21\n"
            "\n# Peak\nTime (s),\"Rate, shaped (b/s)\"\n0,786504\n0.08,786504\n");
  SChart one;
  one.series.push_back({"s", SChartSeries::EKind::Line, {1.0 / 3.0}, {2.0 / 3.0}});
  std::string str = ChartCsv(one);
  // The text ends in a newline; starting the search before it finds the break ahead of the last
  // row.
  size_t uLine = str.rfind('\n', str.size() - 2);
  std::string strNums = str.substr(uLine + 1);
  // Neither third has a finite binary or decimal form, so equality holds only if enough digits
  // were written.
  EXPECT_EQ(std::strtod(strNums.c_str(), nullptr), 1.0 / 3.0);
  EXPECT_EQ(std::strtod(strNums.substr(strNums.find(',') + 1).c_str(), nullptr), 2.0 / 3.0);
}

}  // namespace
}  // namespace tarve
