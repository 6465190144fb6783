// Conversions from double to integers with a defined result for every input.
//
// "Integer part" drops the fraction (truncation toward zero); "nearest" takes the nearest
// integer and an exact half away from zero (std::round). Results outside the target type saturate at its limits, NaN
// gives 0, and negative values give 0 for the unsigned conversions.
#pragma once

#include <cstdint>

namespace tarve {

uint32_t TruncU32(double dValue);  // integer part, as u32
uint32_t RoundU32(double dValue);  // nearest, halves away from zero, as u32
int32_t TruncI32(double dValue);
int32_t RoundI32(double dValue);
uint64_t TruncU64(double dValue);
int64_t TruncI64(double dValue);

// The leading number of a text as the C library's strtod reads it in the "C" locale (leading blanks skipped,
// optional sign, digits, decimal part and exponent; the rest ignored); 0 when there is none.
double LeadingNumber(const char* pszText);
// The same, with 0 for a number that is not finite ("inf", "nan", "1e999"): a settings value
// read as a number.
double LeadingFiniteNumber(const char* pszText);

// The leading integer of a text, as a private-profile integer read takes it: leading blanks,
// an optional sign, then decimal digits; 0 when there are none. Saturates at the int32 limits.
int32_t LeadingInteger(const char* pszText);
// The same over 64 bits, saturating at the int64 limits (settings that hold values beyond
// the 32-bit range come back whole).
int64_t LeadingInteger64(const char* pszText);

}  // namespace tarve
