/*
 * Turns envelope points into a list of lines, each a rate and a depth, whose minimum at a time is
 * the envelope's value there. Building gives the list, evaluation reads it, and the excess area
 * samples two lists through that evaluation. The reduction uses all three: it builds the full
 * list, picks a few of its lines and moves the inner ones while the area against the full list
 * shrinks. Nothing is kept between calls.
 */
#include "envelope/piecewise.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "envelope/sigma_rho.h"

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
                                  uint32_t& puCount) {
  const uint32_t n = ValidPoints(ep);
  // The test for zero keeps the unsigned subtraction from wrapping when there are no points.
  const uint32_t uFull = n > 0 ? n - 1 : 0;
  if (puCount > uFull) puCount = uFull;
  const size_t uRoom = std::min(rates.size(), depths.size());
  if (puCount > uRoom) puCount = static_cast<uint32_t>(uRoom);
  for (uint32_t i = 0; i < puCount; ++i) {
    rates[i] = ep.mdRho[i];
    // The depth is where the line of slope rho through point i meets t = 0: E = 5000, rho = 1000
    // and T = 3 x 1 s give 2000.
    depths[i] = ep.mdE[i] - ep.mdRho[i] * static_cast<double>(ep.muIntervals[i]) * ep.mdInterval;
  }
}

void BuildPiecewiseLinearEnvelope(const CEnvelopePoints& ep, CPiecewiseLinearEnvelope& envelope) {
  // Asks for n segments; the call below cuts this same field to n - 1.
  envelope.muNumSegments = ValidPoints(ep);
  BuildPiecewiseLinearEnvelope(ep, envelope.mdRho, envelope.mdSigma, envelope.muNumSegments);
}

double EvalPiecewiseLinearEnvelope(std::span<const double> rates, std::span<const double> depths, uint32_t puCount,
                                   double pdT) {
  if (puCount == 0) return 0.0;
  double dValue = rates[0] * pdT + depths[0];
  for (uint32_t i = 1; i < puCount; ++i) {
    const double dSegment = rates[i] * pdT + depths[i];
    // A NaN line after the first fails this test and is skipped, but a NaN first line stays the
    // result.
    if (dSegment <= dValue) dValue = dSegment;
  }
  return dValue;
}

void FixedBurstEnvelope(const CEnvelopePoints& ep, double& pdRho0, double& pdSigma0, double& pdRho1,
                        double& pdSigma1, double pdX) {
  pdRho0 = ep.mdPeak;
  pdSigma0 = 0.0;
  // pdX counts thousands of bits, so 5 gives 5000; the rate below is looked up from this depth.
  pdSigma1 = 1000.0 * pdX;
  pdRho1 = RhoFromEnvelopePoints(ep, pdSigma1);
}

double EnvelopeExcessArea(std::span<const double> ratesA, std::span<const double> depthsA, uint32_t puCountA,
                          std::span<const double> ratesB, std::span<const double> depthsB, uint32_t puCountB,
                          double pdHorizon, double pdStep) {
  // The negated test also catches a NaN step.
  if (!(pdStep > 0.0)) return 0.0;
  const uint32_t uSteps = TruncU32(pdHorizon / pdStep);
  double dSum = 0.0;
  for (uint32_t k = 0; k < uSteps; ++k) {
    const double dT = static_cast<double>(k) * pdStep;
    const double a = EvalPiecewiseLinearEnvelope(ratesA, depthsA, puCountA, dT);
    const double c = EvalPiecewiseLinearEnvelope(ratesB, depthsB, puCountB, dT);
    // The excess is relative to A: a = 100, c = 150 and a step of 0.1 add 0.05. Times where A is
    // zero are left out, as they would divide by it.
    if (a > 0.0) dSum += pdStep * (c - a) / a;
  }
  return dSum;
}

int ReduceSegments(const CEnvelopePoints& ep, std::span<double> rates, std::span<double> depths, uint32_t puM,
                   double pdEps, double pdHorizon) {
  const uint32_t n = ValidPoints(ep);
  // With fewer than two segments, the unsigned puM - 2 below would wrap.
  if (puM >= n || puM < 2 || rates.size() < puM || depths.size() < puM) return 0;
  if (pdEps < 0.0) pdEps = 0.0;

  CPiecewiseLinearEnvelope full;
  BuildPiecewiseLinearEnvelope(ep, full);  // n - 1 segments
  const uint32_t uFull = full.muNumSegments;
  const double dStep = ep.mdInterval;

  // Segment 0 and m - 1 are the full list's first and last; the inner ones start spread
  // evenly over it.
  rates[0] = full.mdRho[0];
  depths[0] = full.mdSigma[0];
  for (uint32_t k = 1; k < puM; ++k) {
    // j counts from 1: 10 full segments and puM = 4 give j = 5, 7, 10, so indexes 4, 6, 9. Since
    // puM is at most uFull, no segment is picked twice.
    const uint32_t j = (k + 1) * uFull / puM;
    rates[k] = full.mdRho[j - 1];
    depths[k] = full.mdSigma[j - 1];
  }

  // Measures the arrays as they stand, so a trial has to be written into them first.
  const auto area = [&] {
    return EnvelopeExcessArea(full.Rates(), full.Depths(), uFull, rates, depths, puM, pdHorizon, dStep);
  };

  for (;;) {
    const double dArea0 = area();
    double dBest = dArea0;
    for (uint32_t k = puM - 2; k >= 1; --k) {
      const double dSavedRho = rates[k], dSavedSigma = depths[k];
      const uint32_t uHi = CeilU32(rates[k - 1]);
      const uint32_t uLo = CeilU32(rates[k + 1]);
      const uint32_t uCandStep = uHi > uLo ? (uHi - uLo) / 100 : 0;
      double dCur = dBest;
      double dBestRho = dSavedRho, dBestSigma = dSavedSigma;
      // With neighbours less than 100 b/s apart there is no step to scan with: the segment
      // keeps its value.
      if (uCandStep > 0) {
        // Rates of 5000 and 1000 give a step of 40 and trials 5000, 4960 down to 1040. Requiring r
        // > uCandStep keeps the unsigned subtraction from wrapping.
        for (uint32_t r = uHi; r > uLo && r > uCandStep; r -= uCandStep) {
          rates[k] = static_cast<double>(r);
          depths[k] = static_cast<double>(TruncU32(SigmaFromEnvelopePoints(ep, rates[k])));
          const double a = area();
          if (a < dCur) {
            dCur = a;
            dBestRho = rates[k];
            dBestSigma = depths[k];
          }
        }
      }
      // The scan leaves its last trial in the arrays, so either the best one or the saved one must
      // be put back.
      if (dCur < dBest) {
        rates[k] = dBestRho;
        depths[k] = dBestSigma;
        dBest = dCur;
      } else {
        rates[k] = dSavedRho;
        depths[k] = dSavedSigma;
      }
      if (k == 1) break;
    }
    // Another pass runs only if this one gained more than pdEps; the negated test also ends the
    // loop on a NaN area.
    if (!(dArea0 - area() > pdEps)) break;
  }
  return 1;
}

}  // namespace tarve
