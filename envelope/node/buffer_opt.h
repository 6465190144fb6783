// Sharing a node's spare capacity among the flows of up to five traffic types so that the
// total buffer is smallest: the Envelope Points method (raise, one hull segment at a time,
// the flow whose bucket falls fastest) and the Presti method (give whole types their peak
// rate, longest burst first), and the simulation of the multiplexed queues that checks them.
//
// Rates in b/s, buffers in bits, the sampling interval in seconds.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "envelope/points/envelope_points.h"

namespace tarve {

// One flow for BufferAllocationEP. In: the envelope points of its type and its reservation.
// Out: the rate it is given and its bucket at that rate. uPoint is the hull point the
// allocation works on (its state between steps).
struct SBufferFlow {
  const CEnvelopePoints* pPoints = nullptr;
  uint32_t uReservation = 0;
  uint32_t uRate = 0;
  uint32_t uBucket = 0;
  uint32_t uPoint = 0;
};

// Envelope Points method over the flows with capacity C. A capacity below the sum of the
// reservations leaves no spare capacity (every flow keeps its reservation). Returns the sum
// of the buckets, in 64 bits (many flows' buckets can exceed 32 bits together).
uint64_t BufferAllocationEP(std::span<SBufferFlow> flows, uint32_t uC);

// One traffic type with N > 0 for BufferAllocationPresti. uSigma is in/out, uRate out.
struct SBufferType {
  uint32_t uPeak = 0;
  uint32_t uR = 0;
  uint32_t uSigma = 0;
  uint32_t uN = 0;
  uint32_t uRate = 0;
};

constexpr size_t MAX_BUFFER_TYPES = 5;

// Ton = sigma / (Peak - R); 0 for a type whose reservation is not below its peak (it has no
// burst to shorten).
double BurstTime(uint32_t uSigma, uint32_t uPeak, uint32_t uR);

// Presti method over at most MAX_BUFFER_TYPES types with capacity C. A capacity below
// sum(N x R) leaves every type at R with its sigma; one above sum(N x Peak) gives every type
// its peak and sigma 0. Returns sum(N x sigma) after the allocation, in 64 bits.
uint64_t BufferAllocationPresti(std::span<SBufferType> types, uint32_t uC);

// Scratch storage of MultiplexBacklog: grows to the longest run once and is reused.
struct CMultiplexWorkspace {
  std::vector<double> mdSums;
};

// Flow i sends v_i[t - offset_i] x d bits at sample times offset_i <= t < offset_i + count_i
// into its own queue drained by rate_i x d per interval; the largest total backlog over t.
// Each time's total adds the queues in flow order, so the result is bit for bit that of
// the sample-by-sample definition.
double MultiplexBacklog(std::span<const double* const> samples, std::span<const uint32_t> counts,
                        std::span<const double> rates, std::span<const uint32_t> offsets, double dInterval,
                        CMultiplexWorkspace& work);

// The same, time by time over every flow: the plain form of the definition (benchmarks and
// tests compare against it).
double MultiplexBacklogPlain(std::span<const double* const> samples, std::span<const uint32_t> counts,
                             std::span<const double> rates, std::span<const uint32_t> offsets, double dInterval);

// The largest total backlog of the runs of a simulation and its mean over the runs (bits).
struct SNodeBuffer {
  double dMax = 0.0;
  double dMean = 0.0;
};

// I runs of MultiplexBacklog, run r starting flow i r x 5 x i samples after flow 0; the max
// and the mean (accumulated as b / I per run). fnRun, when set, is called after each run
// with the number of runs done.
SNodeBuffer SimulateNodeBuffer(std::span<const double* const> samples, std::span<const uint32_t> counts,
                               std::span<const double> rates, uint32_t uIterations, double dInterval,
                               const std::function<void(uint32_t)>& fnRun = {});

}  // namespace tarve
