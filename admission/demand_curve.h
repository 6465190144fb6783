// Earliest-deadline-first schedulability by demand: at each instant t of a grid of step dt,
// the bits the flows may demand, sum_i E_i(t - D_i) plus one packet M, must not exceed what
// the link sends, C x t; and over the envelope's span the total traffic must not exceed it
// either. The demand curve keeps the accumulated demand of the admitted flows, so a decision
// costs the same whatever their number. Equality passes every condition.
//
// A flow's envelope samples E[0 .. n-1] are in bits, E[k] the most bits it sends in k steps.
// Its deadline D falls k0 = trunc(D / dt) whole steps and a fraction f = (D - k0 x dt) / dt
// (1 when that is exactly 0) into the grid; its demand at grid index t is
// f x E[k] + (1 - f) x E[k - 1] with k = t - k0 at most n - 1, none while k < 1.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "admission/edf_flow.h"

namespace tarve {

// The size of the demand curve of the incremental test (40 s at the 0.04 s step).
constexpr uint32_t EDF_DEMAND_SIZE = 1000;
// The step of envelope samples.
constexpr double EDF_SAMPLE_STEP = 0.04;

struct CDemandCurve {
  explicit CDemandCurve(uint32_t uSize = EDF_DEMAND_SIZE) : mdDemand(uSize, 0.0), muSize(uSize) {}

  std::vector<double> mdDemand;  // mdDemand[t]: accumulated demand at t x dt, bits
  double mdTotal = 0.0;          // accumulated long-run demand, bits
  uint32_t muSize = 0;
};

// Adds the flow to the curve and returns whether the link still meets every instant of the
// grid and the long-run rate. A flow whose deadline lies outside its samples (D < 0 or
// trunc(D / dt) > n - 1), or that has no sample, is not added and gives false.
bool EDFDemandAdmit(CDemandCurve& curve, std::span<const double> E, uint32_t n, double dD, double dDt, uint32_t uC,
                    uint32_t uM);
// Takes out what EDFDemandAdmit added with the same arguments.
void EDFDemandRelease(CDemandCurve& curve, std::span<const double> E, uint32_t n, double dD, double dDt);
// EDFDemandAdmit; when it gives false the flow is taken out again, so the curve is left as it
// was up to rounding.
bool EDFDemandTest(CDemandCurve& curve, std::span<const double> E, uint32_t n, double dD, double dDt, uint32_t uC,
                   uint32_t uM);
// The same on a flow's record: its samples (all of them) and its deadline.
bool EDFDemandTest(CDemandCurve& curve, const SEdfFlow& flow, double dDt, uint32_t uC, uint32_t uM);
void EDFDemandRelease(CDemandCurve& curve, const SEdfFlow& flow, double dDt);

// The batch conditions on a set of flows, each with its samples (mSamples) and deadline (mdD).
// Long-run rate: sum_i E_i[n_i - 1 - trunc(D_i / dt)] / (C x dt x N) <= 1, N the largest
// sample count; it holds with no flow, and fails for a flow whose deadline lies outside its
// samples.
bool EDFUtilisationCondition(std::span<const SEdfFlow> flows, double dDt, uint32_t uC);
// Every instant t = 1 .. N - 1 of the grid: C x dt x t >= demand + M. Holds when the grid has
// no instant (N < 2); fails for a flow whose deadline lies outside its samples.
bool EDFDemandCondition(std::span<const SEdfFlow> flows, double dDt, uint32_t uC, uint32_t uM);
// The rate condition and then, only when it holds, the demand condition.
bool EDFExactSchedulable(std::span<const SEdfFlow> flows, double dDt, uint32_t uC, uint32_t uM);
// The same checks on the flows' piecewise linear envelopes (mdRho, mdSigma, muNumSeg) over
// trunc(horizon / dt) steps: first sum_i E_i(horizon) / (C x horizon) <= 1, then every instant
// t x dt of the grid against the delayed envelopes plus M.
bool EDFEnvelopeSchedulable(std::span<const SEdfFlow> flows, double dDt, uint32_t uC, uint32_t uM,
                            double dHorizon);

}  // namespace tarve
