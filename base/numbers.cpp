#include "base/numbers.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <limits>

namespace tarve {
namespace {

template <typename T>
T Saturate(double dTruncated) {
  if (std::isnan(dTruncated)) return 0;
  constexpr double dMin = static_cast<double>(std::numeric_limits<T>::min());
  // The maximum of a 32- or 64-bit type is not always a double; 2^bits is, and the range
  // check against it is exact.
  constexpr double dLimit = std::numeric_limits<T>::is_signed
                                ? -static_cast<double>(std::numeric_limits<T>::min())
                                : 2.0 * static_cast<double>(std::numeric_limits<T>::max() / 2 + 1);
  if (dTruncated <= dMin) return std::numeric_limits<T>::min();
  if (dTruncated >= dLimit) return std::numeric_limits<T>::max();
  return static_cast<T>(dTruncated);
}

// std::round takes halves away from zero and nothing else: adding 0.5 first would round the
// sum itself, so the largest double below 0.5 would come out as 1.
double Nearest(double dValue) { return std::round(dValue); }

}  // namespace

uint32_t TruncU32(double dValue) { return Saturate<uint32_t>(std::trunc(dValue)); }
uint32_t RoundU32(double dValue) { return Saturate<uint32_t>(Nearest(dValue)); }
int32_t TruncI32(double dValue) { return Saturate<int32_t>(std::trunc(dValue)); }
int32_t RoundI32(double dValue) { return Saturate<int32_t>(Nearest(dValue)); }
uint64_t TruncU64(double dValue) { return Saturate<uint64_t>(std::trunc(dValue)); }
int64_t TruncI64(double dValue) { return Saturate<int64_t>(std::trunc(dValue)); }

double LeadingNumber(const char* pszText) {
  // Files and settings use the decimal point whatever the user's locale.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtod_l(pszText, nullptr, cLocale);
}

double LeadingFiniteNumber(const char* pszText) {
  const double dValue = LeadingNumber(pszText);
  return std::isfinite(dValue) ? dValue : 0.0;
}

int64_t LeadingInteger64(const char* pszText) {
  const char* p = pszText;
  while (*p == ' ' || *p == '\t') ++p;
  bool bNegative = false;
  if (*p == '-' || *p == '+') bNegative = (*p++ == '-');
  // Accumulated as a negative number: its range reaches the int64 minimum.
  constexpr int64_t iMin = std::numeric_limits<int64_t>::min();
  int64_t iValue = 0;
  while (*p >= '0' && *p <= '9') {
    int iDigit = *p++ - '0';
    if (iValue < (iMin + iDigit) / 10) {
      iValue = iMin;
      break;
    }
    iValue = iValue * 10 - iDigit;
  }
  if (bNegative) return iValue;
  return iValue == iMin ? std::numeric_limits<int64_t>::max() : -iValue;
}

int32_t LeadingInteger(const char* pszText) {
  int64_t iValue = LeadingInteger64(pszText);
  if (iValue > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (iValue < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(iValue);
}

}  // namespace tarve
