/*
 * Decides whether a workload fits on a link by summing the rate each load needs and comparing the
 * sum with the capacity. Both tests first turn the link into path terms with HopErrorTerms, then
 * compute one reservation per load and stop at the first load that has none. The test without a
 * shaper also writes the rates and buckets back into the loads through LoadReservations, while the
 * shaper test only reads them.
 */
#include "admission/wfq_schedulable.h"

#include <cassert>
#include <cmath>

#include "admission/hop_terms.h"
#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "envelope/reservation/optimal_reservation.h"
#include "envelope/reservation/optimal_shaper.h"

namespace tarve {

namespace {

// LoadReservations passes 0 hops here and the shaper test passes the link's count; Ctot and Dtot
// already cover the hops in both cases.
SNetworkPath EvaluationPath(const SPathTerms& terms, uint32_t uM, uint32_t uHops) {
  SNetworkPath path;
  path.dCtot = terms.dCtot;
  path.dDtot = terms.dDtot;
  path.uM = uM;
  path.uHops = uHops;
  return path;
}

// The load numbered uLoad (from 1) has no reservation below its peak rate.
void ReportNoReservation(uint32_t uLoad, CPrompts& prompts) {
  static constexpr const char* NO_RESERVATION_TEXT =
      "Reservation is greatest than peak rate for load %u.\n There is no optimal bandwidth ";
  LogMessage(NO_RESERVATION_TEXT, uLoad);
  prompts.MessageBox(Format(NO_RESERVATION_TEXT, uLoad), EIcon::Error);
}

// A truncated bucket depth or rate as the workload keeps it; a negative depth is none.
uint32_t NonNegative(int32_t iValue) { return iValue < 0 ? 0 : static_cast<uint32_t>(iValue); }

}  // namespace

std::optional<SPathTerms> HopErrorTerms(const SEvaluationLink& link, CPrompts& prompts) {
  // Checked before HopTerms, since the delay term divides the MTU by C.
  if (link.uM == 0 || link.uC == 0 || link.uMTU == 0) {
    prompts.MessageBox("Please, introduce network parameters", EIcon::Warning);
    return std::nullopt;
  }
  return HopTerms(link.uHops, link.uM, link.uMTU, link.uC);
}

bool LoadReservations(std::span<SLoadReservation> loads, const SPathTerms& terms, uint32_t uM,
                      SReservationTotals& totals, CPrompts& prompts) {
  const SNetworkPath path = EvaluationPath(terms, uM, 0);
  totals = {};
  for (uint32_t j = 0; j < loads.size(); ++j) {
    SLoadReservation& load = loads[j];
    // Cleared before the skip below, so a load without flows ends with zeros and not with an
    // earlier run's values.
    load.uR = 0;
    load.uB = 0;
    if (load.uN == 0) continue;
    assert(load.pPoints && "pPoints != nullptr");
    const SReservation reservation = OptimalReservationEP(*load.pPoints, load.dDelay, path, true);
    const int32_t iR = TruncI32(reservation.dR);
    // The solver's "no reservation" rate of -1 is tested before NonNegative, which would turn it
    // into an ordinary 0.
    if (iR == -1) {
      ReportNoReservation(j + 1, prompts);
      return false;
    }
    load.uR = NonNegative(iR);
    load.uB = NonNegative(TruncI32(reservation.dSigma));
    totals.uR += load.uR * load.uN;
    totals.uB += load.uB * load.uN;
  }
  return true;
}

bool WFQSchedulable(std::span<SLoadReservation> loads, const SEvaluationLink& link, CPrompts& prompts,
                    SPathTerms& terms, SReservationTotals& totals) {
  // Both outputs are reset first, so a refused link leaves zeros. If a load fails later, terms
  // stays filled and totals holds the loads before it.
  terms = {};
  totals = {};
  const std::optional<SPathTerms> hopTerms = HopErrorTerms(link, prompts);
  if (!hopTerms) return false;
  terms = *hopTerms;
  if (!LoadReservations(loads, terms, link.uM, totals, prompts)) return false;
  // Strict: with C = 1000000, loads of 10 x 40000 and 5 x 100000 sum to 900000 and pass, while a
  // sum of exactly 1000000 fails.
  return totals.uR < link.uC;
}

bool WFQShaperSchedulable(std::span<const SLoadReservation> loads, const SEvaluationLink& link, CPrompts& prompts,
                          SPathTerms& terms) {
  terms = {};
  const std::optional<SPathTerms> hopTerms = HopErrorTerms(link, prompts);
  if (!hopTerms) return false;
  terms = *hopTerms;
  const SNetworkPath path = EvaluationPath(terms, link.uM, link.uHops);
  uint32_t uTotal = 0;
  for (uint32_t j = 0; j < loads.size(); ++j) {
    const SLoadReservation& load = loads[j];
    if (load.uN == 0) continue;
    assert(load.pPoints && "pPoints != nullptr");
    const double dX = OptimalShaperEP(*load.pPoints, load.dDelay, path).dR;
    // An exact comparison is enough here, as -1.0 is a marker and not a computed rate.
    if (dX == -1.0) {
      ReportNoReservation(j + 1, prompts);
      return false;
    }
    // The rate is truncated per flow before multiplying: 3 flows at 1000.9 count as 3 x 1000 =
    // 3000, not 3002.
    uTotal += TruncU32(static_cast<double>(load.uN) * std::trunc(dX));
  }
  return uTotal < link.uC;
}

}  // namespace tarve
