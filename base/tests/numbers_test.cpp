/*
 * Checks the conversions from double to integer and the readers of a number at the start of a
 * text. Both must give a defined result for any input: values out of range stop at the nearest
 * limit, and NaN or a text without a number gives 0. The tables sit close to halves and type
 * limits, where a simple cast or adding 0.5 goes wrong.
 */
#include "base/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarve {
namespace {

TEST(Numbers, DefinedForEveryInput) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // One value runs through four conversions. -0.5 truncates to 0 and rounds to -1, but the
  // unsigned result stops at 0. 4294967296.0 is one past the unsigned range and gives 4294967295,
  // not a wrapped 0.
  struct {
    double value;
    uint32_t truncU, roundU;
    // The lowest value is written as -2147483647 - 1 below because 2147483648 does not fit an int.
    int32_t truncI, roundI;
  } cases[] = {
      {257.5, 257, 258, 257, 258},
      {0.5, 0, 1, 0, 1},
      {0.4999999999999999, 0, 0, 0, 0},
      {-0.5, 0, 0, 0, -1},
      {-2.7, 0, 0, -2, -3},
      {4294967295.4, 4294967295u, 4294967295u, 2147483647, 2147483647},
      {4294967296.0, 4294967295u, 4294967295u, 2147483647, 2147483647},
      {-3e12, 0, 0, -2147483647 - 1, -2147483647 - 1},
      {nan, 0, 0, 0, 0},
      {inf, 4294967295u, 4294967295u, 2147483647, 2147483647},
      {-inf, 0, 0, -2147483647 - 1, -2147483647 - 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TruncU32(c.value), c.truncU) << c.value;
    EXPECT_EQ(RoundU32(c.value), c.roundU) << c.value;
    EXPECT_EQ(TruncI32(c.value), c.truncI) << c.value;
    EXPECT_EQ(RoundI32(c.value), c.roundI) << c.value;
  }
  // 1.8e19 lies below 2 to the 64th, about 1.845e19, and converts exactly; 2e19 lies above and
  // stops at the maximum.
  EXPECT_EQ(TruncU64(1.8e19), 18000000000000000000ULL);
  EXPECT_EQ(TruncU64(2e19), std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(TruncI64(-1e30), std::numeric_limits<int64_t>::min());
}

// The neighbours of halves: the largest double below 0.5 is 0.49999999999999994, and adding
// 0.5 to it rounds up to 1.0 before any fraction is dropped.
TEST(Numbers, NearestTakesOnlyHalvesAwayFromZero) {
  // 2147483646.5 rounds up to exactly the int32_t maximum and -2147483647.5 down to exactly the
  // minimum, so both limits are also reached by rounding. 4294967294.5 does the same for uint32_t.
  struct {
    double value;
    uint32_t roundU;
    int32_t roundI;
  } cases[] = {
      {0.49999999999999994, 0, 0},
      {-0.49999999999999994, 0, 0},
      {0.5, 1, 1},
      {0.5000000000000001, 1, 1},
      {1.4999999999999998, 1, 1},
      {1.5, 2, 2},
      {2.5, 3, 3},
      {-1.5, 0, -2},
      {-2.5, 0, -3},
      {-2.4999999999999996, 0, -2},
      {2147483646.5, 2147483647u, 2147483647},
      {-2147483647.5, 0, -2147483647 - 1},
      {4294967294.5, 4294967295u, 2147483647},
      {4294967294.4999995, 4294967294u, 2147483647},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundU32(c.value), c.roundU) << c.value;
    EXPECT_EQ(RoundI32(c.value), c.roundI) << c.value;
  }
}

TEST(Numbers, LeadingNumbersOfTexts) {
  // Leading blanks are skipped, the exponent counts and the rest of the text is ignored.
  EXPECT_EQ(LeadingNumber("  12.5e1 bits"), 125.0);
  EXPECT_EQ(LeadingNumber("abc"), 0.0);
  EXPECT_EQ(LeadingNumber(""), 0.0);
  EXPECT_EQ(LeadingFiniteNumber(" 0.25s"), 0.25);
  // "1e999" is too large for a double and is treated like "inf": the result is 0, not the largest
  // finite value.
  for (const char* pszText : {"inf", "-INF", "nan", "1e999", "-1e999", "abc"})
    EXPECT_EQ(LeadingFiniteNumber(pszText), 0.0) << pszText;
  EXPECT_EQ(LeadingInteger(" -42x"), -42);
  EXPECT_EQ(LeadingInteger("+7"), 7);
  // Reading stops at the decimal point.
  EXPECT_EQ(LeadingInteger("0.0"), 0);
  EXPECT_EQ(LeadingInteger("99999999999"), 2147483647);
  EXPECT_EQ(LeadingInteger("garbage"), 0);
  EXPECT_EQ(LeadingInteger("-99999999999"), -2147483647 - 1);
  EXPECT_EQ(LeadingInteger64("12345678901234"), 12345678901234LL);
  EXPECT_EQ(LeadingInteger64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
  // One above the maximum stops at it, while the minimum in the line before is read exactly.
  EXPECT_EQ(LeadingInteger64("9223372036854775808"), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(LeadingInteger64("99999999999999999999999"), std::numeric_limits<int64_t>::max());
}

}  // namespace
}  // namespace tarve
