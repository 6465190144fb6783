// The system's printf against the C library's. Every conversion but the fixed-decimal ones
// prints what snprintf prints. A fixed-decimal conversion prints what snprintf prints too,
// except on an exact half (the value's exact decimal expansion, which "%.1100f" gives in
// full, is a 5 and then zeros after the last printed digit): there the half goes away from
// zero, which is what glibc prints under FE_UPWARD for a positive value and under
// FE_DOWNWARD for a negative one.
//
// Input: the conversion, its flags, width and precision (written in the format or passed as
// "*" arguments), eight bytes of the value, and the rest as text around the conversion.
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/format.h"
#include "fuzz/fuzz_support.h"

using namespace tarve;
using namespace tarve::fuzz;

namespace {

template <typename... Args>
std::string CFormat(const char* pszFormat, Args... args) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
  const int iLen = std::snprintf(nullptr, 0, pszFormat, args...);
  if (iLen < 0) return "<error>";
  std::vector<char> buffer(static_cast<size_t>(iLen) + 1);
  std::snprintf(buffer.data(), buffer.size(), pszFormat, args...);
#pragma GCC diagnostic pop
  return std::string(buffer.data(), static_cast<size_t>(iLen));
}

template <typename... Args>
std::string SystemFormat(const char* pszFormat, Args... args) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat"
  return Format(pszFormat, args...);
#pragma GCC diagnostic pop
}

// Whether |dValue| lies exactly halfway between two numbers of iPrecision decimals.
bool ExactHalf(double dValue, int iPrecision) {
  if (!std::isfinite(dValue)) return false;
  const std::string strExact = CFormat("%.1100f", std::fabs(dValue));
  const size_t uAt = strExact.find('.') + 1 + static_cast<size_t>(iPrecision);
  return uAt < strExact.size() && strExact[uAt] == '5' && strExact.find_first_not_of('0', uAt + 1) == std::string::npos;
}

// The expected text of a fixed-decimal conversion.
template <typename... Args>
std::string FixedReference(double dValue, int iPrecision, const char* pszFormat, Args... args) {
  if (!ExactHalf(dValue, iPrecision)) return CFormat(pszFormat, args...);
  std::fesetround(std::signbit(dValue) ? FE_DOWNWARD : FE_UPWARD);
  std::string strOut = CFormat(pszFormat, args...);
  std::fesetround(FE_TONEAREST);
  return strOut;
}

// Text around the conversion: the input's printable bytes, "%" doubled.
std::string Literal(SBytes& bytes, size_t uMax) {
  std::string str;
  const size_t uLength = bytes.Next() % (uMax + 1);
  for (size_t i = 0; i < uLength && bytes.uLeft > 0; ++i) {
    const char c = static_cast<char>(bytes.Next());
    if (c == '%') str += "%%";
    else if (c != '\0') str += c;
  }
  return str;
}

