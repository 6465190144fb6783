#include "envelope/sigma/sigma_rho.h"

#include <cassert>
#include <cmath>

namespace tarve {

namespace {

constexpr uint32_t MAX_BISECTION_STEPS = 1000;  // the loop stops once the count exceeds it

uint32_t PointCount(const CEnvelopePoints& ep) {
  return ep.muNumPoints < MAX_ENVELOPE_POINTS ? ep.muNumPoints : MAX_ENVELOPE_POINTS;
}

double WindowSeconds(const CEnvelopePoints& ep, uint32_t i) {
  return static_cast<double>(ep.muIntervals[i]) * ep.mdInterval;
}

}  // namespace

double SigmaFromEnvelopePoints(const CEnvelopePoints& ep, double dRho) {
  // A negative rate (or one that is not a number) has no point to stop at: it is taken as 0,
  // the smallest rate a bucket can drain at.
  if (!(dRho >= 0.0)) dRho = 0.0;
  const uint32_t n = PointCount(ep);
  if (n == 0) return 0.0;
  // The rates decrease and the last is 0, so the scan stops at a point for every rho >= 0;
  // in a record whose last rate is above 0 it stops at the last point all the same.
  uint32_t i = 0;
  while (i + 1 < n && !(ep.mdRho[i] <= dRho)) ++i;
  return ep.mdE[i] - WindowSeconds(ep, i) * dRho;
}

double RhoFromEnvelopePoints(const CEnvelopePoints& ep, double dSigma, uint32_t* puIterations) {
  uint32_t uIterations = 0;
  if (puIterations) *puIterations = 0;
  const uint32_t n = PointCount(ep);
  // A set of fewer than two points has no segment whose slope could be the answer.
  if (n < 2) return -1.0;
  if (SigmaFromEnvelopePoints(ep, 0.0) < dSigma) return -1.0;
  uint32_t uLo = 0, uHi = n;
  for (;;) {
    const uint32_t uMid = (uLo + uHi) / 2;
    const double dS = SigmaFromEnvelopePoints(ep, ep.mdRho[uMid]);
    if (dS < dSigma) uLo = uMid;
    if (dS > dSigma) uHi = uMid;
    ++uIterations;
    if (uIterations > MAX_BISECTION_STEPS || uHi - uLo <= 1) break;
    if (dS == dSigma) {
      // An exact match moves neither bound: every further step would repeat this one up to
      // the step limit, so the search ends here with the count it would have reached.
      uIterations = MAX_BISECTION_STEPS + 1;
      break;
    }
  }
  if (puIterations) *puIterations = uIterations;
  if (uHi == n) uHi = n - 1;  // stalled on an exact match at the last point
  const double dT = WindowSeconds(ep, uHi);
  if (!(dT > 0.0)) return -1.0;  // a zero-length window has no slope (ill-formed record)
  return std::ceil((ep.mdE[uHi] - dSigma) / dT);
}

double MaxBacklog(std::span<const double> samples, double dInterval, double dRho) {
  // One serial pass: the queue of each interval depends on the previous one, so the loop is
  // as short as the chain "(v x d + q) - rho x d, then the floor at 0" allows; rho x d is the
  // same product for every interval and is computed once.
  //
  // The queue is never negative and never NaN (x >= 0 fails for NaN, giving 0), and never
  // -0 (a sum of +0 and -0 is +0), so "if q >= m then m = q" is an exact maximum of the
  // queues. A maximum does not depend on the order in which it is taken: the even and the odd
  // intervals keep maxima of their own, so that only the queue is carried from one interval
  // to the next. The result is the same bits as the running maximum.
  const double dDrain = dRho * dInterval;
  const double* pdV = samples.data();
  const size_t uN = samples.size();
  double dQ = 0.0, dMaxEven = 0.0, dMaxOdd = 0.0;
  size_t i = 0;
  for (; i + 1 < uN; i += 2) {
    const double dX0 = (pdV[i] * dInterval + dQ) - dDrain;
    dQ = dX0 >= 0.0 ? dX0 : 0.0;
    dMaxEven = dQ > dMaxEven ? dQ : dMaxEven;
    const double dX1 = (pdV[i + 1] * dInterval + dQ) - dDrain;
    dQ = dX1 >= 0.0 ? dX1 : 0.0;
    dMaxOdd = dQ > dMaxOdd ? dQ : dMaxOdd;
  }
  if (i < uN) {
    const double dX = (pdV[i] * dInterval + dQ) - dDrain;
    dQ = dX >= 0.0 ? dX : 0.0;
    dMaxEven = dQ > dMaxEven ? dQ : dMaxEven;
  }
  return dMaxOdd > dMaxEven ? dMaxOdd : dMaxEven;
}

void BacklogSeries(std::span<const double> samples, std::span<double> out, double dInterval, double dRho) {
  assert(out.size() >= samples.size() && "out.size() >= samples.size()");
  const size_t uN = samples.size() < out.size() ? samples.size() : out.size();
  if (uN == 0) return;
  const double dDrain = dRho * dInterval;
  // The series starts empty: the first sample does not enter it.
  out[0] = 0.0;
  for (size_t i = 1; i < uN; ++i) {
    const double dX = (out[i - 1] + samples[i] * dInterval) - dDrain;
    out[i] = dX > 0.0 ? dX : 0.0;
  }
}

double RhoFromBacklog(std::span<const double> samples, double dInterval, double dPeak, double dSigma,
                      uint32_t* puIterations) {
  uint32_t uIterations = 0;
  if (puIterations) *puIterations = 0;
  if (MaxBacklog(samples, dInterval, 0.0) < dSigma) return -1.0;
  double dLo = 0.0, dHi = dPeak, dMid = 0.0;
  const double dSigmaPart = std::trunc(dSigma);
  for (;;) {
    dMid = (dLo + dHi) / 2.0;
    const double dB = MaxBacklog(samples, dInterval, dMid);
    if (dB < dSigma) dHi = dMid;
    if (dB > dSigma) dLo = dMid;
    ++uIterations;
    if (uIterations > MAX_BISECTION_STEPS || std::trunc(dB) == dSigmaPart) break;
  }
  if (puIterations) *puIterations = uIterations;
  return std::ceil(dMid);
}

}  // namespace tarve
