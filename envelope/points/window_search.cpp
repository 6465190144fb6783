#include "envelope/points/window_search.h"

#include <algorithm>
#include <cassert>

namespace tarve {

CWindowSearch::CWindowSearch(std::span<const int64_t> bits) : muN(static_cast<uint32_t>(bits.size())) {
  mPrefix.assign(2 * static_cast<size_t>(muN) + 1, 0);
  for (size_t x = 0; x < 2 * static_cast<size_t>(muN); ++x) mPrefix[x + 1] = mPrefix[x] + bits[x % muN];
}

SWindowBest CWindowSearch::Best(uint32_t uMin, uint32_t uMax, Int128 num, Int128 den, bool bLongest) const {
  SWindowBest best;
  if (muN < 2) return best;
  uMin = std::max<uint32_t>(uMin, 1);
  uMax = std::min<uint32_t>(uMax, muN - 1);
  if (uMin > uMax) return best;
  assert(den > 0 && "the direction's denominator is positive");
  auto q = [&](size_t x) { return static_cast<Int128>(mPrefix[x]) * den - num * static_cast<Int128>(x); };

  // Window starts i = 0 .. N-1 and ends j = i + length. The deque holds candidate starts
  // with increasing Q; for equal Q the later start is kept when the shortest window is
  // wanted and the earlier one when the longest is.
  std::vector<uint32_t> deque(muN);
  std::vector<Int128> dequeQ(muN);
  size_t uHead = 0, uTail = 0;  // [uHead, uTail): each start is pushed once, so N entries suffice
  const size_t uLastEnd = static_cast<size_t>(muN) - 1 + uMax;
  for (size_t j = uMin; j <= uLastEnd; ++j) {
    if (j - uMin < muN) {
      const uint32_t uStart = static_cast<uint32_t>(j - uMin);
      const Int128 qStart = q(uStart);
      while (uTail > uHead && (bLongest ? dequeQ[(uTail - 1)] > qStart : dequeQ[(uTail - 1)] >= qStart))
        --uTail;
      deque[uTail] = uStart;
      dequeQ[uTail] = qStart;
      ++uTail;
    }
    while (uHead < uTail && deque[uHead] + static_cast<size_t>(uMax) < j) ++uHead;
    if (uHead == uTail) continue;
    const uint32_t uStart = deque[uHead];
    const Int128 value = q(j) - dequeQ[uHead];
    const uint32_t uLength = static_cast<uint32_t>(j - uStart);
    if (!best.bFound || value > best.value ||
        (value == best.value && (bLongest ? uLength > best.uLength : uLength < best.uLength))) {
      best.bFound = true;
      best.value = value;
      best.uLength = uLength;
      best.iSum = mPrefix[j] - mPrefix[uStart];
    }
  }
  return best;
}

}  // namespace tarve
