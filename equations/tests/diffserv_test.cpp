#include "equations/diffserv.h"

#include <gtest/gtest.h>

namespace tarve {
namespace {

// A path of the given error term and hop count; the IntServ terms do not enter.
SNetworkPath Path(double dEtot, uint32_t uHops) {
  SNetworkPath path;
  path.dEtot = dEtot;
  path.uHops = uHops;
  path.dCtot = 1e9;  // far from every value below: a bound that read it would show
  path.dDtot = 7.0;
  path.uM = 12345;
  return path;
}

TEST(EfEquations, WorkedExample) {
  // Etot 0.001 s, 4 hops, B 1500 bits, R 6e6 b/s: D = 4 x 1500 / 6e6 + 0.001 = 0.002 s.
  EXPECT_DOUBLE_EQ(EfDelay(6.0e6, 1500.0, Path(0.001, 4)), 0.002);
  EXPECT_DOUBLE_EQ(EfRate(0.002, 1500.0, Path(0.001, 4)), 6.0e6);
  EXPECT_DOUBLE_EQ(EfBuffer(0.002, 6.0e6, Path(0.001, 4)), 1500.0);
}

TEST(EfEquations, NoSolutionGivesZero) {
  // D not above Etot: no rate.
  EXPECT_EQ(EfRate(0.001, 1500.0, Path(0.001, 4)), 0.0);
  EXPECT_EQ(EfRate(0.0005, 1500.0, Path(0.001, 4)), 0.0);
  // R = 0: no delay.
  EXPECT_EQ(EfDelay(0.0, 1500.0, Path(0.001, 4)), 0.0);
  // No hops: no buffer, no rate, and the delay is Etot alone.
  EXPECT_EQ(EfBuffer(0.002, 6.0e6, Path(0.001, 0)), 0.0);
  EXPECT_EQ(EfRate(0.002, 1500.0, Path(0.001, 0)), 0.0);
  EXPECT_EQ(EfDelay(6.0e6, 1500.0, Path(0.001, 0)), 0.001);
}

TEST(EfEquations, ProductFirstThenQuotient) {
  EXPECT_EQ(EfRate(0.5, 3.0, Path(0.25, 3)), 3.0 * 3.0 / 0.25);
  EXPECT_EQ(EfDelay(7.0, 3.0, Path(0.25, 3)), 3.0 * 3.0 / 7.0 + 0.25);
  EXPECT_EQ(EfBuffer(1.25, 7.0, Path(0.25, 3)), (1.25 - 0.25) * 7.0 / 3.0);
}

}  // namespace
}  // namespace tarve
