#include "envelope/reservation/table_sweep.h"

#include <cmath>

#include "base/format.h"

namespace tarve {

SSweep SweepValues(double pdX0, double pdX1, double pdInc, ESweepRun eRun) {
  SSweep sweep;
  if (!std::isfinite(pdX0) || !std::isfinite(pdX1) || !std::isfinite(pdInc)) {
    sweep.eResult = ESweepResult::NotFinite;
    return sweep;
  }
  const bool bUp = eRun == ESweepRun::Upwards || pdX1 > pdX0;
  if (eRun == ESweepRun::Upwards && pdX0 > pdX1) return sweep;  // no value at all
  // The end the values are compared with, and the distance to it.
  const double dEnd = bUp ? pdX1 : pdX1 + pdInc;
  const bool bLeads = bUp ? pdInc > 0.0 : pdInc < 0.0;
  // An increment lost in the rounding of the values would repeat one value for ever.
  if (!bLeads || pdX0 + pdInc == pdX0 || pdX1 + pdInc == pdX1) {
    sweep.eResult = ESweepResult::NoEnd;
    return sweep;
  }
  const double dSpan = bUp ? dEnd - pdX0 : pdX0 - dEnd;
  const double dSteps = dSpan / std::fabs(pdInc);
  const double dRows = dSpan < 0.0 ? 0.0 : std::floor(dSteps) + 1.0;
  if (!(dRows <= static_cast<double>(MAX_SWEEP_ROWS))) {
    sweep.eResult = ESweepResult::TooManyRows;
    sweep.dRows = dRows;
    return sweep;
  }
  // The values themselves come from the additions, whose rounding may give one row more or
  // less than the quotient; the count stays bounded either way.
  std::vector<double>& values = sweep.values;
  for (double x = pdX0; bUp ? x <= dEnd : x >= dEnd; x += pdInc) {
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

std::string TooManyRowsMessage(double pdRows) {
  return Format("The table would have %.0f rows; at most %u rows can be written. Please, introduce a larger "
                "increment",
                pdRows, MAX_SWEEP_ROWS);
}

bool CheckSweep(CPrompts& prompts, double pdX0, double pdX1, double pdInc, ESweepRun eRun, const char* pszNotFinite,
                const char* pszNoEnd, std::vector<double>& pValues) {
  SSweep sweep = SweepValues(pdX0, pdX1, pdInc, eRun);
  pValues.clear();
  switch (sweep.eResult) {
    case ESweepResult::Ok: pValues = std::move(sweep.values); return true;
    case ESweepResult::NotFinite: prompts.MessageBox(pszNotFinite, EIcon::Warning); return false;
    case ESweepResult::NoEnd: prompts.MessageBox(pszNoEnd, EIcon::Warning); return false;
    case ESweepResult::TooManyRows: prompts.MessageBox(TooManyRowsMessage(sweep.dRows), EIcon::Warning); return false;
  }
  return false;
}

}  // namespace tarve
