#include "envelope/points/window_search.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace tarve {

namespace {

// The sliding minimum in integers of type T: the caller has checked that every Q and every
// difference of two of them fits.
template <typename T>
SWindowBest BestIn(std::span<const int64_t> prefix, uint32_t uN, uint32_t uMin, uint32_t uMax, T num, T den,
                   bool bLongest) {
  struct SEntry {
    T q;
    uint32_t uStart;
  };
  // The deque holds candidate starts with increasing Q; for equal Q the later start is kept
  // when the shortest window is wanted and the earlier one when the longest is. At most
  // uMax - uMin + 1 starts are live at once, so a ring of the next power of two suffices.
  const size_t uCapacity = std::bit_ceil(static_cast<size_t>(uMax - uMin) + 2);
  const size_t uMask = uCapacity - 1;
  thread_local std::vector<SEntry> ring;
  if (ring.size() < uCapacity) ring.resize(uCapacity);
  SEntry* const pRing = ring.data();
  // Q[x] = P[x] x den - num x x, carried forward one position at a time for the window
  // starts and for the window ends (den < 2^63: each step is one product of two 64-bit
  // numbers).
  const int64_t iDen = static_cast<int64_t>(den);
  auto next = [&](T q, size_t x) {
    return q + static_cast<T>(prefix[x + 1] - prefix[x]) * static_cast<T>(iDen) - num;
  };
  T qStart = 0;  // Q[j - uMin]
  T qEnd = static_cast<T>(prefix[uMin]) * den - num * static_cast<T>(uMin);  // Q[j]

  SWindowBest best;
  T bestValue = 0;
  size_t uHead = 0, uTail = 0;  // live entries [uHead, uTail), indexes taken modulo the capacity
  // Window starts i = 0 .. N-1 and ends j = i + length.
  const size_t uLastEnd = static_cast<size_t>(uN) - 1 + uMax;
  for (size_t j = uMin; j <= uLastEnd; qEnd = next(qEnd, j), ++j) {
    if (j - uMin < uN) {
      const uint32_t uStart = static_cast<uint32_t>(j - uMin);
      while (uTail > uHead && (bLongest ? pRing[(uTail - 1) & uMask].q > qStart : pRing[(uTail - 1) & uMask].q >= qStart))
        --uTail;
      pRing[uTail & uMask] = {qStart, uStart};
      ++uTail;
      qStart = next(qStart, uStart);
    }
    while (uHead < uTail && pRing[uHead & uMask].uStart + static_cast<size_t>(uMax) < j) ++uHead;
    if (uHead == uTail) continue;
    const SEntry& head = pRing[uHead & uMask];
    const T value = qEnd - head.q;
    const uint32_t uLength = static_cast<uint32_t>(j - head.uStart);
    if (!best.bFound || value > bestValue ||
        (value == bestValue && (bLongest ? uLength > best.uLength : uLength < best.uLength))) {
      best.bFound = true;
      bestValue = value;
      best.uLength = uLength;
      best.iSum = prefix[j] - prefix[head.uStart];
    }
  }
  best.value = static_cast<Int128>(bestValue);
  return best;
}

Int128 Magnitude(Int128 x) { return x < 0 ? -x : x; }

}  // namespace

CWindowSearch::CWindowSearch(std::span<const int64_t> bits) : muN(static_cast<uint32_t>(bits.size())) {
  mPrefix.assign(2 * static_cast<size_t>(muN) + 1, 0);
  for (size_t x = 0; x < 2 * static_cast<size_t>(muN); ++x) mPrefix[x + 1] = mPrefix[x] + bits[x % muN];
}

SWindowBest CWindowSearch::Best(uint32_t uMin, uint32_t uMax, Int128 num, Int128 den, bool bLongest) const {
  if (muN < 2) return {};
  uMin = std::max<uint32_t>(uMin, 1);
  uMax = std::min<uint32_t>(uMax, muN - 1);
  if (uMin > uMax) return {};
  assert(den > 0 && "the direction's denominator is positive");
  // |Q[x]| <= P[2N] x den + |num| x 2N; when that stays below 2^62 every Q and every
  // difference of two fits in 64 bits, which is several times faster than 128.
  const Int128 bound = static_cast<Int128>(mPrefix[2 * static_cast<size_t>(muN)]) * den +
                       Magnitude(num) * (2 * static_cast<Int128>(muN));
  if (bound < (static_cast<Int128>(1) << 62))
    return BestIn<int64_t>(mPrefix, muN, uMin, uMax, static_cast<int64_t>(num), static_cast<int64_t>(den), bLongest);
  return BestIn<Int128>(mPrefix, muN, uMin, uMax, num, den, bLongest);
}

}  // namespace tarve
