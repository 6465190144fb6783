// The envelope points of a long trace of whole-bit frames without the quadratic empirical
// envelope: the same record as BuildEnvelopePoints on ComputeEmpiricalEnvelope, bit for bit,
// or a refusal that says why (the caller then takes the step-by-step path).
//
// When every v[i] x d is an exact non-negative integer and their total is below 2^53, every
// window sum is exact in any order, so E(k) found any way is the definition's value. The
// strict upper hull of the points (k, E(k)) is found by splitting chords between known
// vertices with exact window searches; the chain of kept points then follows the hull, with
// a tangent search (Dinkelbach's iteration) after a collinear run, where the chain measures
// from a point that is not a hull vertex. The chain compares slopes with an absolute
// tolerance of 1e-7 b/s; each of its steps is checked to take the decision of the exact
// comparison, and a step whose slopes come too close is refused.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "envelope/points/envelope_points.h"

namespace tarve {

enum class EFastPoints { Ok, NotWholeBits, Refused, Cancelled, TooShort, TooManyPoints };

struct SFastPointsResult {
  EFastPoints eResult = EFastPoints::Refused;
  std::string strReason;  // for NotWholeBits and Refused: why the step-by-step path is needed
  uint32_t uPasses = 0;   // window searches run
  uint32_t uVertices = 0; // strict hull vertices found
};

// The gate of the searches: every v[i] x d a whole number of bits, their total below 2^53.
bool IsWholeBitTrace(std::span<const double> samples, double dInterval);

// Called with the number of window searches done so far, from the calling thread.
using FastPointsProgress = std::function<void(uint32_t uPasses)>;

// Fills muIntervals, mdRho, mdE, muNumPoints and mdInterval of ep as BuildEnvelopePoints
// does (ep is touched only on Ok). uThreads = 0: one per core. The cancel flag is read
// between searches.
SFastPointsResult FastEnvelopePoints(std::span<const double> samples, double dInterval, CEnvelopePoints& ep,
                                     const std::atomic<bool>* pCancel = nullptr,
                                     const FastPointsProgress& progress = {}, unsigned uThreads = 0);

}  // namespace tarve
