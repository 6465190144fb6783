// The 32-bit addresses of terminals and nodes: built from their dotted names, and written
// back as dotted text.
#pragma once

#include <cstdint>
#include <string>

namespace tarve {

// The address of a dotted name: the name is split at every "." or blank and the parts are
// folded left to right, a = a x 256 + part (modulo 2^32), each part read as a decimal integer
// (a part that does not start with a number counts as 0). "10.0.0.1" gives 10 x 2^24 + 1;
// "7" gives 7.
uint32_t NameToAddress(const std::string& strName);

// The dotted text of an address: "%u.%u.%u.%u" (bytes from the most significant) when it is
// at least 2^24; else "%u.%u.%u" of the lower three bytes when the third byte is not 0; else
// "%u.%u" when the second byte is not 0; else "%u".
std::string AddressText(uint32_t uAddress);

}  // namespace tarve
