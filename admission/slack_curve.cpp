#include "admission/slack_curve.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>

#include "envelope/piecewise/piecewise.h"

namespace tarve {

namespace {

// A few values kept inline (an envelope of up to 15 segments), more on the heap: a decision
// builds several such arrays and should not allocate for the usual envelopes.
template <class T>
class CSmallArray {
 public:
  explicit CSmallArray(size_t uSize) : muSize(uSize) {
    if (uSize > INLINE) mHeap.resize(uSize);
    mp = uSize > INLINE ? mHeap.data() : mInline.data();
  }
  CSmallArray(const CSmallArray&) = delete;
  CSmallArray& operator=(const CSmallArray&) = delete;
  T& operator[](size_t i) { return mp[i]; }
  const T& operator[](size_t i) const { return mp[i]; }
  T* data() { return mp; }
  const T* data() const { return mp; }
  size_t size() const { return muSize; }
  std::span<T> Span() { return {mp, muSize}; }

 private:
  static constexpr size_t INLINE = 16;
  std::array<T, INLINE> mInline{};
  std::vector<T> mHeap;
  T* mp = nullptr;
  size_t muSize = 0;
};

// The flow's envelope delayed by D over n segments, and its breakpoints x_0 .. x_n.
struct SDelayedEnvelope {
  CSmallArray<double> mdSigma, mdRho, mdX;

  SDelayedEnvelope(std::span<const double> sigma, std::span<const double> rho, uint32_t n, double dD,
                   double dHorizon, bool bShift)
      : mdSigma(n + 1), mdRho(n + 1), mdX(n + 1) {
    std::copy(sigma.begin(), sigma.begin() + n, mdSigma.data());
    std::copy(rho.begin(), rho.begin() + n, mdRho.data());
    mdSigma[n] = 0.0;
    mdRho[n] = 0.0;
    if (bShift) ShiftEnvelope(mdSigma.Span(), mdRho.Span(), n, dD);
    EnvelopeBreakpoints(mdSigma.Span(), mdRho.Span(), mdX.Span(), n, dHorizon);
    muN = n;
  }
  // EvalPiecewiseLinearEnvelope, operation for operation, kept here where the compiler can
  // inline it and unroll the usual short envelopes: a decision evaluates the envelope at every
  // point of the curve.
  double Eval(double dT) const {
    switch (muN) {
      case 0: return 0.0;
      case 1: return EvalFirst<1>(dT);
      case 2: return EvalFirst<2>(dT);
      case 3: return EvalFirst<3>(dT);
      case 4: return EvalFirst<4>(dT);
      case 5: return EvalFirst<5>(dT);
      default: return EvalSegments(muN, dT);
    }
  }
  // The first n segments: the lowest of rho_i t + sigma_i, a later one on a tie.
  [[gnu::always_inline]] double EvalSegments(uint32_t n, double dT) const {
    const double* pdRho = mdRho.data();
    const double* pdSigma = mdSigma.data();
    double dValue = pdRho[0] * dT + pdSigma[0];
    for (uint32_t i = 1; i < n; ++i) {
      const double dSegment = pdRho[i] * dT + pdSigma[i];
      if (dSegment <= dValue) dValue = dSegment;
    }
    return dValue;
  }
  // The same with the count known to the compiler, which unrolls it.
  template <uint32_t N>
  double EvalFirst(double dT) const {
    return EvalSegments(N, dT);
  }
  bool Covers(double dT) const { return mdX[0] <= dT && dT <= mdX[muN]; }

