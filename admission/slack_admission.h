// The tests that keep the spare service of an earliest-deadline-first link as a slack curve:
// each flow is a concave piecewise linear envelope (its own segment arrays in the table)
// with a local deadline, admitted when the envelope delayed by the deadline fits under the
// curve. "RC-EDF(LB) " describes a flow by one token bucket at its optimal rate.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "admission/admission_test.h"
#include "admission/slack_curve.h"

namespace tarve {

// The slack curve as the tests use it. Admit decides for a flow with envelope (sigma, rho)
// and deadline dDelay and, when it admits, adds the flow; a rejected flow leaves the curve
// as it was. Release takes an admitted flow out with the arguments it was admitted with.
// Both are called only with a deadline above M / C (M > 0) or above 0 (M = 0).
class CSlackAdmission {
 public:
  virtual ~CSlackAdmission() = default;
  virtual bool Admit(std::span<const double> sigma, std::span<const double> rho, double dDelay, uint32_t uC,
                     uint32_t uM, double dHorizon) = 0;
  virtual void Release(std::span<const double> sigma, std::span<const double> rho, double dDelay, uint32_t uC,
                       uint32_t uM, double dHorizon) = 0;
  // Empties the curve.
  virtual void Clear() = 0;
};

// The link's slack curve (CSlackCurve) behind the tests' interface: RCEDFAdmit decides and
// adds, RCEDFRelease gives a flow back, SlackClear empties it.
class CSlackCurveAdmission : public CSlackAdmission {
 public:
  bool Admit(std::span<const double> sigma, std::span<const double> rho, double dDelay, uint32_t uC, uint32_t uM,
             double dHorizon) override;
  void Release(std::span<const double> sigma, std::span<const double> rho, double dDelay, uint32_t uC, uint32_t uM,
               double dHorizon) override;
  void Clear() override { SlackClear(mCurve); }
  const CSlackCurve& Curve() const { return mCurve; }

 private:
  CSlackCurve mCurve;
};

// The deadline the slack curve sees for a flow's deadline dDelay: dDelay - M / C, or dDelay
// itself when M = 0.
double SlackDeadline(double dDelay, uint32_t uC, uint32_t uM);

// What the slack-curve tests share: the curve, emptied at Reset and at Finish, and the
// decision and release of the flow's own envelope with its deadline mdD. A flow whose
// deadline leaves the curve nothing positive (SlackDeadline <= 0) is rejected.
class CSlackCurveTest : public CAdmissionTest {
 public:
  CSlackCurveTest(AdmissionTestParameters& params, std::unique_ptr<CSlackAdmission> pCurve, SLoadNeeds needs = {});
  double Horizon() const { return mdHorizon; }

 protected:
  void OnReset() override { mpCurve->Clear(); }
  bool Admit(uint32_t uPos) override;
  void OnRemoveFlow(uint32_t uPos) override;
  void OnFinish() override { mpCurve->Clear(); }

  std::unique_ptr<CSlackAdmission> mpCurve;
  double mdHorizon = SLACK_HORIZON;
};

// "RC-EDF(LB) ": the flow's optimal reservation R over its hops (Parekh-Gallager form, per
// hop Ctot += M and Dtot += M / C) becomes the one-segment envelope (rho R, sigma 0) with
// the deadline M / R + M / C, a packet served at R plus its transmission on the link. A
// reservation that is not positive is a rejection.
class CRCEDFLBTest : public CSlackCurveTest {
 public:
  // On the link's own slack curve, or on the one given (tests hand a recording one).
  explicit CRCEDFLBTest(AdmissionTestParameters& params,
                        std::unique_ptr<CSlackAdmission> pCurve = std::make_unique<CSlackCurveAdmission>())
      : CSlackCurveTest(params, std::move(pCurve)) {}
  const char* GetName() const override { return "RC-EDF(LB) "; }
  char GetCode() const override { return 'L'; }

 protected:
  void OnAddFlow(uint32_t puFlowIndex, uint32_t, double dDelay) override { mdD[puFlowIndex] = dDelay; }
  bool Admit(uint32_t uPos) override;
};

}  // namespace tarve
