#include "netsim/address.h"

#include "base/format.h"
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
  if (a >= (1u << 24)) return Format("%u.%u.%u.%u", b3, b2, b1, b0);
  if (b2 != 0) return Format("%u.%u.%u", b2, b1, b0);
  if (b1 != 0) return Format("%u.%u", b1, b0);
  return Format("%u", b0);
}

}  // namespace tarve
