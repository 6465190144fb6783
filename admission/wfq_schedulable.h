// The evaluation's GPS tests of a whole workload on one link: every flow of every load gets
// its optimal reservation over a path of H hops of capacity C (per hop Ctot += M and
// Dtot += MTU / C), without ("GPS") or with ("GPS (SH)") a traffic shaper, and the workload
// passes when the reservations together stay strictly below C.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "base/prompts.h"
#include "envelope/points/envelope_points.h"
#include "equations/network_params.h"

namespace tarve {

// The link of the evaluation: hops, packet size M (bits), MTU (bits) and capacity C (b/s).
struct SEvaluationLink {
  uint32_t uHops = 0, uM = 0, uMTU = 0, uC = 0;
};

// One load of the workload as these tests read it (its envelope points, flow count N and
// delay) and what LoadReservations writes back: the rate r (b/s) and bucket b (bits) of its
// optimal reservation, 0 until computed and for a load without flows.
struct SLoadReservation {
  const CEnvelopePoints* pPoints = nullptr;
  uint32_t uN = 0;
  double dDelay = 0.0;  // s
  uint32_t uR = 0, uB = 0;
};

// The sums over the loads of N x r and N x b, unsigned 32-bit as the workload keeps them.
struct SReservationTotals {
  uint32_t uR = 0, uB = 0;
};

// Ctot and Dtot of the evaluation's path; nullopt, after the warning "Please, introduce
// network parameters", when M, C or the MTU is 0.
std::optional<SPathTerms> HopErrorTerms(const SEvaluationLink& link, CPrompts& prompts);

// Fills r and b of every load with the optimal reservation of its envelope points for its
// delay (the EP method, Parekh-Gallager form), both truncated, and totals receives the sums
// as they accumulate. A load without a reservation is named in the log and in an error box;
// its r and b stay 0, the loads after it keep theirs, and the result is false.
bool LoadReservations(std::span<SLoadReservation> loads, const SPathTerms& terms, uint32_t uM,
                      SReservationTotals& totals, CPrompts& prompts);

// The "GPS" button's test: HopErrorTerms, LoadReservations (terms and totals receive what
// they computed, for the window's fields and the "[TOTAL]" row), then the sum of N x r
// strictly below C.
bool WFQSchedulable(std::span<SLoadReservation> loads, const SEvaluationLink& link, CPrompts& prompts,
                    SPathTerms& terms, SReservationTotals& totals);

// The "GPS (SH)" button's test: HopErrorTerms (terms receives it), then the optimal shaper
// reservation x of each load with flows; the workload passes when the sum of
// trunc(N x trunc(x)) is strictly below C. A load without a reservation is named as in
// LoadReservations and the test fails. The loads' r and b are not written.
bool WFQShaperSchedulable(std::span<const SLoadReservation> loads, const SEvaluationLink& link, CPrompts& prompts,
                          SPathTerms& terms);

}  // namespace tarve
