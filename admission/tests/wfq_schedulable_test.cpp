#include "admission/wfq_schedulable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "admission/tests/admission_points_fixture.h"
#include "base/log.h"

namespace tarve {
namespace {

using test::HandPoints;

const CEnvelopePoints& Points() {
  static const CEnvelopePoints points = HandPoints();
  return points;
}

SLoadReservation Load(uint32_t uN, double dDelay, uint32_t uR = 0, uint32_t uB = 0) {
  return {&Points(), uN, dDelay, uR, uB};
}

// "r/b" of every load.
std::vector<std::string> Columns(const std::vector<SLoadReservation>& loads) {
  std::vector<std::string> columns;
  for (const SLoadReservation& load : loads) columns.push_back(std::to_string(load.uR) + "/" + std::to_string(load.uB));
  return columns;
}

const char* const NO_RESERVATION_LOAD_2 =
    "Reservation is greatest than peak rate for load 2.\n There is no optimal bandwidth ";

TEST(HopErrorTerms, AddsMAndMtuOverCPerHop) {
  struct SCase {
    SEvaluationLink link;
    double dCtot, dDtot;
  };
  const SCase cases[] = {
      {{0, 100, 250, 1000}, 0.0, 0.0},
      {{1, 100, 250, 1000}, 100.0, 0.25},
      {{3, 100, 250, 1000}, 300.0, 0.75},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.link.uHops);
    CRecordingPrompts prompts;
    const std::optional<SPathTerms> terms = HopErrorTerms(c.link, prompts);
    ASSERT_TRUE(terms.has_value());
    EXPECT_EQ(terms->dCtot, c.dCtot);
    EXPECT_EQ(terms->dDtot, c.dDtot);
    EXPECT_TRUE(prompts.Records().empty());
  }
}

TEST(HopErrorTerms, RefusesALinkWithoutMCapacityOrMtu) {
  for (const SEvaluationLink& link :
       {SEvaluationLink{2, 0, 250, 1000}, SEvaluationLink{2, 100, 0, 1000}, SEvaluationLink{2, 100, 250, 0}}) {
    SCOPED_TRACE(testing::Message() << link.uM << " " << link.uMTU << " " << link.uC);
    CRecordingPrompts prompts;
    EXPECT_FALSE(HopErrorTerms(link, prompts).has_value());
    ASSERT_EQ(prompts.Records().size(), 1u);
    EXPECT_EQ(prompts.Records()[0].strText, "Please, introduce network parameters");
    EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Warning);
  }
}

// Ctot = 100, Dtot = 0.25 (one hop): at D = 2.25 the EP method ends on the last point,
// r = 1600 / 4 = 400 and b = 1500 - 800 = 700; at D = 1 on the middle point,
// r = 1100 / 1.75 = 628.57 and b = 1000 - 628.57 = 371.43. A load without flows keeps 0.
TEST(LoadReservations, FillsEveryLoadAndTheTotalsWeightedByN) {
  std::vector<SLoadReservation> loads = {Load(2, 2.25), Load(0, 1.0, 7, 9), Load(3, 1.0)};
  SReservationTotals totals{5, 5};
  CRecordingPrompts prompts;
  CLogCapture log;
  EXPECT_TRUE(LoadReservations(loads, {100.0, 0.25}, 100, totals, prompts));
  EXPECT_EQ(Columns(loads), (std::vector<std::string>{"400/700", "0/0", "628/371"}));
  EXPECT_EQ(totals.uR, 2u * 400 + 3u * 628);
  EXPECT_EQ(totals.uB, 2u * 700 + 3u * 371);
  EXPECT_TRUE(prompts.Records().empty());
  EXPECT_TRUE(log.Texts().empty());
}

// With M = 800 = Ctot the bucket 1000 - 600 is below M: the batch takes the EP method's
// reservation as it is, without the burst-free fallback (which would give 800).
TEST(LoadReservations, TakesTheEpMethodWithoutFallback) {
  std::vector<SLoadReservation> loads = {Load(1, 2.25)};
  SReservationTotals totals;
  CRecordingPrompts prompts;
  EXPECT_TRUE(LoadReservations(loads, {800.0, 0.25}, 800, totals, prompts));
  EXPECT_EQ(Columns(loads), std::vector<std::string>{"600/400"});
  EXPECT_EQ(totals.uR, 600u);
  EXPECT_EQ(totals.uB, 400u);
}

// A delay below Dtot has no reservation: the load is named from 1, its r and b stay 0, the
// load after it keeps what it had and the totals hold the loads before it.
TEST(LoadReservations, NamesTheFirstLoadWithoutAReservationAndStops) {
  std::vector<SLoadReservation> loads = {Load(2, 2.25), Load(1, 0.125, 3, 4), Load(1, 2.25, 11, 12)};
  SReservationTotals totals;
  CRecordingPrompts prompts;
  CLogCapture log;
  EXPECT_FALSE(LoadReservations(loads, {100.0, 0.25}, 100, totals, prompts));
  EXPECT_EQ(Columns(loads), (std::vector<std::string>{"400/700", "0/0", "11/12"}));
  EXPECT_EQ(totals.uR, 800u);
  EXPECT_EQ(totals.uB, 1400u);
  EXPECT_EQ(log.Texts(), std::vector<std::string>{NO_RESERVATION_LOAD_2});
  ASSERT_EQ(prompts.Records().size(), 1u);
  EXPECT_EQ(prompts.Records()[0].strText, NO_RESERVATION_LOAD_2);
  EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Error);
}

