#include "admission/slack_admission.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "admission/tests/admission_points_fixture.h"

namespace tarve {
namespace {

using test::HandPoints;

// What a slack curve was asked, and the verdicts it gives (then true).
struct SCurveScript {
  struct SCall {
    std::string strKind;  // "admit", "release", "clear"
    std::vector<double> sigma, rho;
    double dDelay = 0.0;
    uint32_t uC = 0, uM = 0;
    double dHorizon = 0.0;
  };
  std::vector<SCall> calls;
  std::deque<bool> verdicts;

  std::vector<std::string> Kinds() const {
    std::vector<std::string> kinds;
    for (const SCall& call : calls) kinds.push_back(call.strKind);
    return kinds;
  }
};

class CRecordingCurve : public CSlackAdmission {
 public:
  explicit CRecordingCurve(SCurveScript& script) : mScript(script) {}
  bool Admit(std::span<const double> sigma, std::span<const double> rho, double dDelay, uint32_t uC, uint32_t uM,
             double dHorizon) override {
    Record("admit", sigma, rho, dDelay, uC, uM, dHorizon);
    if (mScript.verdicts.empty()) return true;
    const bool bVerdict = mScript.verdicts.front();
    mScript.verdicts.pop_front();
    return bVerdict;
  }
  void Release(std::span<const double> sigma, std::span<const double> rho, double dDelay, uint32_t uC, uint32_t uM,
               double dHorizon) override {
    Record("release", sigma, rho, dDelay, uC, uM, dHorizon);
  }
  void Clear() override {
    SCurveScript::SCall call;
    call.strKind = "clear";
    mScript.calls.push_back(call);
  }

