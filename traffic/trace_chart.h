// The chart of a loaded trace: rate against time as steps, with the peak and the mean.
#pragma once

#include "base/chart.h"
#include "traffic/trace.h"

namespace tarve {

// Series 0 "Rate": sample i holds from i * interval to (i + 1) * interval; a last point at
// the trace's end (muNumFrames * interval) closes the steps. Series 1 "Peak 786 kb/s" and 2
// "Mean 480 kb/s" (the value in the legend):
// dashed horizontal lines over the whole trace at the trace's peak and mean.
SChart TraceRateChart(const CTrace& trace);

}  // namespace tarve
