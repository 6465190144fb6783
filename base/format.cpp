/*
 * Formats printf-style text into a std::string, rounding exact halves away from zero in f and F
 * conversions. FormatV walks the format and rebuilds each conversion for snprintf, except that f
 * and F go through FixedBody and then Pad. Format and FormatToFile wrap FormatV, while FormatFixed
 * calls FixedBody directly. FormatFinite handles infinities and NaN itself and passes other values
 * to Format.
 */
#include "base/format.h"

#include <cmath>
#include <cstdint>
#include <cstddef>
#include <cstring>
#include <vector>

namespace tarve {
namespace {

// True when the double is exactly halfway between two neighbours at this many decimals.
// A finite x = m * 2^e with m odd lies exactly on a half at precision p iff e == -(p + 1):
// then x * 10^p = m * 5^p / 2 with m * 5^p odd.
bool IsExactHalf(double dValue, int iPrecision) {
  // Zero must leave here: its mantissa has no set bit, so the shifting loop below would never end.
  if (!std::isfinite(dValue) || dValue == 0.0) return false;
  int iExp = 0;
  double dMant = std::frexp(std::fabs(dValue), &iExp);  // dValue = dMant * 2^iExp, dMant in [0.5, 1)
  // A double has 53 significant bits, so scaling by 2^53 gives a whole number with nothing lost.
  uint64_t uMant = static_cast<uint64_t>(std::ldexp(dMant, 53));
  int iE = iExp - 53;
  // Moves factors of two into the exponent until the mantissa is odd. 2.5 ends as 5 * 2^-1, a half
  // at precision 0; 0.125 ends as 1 * 2^-3, a half at precision 2.
  while ((uMant & 1u) == 0) {
    uMant >>= 1;
    ++iE;
  }
  return iE == -(iPrecision + 1);
}

// Adds one unit in the last digit of a decimal text made only of digits and one optional dot.
void IncrementDigits(std::string& strDigits) {
  // Carries from the right, stepping over the dot: "1.29" becomes "1.30".
  for (size_t i = strDigits.size(); i-- > 0;) {
    char& c = strDigits[i];
    if (c == '.') continue;
    if (c == '9') {
      c = '0';
    } else {
      ++c;
      return;
    }
  }
  // Reached only when every digit was 9: "9.99" has become "0.00" and now gets its leading 1,
  // "10.00".
  strDigits.insert(strDigits.begin(), '1');
}

// A width or precision of -1 means not given, which differs from a precision of 0.
struct SConversion {
  bool bLeft = false, bPlus = false, bSpace = false, bAlt = false, bZero = false;
  int iWidth = -1, iPrecision = -1;
};

std::string Pad(std::string strBody, const SConversion& conv, bool bNumeric) {
  if (conv.iWidth < 0 || static_cast<int>(strBody.size()) >= conv.iWidth) return strBody;
  size_t uFill = static_cast<size_t>(conv.iWidth) - strBody.size();
  // Left alignment is tested first, so it wins over zero padding, as in printf.
  if (conv.bLeft) return strBody + std::string(uFill, ' ');
  if (conv.bZero && bNumeric) {
    // Zeros go after the sign: "-2.5" in width 7 becomes "-0002.5". Infinity and NaN arrive with
    // bNumeric false and are filled with blanks.
    size_t uAt = (!strBody.empty() && (strBody[0] == '-' || strBody[0] == '+' || strBody[0] == ' ')) ? 1 : 0;
    strBody.insert(uAt, uFill, '0');
    return strBody;
  }
  return std::string(uFill, ' ') + strBody;
}

std::string FixedBody(double dValue, const SConversion& conv, char cConv) {
  int iPrecision = conv.iPrecision < 0 ? 6 : conv.iPrecision;
  std::string strFlags = "%";
  if (conv.bPlus) strFlags += '+';
  if (conv.bSpace) strFlags += ' ';
  if (conv.bAlt) strFlags += '#';
  strFlags += ".*";
  strFlags += cConv;
  // Only exact halves need special care; other values have a single nearest result and are left to
  // snprintf.
  if (!IsExactHalf(dValue, iPrecision)) {
    int iLen = std::snprintf(nullptr, 0, strFlags.c_str(), iPrecision, dValue);
    std::string strOut(static_cast<size_t>(iLen), '\0');
    // The extra byte is the string's own terminator, where snprintf writes its closing zero.
    std::snprintf(strOut.data(), strOut.size() + 1, strFlags.c_str(), iPrecision, dValue);
    return strOut;
  }
  // Exact half: the value has exactly precision + 1 decimals, the last one a 5. Print it
  // exactly, drop that 5 and carry the magnitude upward.
  std::string strExact(static_cast<size_t>(std::snprintf(nullptr, 0, "%.*f", iPrecision + 1, std::fabs(dValue))), '\0');
  std::snprintf(strExact.data(), strExact.size() + 1, "%.*f", iPrecision + 1, std::fabs(dValue));
  strExact.pop_back();
  // At precision 0, 2.5 is printed as "2.5", cut to "2." and then to "2", and incremented to "3".
  if (iPrecision == 0) strExact.pop_back();  // the dot
  IncrementDigits(strExact);
  if (iPrecision == 0 && conv.bAlt) strExact += '.';
  // The digits were made from the magnitude, so the sign is put back here: -2.5 gives "-3".
  std::string strSign = std::signbit(dValue) ? "-" : (conv.bPlus ? "+" : (conv.bSpace ? " " : ""));
  return strSign + strExact;
}

}  // namespace

std::string FormatFixed(double dValue, int iPrecision) {
  SConversion conv;
  conv.iPrecision = iPrecision;
  return FixedBody(dValue, conv, 'f');
}

// Reads args as the format directs, so the argument types must match the conversions. The caller
// starts and ends the va_list.
std::string FormatV(const char* pszFormat, va_list args) {
  std::string strOut;
  const char* p = pszFormat;
  while (*p) {
    if (*p != '%') {
      const char* pNext = std::strchr(p, '%');
      if (!pNext) pNext = p + std::strlen(p);
      strOut.append(p, pNext);
      p = pNext;
      continue;
    }
    // pStart stays on the percent sign so that an unfinished or unknown conversion can be copied
    // out as written.
    const char* pStart = p++;
    if (*p == '%') {
      strOut += '%';
      ++p;
      continue;
    }
    SConversion conv;
    for (;; ++p) {
      if (*p == '-') conv.bLeft = true;
      else if (*p == '+') conv.bPlus = true;
      else if (*p == ' ') conv.bSpace = true;
      else if (*p == '#') conv.bAlt = true;
      else if (*p == '0') conv.bZero = true;
      else break;
    }
    if (*p == '*') {
      conv.iWidth = va_arg(args, int);
      // As in printf, a negative "*" width means left alignment in its absolute value.
      if (conv.iWidth < 0) {
        conv.bLeft = true;
        conv.iWidth = -conv.iWidth;
      }
      ++p;
    } else if (*p >= '0' && *p <= '9') {
      conv.iWidth = 0;
      while (*p >= '0' && *p <= '9') conv.iWidth = conv.iWidth * 10 + (*p++ - '0');
    }
    if (*p == '.') {
      ++p;
      conv.iPrecision = 0;
      if (*p == '*') {
        conv.iPrecision = va_arg(args, int);
        // A negative "*" precision counts as none given, so the default applies.
        if (conv.iPrecision < 0) conv.iPrecision = -1;
        ++p;
      } else {
        while (*p >= '0' && *p <= '9') conv.iPrecision = conv.iPrecision * 10 + (*p++ - '0');
      }
    }
    // Length modifiers: hh h l ll L z j t, and the 64-bit I64.
    enum class ELen { None, HH, H, L, LL, BigL, Z, J, T } eLen = ELen::None;
    if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
      eLen = ELen::LL;
      p += 3;
    } else if (*p == 'h') {
      eLen = ELen::H;
      if (*++p == 'h') { eLen = ELen::HH; ++p; }
    } else if (*p == 'l') {
      eLen = ELen::L;
      if (*++p == 'l') { eLen = ELen::LL; ++p; }
    } else if (*p == 'L') { eLen = ELen::BigL; ++p; }
    else if (*p == 'z') { eLen = ELen::Z; ++p; }
    else if (*p == 'j') { eLen = ELen::J; ++p; }
    else if (*p == 't') { eLen = ELen::T; ++p; }
    char cConv = *p;
    // The format ended inside a conversion. Its text is copied and the loop left, since the step
    // below would move p past the terminator.
    if (!cConv) {
      strOut.append(pStart);
      break;
    }
    ++p;
    // Rebuild the conversion without width so that padding is done in one place.
    std::string strConv = "%";
    if (conv.bLeft) strConv += '-';
    if (conv.bPlus) strConv += '+';
    if (conv.bSpace) strConv += ' ';
    if (conv.bAlt) strConv += '#';
    if (conv.bZero) strConv += '0';
    // The width, with any "*" already resolved to a number, goes into the rebuilt text, so
    // snprintf pads what Emit prints; f and F are padded by Pad instead.
    if (conv.iWidth >= 0) strConv += std::to_string(conv.iWidth);
    if (conv.iPrecision >= 0) {
      strConv += '.';
      strConv += std::to_string(conv.iPrecision);
    }
    // The length modifier is supplied by the caller to match the type of value, so "I64" reaches
    // snprintf as "ll". The text is measured first, then printed.
    auto Emit = [&](auto value, const char* pszLen) {
      std::string strFmt = strConv + pszLen + cConv;
      int iLen = std::snprintf(nullptr, 0, strFmt.c_str(), value);
      // A failed conversion adds nothing to the output, though its argument has been used up.
      if (iLen < 0) return;
      size_t uAt = strOut.size();
      strOut.resize(uAt + static_cast<size_t>(iLen));
      std::vector<char> buffer(static_cast<size_t>(iLen) + 1);
      std::snprintf(buffer.data(), buffer.size(), strFmt.c_str(), value);
      // Copying by length leaves out the terminator but keeps a zero character printed by "%c".
      std::memcpy(strOut.data() + uAt, buffer.data(), static_cast<size_t>(iLen));
    };
    switch (cConv) {
      case 'd':
      case 'i':
        switch (eLen) {
          case ELen::LL: Emit(va_arg(args, long long), "ll"); break;
          case ELen::L: Emit(va_arg(args, long), "l"); break;
          case ELen::Z: case ELen::T: Emit(va_arg(args, ptrdiff_t), "t"); break;
          case ELen::J: Emit(va_arg(args, intmax_t), "j"); break;
          // Types narrower than int are promoted when passed through "...", so they must be read
          // as int and narrowed afterwards.
          case ELen::HH: Emit(static_cast<signed char>(va_arg(args, int)), "hh"); break;
          case ELen::H: Emit(static_cast<short>(va_arg(args, int)), "h"); break;
          default: Emit(va_arg(args, int), ""); break;
        }
        break;
      case 'u':
      case 'x':
      case 'X':
      case 'o':
        switch (eLen) {
          case ELen::LL: Emit(va_arg(args, unsigned long long), "ll"); break;
          case ELen::L: Emit(va_arg(args, unsigned long), "l"); break;
          case ELen::Z: case ELen::T: Emit(va_arg(args, size_t), "z"); break;
          case ELen::J: Emit(va_arg(args, uintmax_t), "j"); break;
          case ELen::HH: Emit(static_cast<unsigned char>(va_arg(args, unsigned)), "hh"); break;
          case ELen::H: Emit(static_cast<unsigned short>(va_arg(args, unsigned)), "h"); break;
          default: Emit(va_arg(args, unsigned), ""); break;
        }
        break;
      case 'f':
      case 'F': {
        // A long double is narrowed to double first, so its digits and the test for a half are
        // those of the double.
        double dValue = eLen == ELen::BigL ? static_cast<double>(va_arg(args, long double)) : va_arg(args, double);
        strOut += Pad(FixedBody(dValue, conv, cConv), conv, std::isfinite(dValue));
        break;
      }
      // These conversions go straight to snprintf, so halves round as the C library does it.
      case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
        if (eLen == ELen::BigL) Emit(va_arg(args, long double), "L");
        else Emit(va_arg(args, double), "");
        break;
      case 'c':
        Emit(va_arg(args, int), "");
        break;
      case 's': {
        const char* psz = va_arg(args, const char*);
        // A null pointer is not valid for "%s" in snprintf, so a fixed text takes its place.
        Emit(psz ? psz : "(null)", "");
        break;
      }
      case 'p':
        Emit(va_arg(args, void*), "");
        break;
      // No argument is taken for an unknown conversion; the next known one reads from the same
      // position.
      default:
        // Unknown conversion: copy it as written.
        strOut.append(pStart, p);
        break;
    }
  }
  return strOut;
}

std::string FormatFinite(const char* pszConversion, double dValue) {
  if (std::isfinite(dValue)) return Format(pszConversion, dValue);
  const char* p = std::strchr(pszConversion, '%');
  int iWidth = 0;
  bool bLeft = false;
  if (p) {
    ++p;
    while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0') bLeft |= (*p++ == '-');
    while (*p >= '0' && *p <= '9') iWidth = iWidth * 10 + (*p++ - '0');
  }
  std::string strOut = "-";
  // The dash fills the column a number would: "%8.2f" gives seven blanks and a dash, "%-8.2f" a
  // dash and seven blanks.
  if (iWidth > 1) strOut.insert(bLeft ? strOut.end() : strOut.begin(), static_cast<size_t>(iWidth - 1), ' ');
  return strOut;
}

std::string Format(const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  std::string strOut = FormatV(pszFormat, args);
  va_end(args);
  return strOut;
}

bool FormatToFile(std::FILE* pFile, const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  std::string strOut = FormatV(pszFormat, args);
  va_end(args);
  // True means that the stream took every byte, possibly only into its buffer. The file stays open
  // for the caller.
  return std::fwrite(strOut.data(), 1, strOut.size(), pFile) == strOut.size();
}

}  // namespace tarve
