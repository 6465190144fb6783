/*
 * Turns channel statistics and the results of parameter sweeps into chart descriptions, with times
 * converted to seconds. ChannelCharts runs the three single-channel builders on each channel that
 * has an entry and keeps the charts they return; a builder without data returns nullopt.
 * SweepCharts works across runs instead, collecting their rows into curves that appear in three
 * parallel charts. In each series x and y grow together, so point i is x[i] with y[i].
 */
#include "netsim/net_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/format.h"

namespace tarve {

namespace {

constexpr double NS_PER_S = 1e9;
constexpr double US_PER_S = 1e6;

// The number of interval records the charts use (the rows of the report's interval table).
size_t ChartedIntervals(const CChannelStats& stats) {
  // muLastInterval is an index, so 9 means ten records. It is widened before the 1 is added so
  // that the sum cannot wrap, and the minimum keeps the loops of the charts inside mIntervals.
  if (!stats.HasIntervalRecords() || stats.muLastInterval == 0) return 0;
  return std::min<size_t>(size_t{stats.muLastInterval} + 1, stats.mIntervals.size());
}

// The time (s) at which interval position dPosition (i, or i + 0.5 for its middle) begins.
double IntervalTime(const CChannelStats& stats, double dPosition) {
  // The start is in ns and the interval length in us, hence the factor 1000: from start 0 with
  // intervals of 10000 us, position 2.5 gives 0.025 s.
  const double dStartNs = static_cast<double>(stats.miStart);
  return (dStartNs + dPosition * static_cast<double>(stats.muIntervalLength) * 1000.0) / NS_PER_S;
}

// A value as a number when the whole text is one.
std::optional<double> Number(const std::string& strText) {
  // Empty text needs its own test, since strtod would stop at the terminator and the text would
  // pass as 0. Trailing characters, as in "10ms", and infinite or NaN results are refused as well.
  if (strText.empty()) return std::nullopt;
  char* pEnd = nullptr;
  const double d = std::strtod(strText.c_str(), &pEnd);
  if (*pEnd != '\0' || !std::isfinite(d)) return std::nullopt;
  return d;
}

// The fallback string is static because a reference to it is returned. A run without a value for
// the variable reads as empty text, which Number refuses.
const std::string& IterationValue(const SReducedRun& run, size_t uVariable) {
  static const std::string EMPTY;
  return uVariable < run.iteration.size() ? run.iteration[uVariable] : EMPTY;
}

}  // namespace

std::optional<SChart> DelayDistributionChart(const CChannelStats& stats) {
  if (!stats.HasDistribution() || stats.muReceived == 0 || stats.muDelayBound == 0) return std::nullopt;
  SChart chart;
  chart.strTitle = Format("Channel %u: delay distribution, D = %u us", stats.muChannel, stats.muDelayBound);
  chart.strXTitle = "Delay (s)";
  chart.strYTitle = "Messages per delay class";
  SChartSeries bars{Format("Channel %u, messages", stats.muChannel), SChartSeries::EKind::Bars, {}, {}};
  // The middle of class i, D (2i + 1) / (2 classes) us, rounded once.
  const double dBound = static_cast<double>(stats.muDelayBound);
  // For D = 1000 us and 10 classes, class 3 lies at 1000 x 7 / 20000000 = 0.00035 s.
  const double dDivisor = 2.0 * static_cast<double>(stats.muClasses) * US_PER_S;
  for (size_t i = 0; i < stats.mDistribution.size(); ++i) {
    bars.x.push_back(dBound * static_cast<double>(2 * i + 1) / dDivisor);
    bars.y.push_back(static_cast<double>(stats.mDistribution[i]));
  }
  chart.series.push_back(std::move(bars));
  return chart;
}

std::optional<SChart> IntervalBitsChart(const CChannelStats& stats) {
  const size_t uIntervals = ChartedIntervals(stats);
  if (uIntervals == 0) return std::nullopt;
  SChart chart;
  chart.strTitle = Format("Channel %u: bits per interval", stats.muChannel);
  chart.strXTitle = "Time (s)";
  chart.strYTitle = "Bits per interval (bits)";
  struct SColumn {
    const char* pszName;  // after the channel
    uint32_t SIntervalRecord::*pField;
    bool bDashed;
  };
  // Each row makes one curve, its field picked through the member pointer.
  static constexpr SColumn COLUMNS[] = {
      {"bits generated", &SIntervalRecord::muBitsGenerated, false},
      {"bits sent", &SIntervalRecord::muBitsSent, false},
      {"bits received", &SIntervalRecord::muBitsReceived, false},
      {"bits allowed", &SIntervalRecord::muBitsAllowed, true},
  };
  for (const SColumn& column : COLUMNS) {
    // Interval i holds from its start to the next one's; a last point at the end of the last
    // interval closes the steps.
    SChartSeries steps{Format("Channel %u, %s", stats.muChannel, column.pszName), SChartSeries::EKind::Steps, {}, {}};
    steps.bDashed = column.bDashed;
    for (size_t i = 0; i <= uIntervals; ++i) {
      steps.x.push_back(IntervalTime(stats, static_cast<double>(i)));
      // Three intervals give four points: the index is held at 2 for the last one, which repeats
      // that record's value at the closing time.
      const SIntervalRecord& record = stats.mIntervals[std::min(i, uIntervals - 1)];
      steps.y.push_back(static_cast<double>(record.*column.pField));
    }
    chart.series.push_back(std::move(steps));
  }
  return chart;
}

std::optional<SChart> IntervalDelayChart(const CChannelStats& stats) {
  const size_t uIntervals = ChartedIntervals(stats);
  if (uIntervals == 0) return std::nullopt;
  SChart chart;
  chart.strTitle = Format("Channel %u: delay per interval", stats.muChannel);
  chart.strXTitle = "Time (s)";
  chart.strYTitle = "Delay (s)";
  SChartSeries maximum{Format("Channel %u, maximum delay", stats.muChannel), SChartSeries::EKind::Line, {}, {}};
  SChartSeries mean{Format("Channel %u, mean delay", stats.muChannel), SChartSeries::EKind::Line, {}, {}};
  SChartSeries minimum{Format("Channel %u, minimum delay", stats.muChannel), SChartSeries::EKind::Line, {}, {}};
  for (size_t i = 0; i < uIntervals; ++i) {
    const SIntervalRecord& record = stats.mIntervals[i];
    // An interval without received messages has no delay to show, so it adds no point to any of
    // the three series. If all are empty, the chart is still returned, with empty series.
    if (record.muReceived == 0) continue;
    const double dTime = IntervalTime(stats, static_cast<double>(i) + 0.5);
    for (SChartSeries* pSeries : {&maximum, &mean, &minimum}) pSeries->x.push_back(dTime);
    maximum.y.push_back(record.mdMaxDelay / NS_PER_S);
    mean.y.push_back(record.mdMeanDelay / NS_PER_S);
    minimum.y.push_back(record.mdMinDelay / NS_PER_S);
  }
  chart.series.push_back(std::move(maximum));
  chart.series.push_back(std::move(mean));
  chart.series.push_back(std::move(minimum));
  return chart;
}

std::vector<SChart> ChannelCharts(const CChannelTable& table) {
  std::vector<SChart> charts;
  for (uint32_t uChannel = 0; uChannel < CChannelTable::CHANNELS; ++uChannel) {
    const CChannelStats* pStats = table.Entry(uChannel);
    if (pStats == nullptr) continue;
    // The order here is the order of a channel's charts in the result.
    for (auto build : {DelayDistributionChart, IntervalBitsChart, IntervalDelayChart}) {
      if (std::optional<SChart> chart = build(*pStats)) charts.push_back(std::move(*chart));
    }
  }
  return charts;
}

// Gives either no charts or exactly three, which hold the same curves in the same order. Variables
// after the second are not looked at, so runs that differ only there add points to the same curve
// at the same x.
std::vector<SChart> SweepCharts(std::span<const SReducedRun> runs, std::span<const std::string> names) {
  if (names.empty()) return {};
  bool bAnyRow = false;
  for (const SReducedRun& run : runs) bAnyRow = bAnyRow || !run.rows.empty();
  if (!bAnyRow) return {};

  // The x of each run: the first variable's value, or its number in order of appearance.
  std::vector<double> vdX;
  bool bNumbers = true;
  for (const SReducedRun& run : runs) {
    const std::optional<double> d = Number(IterationValue(run, 0));
    bNumbers = bNumbers && d.has_value();
    vdX.push_back(d.value_or(0.0));
  }
  if (!bNumbers) {
    // One value that is not a number switches every run to numbering: "fast", "slow", "fast"
    // become 1, 2, 1, and "10", "20", "auto" become 1, 2, 3.
    std::vector<std::string> seen;
    for (size_t r = 0; r < runs.size(); ++r) {
      const std::string& strValue = IterationValue(runs[r], 0);
      auto it = std::find(seen.begin(), seen.end(), strValue);
      if (it == seen.end()) it = seen.insert(seen.end(), strValue);
      vdX[r] = static_cast<double>(it - seen.begin() + 1);
    }
  }

  // The curves: one per channel, or per channel and value of the second variable, by channel
  // and then in the order the second values first appear.
  const bool bSecond = names.size() >= 2;
  struct SCurve {
    uint32_t uChannel;
    std::string strSecond;
    SChartSeries mean, maximum, received;
  };
  std::vector<SCurve> curves;
  for (size_t r = 0; r < runs.size(); ++r) {
    // The conditional yields a temporary string, which the reference keeps alive until the end of
    // this pass.
    const std::string& strSecond = bSecond ? IterationValue(runs[r], 1) : std::string();
    for (const SReducedRow& row : runs[r].rows) {
      auto it = std::find_if(curves.begin(), curves.end(), [&](const SCurve& c) {
        return c.uChannel == row.uChannel && c.strSecond == strSecond;
      });
      if (it == curves.end()) {
        SCurve curve{row.uChannel, strSecond, {}, {}, {}};
        curve.mean.strName = bSecond ? Format("Channel %u, %s=%s", row.uChannel, names[1].c_str(), strSecond.c_str())
                                     : Format("Channel %u", row.uChannel);
        curve.maximum.strName = curve.received.strName = curve.mean.strName;
        curves.push_back(std::move(curve));
        // The push may have moved the vector's storage, so the iterator is taken anew.
        it = curves.end() - 1;
      }
      // Points stay in the order of the runs; nothing sorts them by x.
      it->mean.x.push_back(vdX[r]);
      it->mean.y.push_back(row.dMeanDelay / NS_PER_S);
      it->maximum.x.push_back(vdX[r]);
      it->maximum.y.push_back(row.dMaxDelay / NS_PER_S);
      it->received.x.push_back(vdX[r]);
      it->received.y.push_back(static_cast<double>(row.uReceived));
    }
  }
  // Only channels are compared, so the sort must be stable to keep the second values in order of
  // appearance.
  std::stable_sort(curves.begin(), curves.end(),
                   [](const SCurve& a, const SCurve& b) { return a.uChannel < b.uChannel; });

  const std::string strX = bNumbers ? names[0] : names[0] + ", value number";
  SChart mean, maximum, received;
  mean.strTitle = "Mean delay";
  mean.strYTitle = "Mean delay (s)";
  maximum.strTitle = "Maximum delay";
  maximum.strYTitle = "Maximum delay (s)";
  received.strTitle = "Delivered messages";
  received.strYTitle = "Messages received";
  for (SChart* pChart : {&mean, &maximum, &received}) pChart->strXTitle = strX;
  for (SCurve& curve : curves) {
    mean.series.push_back(std::move(curve.mean));
    maximum.series.push_back(std::move(curve.maximum));
    received.series.push_back(std::move(curve.received));
  }
  return {mean, maximum, received};
}

}  // namespace tarve
