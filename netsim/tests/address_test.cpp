#include "netsim/address.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tarve
