// The system's printf: every text and file format of the workbench goes through here.
//
// It is printf-compatible with two differences from glibc:
//  - fixed-decimal conversions (%f, %F with any flags, width and precision) round an exact
//    half away from zero ("%.0f" of 12.5 gives "13", "%6.2f" of 0.125 gives "  0.13");
//  - %I64d, %I64u, %I64x are 64-bit conversions.
// Everything else (%d, %u, %g, %e, %s, %c, %x, %p, '*' widths) behaves as in snprintf.
// GCC's format checking reads "%I64d" as glibc's 'I' flag with width 64: a caller that uses
// the 64-bit conversions silences -Wformat around that call.
// A double must never be passed to an integer conversion: convert it first (numbers.h).
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

namespace tarve {

std::string Format(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* pszFormat, va_list args);

// Writes the formatted text to an open file; returns false on a write error.
bool FormatToFile(std::FILE* pFile, const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));

// One conversion of a double ("%10.0f", "%6.2f", ...) when the value is a finite number;
// otherwise "-", right-aligned in the conversion's width, so that a table column of
// reservations or utilisations never shows "nan" or "inf".
std::string FormatFinite(const char* pszConversion, double dValue);

// One fixed-decimal conversion with halves away from zero, as Format("%.*f", precision, value).
std::string FormatFixed(double dValue, int iPrecision);

}  // namespace tarve
