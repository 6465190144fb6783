#include "base/chart_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarve {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

SChart Chart(std::vector<std::pair<std::vector<double>, std::vector<double>>> series) {
  SChart chart;
  for (auto& [x, y] : series) chart.series.push_back({"s", SChartSeries::EKind::Line, std::move(x), std::move(y)});
  return chart;
}

void ExpectRange(const SChartRange& range, double xMin, double xMax, double yMin, double yMax) {
  EXPECT_DOUBLE_EQ(range.xMin, xMin);
  EXPECT_DOUBLE_EQ(range.xMax, xMax);
  EXPECT_DOUBLE_EQ(range.yMin, yMin);
  EXPECT_DOUBLE_EQ(range.yMax, yMax);
}

TEST(ChartExtent, TakesTheFinitePointsOfEverySeries) {
  // (NaN, 100) and (10, inf) are no points; the others span x 0.5 .. 4 and y -3 .. 7.
  const SChartExtent extent = ChartExtent(Chart({{{1, 2, NaN, 4}, {5, -3, 100, 2}}, {{0.5, 10}, {7, INF}}}));
  EXPECT_EQ(extent.dMinX, 0.5);
  EXPECT_EQ(extent.dMaxX, 4.0);
  EXPECT_EQ(extent.dMinY, -3.0);
  EXPECT_EQ(extent.dMaxY, 7.0);
  EXPECT_FALSE(extent.bCanLogX);  // a NaN
  EXPECT_FALSE(extent.bCanLogY);  // -3 and inf
}

TEST(ChartExtent, TheOuterBarsAreShownWhole) {
  // Bars on 2, 6, 10 are 0.4 x 4 = 1.6 wide each side: the x extent runs from 0.4 to 11.6.
  SChart chart = Chart({{{2, 6, 10}, {9, 1, 0}}});
  chart.series[0].eKind = SChartSeries::EKind::Bars;
  const SChartExtent extent = ChartExtent(chart);
  EXPECT_DOUBLE_EQ(extent.dMinX, 0.4);
  EXPECT_DOUBLE_EQ(extent.dMaxX, 11.6);
  EXPECT_EQ(extent.dMinY, 0.0);
  EXPECT_EQ(extent.dMaxY, 9.0);
}

TEST(ChartExtent, LogarithmicAxesNeedPositiveData) {
  const SChartExtent positive = ChartExtent(Chart({{{1, 10}, {2, 20}}, {{3}, {0.5}}}));
  EXPECT_TRUE(positive.bCanLogX);
  EXPECT_TRUE(positive.bCanLogY);
  EXPECT_EQ(positive.dMinY, 0.5);
  const SChartExtent zero = ChartExtent(Chart({{{0, 10}, {2, 20}}}));
  EXPECT_FALSE(zero.bCanLogX);
  EXPECT_TRUE(zero.bCanLogY);
  // No data: the unit square, and no logarithmic axis.
  const SChartExtent empty = ChartExtent(SChart{});
  EXPECT_EQ(empty.dMinX, 0.0);
  EXPECT_EQ(empty.dMaxX, 1.0);
  EXPECT_EQ(empty.dMinY, 0.0);
  EXPECT_EQ(empty.dMaxY, 1.0);
  EXPECT_FALSE(empty.bCanLogX);
  EXPECT_FALSE(empty.bCanLogY);
}

TEST(FullRange, LinearAxesTakeInZeroAndPadTheTop) {
  ExpectRange(FullRange({2, 10, 5, 25}, false, false), 2, 10, 0, 26.25);
  // A single x gets half a unit either side; data below 0 are padded below too.
  ExpectRange(FullRange({3, 3, -10, 30}, false, false), 2.5, 3.5, -12, 32);
  // All y at 0: a unit span.
  ExpectRange(FullRange({0, 4, 0, 0}, false, false), 0, 4, 0, 1.05);
}

TEST(FullRange, LogarithmicAxesWidenByAFactor) {
  ExpectRange(FullRange({1, 100, 3, 30}, true, true), 1 / 1.2, 120, 2, 45);
  ExpectRange(FullRange({1, 100, 3, 30}, true, false), 1 / 1.2, 120, 0, 31.5);
}

