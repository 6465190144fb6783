#include "envelope/piecewise/piecewise.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/numbers.h"
#include "envelope/sigma/sigma_rho.h"

namespace tarve {

namespace {

uint32_t ValidPoints(const CEnvelopePoints& ep) { return std::min(ep.muNumPoints, MAX_ENVELOPE_POINTS); }

// ceil of a rate, as an unsigned integer (integer part of the rounded-up value).
uint32_t CeilU32(double dRate) { return TruncU32(std::ceil(dRate)); }

}  // namespace

double CPiecewiseLinearEnvelope::Eval(double dT) const {
  return EvalPiecewiseLinearEnvelope(Rates(), Depths(), muNumSegments, dT);
}

void BuildPiecewiseLinearEnvelope(const CEnvelopePoints& ep, std::span<double> rates, std::span<double> depths,
                                  uint32_t& uCount) {
  const uint32_t n = ValidPoints(ep);
  const uint32_t uFull = n > 0 ? n - 1 : 0;
  if (uCount > uFull) uCount = uFull;
  const size_t uRoom = std::min(rates.size(), depths.size());
  if (uCount > uRoom) uCount = static_cast<uint32_t>(uRoom);
  for (uint32_t i = 0; i < uCount; ++i) {
    rates[i] = ep.mdRho[i];
    depths[i] = ep.mdE[i] - ep.mdRho[i] * static_cast<double>(ep.muIntervals[i]) * ep.mdInterval;
  }
}

void BuildPiecewiseLinearEnvelope(const CEnvelopePoints& ep, CPiecewiseLinearEnvelope& envelope) {
  envelope.muNumSegments = ValidPoints(ep);
  BuildPiecewiseLinearEnvelope(ep, envelope.mdRho, envelope.mdSigma, envelope.muNumSegments);
}

double EvalPiecewiseLinearEnvelope(std::span<const double> rates, std::span<const double> depths, uint32_t uCount,
                                   double dT) {
  if (uCount == 0) return 0.0;
  double dValue = rates[0] * dT + depths[0];
  for (uint32_t i = 1; i < uCount; ++i) {
    const double dSegment = rates[i] * dT + depths[i];
    if (dSegment <= dValue) dValue = dSegment;
  }
  return dValue;
}

CPiecewiseLinearEnvelope FixedBurstEnvelope(const CEnvelopePoints& ep, double dX) {
  CPiecewiseLinearEnvelope envelope;
  envelope.muNumSegments = 2;
  envelope.mdRho[0] = ep.mdPeak;
  envelope.mdSigma[0] = 0.0;
  envelope.mdSigma[1] = 1000.0 * dX;
  envelope.mdRho[1] = RhoFromEnvelopePoints(ep, envelope.mdSigma[1]);
  return envelope;
}

double EnvelopeExcessArea(std::span<const double> ratesA, std::span<const double> depthsA, uint32_t uCountA,
                          std::span<const double> ratesB, std::span<const double> depthsB, uint32_t uCountB,
                          double dHorizon, double dStep) {
  if (!(dStep > 0.0)) return 0.0;
  const double dSteps = dHorizon / dStep;
  if (!(dSteps <= static_cast<double>(MAX_EXCESS_AREA_STEPS))) return std::nan("");
  const uint32_t uSteps = TruncU32(dSteps);
  double dSum = 0.0;
  for (uint32_t k = 0; k < uSteps; ++k) {
    const double dT = static_cast<double>(k) * dStep;
    const double a = EvalPiecewiseLinearEnvelope(ratesA, depthsA, uCountA, dT);
    const double c = EvalPiecewiseLinearEnvelope(ratesB, depthsB, uCountB, dT);
    if (a > 0.0) dSum += dStep * (c - a) / a;
  }
  return dSum;
}

namespace {

// The area of EnvelopeExcessArea for the searches of ReduceSegments, which evaluate the same
// steps again and again: the full envelope's value at each step is computed once, and while
// one segment k moves, the minimum of the other segments at each step is kept. Each value is
// the one the plain evaluation gives (a minimum does not depend on the order of its terms,
// NaN terms after segment 0 are skipped and a NaN segment 0 makes the minimum NaN, as there),
// and the sum adds the same terms in the same order, so the areas are equal bit for bit.
class CExcessArea {
 public:
  CExcessArea(const CPiecewiseLinearEnvelope& full, uint32_t uSteps, double dStep) : mdStep(dStep) {
    mdT.resize(uSteps);
    mdFull.resize(uSteps);
    mdOthers.resize(uSteps);
    mdSuffix.resize(uSteps);
    for (uint32_t k = 0; k < uSteps; ++k) {
      mdT[k] = static_cast<double>(k) * dStep;
      mdFull[k] = EvalPiecewiseLinearEnvelope(full.Rates(), full.Depths(), full.muNumSegments, mdT[k]);
    }
  }

  // The area of the whole list.
  double Whole(std::span<const double> rates, std::span<const double> depths, uint32_t m) const {
    double dSum = 0.0;
    for (size_t k = 0; k < mdT.size(); ++k) {
      const double a = mdFull[k];
      const double c = EvalPiecewiseLinearEnvelope(rates, depths, m, mdT[k]);
      if (a > 0.0) dSum += mdStep * (c - a) / a;
    }
    return dSum;
  }

