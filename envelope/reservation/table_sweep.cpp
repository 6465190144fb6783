#include "envelope/reservation/table_sweep.h"

#include <cmath>

#include "base/format.h"

namespace tarve {

SSweep SweepValues(double dX0, double dX1, double dInc, ESweepRun eRun) {
  SSweep sweep;
  if (!std::isfinite(dX0) || !std::isfinite(dX1) || !std::isfinite(dInc)) {
    sweep.eResult = ESweepResult::NotFinite;
    return sweep;
  }
  const bool bUp = eRun == ESweepRun::Upwards || dX1 > dX0;
  if (eRun == ESweepRun::Upwards && dX0 > dX1) return sweep;  // no value at all
  // The end the values are compared with, and the distance to it.
  const double dEnd = bUp ? dX1 : dX1 + dInc;
  const bool bLeads = bUp ? dInc > 0.0 : dInc < 0.0;
  // An increment lost in the rounding of the values would repeat one value for ever.
  if (!bLeads || dX0 + dInc == dX0 || dX1 + dInc == dX1) {
    sweep.eResult = ESweepResult::NoEnd;
    return sweep;
  }
  const double dSpan = bUp ? dEnd - dX0 : dX0 - dEnd;
  const double dSteps = dSpan / std::fabs(dInc);
  const double dRows = dSpan < 0.0 ? 0.0 : std::floor(dSteps) + 1.0;
  if (!(dRows <= static_cast<double>(MAX_SWEEP_ROWS))) {
    sweep.eResult = ESweepResult::TooManyRows;
    sweep.dRows = dRows;
    return sweep;
  }
  // The values themselves come from the additions, whose rounding may give one row more or
  // less than the quotient; the count stays bounded either way.
  std::vector<double>& values = sweep.values;
  for (double x = dX0; bUp ? x <= dEnd : x >= dEnd; x += dInc) {
    if (values.size() == MAX_SWEEP_ROWS) {
      sweep.eResult = ESweepResult::TooManyRows;
      sweep.dRows = static_cast<double>(MAX_SWEEP_ROWS) + 1.0;
      values.clear();
      return sweep;
    }
    values.push_back(x);
  }
  return sweep;
}

std::string TooManyRowsMessage(double dRows) {
  return Format("The table would have %.0f rows; at most %u rows can be written. Please, introduce a larger "
                "increment",
                dRows, MAX_SWEEP_ROWS);
}

bool CheckSweep(CPrompts& prompts, double dX0, double dX1, double dInc, ESweepRun eRun, const char* pszNotFinite,
                const char* pszNoEnd, std::vector<double>& values) {
  SSweep sweep = SweepValues(dX0, dX1, dInc, eRun);
  values.clear();
  switch (sweep.eResult) {
    case ESweepResult::Ok: values = std::move(sweep.values); return true;
    case ESweepResult::NotFinite: prompts.MessageBox(pszNotFinite, EIcon::Warning); return false;
    case ESweepResult::NoEnd: prompts.MessageBox(pszNoEnd, EIcon::Warning); return false;
    case ESweepResult::TooManyRows: prompts.MessageBox(TooManyRowsMessage(sweep.dRows), EIcon::Warning); return false;
  }
  return false;
}

}  // namespace tarve
