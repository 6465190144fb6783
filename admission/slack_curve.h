// The slack curve of a link served earliest-deadline-first: the points (t, S(t)) where
// S(t) = C x t - sum_i E_i(t - D_i) is the capacity left at time t once every admitted flow i
// (concave piecewise linear envelope E_i, local deadline D_i) has been served. A flow is
// admitted when its envelope, delayed by its deadline, fits under the curve and leaves no
// slack below 0. Also the shaper that turns an envelope into a rate-controlled one.
//
// The points are kept in a sorted array, so a decision reads them in order from contiguous
// memory; the values, reference counts and verdicts are those of the plain sorted list that
// inserts one breakpoint at a time. Rates in b/s, bursts and slacks in bits, times in seconds.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "admission/edf_flow.h"
#include "envelope/points/envelope_points.h"

namespace tarve {

struct SSlackPoint {
  double mdTime = 0.0;   // s
  double mdSlack = 0.0;  // bits
  uint32_t muRefs = 0;   // admitted flows with a breakpoint at this time
};

// The horizon every flow's breakpoint list ends at.
constexpr double SLACK_HORIZON = 1600.0;

struct CSlackCurve {
  std::span<const SSlackPoint> Points() const { return mPoints; }
  uint32_t Count() const { return static_cast<uint32_t>(mPoints.size()); }
  bool Empty() const { return mPoints.empty(); }

  std::vector<SSlackPoint> mPoints;   // strictly ascending mdTime
  std::vector<SSlackPoint> mScratch;  // the curve a decision builds before it is kept
};

// Adds a point (t, value) with one reference; a point at exactly t already there gains a
// reference instead and keeps its slack. Returns true when the point existed.
bool SlackInsertPoint(CSlackCurve& curve, double dTime, double dValue);
// Takes out the point at position uIndex (0 = first).
void SlackRemovePoint(CSlackCurve& curve, uint32_t uIndex);
void SlackClear(CSlackCurve& curve);

// sigma_k -= rho_k x D for k < n.
void ShiftEnvelope(std::span<double> sigma, std::span<const double> rho, uint32_t n, double dD);
// x_0 = -sigma_0 / rho_0, x_k the intersection of segments k - 1 and k, x_n = horizon; also
// sets sigma_n = sigma_(n-1) and rho_n = rho_(n-1). The three arrays hold n + 1 entries; n >= 1.
void EnvelopeBreakpoints(std::span<double> sigma, std::span<double> rho, std::span<double> x, uint32_t n,
                         double dHorizon);

// Subtracts the flow's envelope delayed by D from the curve, adding its breakpoints as points.
// Returns true when every slack of the curve is at or above 0 afterwards. sigma and rho hold n
// entries and are not changed.
bool SlackAddFlow(CSlackCurve& curve, std::span<const double> sigma, std::span<const double> rho, uint32_t n,
                  double dD, double dHorizon, uint32_t uC);
// What SlackAddFlow would give, built into out; the curve does not change.
bool SlackMerge(const CSlackCurve& curve, std::span<const double> sigma, std::span<const double> rho, uint32_t n,
                double dD, double dHorizon, uint32_t uC, std::vector<SSlackPoint>& out);
// Gives back what SlackAddFlow took with the same envelope and D, dropping the points no
// admitted flow has a breakpoint at any more.
void SlackRemoveFlow(CSlackCurve& curve, std::span<const double> sigma, std::span<const double> rho, uint32_t n,
                     double dD, double dHorizon);
// The smallest delay (s, never negative) by which the flow's envelope fits under the curve at
// the breakpoints of both.
double SlackMinShift(const CSlackCurve& curve, std::span<const double> sigma, std::span<const double> rho,
                     uint32_t n, double dHorizon);

// The decision for a flow of deadline pdDelay (less M / C when M > 0): the minimum shift is at
// most the deadline (or the curve is empty) and adding the flow leaves every slack at or above
// 0. An admitted flow is added to the curve; a rejected one leaves it exactly as it was. A flow
// whose adjusted deadline is not positive, or with no segment, is rejected.
bool RCEDFAdmit(CSlackCurve& curve, std::span<const double> sigma, std::span<const double> rho, uint32_t n,
                double pdDelay, uint32_t uC, uint32_t uM, double dHorizon);
// Gives back an admitted flow (the same arguments as its admission).
void RCEDFRelease(CSlackCurve& curve, std::span<const double> sigma, std::span<const double> rho, uint32_t n,
                  double pdDelay, uint32_t uC, uint32_t uM, double dHorizon);
bool RCEDFAdmit(CSlackCurve& curve, const SEdfFlow& flow, uint32_t uC, uint32_t uM, double dHorizon);
void RCEDFRelease(CSlackCurve& curve, const SEdfFlow& flow, uint32_t uC, uint32_t uM, double dHorizon);

// Rewrites the envelope (rho, sigma, n) in place as it leaves a shaper given the delay budget
// (1 - 1 / divisor) x ppdDelay, and returns the shaping delay ds. ppdDelay > 0, n >= 1.
double ShapeEnvelope(std::span<double> rho, std::span<double> sigma, uint32_t& n, double ppdDelay, uint32_t uDivisor);
// The same on a flow's record; its muNumSeg becomes the count left.
double ShapeEnvelope(SEdfFlow& flow, double ppdDelay, uint32_t uDivisor);

// The two segments of a fixed burst of 1000 packets of M bits: (peak rate, 0) and
// (RhoFromEnvelopePoints(1000 x M), 1000 x M).
void FixedBurstFlowEnvelope(const CEnvelopePoints& ep, uint32_t uM, SEdfFlow& flow);
// The first segments of the hull of the envelope points: a requested count equal to the number
// of points is lowered by one; muNumSeg is the count built.
void HullFlowEnvelope(const CEnvelopePoints& ep, uint32_t uCount, SEdfFlow& flow);

}  // namespace tarve