// A double from the input: its bits as they come, or a decimal with few digits (where the
// exact halves are: k / 2^j with small j).
double Value(SBytes& bytes) {
  const uint8_t uKind = bytes.Next();
  const uint64_t uBits = bytes.Next64();
  if (uKind % 3 == 0) return std::bit_cast<double>(uBits);
  const double dMantissa = static_cast<double>(static_cast<int64_t>(uBits) >> (uKind % 40));
  return std::ldexp(dMantissa, -static_cast<int>(uKind % 23));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
  SBytes bytes{pData, uSize};
  static const char* const CONVERSIONS[] = {"f",  "F",  "e", "E", "g", "G", "a",    "d",    "i",   "u",
                                            "x",  "X",  "o", "c", "s", "ld", "I64d", "I64u", "lld", "llu",
                                            "hd", "hhu", "zu", "Lf", "f", "f", "f"};
  const std::string strConv = CONVERSIONS[bytes.Next() % std::size(CONVERSIONS)];
  const uint8_t uFlags = bytes.Next();
  const uint8_t uWidth = bytes.Next();
  const uint8_t uPrecision = bytes.Next();
  const bool bStars = (uFlags & 0x80) != 0;
  std::string strSpec = "%";
  if (uFlags & 1) strSpec += '-';
  if (uFlags & 2) strSpec += '+';
  if (uFlags & 4) strSpec += ' ';
  if (uFlags & 8) strSpec += '#';
  if (uFlags & 16) strSpec += '0';
  const int iWidth = static_cast<int>(uWidth % 48) - (bStars ? 12 : 0);
  const int iPrecision = static_cast<int>(uPrecision % 40) - (bStars ? 4 : 0);
  const bool bWidth = uWidth < 200, bPrecision = uPrecision < 180;
  if (bStars) {
    strSpec += "*.*";
  } else {
    if (bWidth) strSpec += std::to_string(iWidth);
    if (bPrecision) strSpec += "." + std::to_string(iPrecision);
  }
  const double dValue = Value(bytes);
  const uint64_t uInteger = std::bit_cast<uint64_t>(dValue);
  const std::string strBefore = Literal(bytes, 12), strAfter = Literal(bytes, 12);
  std::string strArgument;
  while (bytes.uLeft > 0 && strArgument.size() < 64) {
    const char c = static_cast<char>(bytes.Next());
    if (c != '\0') strArgument += c;
  }

  const std::string strFormat = strBefore + strSpec + strConv + strAfter;
  // The C library's own spelling of the 64-bit conversions.
  std::string strCConv = strConv;
  if (strCConv.rfind("I64", 0) == 0) strCConv.replace(0, 3, "ll");
  const std::string strCFormat = strBefore + strSpec + strCConv + strAfter;
  const char* pszFormat = strFormat.c_str();
  const char* pszCFormat = strCFormat.c_str();
  const char cConv = strConv.back();
  const int iEffective = bStars ? (iPrecision < 0 ? 6 : iPrecision) : (bPrecision ? iPrecision : 6);

  std::string strGot, strExpected;
  auto Run = [&](auto value) {
    if (bStars) {
      strGot = SystemFormat(pszFormat, iWidth, iPrecision, value);
      strExpected = (cConv == 'f' || cConv == 'F') ? FixedReference(dValue, iEffective, pszCFormat, iWidth, iPrecision, value)
                                                   : CFormat(pszCFormat, iWidth, iPrecision, value);
    } else {
      strGot = SystemFormat(pszFormat, value);
      strExpected = (cConv == 'f' || cConv == 'F') ? FixedReference(dValue, iEffective, pszCFormat, value)
                                                   : CFormat(pszCFormat, value);
    }
  };
  if (strConv == "Lf") {
    Run(static_cast<long double>(dValue));
  } else if (cConv == 'f' || cConv == 'F' || cConv == 'e' || cConv == 'E' || cConv == 'g' || cConv == 'G' || cConv == 'a') {
    Run(dValue);
  } else if (cConv == 's') {
    Run(strArgument.c_str());
  } else if (strConv == "ld") {
    Run(static_cast<long>(uInteger));
  } else if (strConv.size() > 1 && (strConv.find("ll") != std::string::npos || strConv.find("I64") != std::string::npos)) {
    Run(static_cast<long long>(uInteger));
  } else if (strConv == "zu") {
    Run(static_cast<size_t>(uInteger));
  } else {
    Run(static_cast<int>(static_cast<uint32_t>(uInteger)));
  }
  FUZZ_CHECK(strGot == strExpected, "Format(\"" + strFormat + "\") of " + CFormat("%.17g", dValue) + " / " +
                                        std::to_string(uInteger) + ": got " + Quoted(strGot) + ", expected " +
                                        Quoted(strExpected));

  if (cConv == 'f' && !bStars) {
    const std::string strFixed = FormatFixed(dValue, iEffective);
    FUZZ_CHECK(strFixed == FixedReference(dValue, iEffective, "%.*f", iEffective, dValue),
               "FormatFixed(" + CFormat("%.17g", dValue) + ", " + std::to_string(iEffective) + ") = " + strFixed);
  }
  return 0;
}
