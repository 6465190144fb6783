// The charts of a network simulation, without a toolkit: from a run's channel table, each
// channel's delay distribution and, for sample-driven channels, its figures per sample
// interval; after a sweep, the REDUCED INFO columns against the swept variable.
//
// Every time and delay axis is in seconds (the chart window gives it its prefix: ms, us);
// the statistics hold nanoseconds and the delay bound and interval length microseconds.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/chart.h"
#include "netsim/channel_stats.h"
#include "netsim/reports.h"

namespace tarve {

// Messages per delay class (Bars), each bar on the middle of its class: class i holds the
// delays from D x i / classes up to D x (i + 1) / classes (the last one also every delay of D
// or more), so its bar stands at D x (i + 0.5) / classes. None when the channel has no
// distribution, received nothing or has D = 0.
std::optional<SChart> DelayDistributionChart(const CChannelStats& stats);

// The intervals charted are those the channel's report lists: 0 to the last interval, when
// the channel has interval records and the last interval is not 0. Interval i holds the times
// from start + i x T up to start + (i + 1) x T (start = the time of the RESV, 0 without
// signalling). None otherwise.
//
// Bits generated, sent and received per interval, and the interval's quota (dashed), as
// steps over the interval's time span.
std::optional<SChart> IntervalBitsChart(const CChannelStats& stats);
// The maximum, mean and minimum delay of the messages received in each interval, a point on
// the middle of the interval; intervals that received nothing have no point.
std::optional<SChart> IntervalDelayChart(const CChannelStats& stats);

// The charts of every channel of the table in channel order: its delay distribution, then
// its bits and delays per interval, each when there is one.
std::vector<SChart> ChannelCharts(const CChannelTable& table);

// After a sweep, with the names of its iteration variables (in declaration order): the mean
// delay, the maximum delay and the messages received of each channel against the first
// variable, one curve per channel, or with two variables one per channel and value of the
// second ("Channel 2, B=x"), its points in run order. When every value of the first variable
// is a number the x axis shows it; otherwise the values are numbered 1, 2, ... in the order
// they first appear. None without a variable or without any row.
std::vector<SChart> SweepCharts(std::span<const SReducedRun> runs, std::span<const std::string> names);

}  // namespace tarve