  // A pass over k = m - 2 down to 1 starts: the segments below k are those of the list now.
  // Segments above k change as the pass goes down, and are added with AddAbove.
  void StartPass(std::span<const double> rates, std::span<const double> depths, uint32_t m) {
    mPrefix.assign((m > 0 ? m : 1) * mdT.size(), 0.0);
    for (size_t k = 0; k < mdT.size(); ++k) {
      double dValue = rates[0] * mdT[k] + depths[0];
      mPrefix[k] = dValue;  // segments 0 .. 0
      for (uint32_t i = 1; i + 1 < m; ++i) {
        const double dSegment = rates[i] * mdT[k] + depths[i];
        if (dSegment <= dValue) dValue = dSegment;
        mPrefix[i * mdT.size() + k] = dValue;  // segments 0 .. i
      }
      mdSuffix[k] = HUGE_VAL;
    }
  }
  // Segment i (above the one that moves next) joins the minimum of the segments above.
  void AddAbove(double dRho, double dSigma) {
    for (size_t k = 0; k < mdT.size(); ++k) {
      const double dSegment = dRho * mdT[k] + dSigma;
      if (dSegment <= mdSuffix[k]) mdSuffix[k] = dSegment;
    }
  }
  // Segment j (1 <= j < m - 1) moves next: the minimum of all the others at each step.
  void Moving(uint32_t j) {
    const double* pdBelow = mPrefix.data() + (j - 1) * mdT.size();
    for (size_t k = 0; k < mdT.size(); ++k) {
      double dValue = pdBelow[k];
      if (mdSuffix[k] <= dValue) dValue = mdSuffix[k];
      mdOthers[k] = dValue;
    }
  }
  // The area with the moving segment at (rho, sigma).
  double WithMoving(double dRho, double dSigma) const {
    double dSum = 0.0;
    for (size_t k = 0; k < mdT.size(); ++k) {
      const double a = mdFull[k];
      double c = mdOthers[k];
      const double dSegment = dRho * mdT[k] + dSigma;
      if (dSegment <= c) c = dSegment;
      if (a > 0.0) dSum += mdStep * (c - a) / a;
    }
    return dSum;
  }

 private:
  double mdStep;
  std::vector<double> mdT, mdFull, mdOthers, mdSuffix;
  std::vector<double> mPrefix;  // row i: the minimum of segments 0 .. i at each step
};

}  // namespace

int ReduceSegments(const CEnvelopePoints& ep, std::span<double> rates, std::span<double> depths, uint32_t uSegments,
                   double dEps, double dHorizon) {
  const uint32_t n = ValidPoints(ep);
  if (uSegments >= n || uSegments < 2 || rates.size() < uSegments || depths.size() < uSegments) return 0;
  if (dEps < 0.0) dEps = 0.0;
  const double dStep = ep.mdInterval;
  // A step that is not positive sums nothing; too many steps are refused.
  uint32_t uSteps = 0;
  if (dStep > 0.0) {
    const double dSteps = dHorizon / dStep;
    if (!(dSteps <= static_cast<double>(MAX_EXCESS_AREA_STEPS))) return 0;
    uSteps = TruncU32(dSteps);
  }

  CPiecewiseLinearEnvelope full;
  BuildPiecewiseLinearEnvelope(ep, full);  // n - 1 segments
  const uint32_t uFull = full.muNumSegments;

  // Segment 0 and m - 1 are the full list's first and last; the inner ones start spread
  // evenly over it.
  rates[0] = full.mdRho[0];
  depths[0] = full.mdSigma[0];
  for (uint32_t k = 1; k < uSegments; ++k) {
    const uint32_t j = (k + 1) * uFull / uSegments;
    rates[k] = full.mdRho[j - 1];
    depths[k] = full.mdSigma[j - 1];
  }

  CExcessArea area(full, uSteps, dStep);
  for (;;) {
    const double dArea0 = area.Whole(rates, depths, uSegments);
    double dBest = dArea0;
    area.StartPass(rates, depths, uSegments);
    area.AddAbove(rates[uSegments - 1], depths[uSegments - 1]);
    for (uint32_t k = uSegments - 2; k >= 1; --k) {
      const double dSavedRho = rates[k], dSavedSigma = depths[k];
      const uint32_t uHi = CeilU32(rates[k - 1]);
      const uint32_t uLo = CeilU32(rates[k + 1]);
      const uint32_t uCandStep = uHi > uLo ? (uHi - uLo) / 100 : 0;
      double dCur = dBest;
      double dBestRho = dSavedRho, dBestSigma = dSavedSigma;
      // With neighbours less than 100 b/s apart there is no step to scan with: the segment
      // keeps its value.
      if (uCandStep > 0) {
        area.Moving(k);
        for (uint32_t r = uHi; r > uLo && r > uCandStep; r -= uCandStep) {
          const double dRho = static_cast<double>(r);
          const double dSigma = static_cast<double>(TruncU32(SigmaFromEnvelopePoints(ep, dRho)));
          const double a = area.WithMoving(dRho, dSigma);
          if (a < dCur) {
            dCur = a;
            dBestRho = dRho;
            dBestSigma = dSigma;
          }
        }
      }
      if (dCur < dBest) {
        rates[k] = dBestRho;
        depths[k] = dBestSigma;
        dBest = dCur;
      } else {
        rates[k] = dSavedRho;
        depths[k] = dSavedSigma;
      }
      if (k == 1) break;
      area.AddAbove(rates[k], depths[k]);
    }
    if (!(dArea0 - area.Whole(rates, depths, uSegments) > dEps)) break;
  }
  return 1;
}

}  // namespace tarve