  uint32_t muN = 0;
};

}  // namespace

bool SlackInsertPoint(CSlackCurve& curve, double dTime, double dValue) {
  std::vector<SSlackPoint>& points = curve.mPoints;
  auto it = std::lower_bound(points.begin(), points.end(), dTime,
                             [](const SSlackPoint& p, double t) { return p.mdTime < t; });
  if (it != points.end() && it->mdTime == dTime) {
    it->muRefs += 1;
    return true;
  }
  points.insert(it, SSlackPoint{dTime, dValue, 1});
  return false;
}

void SlackRemovePoint(CSlackCurve& curve, uint32_t uIndex) {
  assert(uIndex < curve.mPoints.size() && "uIndex < muCount");
  curve.mPoints.erase(curve.mPoints.begin() + uIndex);
}

void SlackClear(CSlackCurve& curve) {
  curve.mPoints.clear();
  curve.mPoints.shrink_to_fit();
  curve.mScratch.clear();
  curve.mScratch.shrink_to_fit();
}

void ShiftEnvelope(std::span<double> sigma, std::span<const double> rho, uint32_t n, double dD) {
  for (uint32_t k = 0; k < n; ++k) sigma[k] -= rho[k] * dD;
}

void EnvelopeBreakpoints(std::span<double> sigma, std::span<double> rho, std::span<double> x, uint32_t n,
                         double dHorizon) {
  assert(n >= 1 && sigma.size() > n && rho.size() > n && x.size() > n && "n + 1 entries, n >= 1");
  x[0] = -sigma[0] / rho[0];
  for (uint32_t k = 1; k < n; ++k) x[k] = (sigma[k] - sigma[k - 1]) / (rho[k - 1] - rho[k]);
  x[n] = dHorizon;
  sigma[n] = sigma[n - 1];
  rho[n] = rho[n - 1];
}

bool SlackMerge(const CSlackCurve& curve, std::span<const double> sigma, std::span<const double> rho, uint32_t n,
                double dD, double dHorizon, uint32_t uC, std::vector<SSlackPoint>& out) {
  const SDelayedEnvelope env(sigma, rho, n, dD, dHorizon, true);
  const double dC = static_cast<double>(uC);
  // The breakpoints in ascending order; one that repeats an earlier one only adds a reference.
  // Two identical segments meet at 0 / 0, a breakpoint that is not a number: it goes last, so
  // that the order is a true order for the sort.
  CSmallArray<double> times(env.mdX.size());
  std::copy(env.mdX.data(), env.mdX.data() + env.mdX.size(), times.data());
  std::sort(times.data(), times.data() + times.size(),
            [](double a, double b) { return a < b || (a == a && b != b); });
  const std::vector<SSlackPoint>& old = curve.mPoints;
  out.clear();
  out.reserve(old.size() + times.size());
  bool bOk = true;

  if (old.empty()) {
    for (size_t k = 0; k < times.size(); ++k) {
      if (!out.empty() && out.back().mdTime == times[k]) {
        out.back().muRefs += 1;
        continue;
      }
      const double dSlack = dC * times[k] - env.Eval(times[k]);
      if (dSlack < 0.0) bOk = false;
      out.push_back(SSlackPoint{times[k], dSlack, 1});
    }
    return bOk;
  }

  // One walk over the old points and the new breakpoints in time order. A new point inside the
  // old curve's span takes the old curve's value interpolated between the last old point passed
  // (t_prev, s_prev, before its update) and the next old one, minus the new flow.
  const double dFirst = old.front().mdTime;
  const double dLast = old.back().mdTime;
  double dPrevTime = times[0] < dFirst ? times[0] : dFirst;
  double dPrevSlack = times[0] < dFirst ? -1.0 : old.front().mdSlack;
  size_t i = 0, k = 0;
  out.resize(old.size() + times.size());
  SSlackPoint* pOut = out.data();
  size_t w = 0;
  while (i < old.size() || k < times.size()) {
    // The old points before the next breakpoint, in a tight loop: they only lose the flow.
    if (k < times.size()) {
      const double dNext = times[k];
      // Field by field: a whole point copied through a temporary stalls on its own store.
      for (; i < old.size() && old[i].mdTime < dNext; ++i) {
        const SSlackPoint& from = old[i];
        const double t = from.mdTime;
        double dSlack = from.mdSlack;
        dPrevTime = t;
        dPrevSlack = dSlack;
        if (env.Covers(t)) dSlack -= env.Eval(t);
        if (dSlack < 0.0) bOk = false;
        SSlackPoint& to = pOut[w++];
        to.mdTime = t;
        to.mdSlack = dSlack;
        to.muRefs = from.muRefs;
      }
      if (i == old.size() && k == times.size()) break;
    }
    SSlackPoint point;
    if (i < old.size() && (k == times.size() || old[i].mdTime <= times[k])) {
      point = old[i++];
      while (k < times.size() && times[k] == point.mdTime) {
        point.muRefs += 1;
        ++k;
      }
      dPrevTime = point.mdTime;
      dPrevSlack = point.mdSlack;
      if (env.Covers(point.mdTime)) point.mdSlack -= env.Eval(point.mdTime);
    } else {
      point.mdTime = times[k++];
      point.muRefs = 1;
      while (k < times.size() && times[k] == point.mdTime) {
        point.muRefs += 1;
        ++k;
      }
      const double t = point.mdTime;
      const double e = env.Eval(t);
      // A breakpoint that is not a number is neither before nor after the old curve and may come
      // when no old point is left to interpolate towards: its slack is not a number either way.
      if (t < dFirst || t > dLast || i == old.size()) {
        point.mdSlack = dC * t - e;
      } else {
        const SSlackPoint& q = old[i];
        point.mdSlack = dPrevSlack + (t - dPrevTime) * (q.mdSlack - dPrevSlack) / (q.mdTime - dPrevTime) - e;
      }
    }
    if (point.mdSlack < 0.0) bOk = false;
    pOut[w++] = point;
  }
  out.resize(w);
  return bOk;
}

bool SlackAddFlow(CSlackCurve& curve, std::span<const double> sigma, std::span<const double> rho, uint32_t n,
                  double dD, double dHorizon, uint32_t uC) {
  const bool bOk = SlackMerge(curve, sigma, rho, n, dD, dHorizon, uC, curve.mScratch);
  curve.mPoints.swap(curve.mScratch);
  return bOk;
}

void SlackRemoveFlow(CSlackCurve& curve, std::span<const double> sigma, std::span<const double> rho, uint32_t n,
                     double dD, double dHorizon) {
  const SDelayedEnvelope env(sigma, rho, n, dD, dHorizon, true);
  std::vector<SSlackPoint>& points = curve.mPoints;
  const auto byTime = [](const SSlackPoint& p, double t) { return p.mdTime < t; };

  // The usual case: the flow's breakpoints rise and each one is a point of the curve. The walk
  // below then gives back the envelope at every point from x_0 to x_n and drops a reference at
  // each breakpoint, which is what this does with one tight loop and n + 1 searches.
  bool bFound = true;
  CSmallArray<size_t> at(n + 1);
  for (uint32_t k = 0; k <= n && bFound; ++k) {
    if (k > 0 && !(env.mdX[k - 1] < env.mdX[k])) bFound = false;
    const auto it = std::lower_bound(points.begin(), points.end(), env.mdX[k], byTime);
    if (it == points.end() || it->mdTime != env.mdX[k]) bFound = false;
    at[k] = static_cast<size_t>(it - points.begin());
  }
  if (bFound) {
    for (size_t i = at[0]; i <= at[n]; ++i) points[i].mdSlack += env.Eval(points[i].mdTime);
    // The breakpoints that lost their last reference leave; the rest keep their order.
    size_t uWrite = at[0];
    size_t uRead = at[0];
    for (uint32_t k = 0; k <= n; ++k) {
      SSlackPoint& point = points[at[k]];
      if (point.muRefs > 0) point.muRefs -= 1;
      if (point.muRefs != 0) continue;
      if (uWrite != uRead) std::copy(points.begin() + uRead, points.begin() + at[k], points.begin() + uWrite);
      uWrite += at[k] - uRead;
      uRead = at[k] + 1;
    }
    if (uWrite != uRead) {
      std::copy(points.begin() + uRead, points.end(), points.begin() + uWrite);
      points.resize(uWrite + (points.size() - uRead));
    }
    return;
  }

  size_t uWrite = 0, uRead = 0;
  uint32_t k = 0;
  bool bDone = false;
  for (; uRead < points.size() && !bDone; ++uRead) {
    SSlackPoint point = points[uRead];
    if (env.Covers(point.mdTime)) point.mdSlack += env.Eval(point.mdTime);
    if (point.mdTime == env.mdX[k]) {
      bDone = k == n;
      k += 1;
      if (point.muRefs > 0) point.muRefs -= 1;
      if (point.muRefs == 0) continue;
    }
    points[uWrite++] = point;
  }
  for (; uRead < points.size(); ++uRead) points[uWrite++] = points[uRead];
  points.resize(uWrite);
}

namespace {

// How many of f[0 .. n] are at or below v (AT_OR_BELOW) or below v; f is nondecreasing. A NaN v
// compares false both ways, so it counts none, as the plain loops' comparisons see it.
template <bool AT_OR_BELOW>
inline uint32_t CountUpTo(const double* f, size_t uSize, double v) {
  if (uSize <= 8) {
    uint32_t c = 0;
    for (size_t k = 0; k < uSize; ++k) c += AT_OR_BELOW ? (f[k] <= v ? 1u : 0u) : (f[k] < v ? 1u : 0u);
    return c;
  }
  if (v != v) return 0;
  const double* it = AT_OR_BELOW ? std::upper_bound(f, f + uSize, v) : std::lower_bound(f, f + uSize, v);
  return static_cast<uint32_t>(it - f);
}

// The minimum shift, or, as soon as it is known to exceed dLimit, a value above dLimit (the
// maximum only grows, so the verdict against dLimit is the same).
double MinShiftUpTo(const CSlackCurve& curve, std::span<const double> sigma, std::span<const double> rho, uint32_t n,
                    double dHorizon, double dLimit) {
  const SDelayedEnvelope env(sigma, rho, n, 0.0, dHorizon, false);
  const CSmallArray<double>& x = env.mdX;
  CSmallArray<double> f(n + 1);
  for (uint32_t k = 0; k <= n; ++k) f[k] = env.mdRho[k] * x[k] + env.mdSigma[k];
  const std::vector<SSlackPoint>& points = curve.mPoints;
  // The envelope's values at its breakpoints rise (a concave envelope of positive rates), so
  // the one k with f_k <= s < f_k+1, and the ks with s_a <= f_k < s_b, are found by counting
  // instead of testing every k; an envelope whose values do not rise takes every test.
  bool bRising = true, bBreaksRise = true;
  for (uint32_t k = 0; k < n; ++k) {
    if (!(f[k] <= f[k + 1])) bRising = false;
    if (!(x[k] <= x[k + 1])) bBreaksRise = false;
  }

  // One pass over the curve. e1: each point against the envelope, how long after the envelope
  // reaches s_p the curve does. e2: each rising segment of the curve against the envelope's
  // breakpoints, how long after the envelope reaches f_k the curve does. A maximum does not
  // depend on the order of its terms, so the pass gives what the two separate loops give.
  double e1 = 0.0;
  double e2 = 0.0;
  const size_t uPoints = points.size();
  if (bRising) {
    // Counted: the k of e1 is the one below the count of f_k <= s_p; the ks of e2 run from the
    // count of f_k < s_a to that of f_k < s_b (none unless the segment rises), and the second
    // count is the first of the next segment.
    const double* pf = f.data();
    const size_t uF = f.size();
    uint32_t uBelowA = uPoints > 0 ? CountUpTo<false>(pf, uF, points[0].mdSlack) : 0;
    for (size_t a = 0; a < uPoints; ++a) {
      const SSlackPoint& p = points[a];
      const uint32_t c = CountUpTo<true>(pf, uF, p.mdSlack);
      // tau is at least x_k (a non-negative step from it), so p.t - x_k <= e1 settles the test
      // without the division, when the breakpoints rise too.
      if (c >= 1 && c <= n && !(bBreaksRise && p.mdTime - x[c - 1] <= e1)) {
        const uint32_t k = c - 1;
        const double tau = x[k] + (p.mdSlack - f[k]) * (x[k + 1] - x[k]) / (f[k + 1] - f[k]);
        if (p.mdTime - tau > e1) e1 = p.mdTime - tau;
      }
      if (e1 > dLimit) return e1;
      if (a + 1 == uPoints) break;
      const SSlackPoint& pb = points[a + 1];
      const uint32_t uBelowB = CountUpTo<false>(pf, uF, pb.mdSlack);
      for (uint32_t k = uBelowA; k < uBelowB; ++k) {
        if (p.mdSlack <= f[k] && f[k] < pb.mdSlack) {
          const double tau = p.mdTime + (f[k] - p.mdSlack) * (pb.mdTime - p.mdTime) / (pb.mdSlack - p.mdSlack);
          if (tau - x[k] > e2) e2 = tau - x[k];
        }
      }
      uBelowA = uBelowB;
      if (e2 > dLimit) return e2;
    }
    return e1 > e2 ? e1 : e2;
  }
  for (size_t a = 0; a < uPoints; ++a) {
    const SSlackPoint& p = points[a];
    for (uint32_t k = 0; k < n; ++k) {
      if (f[k] <= p.mdSlack && p.mdSlack < f[k + 1]) {
        const double tau = x[k] + (p.mdSlack - f[k]) * (x[k + 1] - x[k]) / (f[k + 1] - f[k]);
        if (p.mdTime - tau > e1) e1 = p.mdTime - tau;
      }
    }
    if (e1 > dLimit) return e1;
    if (a + 1 == uPoints) break;
    const SSlackPoint& pb = points[a + 1];
    if (!(p.mdSlack < pb.mdSlack)) continue;  // s_a <= f_k < s_b needs a rising segment
    for (uint32_t k = 0; k <= n; ++k) {
      if (p.mdSlack <= f[k] && f[k] < pb.mdSlack) {
        const double tau = p.mdTime + (f[k] - p.mdSlack) * (pb.mdTime - p.mdTime) / (pb.mdSlack - p.mdSlack);
        if (tau - x[k] > e2) e2 = tau - x[k];
      }
    }
    if (e2 > dLimit) return e2;
  }
  return e1 > e2 ? e1 : e2;
}

}  // namespace

double SlackMinShift(const CSlackCurve& curve, std::span<const double> sigma, std::span<const double> rho,
                     uint32_t n, double dHorizon) {
  return MinShiftUpTo(curve, sigma, rho, n, dHorizon, std::numeric_limits<double>::infinity());
}

namespace {

double AdjustedDeadline(double pdDelay, uint32_t uC, uint32_t uM) {
  double dD = pdDelay;
  if (uM > 0) dD -= static_cast<double>(uM) / static_cast<double>(uC);
  return dD;
}

}  // namespace

bool RCEDFAdmit(CSlackCurve& curve, std::span<const double> sigma, std::span<const double> rho, uint32_t n,
                double pdDelay, uint32_t uC, uint32_t uM, double dHorizon) {
  const double dD = AdjustedDeadline(pdDelay, uC, uM);
  if (!(dD > 0.0) || n == 0) return false;
  if (!curve.Empty() && !(MinShiftUpTo(curve, sigma, rho, n, dHorizon, dD) <= dD)) return false;
  // Decided on the curve the flow would leave; the curve itself changes only on admission.
  if (!SlackMerge(curve, sigma, rho, n, dD, dHorizon, uC, curve.mScratch)) return false;
  curve.mPoints.swap(curve.mScratch);
  return true;
}

void RCEDFRelease(CSlackCurve& curve, std::span<const double> sigma, std::span<const double> rho, uint32_t n,
                  double pdDelay, uint32_t uC, uint32_t uM, double dHorizon) {
  const double dD = AdjustedDeadline(pdDelay, uC, uM);
  if (!(dD > 0.0) || n == 0) return;
  SlackRemoveFlow(curve, sigma, rho, n, dD, dHorizon);
}

bool RCEDFAdmit(CSlackCurve& curve, const SEdfFlow& flow, uint32_t uC, uint32_t uM, double dHorizon) {
  return RCEDFAdmit(curve, flow.mdSigma, flow.mdRho, flow.muNumSeg, flow.mdD, uC, uM, dHorizon);
}

void RCEDFRelease(CSlackCurve& curve, const SEdfFlow& flow, uint32_t uC, uint32_t uM, double dHorizon) {
  RCEDFRelease(curve, flow.mdSigma, flow.mdRho, flow.muNumSeg, flow.mdD, uC, uM, dHorizon);
}

double ShapeEnvelope(std::span<double> rho, std::span<double> sigma, uint32_t& n, double ppdDelay,
                     uint32_t uDivisor) {
  assert(ppdDelay > 0.0 && "ppdDelay > 0.0");
  assert(n >= 1 && uDivisor >= 1 && "n >= 1, divisor >= 1");
  if (!(ppdDelay > 0.0) || n == 0 || uDivisor == 0) return 0.0;
  double ds = (1.0 - 1.0 / static_cast<double>(uDivisor)) * ppdDelay;
  const uint32_t uLast = n - 1;
  if (sigma[uLast] / rho[uLast] <= ds) {
    ds = sigma[uLast] / rho[uLast];
    rho[0] = rho[uLast];
    sigma[0] = 0.0;
    n = 1;
    return ds;
  }
  if (ds == 0.0) return 0.0;
  std::vector<double> x(n);
  x[0] = 0.0;
  for (uint32_t k = 1; k < n; ++k) x[k] = (sigma[k] - sigma[k - 1]) / (rho[k - 1] - rho[k]);
  uint32_t j = uLast;
  for (uint32_t k = 0; k < n; ++k) {
    if (EvalPiecewiseLinearEnvelope(rho, sigma, n, x[k]) - (x[k] + ds) * rho[k] >= 0.0) {
      j = k;
      break;
    }
  }
  const double dRate = std::ceil(EvalPiecewiseLinearEnvelope(rho, sigma, n, x[j]) / (x[j] + ds));
  rho[0] = dRate;
  sigma[0] = 0.0;
  uint32_t k = j;
  while (k < n && std::floor(rho[k]) == rho[0]) k += 1;
  if (k == 0) k = 1;
  for (uint32_t i = k; i < n; ++i) {
    sigma[i - k + 1] = std::ceil(sigma[i] - ds * rho[i]);
    rho[i - k + 1] = rho[i];
  }
  n = n - k + 1;
  return ds;
}

double ShapeEnvelope(SEdfFlow& flow, double ppdDelay, uint32_t uDivisor) {
  return ShapeEnvelope(flow.mdRho, flow.mdSigma, flow.muNumSeg, ppdDelay, uDivisor);
}

void FixedBurstFlowEnvelope(const CEnvelopePoints& ep, uint32_t uM, SEdfFlow& flow) {
  const CPiecewiseLinearEnvelope envelope = FixedBurstEnvelope(ep, static_cast<double>(uM));
  flow.mdRho.assign(envelope.mdRho.begin(), envelope.mdRho.begin() + 2);
  flow.mdSigma.assign(envelope.mdSigma.begin(), envelope.mdSigma.begin() + 2);
  flow.muNumSeg = 2;
}

void HullFlowEnvelope(const CEnvelopePoints& ep, uint32_t uCount, SEdfFlow& flow) {
  flow.mdRho.assign(uCount, 0.0);
  flow.mdSigma.assign(uCount, 0.0);
  flow.muNumSeg = uCount;
  BuildPiecewiseLinearEnvelope(ep, flow.mdRho, flow.mdSigma, flow.muNumSeg);
}

}  // namespace tarve
