// The empirical envelope on several threads against its definition computed plainly: for
// every window length k, the largest sum over the cyclic windows of k samples times the
// interval, each sum accumulated sample by sample in window order, and never below 0. The
// two must agree bit for bit.
//
// Input: byte 0 the threads (1 to 4), byte 1 the interval, byte 2 how the samples are made
// (two bytes each as a whole number of bits, or eight bytes each as a double, the finite ones
// below 1e12 in size), then the samples. One input in sixteen (byte 2 from 0xf0 up) is
// stretched to between 513 and 3100 samples, so that the work is split into several tiles
// and, on one thread above about 2900 samples, into several blocks of steps: sample
// i is the input's sample i mod n plus (i / n) times 8 bits.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "envelope/points/empirical_envelope.h"
#include "fuzz/fuzz_support.h"

using namespace tarve;
using namespace tarve::fuzz;

namespace {

std::vector<double> PlainEnvelope(const std::vector<double>& samples, double dInterval) {
  const size_t uN = samples.size();
  std::vector<double> envelope(uN, 0.0);
  std::vector<double> sums(uN, 0.0);  // sums[s]: the window that starts after sample s
  for (size_t k = 1; k < uN; ++k) {
    double dMax = 0.0;
    for (size_t s = 0, j = k; s < uN; ++s, j = j + 1 == uN ? 0 : j + 1) {  // j = (s + k) mod N
      sums[s] = sums[s] + samples[j] * dInterval;
      if (sums[s] > dMax) dMax = sums[s];
    }
    envelope[k] = dMax;
  }
  return envelope;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  if (uSize < 3) return 0;
  static const double INTERVALS[] = {0.04, 1.0 / 30.0, 0.01, 1.0, 0.001, 0.1};
  const unsigned uThreads = 1 + pData[0] % 4;
  const double dInterval = INTERVALS[pData[1] % std::size(INTERVALS)];
  const bool bDoubles = pData[2] % 2 == 1;
  std::vector<double> samples;
  for (size_t uAt = 3; uAt < uSize && samples.size() < 400;) {
    if (bDoubles) {
      if (uAt + 8 > uSize) break;
      uint64_t uBits = 0;
      std::memcpy(&uBits, pData + uAt, 8);
      uAt += 8;
      const double dValue = std::bit_cast<double>(uBits);
      if (std::isfinite(dValue) && std::fabs(dValue) < 1e12) samples.push_back(dValue);
    } else {
      if (uAt + 2 > uSize) break;
      samples.push_back(static_cast<double>(pData[uAt] | (pData[uAt + 1] << 8)) * 8.0);
      uAt += 2;
    }
  }
  if (samples.size() < 2) return 0;
  if (pData[2] >= 0xf0) {
    const size_t uInput = samples.size();
    const size_t uLong = 513 + (static_cast<size_t>(pData[1]) << 4 | (pData[2] & 0x0f)) % 2588;
    for (size_t i = uInput; i < uLong; ++i) samples.push_back(samples[i % uInput] + static_cast<double>(i / uInput) * 8.0);
  }

  const std::vector<double> plain = PlainEnvelope(samples, dInterval);
  std::vector<double> envelope(samples.size() + 1, -3.0);
  FUZZ_CHECK(ComputeEmpiricalEnvelope(samples, dInterval, envelope, nullptr, {}, uThreads), "not cancelled");
  for (size_t k = 0; k < samples.size(); ++k)
    FUZZ_CHECK(SameBits(envelope[k], plain[k]), "E(" + std::to_string(k) + ") of " + std::to_string(samples.size()) +
                                                    " samples on " + std::to_string(uThreads) + " threads");
  FUZZ_CHECK(SameBits(envelope[samples.size()], -3.0), "entry N is not written");
  return 0;
}
