/*
 * Divides a link's capacity among flows so that their buckets shrink, and measures the buffer that
 * multiplexed flows need. BufferAllocationEP and BufferAllocationPresti start from the
 * reservations, hand out the spare rate where it serves longest bursts first, write rates and
 * buckets into the caller's entries and return the bucket total. SimulateNodeBuffer takes another
 * route: it replays the traces with shifted starts and keeps the largest and mean backlog from
 * MultiplexBacklog. MultiplexBacklogPlain does the same sum time by time, without a workspace.
 */
#include "envelope/node/buffer_opt.h"

#include <algorithm>
#include <cassert>

#include "base/numbers.h"
#include "envelope/sigma/sigma_rho.h"

namespace tarve {

// At an envelope point of time T, each extra b/s takes T bits off the bucket, so the flow with the
// longest T is served first. Its rate rises to that of the previous segment, where a shorter T
// takes over and the flows are compared again.
uint64_t BufferAllocationEP(std::span<SBufferFlow> flows, uint32_t uC) {
  uint64_t uReserved = 0;
  for (SBufferFlow& flow : flows) {
    const CEnvelopePoints& ep = *flow.pPoints;
    flow.uRate = flow.uReservation;
    // The first point whose hull rate (truncated) the reservation reaches; the last point's
    // rate is 0, so one is always found in a set of points.
    uint32_t k = ep.muNumPoints > 0 ? ep.muNumPoints - 1 : 0;
    for (uint32_t j = 0; j < ep.muNumPoints; ++j)
      if (flow.uReservation >= TruncU32(ep.mdRho[j])) {
        k = j;
        break;
      }
    flow.uPoint = k;
    uReserved += flow.uReservation;
  }
  // Reservations at or above uC leave no spare, so the rates stay as reserved. Testing first keeps
  // the unsigned difference from wrapping.
  uint32_t uSpare = uC > uReserved ? static_cast<uint32_t>(uC - uReserved) : 0;
  // Each pass uses up the spare, moves one flow down a point or breaks, so the loop ends.
  while (uSpare > 0) {
    size_t uBest = flows.size();
    double dBestT = 0.0;
    for (size_t i = 0; i < flows.size(); ++i) {
      const SBufferFlow& flow = flows[i];
      const CEnvelopePoints& ep = *flow.pPoints;
      // Point 0 has no segment before it, and a flow at its peak gains nothing from more rate. The
      // negated test also skips a NaN peak.
      if (flow.uPoint == 0 || !(static_cast<double>(flow.uRate) < ep.mdPeak)) continue;
      const double dT = static_cast<double>(ep.muIntervals[flow.uPoint]) * ep.mdInterval;
      if (uBest == flows.size() || dT > dBestT) {
        uBest = i;
        dBestT = dT;
      }
    }
    if (uBest == flows.size()) break;
    SBufferFlow& flow = flows[uBest];
    const uint32_t uSegment = TruncU32(flow.pPoints->mdRho[flow.uPoint - 1]);
    // The rate is below the segment's rate by the choice of the current point.
    const uint32_t uInc = uSegment > flow.uRate ? uSegment - flow.uRate : 0;
    // With rate 1000 and segment 1500, a spare of 300 ends the loop at rate 1300; a spare of 800
    // gives 1500, leaves 300 and moves to the previous point.
    if (uInc > uSpare) {
      flow.uRate += uSpare;
      uSpare = 0;
    } else {
      flow.uRate = std::max(flow.uRate, uSegment);
      uSpare -= uInc;
      --flow.uPoint;
    }
  }
  uint64_t uTotal = 0;
  for (SBufferFlow& flow : flows) {
    flow.uBucket = TruncU32(SigmaFromEnvelopePoints(*flow.pPoints, static_cast<double>(flow.uRate)));
    uTotal += flow.uBucket;
  }
  return uTotal;
}

double BurstTime(uint32_t uSigma, uint32_t uPeak, uint32_t uR) {
  // Returning early avoids a division by zero and an unsigned wrap. Otherwise a bucket of 1000
  // with peak 3000 and rate 1000 gives 0.5 s.
  if (uPeak <= uR) return 0.0;
  return static_cast<double>(uSigma) / static_cast<double>(uPeak - uR);
}

// uSigma is both input and output: it comes in as the bucket at the reservation uR and leaves as
// the bucket at uRate. The burst times must therefore be taken before any bucket changes.
uint64_t BufferAllocationPresti(std::span<SBufferType> types, uint32_t uC) {
  assert(types.size() <= MAX_BUFFER_TYPES && "types.size() <= MAX_BUFFER_TYPES");
  const size_t K = std::min(types.size(), MAX_BUFFER_TYPES);
  std::array<double, MAX_BUFFER_TYPES> dTon{};
  std::array<size_t, MAX_BUFFER_TYPES> order{};
  for (size_t j = 0; j < K; ++j) {
    types[j].uRate = types[j].uR;
    dTon[j] = BurstTime(types[j].uSigma, types[j].uPeak, types[j].uR);
    order[j] = j;
  }
  // Longest burst first; equal bursts keep type order (stable insertion sort).
  for (size_t i = 1; i < K; ++i) {
    const size_t uKey = order[i];
    size_t p = i;
    while (p > 0 && dTon[order[p - 1]] < dTon[uKey]) {
      order[p] = order[p - 1];
      --p;
    }
    order[p] = uKey;
  }
  // cap(i): the positions before i at their peak, the others at their reservation. Summed
  // in 64 bits so that large flow counts cannot wrap.
  auto cap = [&](size_t i) {
    uint64_t u = 0;
    for (size_t p = 0; p < K; ++p) {
      const SBufferType& type = types[order[p]];
      u += static_cast<uint64_t>(type.uN) * (p < i ? type.uPeak : type.uR);
    }
    return u;
  };
  uint64_t uTotal = 0;
  if (uC < cap(0)) {
    // No spare capacity: every type keeps its reservation and its bucket.
    for (size_t j = 0; j < K; ++j) uTotal += static_cast<uint64_t>(types[j].uN) * types[j].uSigma;
    return uTotal;
  }
  // b is the position that gets a rate between reservation and peak. Take one flow per type, A
  // with 100 to 300 and B with 100 to 200, A first: cap is 200, 400, 500, so uC = 450 gives b = 1.
  // Above cap(K), b ends as K and all types run at their peak with no bucket.
  size_t b = 0;
  while (b < K && !(cap(b) <= uC && uC <= cap(b + 1))) ++b;
  for (size_t p = 0; p < K && p < b; ++p) {
    SBufferType& type = types[order[p]];
    type.uRate = type.uPeak;
    type.uSigma = 0;
  }
  if (b < K) {
    SBufferType& type = types[order[b]];
    uint64_t uOthers = 0;
    for (size_t p = 0; p < K; ++p)
      if (p != b) {
        const SBufferType& other = types[order[p]];
        uOthers += static_cast<uint64_t>(other.uN) * (p < b ? other.uPeak : other.uR);
      }
    const uint64_t uC64 = uC;
    // cap(b) <= uC <= cap(b + 1) keeps the share between uR and uPeak; in the example B gets 450 -
    // 300 = 150. The division rounds down, and a type without flows keeps its reservation.
    const uint32_t c = type.uN > 0 && uC64 >= uOthers ? static_cast<uint32_t>((uC64 - uOthers) / type.uN) : type.uR;
    type.uRate = c;
    if (c > type.uR) {
      // The bucket falls linearly and reaches about zero at the peak. If B's bucket is 50, its
      // burst time is 0.5 s and 50 b/s more take off 25 bits.
      const uint32_t uLower = TruncU32(dTon[order[b]] * static_cast<double>(c - type.uR));
      type.uSigma = uLower < type.uSigma ? type.uSigma - uLower : 0;
    }
  }
  for (size_t j = 0; j < K; ++j) uTotal += static_cast<uint64_t>(types[j].uN) * types[j].uSigma;
  return uTotal;
}

namespace {

// Gives the number of intervals up to the end of the last flow, or 0 without flows.
size_t RunLength(std::span<const uint32_t> counts, std::span<const uint32_t> offsets) {
  size_t uEnd = 0;
  for (size_t i = 0; i < counts.size(); ++i)
    uEnd = std::max(uEnd, static_cast<size_t>(offsets[i]) + static_cast<size_t>(counts[i]));
  return uEnd;
}

}  // namespace

double MultiplexBacklog(std::span<const double* const> samples, std::span<const uint32_t> counts,
                        std::span<const double> rates, std::span<const uint32_t> offsets, double dInterval,
                        CMultiplexWorkspace& work) {
  const size_t uEnd = RunLength(counts, offsets);
  // The workspace grows but does not shrink, so repeated runs reuse its memory. Sums past uEnd may
  // be stale, which is why the fill and the final scan both stop there.
  if (work.mdSums.size() < uEnd) work.mdSums.resize(uEnd);
  double* pdSums = work.mdSums.data();
  std::fill(pdSums, pdSums + uEnd, 0.0);
  // Flow by flow over its own active span: each queue's recursion runs without a test per
  // sample, and each time's total still receives the queues in flow order.
  for (size_t i = 0; i < samples.size(); ++i) {
    const double* pdV = samples[i];
    double* pdSum = pdSums + offsets[i];
    const double dDrain = rates[i] * dInterval;
    double q = 0.0;
    for (uint32_t t = 0; t < counts[i]; ++t) {
      q = q + pdV[t] * dInterval - dDrain;
      // A queue cannot go below empty; the negated test turns NaN into 0 too. With 0.04 s, rate
      // 2500 and samples 1250, 7500, 0, the queue is 0, 200, 100.
      if (!(q > 0.0)) q = 0.0;
      pdSum[t] += q;
    }
  }
  double dMax = 0.0;
  for (size_t t = 0; t < uEnd; ++t) dMax = std::max(dMax, pdSums[t]);
  return dMax;
}

double MultiplexBacklogPlain(std::span<const double* const> samples, std::span<const uint32_t> counts,
                             std::span<const double> rates, std::span<const uint32_t> offsets, double dInterval) {
  const size_t uEnd = RunLength(counts, offsets);
  std::vector<double> q(samples.size(), 0.0);
  double dMax = 0.0;
  for (size_t t = 0; t < uEnd; ++t) {
    double dSum = 0.0;
    for (size_t i = 0; i < samples.size(); ++i) {
      // Outside its span a flow adds nothing, even if bits are still queued after its last sample;
      // MultiplexBacklog counts the same way. The test also keeps t - offsets[i] from wrapping.
      if (t < offsets[i] || t >= static_cast<size_t>(offsets[i]) + counts[i]) continue;
      q[i] = std::max(0.0, q[i] + samples[i][t - offsets[i]] * dInterval - rates[i] * dInterval);
      dSum += q[i];
    }
    if (dSum > dMax) dMax = dSum;
  }
  return dMax;
}

SNodeBuffer SimulateNodeBuffer(std::span<const double* const> samples, std::span<const uint32_t> counts,
                               std::span<const double> rates, uint32_t uIterations, double dInterval,
                               const std::function<void(uint32_t)>& fnRun) {
  SNodeBuffer result;
  CMultiplexWorkspace work;
  std::vector<uint32_t> offsets(samples.size(), 0);
  for (uint32_t r = 0; r < uIterations; ++r) {
    // Run 0 starts all flows together. Later runs spread them further: in run 2 the first three
    // start at 0, 10 and 20 intervals.
    for (size_t i = 0; i < offsets.size(); ++i) offsets[i] = static_cast<uint32_t>(r * 5u * i);
    const double b = MultiplexBacklog(samples, counts, rates, offsets, dInterval, work);
    if (b > result.dMax) result.dMax = b;
    // Adding each run's share gives the mean after the last run. With uIterations at 0 the loop is
    // skipped, so nothing is divided by zero.
    result.dMean = result.dMean + b / static_cast<double>(uIterations);
    if (fnRun) fnRun(r + 1);
  }
  return result;
}

}  // namespace tarve
