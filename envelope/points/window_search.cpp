#include "envelope/points/window_search.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>
#include <vector>

namespace tarve {

namespace {

// The sliding minimum in integers of type T: the caller has checked that every Q and every
// difference of two of them fits.
// The bits of position x are step[x] (the trace taken twice, B the narrowest type that holds
// them: the searches read little more than that array).
template <typename T, typename B>
SWindowBest BestIn(std::span<const int64_t> prefix, const B* step, uint32_t uN, uint32_t uMin, uint32_t uMax, T num,
                   T den, bool bLongest) {
  struct SEntry {
    T q;
    uint32_t uStart;
  };
  // The deque holds candidate starts with increasing Q; for equal Q the later start is kept
  // when the shortest window is wanted and the earlier one when the longest is. It lives in
  // a ring of a power of two entries that doubles when full (it rarely holds many).
  thread_local std::vector<SEntry> ring;
  if (ring.size() < 1024) ring.resize(1024);
  size_t uMask = ring.size() - 1;
  SEntry* pRing = ring.data();
  // Q[x] = P[x] x den - num x x, carried forward one position at a time for the window
  // starts and for the window ends (den < 2^63: each step is one product of two 64-bit
  // numbers).
  const int64_t iDen = static_cast<int64_t>(den);
  auto next = [&](T q, size_t x) {
    return q + static_cast<T>(step[x]) * static_cast<T>(iDen) - num;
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
      if (uTail - uHead == ring.size()) {
        std::vector<SEntry> larger(2 * ring.size());
        for (size_t x = uHead; x < uTail; ++x) larger[x & (larger.size() - 1)] = pRing[x & uMask];
        ring.swap(larger);
        uMask = ring.size() - 1;
        pRing = ring.data();
      }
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
  const bool bNarrow = std::all_of(bits.begin(), bits.end(), [](int64_t b) { return b <= INT32_MAX; });
  if (bNarrow) {
    mBits32.resize(2 * static_cast<size_t>(muN));
    for (size_t x = 0; x < mBits32.size(); ++x) mBits32[x] = static_cast<int32_t>(bits[x % muN]);
  } else {
    mBits64.resize(2 * static_cast<size_t>(muN));
    for (size_t x = 0; x < mBits64.size(); ++x) mBits64[x] = bits[x % muN];
  }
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
  const bool bNarrow = !mBits32.empty();
  if (bound < (static_cast<Int128>(1) << 62)) {
    const int64_t iNum = static_cast<int64_t>(num), iDen = static_cast<int64_t>(den);
    return bNarrow ? BestIn<int64_t>(mPrefix, mBits32.data(), muN, uMin, uMax, iNum, iDen, bLongest)
                   : BestIn<int64_t>(mPrefix, mBits64.data(), muN, uMin, uMax, iNum, iDen, bLongest);
  }
  return bNarrow ? BestIn<Int128>(mPrefix, mBits32.data(), muN, uMin, uMax, num, den, bLongest)
                 : BestIn<Int128>(mPrefix, mBits64.data(), muN, uMin, uMax, num, den, bLongest);
}

}  // namespace tarve

namespace tarve {

namespace {

// What a set of window starts holds for BestOffLine: the smallest line value m, and the
// smallest tilted value among the starts at m and among the others, with their starts.
struct SOffLineSummary {
  Int128 m = 0;
  Int128 atM = 0;
  uint32_t uAtM = 0;
  Int128 above = 0;  // when bAbove
  uint32_t uAbove = 0;
  bool bAbove = false;
};

void TakeAbove(SOffLineSummary& s, Int128 value, uint32_t uStart) {
  if (!s.bAbove || value < s.above) {
    s.above = value;
    s.uAbove = uStart;
    s.bAbove = true;
  }
}

SOffLineSummary Merge(const SOffLineSummary& x, const SOffLineSummary& y) {
  if (x.m == y.m) {
    SOffLineSummary s = x.atM <= y.atM ? x : y;
    s.bAbove = false;
    if (x.bAbove) TakeAbove(s, x.above, x.uAbove);
    if (y.bAbove) TakeAbove(s, y.above, y.uAbove);
    return s;
  }
  const SOffLineSummary& low = x.m < y.m ? x : y;
  const SOffLineSummary& high = x.m < y.m ? y : x;
  SOffLineSummary s = low;
  TakeAbove(s, high.atM, high.uAtM);
  if (high.bAbove) TakeAbove(s, high.above, high.uAbove);
  return s;
}

}  // namespace

SWindowBest CWindowSearch::BestOffLine(uint32_t uMin, uint32_t uMax, Int128 num, Int128 den, Int128 base,
                                       int iShift, Int128 offset) const {
  SWindowBest best;
  if (muN < 2) return best;
  uMin = std::max<uint32_t>(uMin, 1);
  uMax = std::min<uint32_t>(uMax, muN - 1);
  if (uMin > uMax) return best;
  assert(den > 0 && "the direction's denominator is positive");
  const std::span<const int64_t> prefix = mPrefix;
  const int64_t iDen = static_cast<int64_t>(den);
  auto next = [&](Int128 q, size_t x) { return q + static_cast<Int128>(prefix[x + 1] - prefix[x]) * iDen - num; };
  auto tilted = [&](Int128 q, size_t x) { return (q << iShift) + offset * static_cast<Int128>(x); };

  // The starts 0 .. N-1 in blocks of the window's width W: the starts of a window [l, r]
  // lie in one block, where they are a prefix or a suffix of it (at the ends of the trace),
  // or in two neighbouring blocks, a suffix of the first and a prefix of the second. Line
  // values are kept for two blocks, the summary of the block of r up to r, and the suffix
  // summaries of the block of l.
  const size_t uWidth = static_cast<size_t>(uMax - uMin) + 1;
  std::vector<Int128> lineQ(2 * uWidth);  // Q of start x at x mod 2W
  std::vector<SOffLineSummary> suffixSummary(uWidth);
  SOffLineSummary prefixSummary;
  size_t uPrefixBlock = SIZE_MAX, uSuffixBlock = SIZE_MAX;
  Int128 qNextStart = 0;  // Q of the next start to enter
  size_t uEntered = 0;    // starts 0 .. uEntered-1 have entered
  Int128 qEnd = static_cast<Int128>(prefix[uMin]) * den - num * static_cast<Int128>(uMin);

  Int128 bestValue = 0;
  const size_t uLastEnd = static_cast<size_t>(muN) - 1 + uMax;
  for (size_t j = uMin; j <= uLastEnd; qEnd = next(qEnd, j), ++j) {
    const size_t uLeft = j > uMax ? j - uMax : 0;
    const size_t uRight = std::min<size_t>(muN - 1, j - uMin);
    while (uEntered <= uRight) {
      const size_t x = uEntered++;
      lineQ[x % (2 * uWidth)] = qNextStart;
      const size_t uBlock = x / uWidth;
      SOffLineSummary own{qNextStart, tilted(qNextStart, x), static_cast<uint32_t>(x), 0, 0, false};
      prefixSummary = uBlock == uPrefixBlock ? Merge(prefixSummary, own) : own;
      uPrefixBlock = uBlock;
      qNextStart = next(qNextStart, x);
    }
    const size_t uLeftBlock = uLeft / uWidth;
    if (uLeftBlock != uSuffixBlock && uLeftBlock != uRight / uWidth) {
      // l has entered a block that r has left: every start of it has entered.
      const size_t uFirst = uLeftBlock * uWidth;
      for (size_t x = uFirst + uWidth; x-- > uFirst;) {
        const Int128 q = lineQ[x % (2 * uWidth)];
        SOffLineSummary own{q, tilted(q, x), static_cast<uint32_t>(x), 0, 0, false};
        suffixSummary[x % uWidth] = x + 1 < uFirst + uWidth ? Merge(own, suffixSummary[(x + 1) % uWidth]) : own;
      }
      uSuffixBlock = uLeftBlock;
    }
    SOffLineSummary window;
    if (uLeftBlock != uRight / uWidth) {
      window = Merge(suffixSummary[uLeft % uWidth], prefixSummary);
    } else if (uLeft % uWidth == 0) {
      window = prefixSummary;
    } else {
      // Within one block and not from its start: the window ends at the last start, N-1,
      // which ends the last block; its suffix summaries are made here.
      if (uSuffixBlock != uLeftBlock) {
        const size_t uFirst = uLeftBlock * uWidth;
        for (size_t x = muN; x-- > uFirst;) {
          const Int128 q = lineQ[x % (2 * uWidth)];
          SOffLineSummary own{q, tilted(q, x), static_cast<uint32_t>(x), 0, 0, false};
          suffixSummary[x % uWidth] = x + 1 < muN ? Merge(own, suffixSummary[(x + 1) % uWidth]) : own;
        }
        uSuffixBlock = uLeftBlock;
      }
      window = suffixSummary[uLeft % uWidth];
    }
    // The windows ending at j lie on the line exactly when Q[start] = qEnd - base, which is
    // then the smallest Q of the window's starts.
    const Int128 online = qEnd - base;
    Int128 candidate;
    uint32_t uStart;
    if (window.m < online) {
      // A window above the line: the caller's premise fails; report it as the best.
      best.bFound = true;
      best.value = std::numeric_limits<Int128>::max();
      best.uLength = static_cast<uint32_t>(j - window.uAtM);
      best.iSum = prefix[j] - prefix[window.uAtM];
      return best;
    }
    if (window.m == online) {
      if (!window.bAbove) continue;
      candidate = window.above;
      uStart = window.uAbove;
    } else if (window.bAbove && window.above < window.atM) {
      candidate = window.above;
      uStart = window.uAbove;
    } else {
      candidate = window.atM;
      uStart = window.uAtM;
    }
    const Int128 value = tilted(qEnd, j) - candidate;
    const uint32_t uLength = static_cast<uint32_t>(j - uStart);
    if (!best.bFound || value > bestValue || (value == bestValue && uLength < best.uLength)) {
      best.bFound = true;
      bestValue = value;
      best.uLength = uLength;
      best.iSum = prefix[j] - prefix[uStart];
    }
  }
  best.value = bestValue;
  return best;
}

}  // namespace tarve
