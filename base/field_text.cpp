/*
 * Checks typed text against a strict grammar before converting it, and builds the messages for
 * text that fails. FieldNumber and FieldUnsigned do the parsing and return nothing on bad input.
 * CFieldReader calls them, writes the caller's variable only on success and passes failures to
 * Refuse, which keeps the first one.
 */
#include "base/field_text.h"

#include <cmath>
#include <cstdlib>
#include <locale.h>

#include "base/format.h"

namespace tarve {
namespace {

// A fixed set of characters, so the result does not depend on the locale as isspace would.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view str) {
  while (!str.empty() && IsBlank(str.front())) str.remove_prefix(1);
  while (!str.empty() && IsBlank(str.back())) str.remove_suffix(1);
  return str;
}

// [+-] digits [. [digits]] | [+-] . digits, then an optional exponent [eE] [+-] digits.
bool IsDecimalNumber(std::string_view str) {
  size_t i = 0;
  if (i < str.size() && (str[i] == '+' || str[i] == '-')) ++i;
  // Digits on both sides of the point share one count, so "5." and ".5" pass while "." alone does
  // not.
  size_t uDigits = 0;
  while (i < str.size() && IsDigit(str[i])) ++i, ++uDigits;
  if (i < str.size() && str[i] == '.') {
    ++i;
    while (i < str.size() && IsDigit(str[i])) ++i, ++uDigits;
  }
  if (uDigits == 0) return false;
  if (i < str.size() && (str[i] == 'e' || str[i] == 'E')) {
    ++i;
    if (i < str.size() && (str[i] == '+' || str[i] == '-')) ++i;
    size_t uExponent = 0;
    while (i < str.size() && IsDigit(str[i])) ++i, ++uExponent;
    if (uExponent == 0) return false;
  }
  // Leftover text fails: "12abc" stops at index 2 of 5.
  return i == str.size();
}

}  // namespace

std::optional<double> FieldNumber(std::string_view strText) {
  const std::string_view str = Trimmed(strText);
  // The grammar test comes first because strtod would also take "inf", hexadecimal text or just
  // the leading "12" of "12abc".
  if (!IsDecimalNumber(str)) return std::nullopt;
  // The decimal point whatever the user's locale.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  // strtod_l needs a terminating zero, which a string_view does not promise.
  const std::string strCopy(str);
  const double dValue = strtod_l(strCopy.c_str(), nullptr, cLocale);
  if (!std::isfinite(dValue)) return std::nullopt;  // "1e999"
  return dValue;
}

std::string FieldText(double dValue) {
  if (!std::isfinite(dValue)) return "-";
  std::string strText = Format("%.15g", dValue);
  // 0.1 survives 15 digits. The sum 0.1 + 0.2 prints as "0.3", which reads back as a different
  // value, so it gets 17 digits.
  if (FieldNumber(strText) != dValue) strText = Format("%.17g", dValue);
  return strText;
}

std::string FieldTextDigits(double dValue, int iDigits) { return Format("%.*g", iDigits, dValue); }

std::optional<uint32_t> FieldUnsigned(std::string_view strText) {
  std::string_view str = Trimmed(strText);
  if (!str.empty() && str.front() == '+') str.remove_prefix(1);
  if (str.empty()) return std::nullopt;
  uint64_t uValue = 0;
  for (char c : str) {
    if (!IsDigit(c)) return std::nullopt;
    uValue = uValue * 10 + static_cast<uint64_t>(c - '0');
    // Testing after each digit keeps uValue small enough that the 64-bit product cannot overflow,
    // however long the text is.
    if (uValue > 4294967295u) return std::nullopt;
  }
  return static_cast<uint32_t>(uValue);
}

std::string FieldName(std::string_view strLabel) {
  // Blanks, colons and equals signs are stripped from the end in any mix; the front loses only
  // blanks.
  while (!strLabel.empty() && (IsBlank(strLabel.back()) || strLabel.back() == ':' || strLabel.back() == '='))
    strLabel.remove_suffix(1);
  while (!strLabel.empty() && IsBlank(strLabel.front())) strLabel.remove_prefix(1);
  return std::string(strLabel);
}

std::string FieldNumberMessage(std::string_view strLabel) {
  return Format("Please, enter a number in \"%s\"", FieldName(strLabel).c_str());
}

std::string FieldNonNegativeMessage(std::string_view strLabel) {
  return Format("Please, enter a number from 0 up in \"%s\"", FieldName(strLabel).c_str());
}

std::string FieldUnsignedMessage(std::string_view strLabel) {
  return Format("Please, enter a whole number from 0 to 4294967295 in \"%s\"", FieldName(strLabel).c_str());
}

void CFieldReader::Refuse(std::string_view strLabel, std::string strMessage) {
  // Later refusals are dropped, so label and message stay those of the same field.
  if (mbRefused) return;
  mbRefused = true;
  mstrLabel = strLabel;
  mstrMessage = std::move(strMessage);
}

bool CFieldReader::Number(std::string_view strText, std::string_view strLabel, double& dValue) {
  std::optional<double> value = FieldNumber(strText);
  if (!value) {
    Refuse(strLabel, FieldNumberMessage(strLabel));
    return false;
  }
  dValue = *value;
  return true;
}

bool CFieldReader::NonNegative(std::string_view strText, std::string_view strLabel, double& dValue) {
  std::optional<double> value = FieldNumber(strText);
  // A negative number gets the same message as text that is no number; "-0" passes, since -0.0 is
  // not below 0.
  if (!value || *value < 0.0) {
    Refuse(strLabel, FieldNonNegativeMessage(strLabel));
    return false;
  }
  dValue = *value;
  return true;
}

bool CFieldReader::Unsigned(std::string_view strText, std::string_view strLabel, uint32_t& uValue) {
  std::optional<uint32_t> value = FieldUnsigned(strText);
  if (!value) {
    Refuse(strLabel, FieldUnsignedMessage(strLabel));
    return false;
  }
  uValue = *value;
  return true;
}

}  // namespace tarve