TEST(ZoomAbout, KeepsThePointUnderTheMouse) {
  auto in = ZoomAbout({0, 10, 0, 100}, 5, 50, 0.5, false, false);
  ASSERT_TRUE(in);
  ExpectRange(*in, 2.5, 7.5, 25, 75);
  auto out = ZoomAbout({0, 10, 0, 100}, 0, 0, 2.0, false, false);
  ASSERT_TRUE(out);
  ExpectRange(*out, 0, 20, 0, 200);
  // On a logarithmic x axis a decade each side of 10 becomes half a decade.
  auto log = ZoomAbout({1, 100, 0, 100}, 10, 50, 0.5, true, false);
  ASSERT_TRUE(log);
  ExpectRange(*log, std::sqrt(10.0), 10 * std::sqrt(10.0), 25, 75);
}

TEST(ZoomAbout, StopsBeforeTheSpanVanishes) {
  EXPECT_FALSE(ZoomAbout({0, 1e-12, 0, 1}, 0, 0, 0.5, false, false));
  EXPECT_FALSE(ZoomAbout({1e6, 1e6 + 1e-7, 0, 1}, 1e6, 0, 0.5, false, false));
  EXPECT_TRUE(ZoomAbout({0, 4e-12, 0, 1}, 0, 0, 0.5, false, false));
}

TEST(VisibleSpan, TheViewAndOnePointEachSide) {
  const std::vector<double> x{0, 1, 2, 3, 4, 5};
  using Span = std::pair<size_t, size_t>;
  EXPECT_EQ(VisibleSpan(x, 1.5, 3.5), (Span{1, 5}));
  EXPECT_EQ(VisibleSpan(x, 2, 3), (Span{1, 5}));
  EXPECT_EQ(VisibleSpan(x, -10, 100), (Span{0, 6}));
  EXPECT_EQ(VisibleSpan(x, 10, 20), (Span{5, 6}));
  EXPECT_EQ(VisibleSpan({}, 0, 1), (Span{0, 0}));
}

TEST(BarHalfWidth, FortyPercentOfTheSmallestGap) {
  struct SCase {
    std::vector<double> x;
    double dHalf;
  } const cases[] = {
      {{1, 2, 4}, 0.4},  {{3, 3, 5}, 0.8},  // equal neighbours are no gap
      {{5}, 0.4},        {{-10}, 0.8},      // a fifth of |x|
      {{0}, 0.4},        {{}, 0.4},
  };
  for (const SCase& c : cases) EXPECT_DOUBLE_EQ(BarHalfWidth(c.x), c.dHalf) << c.x.size();
}

TEST(BarOutline, FourCornersABarFromTheBase) {
  const auto outline = BarOutline(std::vector<double>{1, 3}, std::vector<double>{2, 5}, 0.5);
  const std::vector<std::pair<double, double>> expected{{0.2, 0.5}, {0.2, 2}, {1.8, 2}, {1.8, 0.5},
                                                        {2.2, 0.5}, {2.2, 5}, {3.8, 5}, {3.8, 0.5}};
  ASSERT_EQ(outline.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_DOUBLE_EQ(outline[i].first, expected[i].first) << i;
    EXPECT_DOUBLE_EQ(outline[i].second, expected[i].second) << i;
  }
}

TEST(Ticks, OneTwoOrFiveTimesAPowerOfTen) {
  EXPECT_DOUBLE_EQ(NiceStep(0.3), 0.5);
  EXPECT_DOUBLE_EQ(NiceStep(7), 10);
  EXPECT_DOUBLE_EQ(NiceStep(1), 1);
  EXPECT_DOUBLE_EQ(NiceStep(0.02), 0.02);
  EXPECT_DOUBLE_EQ(NiceStep(150), 200);
  for (double d : {0.0, -1.0, NaN, INF}) EXPECT_EQ(NiceStep(d), 1.0) << d;
  // 500 pixels at 100 a tick: 5 ticks over 100 is 20.
  EXPECT_DOUBLE_EQ(TickStep(100, 500, 100), 20);
  // An axis not laid out counts as 500 pixels: 4.5 ticks, 22.2 rounds up to 50.
  EXPECT_DOUBLE_EQ(TickStep(100, 0, 110), 50);
  // At least two ticks.
  EXPECT_DOUBLE_EQ(TickStep(1, 100, 110), 0.5);
  EXPECT_EQ(TickDecimals(0.5), 1);
  EXPECT_EQ(TickDecimals(20), 0);
  EXPECT_EQ(TickDecimals(0.001), 3);
  EXPECT_EQ(TickDecimals(0.02), 2);
  EXPECT_EQ(TickDecimals(1e-20), 12);
}

}  // namespace
}  // namespace tarve
