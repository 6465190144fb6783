// The optimal shaper reservation: the smallest common rate R = rho_s = rho_n at which a
// token-bucket shaper (R, sigma_s) in front of the network, whose own bucket is 0, meets the
// delay D end to end. The total delay at rate rho on point i is the shaper's
// (E_i - rho x T_i) / rho plus the network's (M + Ctot) / rho + Dtot.
//
// Units and outputs as in reservation.h. None of these allocates.
#pragma once

#include <cstdint>

#include "envelope/points/envelope_points.h"

namespace tarve {

// Bisection over the points on the total delay, then R = (E_k + Ctot + M) / (D - Dtot + T_k)
// and sigma_s = E_k - R x T_k on point k = hi. -1 (outputs untouched) when D < Dtot or when
// even the peak rate gives the network alone a delay above D.
double OptimalShaperEP(const CEnvelopePoints& ep, double pdD, double pdCtot, double pdDtot, double pdM,
                       double& pdSigmaS, double& pdR, uint32_t& puIterations);

// OptimalShaperEP, or, when it has no solution or sigma_s is below M, sigma_s = 0 and the
// burst-free reservation. Never -1.
double OptimalShaper(const CEnvelopePoints& ep, double pdD, double pdCtot, double pdDtot, double pdM,
                     double& pdSigmaS, double& pdR, uint32_t& puIterations);

}  // namespace tarve
