#include "netsim/address.h"

#include <gtest/gtest.h>

#include "base/format.h"

namespace tarve {
namespace {

TEST(NetworkAddress, DottedNamesFoldIntoAddressesAndBack) {
  const struct {
    const char* pszName;
    uint32_t uAddress;
    const char* pszText;
  } cases[] = {
      {"10.0.0.1", 167772161u, "10.0.0.1"},
      {"1.2.3", 65536u + 2u * 256u + 3u, "1.2.3"},
      {"7", 7u, "7"},
      {"1.5", 261u, "1.5"},
      {"192.168.100.200", 3232261320u, "192.168.100.200"},
      {"1 2", 258u, "1.2"},    // a blank separates parts too
      {"a.3", 3u, "3"},        // a part without a number counts as 0
      {"1.2.3.4.5", 33752069u, "2.3.4.5"},  // the fold keeps 32 bits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NameToAddress(c.pszName), c.uAddress) << c.pszName;
    EXPECT_EQ(AddressText(c.uAddress), c.pszText) << c.pszName;
  }
}

TEST(NetworkAddress, TextIsThePrintfOfItsBytes) {
  // Every byte width and every zero pattern of the upper bytes, against the printf forms.
  const auto reference = [](uint32_t a) {
    const uint32_t b3 = a >> 24, b2 = (a >> 16) & 0xFF, b1 = (a >> 8) & 0xFF, b0 = a & 0xFF;
    if (a >= (1u << 24)) return Format("%u.%u.%u.%u", b3, b2, b1, b0);
    if (b2 != 0) return Format("%u.%u.%u", b2, b1, b0);
    if (b1 != 0) return Format("%u.%u", b1, b0);
    return Format("%u", b0);
  };
  for (uint32_t b3 : {0u, 1u, 10u, 255u})
    for (uint32_t b2 : {0u, 9u, 100u})
      for (uint32_t b1 : {0u, 99u, 255u})
        for (uint32_t b0 : {0u, 5u, 200u}) {
          const uint32_t a = (b3 << 24) | (b2 << 16) | (b1 << 8) | b0;
          EXPECT_EQ(AddressText(a), reference(a)) << a;
        }
}

}  // namespace
}  // namespace tarve
