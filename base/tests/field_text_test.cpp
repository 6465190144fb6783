/*
 * Checks how the text of an input field becomes a number, how a number becomes field text again,
 * and what the user is told when a text is refused. One table feeds the same texts to FieldNumber
 * and FieldUnsigned, which answer with an empty optional on refusal. The CFieldReader test then
 * reads several fields in a row and follows both the kept refusal and the caller's variables.
 */
#include "base/field_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <optional>

namespace tarve {
namespace {

// number is the expected result of FieldNumber and whole that of FieldUnsigned; nullopt means the
// text must be refused.
struct SNumberCase {
  const char* pszText;
  std::optional<double> number;
  std::optional<uint32_t> whole;
};

// Blanks and tabs around a number are accepted, blanks inside are not. FieldUnsigned takes only an
// optional plus and digits: "12.0" and "1e3" are numbers but not whole ones here. Its upper end is
// 4294967295, and 4294967296 is refused rather than wrapped to 0.
const SNumberCase CASES[] = {
    {"12", 12.0, 12u},
    {" 12 ", 12.0, 12u},
    {"\t007\t", 7.0, 7u},
    {"+7", 7.0, 7u},
    {"-0", -0.0, std::nullopt},
    {"-3.25", -3.25, std::nullopt},
    {"1e3", 1000.0, std::nullopt},
    {"2.5E-3", 0.0025, std::nullopt},
    {".5", 0.5, std::nullopt},
    {"5.", 5.0, std::nullopt},
    {"12.0", 12.0, std::nullopt},
    {"0.0333667", 0.0333667, std::nullopt},
    {"4294967295", 4294967295.0, 4294967295u},
    {"4294967296", 4294967296.0, std::nullopt},
    {"99999999999999999999", 1e20, std::nullopt},
    {"", std::nullopt, std::nullopt},
    {"   ", std::nullopt, std::nullopt},
    {"abc", std::nullopt, std::nullopt},
    {"12abc", std::nullopt, std::nullopt},
    {"12 34", std::nullopt, std::nullopt},
    {"1,5", std::nullopt, std::nullopt},
    {"inf", std::nullopt, std::nullopt},
    {"-infinity", std::nullopt, std::nullopt},
    {"nan", std::nullopt, std::nullopt},
    {"1e999", std::nullopt, std::nullopt},
    {"0x10", std::nullopt, std::nullopt},
    {"1e", std::nullopt, std::nullopt},
    {"e5", std::nullopt, std::nullopt},
    {".", std::nullopt, std::nullopt},
    {"+", std::nullopt, std::nullopt},
    {"--1", std::nullopt, std::nullopt},
    {"+-1", std::nullopt, std::nullopt},
};

TEST(FieldText, NumberAndUnsignedFieldsTakeOnlyWholeTexts) {
  for (const SNumberCase& c : CASES) {
    std::optional<double> number = FieldNumber(c.pszText);
    EXPECT_EQ(number.has_value(), c.number.has_value()) << '"' << c.pszText << '"';
    // A mismatch is already reported above; this only keeps an empty optional from being
    // dereferenced.
    if (number && c.number) {
      EXPECT_EQ(*number, *c.number) << c.pszText;
      // -0.0 == 0.0 is true, so the comparison above cannot tell "-0" from "0"; the sign needs its
      // own check.
      EXPECT_EQ(std::signbit(*number), std::signbit(*c.number)) << c.pszText;
    }
    EXPECT_EQ(FieldUnsigned(c.pszText), c.whole) << '"' << c.pszText << '"';
  }
}

TEST(FieldText, TheDecimalPointDoesNotFollowTheUserLocale) {
  // setlocale returns null when the system lacks the locale, hence the second name. With neither
  // installed, the checks below run in the locale already set.
  const char* pszGerman = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  if (!pszGerman) pszGerman = std::setlocale(LC_NUMERIC, "de_DE");
  EXPECT_EQ(FieldNumber("1.5"), 1.5);
  EXPECT_EQ(FieldNumber("1,5"), std::nullopt);
  // The locale belongs to the whole process, so later tests would inherit a decimal comma without
  // this.
  std::setlocale(LC_NUMERIC, "C");
}

// The shown text reads back as the member: 15 digits where they suffice, 17 where not.
TEST(FieldText, AMemberIsShownSoThatItReadsBackAsItself) {
  struct SCase {
    double dValue;
    const char* pszText;
  };
  // 0.1 + 0.2 shows the switch to 17 digits: with 15 it would read 0.3, which is a different
  // double.
  const SCase cases[] = {
      {0.0, "0"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {1e21, "1e+21"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3.0, "0.33333333333333331"},
      {HUGE_VAL, "-"},
      {-HUGE_VAL, "-"},
      {NAN, "-"},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(FieldText(c.dValue), c.pszText) << c.pszText;
    // Non-finite values are shown as a dash, which holds no number to read back.
    if (std::isfinite(c.dValue)) {
      EXPECT_EQ(FieldNumber(FieldText(c.dValue)), c.dValue) << c.pszText;
    }
  }
  // At ten significant digits the value rounds to 0.002520000000, and the trailing zeros are
  // dropped.
  EXPECT_EQ(FieldTextDigits(0.0025199999999999997, 10), "0.00252");
  EXPECT_EQ(FieldTextDigits(155000000.0, 10), "155000000");
  EXPECT_EQ(FieldTextDigits(1.0 / 3.0, 10), "0.3333333333");
  // Unlike FieldText, this function shows infinity as "inf" and not as a dash.
  EXPECT_EQ(FieldTextDigits(HUGE_VAL, 10), "inf");
}

TEST(FieldText, MessagesNameTheFieldByItsLabel) {
  const struct {
    const char* pszLabel;
    const char* pszNumber;
    const char* pszWhole;
  } cases[] = {
      {"Delay (s) :", "Please, enter a number in \"Delay (s)\"",
       "Please, enter a whole number from 0 to 4294967295 in \"Delay (s)\""},
      {"Frames/s:", "Please, enter a number in \"Frames/s\"",
       "Please, enter a whole number from 0 to 4294967295 in \"Frames/s\""},
      {"bin size(bits) =", "Please, enter a number in \"bin size(bits)\"",
       "Please, enter a whole number from 0 to 4294967295 in \"bin size(bits)\""},
      {"Phi", "Please, enter a number in \"Phi\"", "Please, enter a whole number from 0 to 4294967295 in \"Phi\""},
  };
  // The colon or equals sign at the end of a label goes, with the blanks before it, while the
  // brackets of a unit stay. "Phi" has nothing to lose and is quoted as it is.
  for (const auto& c : cases) {
    EXPECT_EQ(FieldNumberMessage(c.pszLabel), c.pszNumber);
    EXPECT_EQ(FieldUnsignedMessage(c.pszLabel), c.pszWhole);
  }
  EXPECT_EQ(FieldNonNegativeMessage("Tangent rate (b/s):"), "Please, enter a number from 0 up in \"Tangent rate (b/s)\"");
}

TEST(FieldReader, KeepsTheFirstRefusalAndLeavesRefusedValuesAsTheyWere) {
  CFieldReader reader;
  double dD = 0.5, dRate = 9.0, dRho = 3.0;
  uint32_t uFrames = 25, uSegments = 4;
  EXPECT_TRUE(reader.Number(" 0.25", "Delay (s) :", dD));
  EXPECT_FALSE(reader.Refused());
  EXPECT_FALSE(reader.Unsigned("abc", "Frames/s:", uFrames));
  EXPECT_FALSE(reader.Number("12abc", "R (b/s) :", dRate));
  // A refusal does not stop the reader: this later field is still parsed and stored, so uSegments
  // goes from 4 to 6.
  EXPECT_TRUE(reader.Unsigned("+6", "Segments :", uSegments));
  EXPECT_FALSE(reader.NonNegative("-1", "Rho :", dRho));
  EXPECT_TRUE(reader.Refused());
  // Two more fields were refused after this one, yet the first label stays. It is kept with its
  // colon, which only the message drops.
  EXPECT_EQ(reader.RefusedLabel(), "Frames/s:");
  EXPECT_EQ(reader.Message(), "Please, enter a whole number from 0 to 4294967295 in \"Frames/s\"");
  EXPECT_EQ(dD, 0.25);
  EXPECT_EQ(uFrames, 25u);
  EXPECT_EQ(dRate, 9.0);
  EXPECT_EQ(uSegments, 6u);
  EXPECT_EQ(dRho, 3.0);

  // A new reader is needed, because the first one would go on reporting "Frames/s:".
  CFieldReader rates;
  // Zero is the lowest value accepted, and it replaces the 3.0 that the refused "-1" left in
  // place.
  EXPECT_TRUE(rates.NonNegative("0", "Rho :", dRho));
  EXPECT_EQ(dRho, 0.0);
  EXPECT_FALSE(rates.NonNegative("-0.5", "Rho :", dRho));
  EXPECT_EQ(rates.Message(), "Please, enter a number from 0 up in \"Rho\"");
}

}  // namespace
}  // namespace tarve
