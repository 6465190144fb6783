#include "netsim/trace_record.h"

#include <cassert>
#include <charconv>
#include <string_view>

#include "base/format.h"
#include "netsim/address.h"

namespace tarve {

// The 64-bit conversion is the system's own; GCC's checker reads %I64d as glibc's 'I' flag.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-extra-args"

namespace {

// The conversions the trace formats use, without flags: "%u", "%I64d", "%s" with an optional
// width, right-aligned with blanks as printf does. Anything else goes through Format.
struct SPlainConversion {
  bool bPlain = false;
  size_t uWidth = 0;
};

SPlainConversion ReadPlainConversion(const std::string& strConversion) {
  SPlainConversion conversion;
  size_t i = 1;
  if (i < strConversion.size() && strConversion[i] == '0') return conversion;  // zero padding is a flag
  while (i < strConversion.size() && strConversion[i] >= '0' && strConversion[i] <= '9')
    conversion.uWidth = conversion.uWidth * 10 + (strConversion[i++] - '0');
  const std::string_view rest(strConversion.data() + i, strConversion.size() - i);
  conversion.bPlain = rest == "u" || rest == "s" || rest == "I64d";
  return conversion;
}

void AppendPadded(std::string& strOut, std::string_view text, size_t uWidth) {
  if (text.size() < uWidth) strOut.append(uWidth - text.size(), ' ');
  strOut.append(text);
}

void AppendNumber(std::string& strOut, int64_t iValue, size_t uWidth) {
  char sz[24];
  const auto result = std::to_chars(sz, sz + sizeof sz, iValue);
  AppendPadded(strOut, std::string_view(sz, static_cast<size_t>(result.ptr - sz)), uWidth);
}

}  // namespace

void CTraceText::AppendTo(std::string& strOut) const {
  if (mpszFormat == nullptr) return;
  const char* p = mpszFormat;
  uint8_t uNext = 0;
  std::string strConversion;
  while (*p != '\0') {
    if (*p != '%') {
      strOut += *p++;
      continue;
    }
    if (p[1] == '%') {
      strOut += '%';
      p += 2;
      continue;
    }
    // One conversion, from its '%' to its letter, formatted on its own with its value.
    const char* pStart = p++;
    while (*p != '\0' && *p != 'u' && *p != 'd' && *p != 's') ++p;
    if (*p == '\0') break;
    ++p;
    strConversion.assign(pStart, p);
    assert(uNext < muCount && "a trace format has more conversions than values");
    if (uNext >= muCount) break;
    const SArg& arg = mArgs[uNext++];
    const SPlainConversion plain = ReadPlainConversion(strConversion);
    if (plain.bPlain && arg.eKind != EKind::Address) {
      if (arg.eKind == EKind::Text) {
        AppendPadded(strOut, arg.pszText, plain.uWidth);
      } else {
        AppendNumber(strOut, arg.eKind == EKind::Unsigned ? static_cast<int64_t>(static_cast<uint32_t>(arg.iValue)) : arg.iValue,
                     plain.uWidth);
      }
      continue;
    }
    switch (arg.eKind) {
      case EKind::Unsigned:
        strOut += Format(strConversion.c_str(), static_cast<uint32_t>(arg.iValue));
        break;
      case EKind::Signed64:
        strOut += Format(strConversion.c_str(), arg.iValue);
        break;
      case EKind::Text:
        strOut += Format(strConversion.c_str(), arg.pszText);
        break;
      case EKind::Address:
        strOut += Format(strConversion.c_str(), AddressText(static_cast<uint32_t>(arg.iValue)).c_str());
        break;
    }
  }
}

#pragma GCC diagnostic pop

}  // namespace tarve
