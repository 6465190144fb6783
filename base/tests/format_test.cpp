/*
 * Compares Format, FormatFinite and FormatToFile with fixed texts and with the C library's
 * snprintf. The rule under test is that exact halves round away from zero, where glibc rounds them
 * to the even digit; other values must come out as printf gives them. A run over generated numbers
 * checks that the two differ nowhere else.
 */
#include "base/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "base/random15.h"

namespace tarve {
namespace {

// glibc prints 12.5 with "%.0f" as 12, the even neighbour; here it must be 13, and -12.5 must be
// -13. Width, sign and padding flags still apply to the rounded text.
TEST(Format, FixedHalvesGoAwayFromZero) {
  struct {
    const char* fmt;
    double value;
    const char* expected;
  } cases[] = {
      {"%.0f", 12.5, "13"},      {"%.0f", 13.5, "14"},      {"%.0f", -12.5, "-13"},
      {"%.0f", 0.5, "1"},        {"%.0f", -0.5, "-1"},      {"%.0f", 2.5, "3"},
      {"%6.2f", 0.125, "  0.13"}, {"%.2f", 0.375, "0.38"},  {"%.1f", 0.25, "0.3"},
      {"%.0f", 9.5, "10"},       {"%.1f", 99.95, "100.0"},  // 99.95 is not exact: plain rounding
      {"%.0f", 12.4999, "12"},   {"%.0f", 4503599627370495.5, "4503599627370496"},
      {"%10.0f", 2.5, "         3"}, {"%-6.1f|", 0.25, "0.3   |"}, {"%+.0f", 0.5, "+1"},
      {"%08.2f", -0.125, "-0000.13"}, {"%.3f", 1.0, "1.000"},  {"%12.0f", 0.0, "           0"},
      {"%f", 0.0000005, "0.000000"} /* below the half in binary */, {"%.0f", 1e300, nullptr},
  };
  for (const auto& c : cases) {
    std::string got = Format(c.fmt, c.value);
    if (c.expected) {
      EXPECT_EQ(got, c.expected) << c.fmt << " of " << c.value;
    } else {
      // A null expected text makes snprintf the reference. 1e300 prints as 301 digits, which 400
      // bytes hold.
      char buffer[400];
      std::snprintf(buffer, sizeof buffer, c.fmt, c.value);
      EXPECT_EQ(got, buffer);
    }
  }
}

TEST(Format, NonFiniteAndOtherConversionsMatchPrintf) {
  // The first 15 characters end at the second bar. The NaN after it is left out, since its sign
  // may or may not be printed.
  EXPECT_EQ(Format("%8.2f|%-5f|%f", 1.0 / 0.0, -1.0 / 0.0, 0.0 / 0.0 * -1.0).substr(0, 15), "     inf|-inf |");
  EXPECT_EQ(Format("%g %.10g %.5g", 12000.0, 0.0024, 1.0 / 3.0), "12000 0.0024 0.33333");
  EXPECT_EQ(Format("[%s.%03u] %%", "14:05:09", 42u), "[14:05:09.042] %");
  EXPECT_EQ(Format("%12u|%-4d|%x|%c", 7u, -3, 255u, 'A'), "           7|-3  |ff|A");
  EXPECT_EQ(Format("%*.*f|%-*s|", 7, 1, 0.25, 3, "ab"), "    0.3|ab |");
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-extra-args"
// The dash stands in for infinity and NaN but keeps the field's width and alignment, so "%10.0f"
// gives nine blanks and a dash.
TEST(Format, FiniteOrDash) {
  const double inf = 1.0 / 0.0;
  EXPECT_EQ(FormatFinite("%10.0f", 12.5), "        13");
  EXPECT_EQ(FormatFinite("%10.0f", inf), "         -");
  EXPECT_EQ(FormatFinite("%-6.2f", -inf), "-     ");
  EXPECT_EQ(FormatFinite("%f", 0.0 / 0.0), "-");
}

TEST(Format, Int64Conversions) {
  // I64 is the length prefix of the Windows C runtime, which GCC's format check does not accept
  // here; the warnings stay off until the pop below.
  EXPECT_EQ(Format("%I64d %I64u", static_cast<int64_t>(-9000000000LL), static_cast<uint64_t>(18000000000000000000ULL)),
            "-9000000000 18000000000000000000");
#pragma GCC diagnostic pop
  EXPECT_EQ(Format("%lld|%zu", 1LL << 40, static_cast<size_t>(5)), "1099511627776|5");
}

TEST(Format, FixedAgreesWithPrintfOffHalves) {
  // Away from exact halves the helper is glibc's correctly rounded conversion.
  CRandom15 random(12345);
  for (int i = 0; i < 20000; ++i) {
    random.Next();
    const uint32_t state = random.State();
    // Shifting by 2 to the 31st centres the 32-bit state on zero, so values run to about 2.2
    // million on either side.
    double value = (static_cast<double>(state) - 2147483648.0) / 977.0;
    int precision = static_cast<int>(state % 7);
    std::string got = Format("%.*f", precision, value);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", precision, value);
    std::string plain = buffer;
    if (got != plain) {
      // Only an exact half may differ, and then by going away from zero.
      std::snprintf(buffer, sizeof buffer, "%.*f", precision + 1, value);
      std::string longer = buffer;
      // One more decimal shows whether the value lay on a half: 12.5 at precision 0 becomes
      // "12.5", ending in 5.
      ASSERT_EQ(longer.back(), '5') << value;
    }
  }
}

TEST(Format, FileTwinWritesTheSameText) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(FormatToFile(file, "%.0f %.0f\n", 12.5, 7.0));
  // A stream open for both needs repositioning between writing and reading.
  std::rewind(file);
  char buffer[32] = {};
  ASSERT_EQ(std::fread(buffer, 1, sizeof buffer, file), 5u);
  EXPECT_STREQ(buffer, "13 7\n");
  std::fclose(file);
}

}  // namespace
}  // namespace tarve
