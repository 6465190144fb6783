#include "admission/edf_tests.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "admission/rate_tests.h"
#include "admission/tests/admission_points_fixture.h"

namespace tarve {
namespace {

using test::HandPoints;

// Envelope samples of 100 bits per step: E[k] = 100 k, k = 0 .. 999.
const std::vector<double>& HundredPerStep() {
  static const std::vector<double> samples = [] {
    std::vector<double> e(1000);
    for (size_t k = 0; k < e.size(); ++k) e[k] = 100.0 * static_cast<double>(k);
    return e;
  }();
  return samples;
}

// Four concave segments meeting at t = 1, 2 and 5 s (envelope 1000, 1500 and 2100 bits there).
const std::vector<double> kRates{1000.0, 500.0, 200.0, 100.0};
const std::vector<double> kBursts{0.0, 500.0, 1100.0, 1600.0};

// A link of C b/s, packets of M bits, one load "hand": the hand-made envelope points, the
// samples above and the four segments.
AdmissionTestParameters Link(uint32_t uC, uint32_t uM) {
  AdmissionTestParameters params;
  params.uC = uC;
  params.uM = uM;
  params.uMTU = 300;
  params.loads.resize(1);
  SAdmissionLoad& load = params.loads[0];
  load.strName = "hand";
  load.points = HandPoints();
  load.envelope = HundredPerStep();
  load.segmentRates = kRates;
  load.segmentBursts = kBursts;
  return params;
}

// The points of a slack curve as (time, slack, references) triples.
std::vector<double> Points(const CSlackCurveAdmission& curve) {
  std::vector<double> values;
  for (const SSlackPoint& point : curve.Curve().Points()) {
    values.push_back(point.mdTime);
    values.push_back(point.mdSlack);
    values.push_back(point.muRefs);
  }
  return values;
}

// A slack-curve test on the link's own curve, which the test case can read.
template <class T>
std::unique_ptr<T> OnCurve(AdmissionTestParameters& params, const CSlackCurveAdmission*& pCurve) {
  auto pOwned = std::make_unique<CSlackCurveAdmission>();
  pCurve = pOwned.get();
  return std::make_unique<T>(params, std::move(pOwned));
}

std::vector<double> Values(std::span<const double> values) { return {values.begin(), values.end()}; }

TEST(EdfTests, TheTenTestsAndTheirNamesAndCodes) {
  AdmissionTestParameters params = Link(1000, 100);
  struct SCase {
    std::function<std::unique_ptr<CAdmissionTest>()> make;
    const char* pszName;
    char cCode;
  };
  const SCase cases[] = {
      {[&] { return std::make_unique<CCBRPeakTest>(params); }, "CBR(Peak)  ", 'P'},
      {[&] { return std::make_unique<CCBRMeanTest>(params); }, "CBR(Mean)  ", 'M'},
      {[&] { return std::make_unique<CEDFExactTest>(params); }, "EDF(Exact) ", 'E'},
      {[&] { return std::make_unique<CRCEDFSTSTest>(params); }, "RC-EDF(STS)", 'T'},
      {[&] { return std::make_unique<CRCEDFSHSTest>(params); }, "RC-EDF(SHS)", 'H'},
      {[&] { return std::make_unique<CEDFFixedBurstTest>(params); }, "EDF(F.Burs)", 'F'},
      {[&] { return std::make_unique<CEDFConcaveHullTest>(params); }, "EDF(C.Hull)", 'C'},
      {[&] { return std::make_unique<CRCEDFLBTest>(params); }, "RC-EDF(LB) ", 'L'},
      {[&] { return std::make_unique<CGPSOptimTest>(params); }, "GPS(Optim) ", 'G'},
      {[&] { return std::make_unique<CGPSSubOptTest>(params); }, "GPS(S.Opt) ", 'S'},
  };
  for (const SCase& c : cases) {
    const std::unique_ptr<CAdmissionTest> pTest = c.make();
    EXPECT_STREQ(pTest->GetName(), c.pszName);
    EXPECT_EQ(std::strlen(pTest->GetName()), 11u) << c.pszName;
    EXPECT_EQ(pTest->GetCode(), c.cCode) << c.pszName;
  }
}

// The exact test reads 1000 samples, the shaper tests the run's four segments; the fixed-burst
// and hull tests need nothing beyond the envelope points.
TEST(EdfTests, ALoadWithoutWhatTheTestReadsIsRefused) {
  const std::vector<double> samples999(999, 0.0);
  AdmissionTestParameters shortSamples = Link(1000, 0);
  shortSamples.loads[0].envelope = samples999;
  AdmissionTestParameters threeSegments = Link(1000, 0);
  threeSegments.loads[0].segmentRates = std::span<const double>(kRates).first(3);
  AdmissionTestParameters pointsOnly = Link(1000, 0);
  pointsOnly.loads[0].envelope = {};
  pointsOnly.loads[0].segmentRates = {};
  pointsOnly.loads[0].segmentBursts = {};

  CEDFExactTest exact(shortSamples);
  EXPECT_EQ(exact.LoadProblem(), "Load \"hand\" has 999 envelope samples; the test EDF(Exact) needs 1000");
  exact.Reset();
  EXPECT_FALSE(exact.AddFlow(1, 0, 1, 1.0, 10.0, 0.0));
  EXPECT_EQ(exact.NumFlows(), 0u);
  EXPECT_EQ(exact.Failures(), 1u);

  CRCEDFSTSTest sts(threeSegments);
  EXPECT_EQ(sts.LoadProblem(), "Load \"hand\" has 3 segments; the test RC-EDF(STS) needs 4");
  CRCEDFSHSTest shs(threeSegments);
  EXPECT_EQ(shs.LoadProblem(), "Load \"hand\" has 3 segments; the test RC-EDF(SHS) needs 4");
  shs.Reset();
  EXPECT_FALSE(shs.AddFlow(1, 0, 1, 1.0, 10.0, 0.0));
  EXPECT_EQ(shs.NumFlows(), 0u);

  EXPECT_EQ(CEDFExactTest(threeSegments).LoadProblem(), "");
  EXPECT_EQ(CRCEDFSTSTest(shortSamples).LoadProblem(), "");
  EXPECT_EQ(CEDFFixedBurstTest(pointsOnly).LoadProblem(), "");
  EXPECT_EQ(CEDFConcaveHullTest(pointsOnly).LoadProblem(), "");
}

// D / H - H x M / C = 2 / 2 - 2 x 100 / 1000 = 0.8 s for the exact, fixed-burst and hull tests.
TEST(EdfTests, TheHopDeadlineTakesAPacketPerHop) {
  EXPECT_DOUBLE_EQ(HopDeadline(2.0, 2, 1000, 100), 0.8);
  EXPECT_DOUBLE_EQ(HopDeadline(2.0, 2, 1000, 0), 1.0);
  EXPECT_EQ(HopDeadline(2.0, 0, 1000, 100), 0.0);
  AdmissionTestParameters params = Link(1000, 100);
  CEDFExactTest exact(params);
  CEDFFixedBurstTest burst(params);
  CEDFConcaveHullTest hull(params);
  for (CAdmissionTest* pTest : std::vector<CAdmissionTest*>{&exact, &burst, &hull}) {
    pTest->Reset();
    ASSERT_TRUE(pTest->AddFlow(1, 0, 2, 2.0, 10.0, 0.0));
    EXPECT_DOUBLE_EQ(pTest->Flow(0).dD, 0.8) << pTest->GetName();
  }
}

// E[k] = 100 k with D = 0.08 s (two whole steps, f = 1): demand 100 (t - 2) from t = 3. At
// t = 999 the link sends 0.04 x 999 x C: 99700.2 bits at C = 2495 against a demand of
// 99700, 99660.24 at C = 2494. The rate condition 99700 / (40 C) holds for both.
TEST(EdfTests, ExactAdmitsUpToTheLastInstantOfTheGrid) {
  AdmissionTestParameters fits = Link(2495, 0);
  CEDFExactTest exact(fits);
  exact.Reset();
  ASSERT_TRUE(exact.AddFlow(1, 0, 1, 0.08, 10.0, 0.0));
  const SFlowView flow = exact.Flow(0);
  EXPECT_EQ(flow.pSamples, HundredPerStep().data());
  EXPECT_EQ(flow.uNumSamples, 1000u);
  EXPECT_DOUBLE_EQ(flow.dD, 0.08);
  EXPECT_TRUE(exact.TestFlow(1));
  const CDemandCurve& demand = *exact.Demand();
  EXPECT_EQ(demand.mdDemand[2], 0.0);
  EXPECT_EQ(demand.mdDemand[3], 100.0);
  EXPECT_EQ(demand.mdDemand[999], 99700.0);
  EXPECT_EQ(demand.mdTotal, 99700.0);
  EXPECT_TRUE(exact.RemoveFlow(1, true));
  EXPECT_EQ(exact.Demand()->mdDemand[999], 0.0);
  EXPECT_EQ(exact.Demand()->mdTotal, 0.0);
  exact.Finish();
  EXPECT_EQ(exact.Demand(), nullptr);

  AdmissionTestParameters tight = Link(2494, 0);
  CEDFExactTest refusing(tight);
  refusing.Reset();
  ASSERT_TRUE(refusing.AddFlow(1, 0, 1, 0.08, 10.0, 0.0));
  EXPECT_FALSE(refusing.TestFlow(1));
  EXPECT_EQ(refusing.Demand()->mdDemand[999], 0.0);
  EXPECT_EQ(refusing.Demand()->mdTotal, 0.0);
}

// The shaper keeps D / 1000 = 0.02 s for the scheduler: its budget 19.98 s exceeds the last
// segment's 1600 / 100 = 16 s, so the flow leaves it at the constant rate 100 b/s after
// ds = 16 s, one segment, deadline (20 - 16) / 2 = 2 s. Its curve points are (2, 2C) and
// (1600, 1600 C - 100 x 1598): 200 and 200 at C = 100, below 0 at C = 99.
TEST(EdfTests, STSShapesToTheLastRateAndAdmitsOnTheLongRun) {
  AdmissionTestParameters fits = Link(100, 0);
  const CSlackCurveAdmission* pCurve = nullptr;
  auto pTest = OnCurve<CRCEDFSTSTest>(fits, pCurve);
  pTest->Reset();
  ASSERT_TRUE(pTest->AddFlow(1, 0, 2, 20.0, 10.0, 0.0));
  const SFlowView flow = pTest->Flow(0);
  EXPECT_EQ(Values(flow.rho), (std::vector<double>{100.0}));
  EXPECT_EQ(Values(flow.sigma), (std::vector<double>{0.0}));
  EXPECT_EQ(flow.dD, 4.0 / 2.0);
  EXPECT_TRUE(pTest->TestFlow(1));
  EXPECT_EQ(Points(*pCurve), (std::vector<double>{2.0, 200.0, 1, 1600.0, 200.0, 1}));

  AdmissionTestParameters tight = Link(99, 0);
  auto pRefusing = OnCurve<CRCEDFSTSTest>(tight, pCurve);
  pRefusing->Reset();
  ASSERT_TRUE(pRefusing->AddFlow(1, 0, 2, 20.0, 10.0, 0.0));
  EXPECT_FALSE(pRefusing->TestFlow(1));
  EXPECT_TRUE(pCurve->Curve().Empty());
}

// Two hops: the shaper keeps half of D = 2 s, ds = 1. The envelope reaches 1000 bits at
// t = 1 = (x + ds) x 500 with x = 1, so the shaper rate is ceil(1000 / 2) = 500, which
// replaces the first two segments; the others lose ds x rho: (500, 0), (200, 900),
// (100, 1500), deadline (2 - 1) / 2 = 0.5 s. Delayed by 0.5 it meets C t at t = 0.5, 3.5
// (1500 bits), 6.5 (2100) and 1600 (161450): at C = 429 the slack at 3.5 is 1.5, at 428 it
// is -2.
TEST(EdfTests, SHSShapesWithTheHopShareAndAdmitsOnATightLink) {
  AdmissionTestParameters fits = Link(429, 0);
  const CSlackCurveAdmission* pCurve = nullptr;
  auto pTest = OnCurve<CRCEDFSHSTest>(fits, pCurve);
  pTest->Reset();
  ASSERT_TRUE(pTest->AddFlow(1, 0, 2, 2.0, 10.0, 0.0));
  const SFlowView flow = pTest->Flow(0);
  EXPECT_EQ(Values(flow.rho), (std::vector<double>{500.0, 200.0, 100.0}));
  EXPECT_EQ(Values(flow.sigma), (std::vector<double>{0.0, 900.0, 1500.0}));
  EXPECT_EQ(flow.dD, 0.5);
  EXPECT_TRUE(pTest->TestFlow(1));
  EXPECT_EQ(Points(*pCurve),
            (std::vector<double>{0.5, 214.5, 1, 3.5, 1.5, 1, 6.5, 688.5, 1, 1600.0, 524950.0, 1}));

  AdmissionTestParameters tight = Link(428, 0);
  auto pRefusing = OnCurve<CRCEDFSHSTest>(tight, pCurve);
  pRefusing->Reset();
  ASSERT_TRUE(pRefusing->AddFlow(1, 0, 2, 2.0, 10.0, 0.0));
  EXPECT_FALSE(pRefusing->TestFlow(1));
  EXPECT_TRUE(pCurve->Curve().Empty());
}

// Peak 1250 b/s, then a burst of 1000 packets of 1 bit at the rate ceil((1500 - 1000) / 2)
// = 250: the segments meet 1 s after the curve's deadline d = D - 1/512 - 1/512, at 1250
// bits. On C = 512 the slack there is 512 (d + 1) - 1250: 0 for d = 1250/512 - 1 =
// 1.44140625, -2 for d = 1.4375.
TEST(EdfTests, FixedBurstAdmitsUpToZeroSlack) {
  AdmissionTestParameters fits = Link(512, 1);
  fits.loads[0].points.mdPeak = 1250.0;
  const CSlackCurveAdmission* pCurve = nullptr;
  auto pTest = OnCurve<CEDFFixedBurstTest>(fits, pCurve);
  pTest->Reset();
  ASSERT_TRUE(pTest->AddFlow(1, 0, 1, 1.4453125, 10.0, 0.0));
  const SFlowView flow = pTest->Flow(0);
  EXPECT_EQ(Values(flow.rho), (std::vector<double>{1250.0, 250.0}));
  EXPECT_EQ(Values(flow.sigma), (std::vector<double>{0.0, 1000.0}));
  EXPECT_EQ(flow.dD, 1.443359375);
  EXPECT_TRUE(pTest->TestFlow(1));
  EXPECT_EQ(Points(*pCurve),
            (std::vector<double>{1.44140625, 738.0, 1, 2.44140625, 0.0, 1, 1600.0, 418560.3515625, 1}));

  AdmissionTestParameters tight = fits;
  auto pRefusing = OnCurve<CEDFFixedBurstTest>(tight, pCurve);
  pRefusing->Reset();
  ASSERT_TRUE(pRefusing->AddFlow(1, 0, 1, 1.44140625, 10.0, 0.0));
  EXPECT_FALSE(pRefusing->TestFlow(1));
  EXPECT_TRUE(pCurve->Curve().Empty());
}

// Three envelope points give two hull segments, (1000, 0) and (500, 1000 - 500 x 1): the
// requested four are more than there are. They meet 1 s after d = D - 2/512, at 1000 bits;
// on C = 512 the slack there is 512 (d + 1) - 1000: 0 for d = 0.953125, -2 for 0.94921875.
TEST(EdfTests, ConcaveHullTakesTheSegmentsThePointsGive) {
  AdmissionTestParameters fits = Link(512, 1);
  const CSlackCurveAdmission* pCurve = nullptr;
  auto pTest = OnCurve<CEDFConcaveHullTest>(fits, pCurve);
  pTest->Reset();
  ASSERT_TRUE(pTest->AddFlow(1, 0, 1, 0.95703125, 10.0, 0.0));
  const SFlowView flow = pTest->Flow(0);
  EXPECT_EQ(Values(flow.rho), (std::vector<double>{1000.0, 500.0}));
  EXPECT_EQ(Values(flow.sigma), (std::vector<double>{0.0, 500.0}));
  EXPECT_EQ(flow.dD, 0.955078125);
  EXPECT_TRUE(pTest->TestFlow(1));
  EXPECT_EQ(Points(*pCurve),
            (std::vector<double>{0.953125, 488.0, 1, 1.953125, 0.0, 1, 1600.0, 19176.5625, 1}));

  AdmissionTestParameters tight = fits;
  auto pRefusing = OnCurve<CEDFConcaveHullTest>(tight, pCurve);
  pRefusing->Reset();
  ASSERT_TRUE(pRefusing->AddFlow(1, 0, 1, 0.953125, 10.0, 0.0));
  EXPECT_FALSE(pRefusing->TestFlow(1));
  EXPECT_TRUE(pCurve->Curve().Empty());
}

// A non-positive delay is not shaped and is a rejection; so is a path without hops.
TEST(EdfTests, ANonPositiveDelayOrNoHopIsARejection) {
  AdmissionTestParameters params = Link(100000, 0);
  CRCEDFSTSTest sts(params);
  CRCEDFSHSTest shs(params);
  CEDFExactTest exact(params);
  CEDFConcaveHullTest hull(params);
  struct SCase {
    CAdmissionTest* pTest;
    uint32_t uHops;
    double dDelay;
  };
  const SCase cases[] = {{&sts, 1, 0.0},  {&sts, 1, -1.0}, {&shs, 2, 0.0},  {&shs, 0, 2.0},
                         {&sts, 0, 2.0},  {&exact, 0, 2.0}, {&hull, 0, 2.0}};
  for (const SCase& c : cases) {
    c.pTest->Reset();
    ASSERT_TRUE(c.pTest->AddFlow(1, 0, c.uHops, c.dDelay, 10.0, 0.0));
    EXPECT_FALSE(c.pTest->TestFlow(1)) << c.pTest->GetName() << " H " << c.uHops << " D " << c.dDelay;
    EXPECT_EQ(c.pTest->NumFlows(), 0u);
  }
  // The same link admits these flows with a positive delay over one hop.
  for (CAdmissionTest* pTest : std::vector<CAdmissionTest*>{&sts, &shs, &exact, &hull}) {
    pTest->Reset();
    ASSERT_TRUE(pTest->AddFlow(1, 0, 1, 2.0, 10.0, 0.0));
    EXPECT_TRUE(pTest->TestFlow(1)) << pTest->GetName();
  }
}

// Each test on the tight link of its case above: a second flow like the first is rejected
// and the table and the curve are as the first flow left them, bit for bit.
TEST(EdfTests, ARejectedFlowLeavesTheTableAndCurveAsTheyWere) {
  struct SCase {
    AdmissionTestParameters params;
    uint32_t uHops;
    double dDelay;
  };
  std::vector<SCase> cases;
  cases.push_back({Link(2495, 0), 1, 0.08});
  cases.push_back({Link(100, 0), 2, 20.0});
  cases.push_back({Link(429, 0), 2, 2.0});
  cases.push_back({Link(512, 1), 1, 1.4453125});
  cases[3].params.loads[0].points.mdPeak = 1250.0;
  cases.push_back({Link(512, 1), 1, 0.95703125});

  for (size_t i = 0; i < cases.size(); ++i) {
    SCase& c = cases[i];
    const CSlackCurveAdmission* pCurve = nullptr;
    std::unique_ptr<CAdmissionTest> pTest;
    switch (i) {
      case 0: pTest = std::make_unique<CEDFExactTest>(c.params); break;
      case 1: pTest = OnCurve<CRCEDFSTSTest>(c.params, pCurve); break;
      case 2: pTest = OnCurve<CRCEDFSHSTest>(c.params, pCurve); break;
      case 3: pTest = OnCurve<CEDFFixedBurstTest>(c.params, pCurve); break;
      default: pTest = OnCurve<CEDFConcaveHullTest>(c.params, pCurve); break;
    }
    const auto State = [&] {
      if (pCurve) return Points(*pCurve);
      const CDemandCurve& demand = *static_cast<const CEDFExactTest&>(*pTest).Demand();
      std::vector<double> values = demand.mdDemand;
      values.push_back(demand.mdTotal);
      return values;
    };
    const auto Table = [&] {
      const SFlowView flow = pTest->Flow(0);
      std::vector<double> values{static_cast<double>(pTest->NumFlows()), static_cast<double>(flow.uFlowNum),
                                 flow.dD, static_cast<double>(flow.uNumSamples)};
      values.insert(values.end(), flow.rho.begin(), flow.rho.end());
      values.insert(values.end(), flow.sigma.begin(), flow.sigma.end());
      return values;
    };
    pTest->Reset();
    ASSERT_TRUE(pTest->AddFlow(1, 0, c.uHops, c.dDelay, 10.0, 0.0));
    ASSERT_TRUE(pTest->TestFlow(1)) << pTest->GetName();
    const std::vector<double> state = State(), table = Table();
    ASSERT_FALSE(state.empty());

    ASSERT_TRUE(pTest->AddFlow(2, 0, c.uHops, c.dDelay, 10.0, 0.0));
    EXPECT_FALSE(pTest->TestFlow(2)) << pTest->GetName();
    EXPECT_EQ(pTest->Failures(), 1u);
    EXPECT_EQ(State(), state) << pTest->GetName();
    EXPECT_EQ(Table(), table) << pTest->GetName();
    EXPECT_FALSE(pTest->RemoveFlow(2, true));

    EXPECT_TRUE(pTest->RemoveFlow(1, true));
    if (pCurve) {
      EXPECT_TRUE(pCurve->Curve().Empty()) << pTest->GetName();
    }
  }
}

}  // namespace
}  // namespace tarve
