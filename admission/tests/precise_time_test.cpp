/*
 * Checks the clock against a 20 ms sleep, then over 1000 successive readings.
 */
#include "admission/precise_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace tarve {
namespace {

TEST(GetPreciseTime, ResolvesMillisecondsAndNeverGoesBack) {
  const double dStart = GetPreciseTime();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const double dElapsed = GetPreciseTime() - dStart;
  // The lower bound leaves 1 ms of tolerance, the upper one allows for a busy machine.
  EXPECT_GE(dElapsed, 0.019);
  EXPECT_LT(dElapsed, 5.0);
  double dLast = GetPreciseTime();
  for (int i = 0; i < 1000; ++i) {
    const double dNow = GetPreciseTime();
    EXPECT_GE(dNow, dLast);
    dLast = dNow;
  }
}

}  // namespace
}  // namespace tarve
