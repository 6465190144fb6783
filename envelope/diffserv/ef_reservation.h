// The optimal Expedited Forwarding reservation of a trace for a delay D over a path of H hops
// with error term Etot: the rate R at which the EF rate H x B / (D - Etot) that the trace's
// burst B = sigma(R) needs equals R itself, found by bisection on the rate with the largest
// backlog of a queue drained at the probed rate.
//
// Rates in b/s, bursts in bits, D and Etot in seconds. It does not allocate: the sequence
// file calls it once per piece of the trace.
#pragma once

#include <cstdint>
#include <span>

namespace tarve {

// -1, with no output set, when D < Etot or when H / (D - Etot) is above the peak rate.
// Otherwise the bisection over [0, peak] stops after 1001 iterations or when R and the probed
// rate have equal integer parts; pdB and the returned R are those of the last iteration.
double OptimalEFReservationTrace(std::span<const double> samples, double pdInterval, double pdD, double& pdB,
                                 double pdPeak, double pdEtot, uint32_t puHops, uint32_t& puIterations);

}  // namespace tarve
