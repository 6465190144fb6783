#include "netsim/address.h"

#include <charconv>

#include "base/numbers.h"

namespace tarve {

uint32_t NameToAddress(const std::string& strName) {
  uint32_t uAddress = 0;
  size_t uStart = 0;
  while (uStart <= strName.size()) {
    size_t uEnd = strName.find_first_of(". ", uStart);
    if (uEnd == std::string::npos) uEnd = strName.size();
    const std::string strPart = strName.substr(uStart, uEnd - uStart);
    const int32_t iPart = LeadingInteger(strPart.c_str());
    uAddress = uAddress * 256u + static_cast<uint32_t>(iPart);
    uStart = uEnd + 1;
  }
  return uAddress;
}

std::string AddressText(uint32_t a) {
  const uint32_t b3 = a >> 24, b2 = (a >> 16) & 0xFF, b1 = (a >> 8) & 0xFF, b0 = a & 0xFF;
  // The bytes in decimal joined by dots, as "%u.%u.%u.%u" prints them (every message a node
  // routes makes this text, so it is written without printf).
  std::string strText;
  strText.reserve(15);
  const auto put = [&strText](uint32_t uByte, bool bDot) {
    char sz[4];
    const char* pEnd = std::to_chars(sz, sz + sizeof sz, uByte).ptr;
    strText.append(sz, static_cast<size_t>(pEnd - sz));
    if (bDot) strText += '.';
  };
  const bool bFour = a >= (1u << 24), bThree = bFour || b2 != 0, bTwo = bThree || b1 != 0;
  if (bFour) put(b3, true);
  if (bThree) put(b2, true);
  if (bTwo) put(b1, true);
  put(b0, false);
  return strText;
}

}  // namespace tarve
