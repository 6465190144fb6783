// How many random cases a soak test runs and from which seed: a few hundred by default, as
// many as TARVE_SOAK_CASES says offline; TARVE_SOAK_SEED moves the whole series, and
// TARVE_SOAK_LONGEST (in microseconds) lets simulated networks run longer than 30 ms.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

namespace tarve::soak {

inline uint32_t EnvNumber(const char* pszName, uint32_t uDefault) {
  const char* pszValue = std::getenv(pszName);
  if (pszValue == nullptr || *pszValue == '\0') return uDefault;
  char* pszEnd = nullptr;
  const unsigned long long uValue = std::strtoull(pszValue, &pszEnd, 10);
  return *pszEnd == '\0' && uValue <= UINT32_MAX ? static_cast<uint32_t>(uValue) : uDefault;
}

inline uint32_t SoakCases(uint32_t uDefault) { return EnvNumber("TARVE_SOAK_CASES", uDefault); }
inline uint32_t SoakSeed() { return EnvNumber("TARVE_SOAK_SEED", 20261230); }
inline uint32_t SoakLongest() { return EnvNumber("TARVE_SOAK_LONGEST", 30000); }

}  // namespace tarve::soak
