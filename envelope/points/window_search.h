// Exact searches over the cyclic windows of a trace of whole-bit frames, in integers.
//
// For a direction given as a ratio num / den and a range of window lengths, the best window
// maximises sum x den - num x length. With prefix sums P over the trace taken twice (windows
// wrap), that is the largest Q[j] - Q[i] with Q[x] = P[x] x den - num x x over the allowed
// lengths j - i: one pass with a sliding minimum.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tarve {

__extension__ typedef __int128 Int128;

struct SWindowBest {
  bool bFound = false;   // false when the range of lengths is empty
  Int128 value = 0;      // the largest sum x den - num x length
  uint32_t uLength = 0;  // its window length: the shortest (or longest) of the best
  int64_t iSum = 0;      // the bits of that window: the envelope at that length
};

class CWindowSearch {
 public:
  // bits[i] >= 0, their total below 2^53.
  explicit CWindowSearch(std::span<const int64_t> bits);

  uint32_t Size() const { return muN; }
  int64_t Total() const { return mPrefix[muN]; }

  // The best window of length uMin .. uMax (clipped to 1 .. N-1) for num / den (den > 0).
  // |num| < 2^94 and den < 2^63 keep every value inside 128 bits.
  SWindowBest Best(uint32_t uMin, uint32_t uMax, Int128 num, Int128 den, bool bLongest) const;

  // The best window of length uMin .. uMax in the tilted direction, among the windows that do
  // not lie on the line: with Q[x] = P[x] x den - num x x, a window [i, j) is on the line
  // when Q[j] - Q[i] = base, and its tilted value is T[j] - T[i] with T[x] = Q[x] x 2^shift
  // + offset x x (the direction (num x 2^shift - offset) / (den x 2^shift)). Every window is
  // taken to lie on or below the line; one above it is returned as best with the largest
  // value. Ties go to the shortest window only among windows of one end.
  SWindowBest BestOffLine(uint32_t uMin, uint32_t uMax, Int128 num, Int128 den, Int128 base, int iShift,
                          Int128 offset) const;

 private:
  uint32_t muN = 0;
  std::vector<int64_t> mPrefix;  // P[0 .. 2N]
  // The bits of positions 0 .. 2N-1 in 32 bits when they fit, else in 64.
  std::vector<int32_t> mBits32;
  std::vector<int64_t> mBits64;
};

}  // namespace tarve
