// The iteration variables of one network simulation command: up to two variables declared
// with "# NAME = ( x1 ... xk )" whose values are swept over successive runs.
//
// A simulation command owns one of these for its whole life and hands it to every reader it
// creates: the reader of the first pass fills a fresh one (CNetReader::FirstPass) that the
// command then takes over under its run lock, and the reader of each run takes that run's
// values from it (CNetReader::NextIteration). Two simulations never share one, so several can
// run side by side.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarve {

struct SIterationState {
  static constexpr uint32_t MAX_VARIABLES = 2;
  static constexpr uint32_t MAX_VALUES = 100;

  uint32_t uCount = 0;                                   // variables declared, 0 to 2
  std::array<std::string, MAX_VARIABLES> astrName;       // their names
  std::array<std::vector<std::string>, MAX_VARIABLES> avValues;  // at most MAX_VALUES texts each
  std::array<uint32_t, MAX_VARIABLES> auPosition{};      // the sweep positions
  uint32_t uRunsStarted = 0;

  uint32_t ValueCount(uint32_t uVariable) const { return static_cast<uint32_t>(avValues[uVariable].size()); }

  // Forgets every variable and rewinds the sweep, as a new first pass starts.
  void Clear() {
    uCount = 0;
    for (auto& s : astrName) s.clear();
    for (auto& v : avValues) v.clear();
    auPosition = {};
    uRunsStarted = 0;
  }
};

}  // namespace tarve
