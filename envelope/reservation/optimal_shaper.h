// The optimal shaper reservation: the smallest common rate R = rho_s = rho_n at which a
// token-bucket shaper (R, sigma_s) in front of the network, whose own bucket is 0, meets the
// delay D end to end. The total delay at rate rho on point i is the shaper's
// (E_i - rho x T_i) / rho plus the network's (M + Ctot) / rho + Dtot.
//
// Units as in reservation.h; the result's sigma is the shaper's sigma_s. None of these
// allocates.
#pragma once

#include <cstdint>
#include "envelope/points/envelope_points.h"
#include "envelope/reservation/optimal_reservation.h"
#include "equations/network_path.h"

namespace tarve {

// Bisection over the points on the total delay, then R = (E_k + Ctot + M) / (D - Dtot + T_k)
// and sigma_s = E_k - R x T_k on point k = hi. NO_RESERVATION (R = -1) when D < Dtot or when
// even the peak rate gives the network alone a delay above D.
SReservation OptimalShaperEP(const CEnvelopePoints& ep, double dD, const SNetworkPath& path);

// OptimalShaperEP, or, when it has no solution or sigma_s is below M, sigma_s = 0 and the
// burst-free reservation, with OptimalShaperEP's iterations. Never -1.
SReservation OptimalShaper(const CEnvelopePoints& ep, double dD, const SNetworkPath& path);

}  // namespace tarve