// Without hops (Ctot = Dtot = 0): D = 2 gives r = 1500 / 4 = 375, D = 0.5 gives
// r = 1000 / 1.5 = 666.67, so the sum of N x r is 2 x 375 + 3 x 666 = 2748.
TEST(WFQSchedulable, PassesOnlyWhenTheReservationsStayStrictlyBelowC) {
  struct SCase {
    uint32_t uC;
    bool bPasses;
  };
  for (const SCase& c : {SCase{2749, true}, SCase{2748, false}}) {
    SCOPED_TRACE(c.uC);
    std::vector<SLoadReservation> loads = {Load(2, 2.0), Load(0, 1.0), Load(3, 0.5)};
    CRecordingPrompts prompts;
    SPathTerms terms{9.0, 9.0};
    SReservationTotals totals;
    EXPECT_EQ(WFQSchedulable(loads, {0, 100, 250, c.uC}, prompts, terms, totals), c.bPasses);
    EXPECT_EQ(terms.dCtot, 0.0);
    EXPECT_EQ(terms.dDtot, 0.0);
    EXPECT_EQ(totals.uR, 2748u);
    EXPECT_EQ(totals.uB, 2u * 750 + 3u * 333);
    EXPECT_EQ(Columns(loads), (std::vector<std::string>{"375/750", "0/0", "666/333"}));
    EXPECT_TRUE(prompts.Records().empty());
  }
}

// One hop of 250 bits on 100000 b/s: Dtot = 0.0025, above the second load's delay.
TEST(WFQSchedulable, GivesTheTermsOfTheHopsAndFailsWithALoadWithoutReservation) {
  std::vector<SLoadReservation> loads = {Load(2, 2.25), Load(1, 0.001)};
  CRecordingPrompts prompts;
  SPathTerms terms;
  SReservationTotals totals;
  EXPECT_FALSE(WFQSchedulable(loads, {1, 100, 250, 100000}, prompts, terms, totals));
  EXPECT_EQ(terms.dCtot, 100.0);
  EXPECT_EQ(terms.dDtot, 0.0025);
  EXPECT_EQ(prompts.Messages(), std::vector<std::string>{NO_RESERVATION_LOAD_2});
}

TEST(WFQSchedulable, StopsAtMissingNetworkParametersLeavingTheLoads) {
  std::vector<SLoadReservation> loads = {Load(2, 2.0, 7, 9)};
  CRecordingPrompts prompts;
  SPathTerms terms{9.0, 9.0};
  SReservationTotals totals{9, 9};
  EXPECT_FALSE(WFQSchedulable(loads, {1, 100, 250, 0}, prompts, terms, totals));
  EXPECT_EQ(Columns(loads), std::vector<std::string>{"7/9"});
  EXPECT_EQ(terms.dCtot, 0.0);
  EXPECT_EQ(totals.uR, 0u);
  EXPECT_EQ(prompts.Messages(), std::vector<std::string>{"Please, introduce network parameters"});
  EXPECT_FALSE(WFQShaperSchedulable(loads, {1, 100, 250, 0}, prompts, terms));
}

// Without hops the shaper rate is (1500 + 100) / 4 = 400 at D = 2 and
// (1000 + 100) / 1.5 = 733.33 at D = 0.5: 2 x 400 + trunc(3 x 733) = 2999 (three times the
// untruncated rate would give 2200 for the second load).
TEST(WFQShaperSchedulable, PassesOnlyWhenTheShaperRatesStayStrictlyBelowC) {
  struct SCase {
    uint32_t uC;
    bool bPasses;
  };
  for (const SCase& c : {SCase{3000, true}, SCase{2999, false}}) {
    SCOPED_TRACE(c.uC);
    const std::vector<SLoadReservation> loads = {Load(2, 2.0, 7, 9), Load(0, 0.001), Load(3, 0.5, 1, 2)};
    CRecordingPrompts prompts;
    SPathTerms terms{9.0, 9.0};
    EXPECT_EQ(WFQShaperSchedulable(loads, {0, 100, 250, c.uC}, prompts, terms), c.bPasses);
    EXPECT_EQ(terms.dCtot, 0.0);
    EXPECT_EQ(Columns(loads), (std::vector<std::string>{"7/9", "0/0", "1/2"}));
    EXPECT_TRUE(prompts.Records().empty());
  }
}

// One hop (Ctot = 100, Dtot = 0.25): at D = 0.3 even the peak rate leaves the network alone
// (200 / 1000.75 + 0.25 = 0.45 s) above the delay.
TEST(WFQShaperSchedulable, NamesTheFirstLoadWithoutAShaperReservation) {
  const std::vector<SLoadReservation> loads = {Load(2, 2.25), Load(1, 0.3), Load(1, 0.3)};
  CRecordingPrompts prompts;
  CLogCapture log;
  SPathTerms terms;
  EXPECT_FALSE(WFQShaperSchedulable(loads, {1, 100, 250, 1000}, prompts, terms));
  EXPECT_EQ(terms.dCtot, 100.0);
  EXPECT_EQ(terms.dDtot, 0.25);
  EXPECT_EQ(log.Texts(), std::vector<std::string>{NO_RESERVATION_LOAD_2});
  ASSERT_EQ(prompts.Records().size(), 1u);
  EXPECT_EQ(prompts.Records()[0].strText, NO_RESERVATION_LOAD_2);
  EXPECT_EQ(prompts.Records()[0].eIcon, EIcon::Error);
}

}  // namespace
}  // namespace tarve
