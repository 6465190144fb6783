// The rule every table of a sweep follows (a delay, rate or time from a first value to a last
// one in steps of an increment): its values, and so its number of rows, are known before the
// table file is opened, and a sweep without an end or with more rows than a table may hold is
// refused with a warning before anything is opened or truncated.
#pragma once

#include <cstdint>
#include <vector>

#include "base/prompts.h"

namespace tarve {

// The largest number of rows a table of a sweep may have.
constexpr uint32_t MAX_SWEEP_ROWS = 100000;

// How the values run from x0 in steps of inc (each step adds inc to the previous value):
//  - Upwards: while x <= x1 (no value at all when x0 > x1);
//  - TowardsX1: while x <= x1 when x1 > x0, otherwise while x >= x1 + inc (with a negative
//    increment the values end one step below x1), the sweep of the reservation tables.
enum class ESweepRun { Upwards, TowardsX1 };

enum class ESweepResult {
  Ok,
  NotFinite,    // x0, x1 or inc is not a finite number
  NoEnd,        // inc does not lead towards x1, or is lost in the rounding of the values
  TooManyRows,  // more than MAX_SWEEP_ROWS values
};

struct SSweep {
  ESweepResult eResult = ESweepResult::Ok;
  std::vector<double> values;  // the values of the rows; empty unless eResult is Ok
  double dRows = 0.0;          // the number of rows the sweep would have (TooManyRows)
};

SSweep SweepValues(double dX0, double dX1, double dInc, ESweepRun eRun);

// "The table would have %.0f rows; at most 100000 rows can be written. Please, introduce a
// larger increment".
std::string TooManyRowsMessage(double dRows);

// The values of the sweep, or, when it is refused, false after the warning for its reason:
// pszNotFinite for a value that is not a finite number, pszNoEnd for an increment that never
// leads to the end, TooManyRowsMessage for too many rows.
bool CheckSweep(CPrompts& prompts, double dX0, double dX1, double dInc, ESweepRun eRun, const char* pszNotFinite,
                const char* pszNoEnd, std::vector<double>& values);

}  // namespace tarve