 private:
  void Record(const char* pszKind, std::span<const double> sigma, std::span<const double> rho, double dDelay,
              uint32_t uC, uint32_t uM, double dHorizon) {
    mScript.calls.push_back(
        {pszKind, {sigma.begin(), sigma.end()}, {rho.begin(), rho.end()}, dDelay, uC, uM, dHorizon});
  }
  SCurveScript& mScript;
};

// The hand-made points on a link of C = 800 b/s; the MTU (300 bits) is not the LB test's
// hop term.
AdmissionTestParameters LbLink(uint32_t uM = 100) {
  AdmissionTestParameters params;
  params.uC = 800;
  params.uM = uM;
  params.uMTU = 300;
  params.loads.resize(1);
  params.loads[0].strName = "hand";
  params.loads[0].points = HandPoints();
  return params;
}

std::unique_ptr<CRCEDFLBTest> LbTest(AdmissionTestParameters& params, SCurveScript& script) {
  return std::make_unique<CRCEDFLBTest>(params, std::make_unique<CRecordingCurve>(script));
}

TEST(SlackDeadline, SubtractsThePacketTimeOnlyForAPacket) {
  EXPECT_EQ(SlackDeadline(0.375, 800, 100), 0.25);
  EXPECT_EQ(SlackDeadline(0.375, 800, 0), 0.375);
  EXPECT_EQ(SlackDeadline(0.125, 800, 100), 0.0);
}

TEST(RCEDFLBTest, NameCodeAndHorizon) {
  AdmissionTestParameters params = LbLink();
  SCurveScript script;
  const auto test = LbTest(params, script);
  EXPECT_STREQ(test->GetName(), "RC-EDF(LB) ");
  EXPECT_EQ(test->GetCode(), 'L');
  EXPECT_EQ(test->Horizon(), 1600.0);
}

// Per hop Ctot += M = 100 and Dtot += M / C = 0.125. The tangent through the last point
// gives R = (1500 + Ctot) / (D - Dtot + 2); a short delay ends on the middle point,
// (1000 + Ctot) / (D - Dtot + 1). The flow enters the curve as (rho R, sigma 0) with the
// deadline M / R + M / C.
TEST(RCEDFLBTest, HandsTheCurveTheTokenBucketAtTheOptimalRateWithItsDeadline) {
  struct SCase {
    uint32_t uHops;
    double dDelay;
    double dR, dDeadline;
  };
  const SCase cases[] = {
      {1, 2.125, 400.0, 0.375},                               // 1600 / 4; 0.25 + 0.125
      {2, 2.25, 425.0, 0.360294117647058823},                 // 1700 / 4; 100 / 425 + 0.125
      {0, 0.5, 666.666666666666667, 0.275},                   // 1000 / 1.5; 0.15 + 0.125
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "H = " << c.uHops << " D = " << c.dDelay);
    AdmissionTestParameters params = LbLink();
    SCurveScript script;
    auto test = LbTest(params, script);
    test->Reset();
    ASSERT_TRUE(test->AddFlow(5, 0, c.uHops, c.dDelay, 10.0, 0.0));
    EXPECT_EQ(test->Flow(0).dD, c.dDelay);
    EXPECT_TRUE(test->TestFlow(5));
    ASSERT_EQ(script.Kinds(), (std::vector<std::string>{"clear", "admit"}));
    const SCurveScript::SCall& admit = script.calls[1];
    EXPECT_EQ(admit.sigma, std::vector<double>{0.0});
    ASSERT_EQ(admit.rho.size(), 1u);
    EXPECT_DOUBLE_EQ(admit.rho[0], c.dR);
    EXPECT_DOUBLE_EQ(admit.dDelay, c.dDeadline);
    EXPECT_EQ(admit.uC, 800u);
    EXPECT_EQ(admit.uM, 100u);
    EXPECT_EQ(admit.dHorizon, 1600.0);
    // The table keeps the envelope and the deadline the curve was given.
    const SFlowView flow = test->Flow(0);
    EXPECT_EQ(std::vector<double>(flow.sigma.begin(), flow.sigma.end()), admit.sigma);
    EXPECT_EQ(std::vector<double>(flow.rho.begin(), flow.rho.end()), admit.rho);
    EXPECT_EQ(flow.dD, admit.dDelay);
  }
}

TEST(RCEDFLBTest, TheDepartureReleasesWhatWasAdmittedAndFinishEmptiesTheCurve) {
  AdmissionTestParameters params = LbLink();
  SCurveScript script;
  auto test = LbTest(params, script);
  test->Reset();
  test->AddFlow(1, 0, 1, 2.125, 10.0, 0.0);
  ASSERT_TRUE(test->TestFlow(1));
  test->AddFlow(2, 0, 2, 2.25, 10.0, 1.0);
  ASSERT_TRUE(test->TestFlow(2));
  ASSERT_TRUE(test->RemoveFlow(1, true));
  ASSERT_EQ(script.Kinds(), (std::vector<std::string>{"clear", "admit", "admit", "release"}));
  const SCurveScript::SCall& admit = script.calls[1];
  const SCurveScript::SCall& release = script.calls[3];
  EXPECT_EQ(release.sigma, admit.sigma);
  EXPECT_EQ(release.rho, admit.rho);
  EXPECT_EQ(release.dDelay, admit.dDelay);
  EXPECT_EQ(release.uC, admit.uC);
  EXPECT_EQ(release.uM, admit.uM);
  EXPECT_EQ(release.dHorizon, admit.dHorizon);
  test->Finish();
  EXPECT_EQ(script.Kinds().back(), "clear");
}

TEST(RCEDFLBTest, AFlowTheCurveRejectsLeavesTheTableAsItWas) {
  AdmissionTestParameters params = LbLink();
  SCurveScript script;
  auto test = LbTest(params, script);
  test->Reset();
  test->AddFlow(1, 0, 1, 2.125, 10.0, 0.0);
  ASSERT_TRUE(test->TestFlow(1));
  script.verdicts = {false};
  test->AddFlow(2, 0, 2, 2.25, 10.0, 1.0);
  EXPECT_FALSE(test->TestFlow(2));
  EXPECT_EQ(test->Failures(), 1u);
  EXPECT_EQ(test->NumFlows(), 1u);
  EXPECT_EQ(test->Flow(0).uFlowNum, 1u);
  EXPECT_EQ(test->CurrentBW(), 250.9);
  // No release for a flow the curve never took, now or at its departure.
  EXPECT_FALSE(test->RemoveFlow(2, true));
  EXPECT_EQ(script.Kinds(), (std::vector<std::string>{"clear", "admit", "admit"}));
}

// A delay below Dtot = 0.125 leaves the burst-free rate 0; with M = 0 the deadline
// 0 / R + 0 / C is 0. Neither reaches the curve.
TEST(RCEDFLBTest, ANonPositiveRateOrDeadlineIsARejection) {
  struct SCase {
    uint32_t uM;
    double dDelay;
  };
  for (const SCase& c : {SCase{100, 0.1}, SCase{0, 2.125}}) {
    SCOPED_TRACE(testing::Message() << "M = " << c.uM << " D = " << c.dDelay);
    AdmissionTestParameters params = LbLink(c.uM);
    SCurveScript script;
    auto test = LbTest(params, script);
    test->Reset();
    test->AddFlow(1, 0, 1, c.dDelay, 10.0, 0.0);
    EXPECT_FALSE(test->TestFlow(1));
    EXPECT_EQ(test->Failures(), 1u);
    EXPECT_EQ(test->NumFlows(), 0u);
    EXPECT_EQ(script.Kinds(), std::vector<std::string>{"clear"});
  }
}

TEST(RCEDFLBTest, OnTheLinksCurveTheReservationsFillTheLinkAndNoMore) {
  // Each flow reserves R = 400 b/s of the 800 b/s link (1600 / 4 at H = 1, D = 2.125): two fit,
  // a third would leave the curve below 0 at the horizon and is rejected with the curve as it was.
  AdmissionTestParameters params = LbLink();
  CRCEDFLBTest test(params);
  test.Reset();
  for (uint32_t uFlow = 1; uFlow <= 2; ++uFlow) {
    ASSERT_TRUE(test.AddFlow(uFlow, 0, 1, 2.125, 10.0, 0.0));
    EXPECT_TRUE(test.TestFlow(uFlow)) << "flow " << uFlow;
  }
  ASSERT_TRUE(test.AddFlow(3, 0, 1, 2.125, 10.0, 0.0));
  EXPECT_FALSE(test.TestFlow(3));
  EXPECT_EQ(test.Failures(), 1u);
  // The first departure makes room for the next arrival.
  ASSERT_TRUE(test.RemoveFlow(1, true));
  ASSERT_TRUE(test.AddFlow(4, 0, 1, 2.125, 10.0, 1.0));
  EXPECT_TRUE(test.TestFlow(4));
}

}  // namespace
}  // namespace tarve
