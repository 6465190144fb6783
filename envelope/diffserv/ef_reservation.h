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

#include "envelope/reservation/optimal_reservation.h"
#include "equations/network_path.h"

namespace tarve {

// Etot and H are the path's; the result's sigma is the burst B. NO_RESERVATION (R = -1) when
// D < Etot or when H / (D - Etot) is above the peak rate. Otherwise the bisection over
// [0, peak] stops after 1001 iterations or when R and the probed rate have equal integer
// parts; B and R are those of the last iteration.
SReservation OptimalEFReservationTrace(std::span<const double> samples, double dInterval, double dD, double dPeak,
                                       const SNetworkPath& path);

}  // namespace tarve
