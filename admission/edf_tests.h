// The earliest-deadline-first tests beside "RC-EDF(LB) ": "EDF(Exact) " on the accumulated
// demand of the flows' envelope samples, and four slack-curve tests that differ in the
// envelope each flow brings: the load's piecewise linear envelope after a shaper
// ("RC-EDF(STS)", "RC-EDF(SHS)"), two segments with a burst of 1000 packets ("EDF(F.Burs)")
// and the first segments of the hull of the load's envelope points ("EDF(C.Hull)").
//
// A flow whose path has no hop has no local deadline and is rejected.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "admission/admission_test.h"
#include "admission/demand_curve.h"
#include "admission/slack_admission.h"

namespace tarve {

// The local deadline of a flow of end-to-end delay dDelay over uHops hops when every hop
// also holds one packet of M bits: dDelay / H - H x M / C; 0 (a rejection) with no hop.
double HopDeadline(double dDelay, uint32_t uHops, uint32_t uC, uint32_t uM);

// Reads the first EDF_DEMAND_SIZE envelope samples of its load; the deadline is HopDeadline.
class CEDFExactTest : public CAdmissionTest {
 public:
  explicit CEDFExactTest(AdmissionTestParameters& params);
  const char* GetName() const override { return "EDF(Exact) "; }
  char GetCode() const override { return 'E'; }
  // The demand of the admitted flows; null outside a run.
  const CDemandCurve* Demand() const { return mDemand ? &*mDemand : nullptr; }

 protected:
  void OnReset() override { mDemand.emplace(EDF_DEMAND_SIZE); }
  void OnAddFlow(uint32_t puFlowIndex, uint32_t uLoad, double dDelay) override;
  bool Admit(uint32_t uPos) override;
  void OnRemoveFlow(uint32_t uPos) override;
  void OnFinish() override { mDemand.reset(); }

 private:
  std::optional<CDemandCurve> mDemand;
};

// The flow copies the first segment-count segments of its load and leaves a shaper whose
// delay budget is (1 - 1 / divisor) of its delay D; its deadline is (D - ds) / H, ds the
// shaping delay. A flow of delay D <= 0 is not shaped and is rejected.
class CShapedSlackTest : public CSlackCurveTest {
 public:
  CShapedSlackTest(AdmissionTestParameters& params, std::unique_ptr<CSlackAdmission> pCurve);

 protected:
  void OnAddFlow(uint32_t puFlowIndex, uint32_t uLoad, double dDelay) override;
  // The shaper's divisor for a flow over uHops hops.
  virtual uint32_t Divisor(uint32_t uHops) const = 0;
};

// The shaper keeps a thousandth of the delay for the scheduler.
class CRCEDFSTSTest : public CShapedSlackTest {
 public:
  explicit CRCEDFSTSTest(AdmissionTestParameters& params,
                         std::unique_ptr<CSlackAdmission> pCurve = std::make_unique<CSlackCurveAdmission>())
      : CShapedSlackTest(params, std::move(pCurve)) {}
  const char* GetName() const override { return "RC-EDF(STS)"; }
  char GetCode() const override { return 'T'; }

 protected:
  uint32_t Divisor(uint32_t) const override { return 1000; }
};

// The shaper keeps a share of the delay for each hop's scheduler.
class CRCEDFSHSTest : public CShapedSlackTest {
 public:
  explicit CRCEDFSHSTest(AdmissionTestParameters& params,
                         std::unique_ptr<CSlackAdmission> pCurve = std::make_unique<CSlackCurveAdmission>())
      : CShapedSlackTest(params, std::move(pCurve)) {}
  const char* GetName() const override { return "RC-EDF(SHS)"; }
  char GetCode() const override { return 'H'; }

 protected:
  uint32_t Divisor(uint32_t uHops) const override { return uHops; }
};

// Two segments from the load's envelope points: its peak rate from 0, then the rate that
// holds a burst of 1000 packets of M bits. The deadline is HopDeadline.
class CEDFFixedBurstTest : public CSlackCurveTest {
 public:
  explicit CEDFFixedBurstTest(AdmissionTestParameters& params,
                              std::unique_ptr<CSlackAdmission> pCurve = std::make_unique<CSlackCurveAdmission>())
      : CSlackCurveTest(params, std::move(pCurve)) {}
  const char* GetName() const override { return "EDF(F.Burs)"; }
  char GetCode() const override { return 'F'; }

 protected:
  void OnAddFlow(uint32_t puFlowIndex, uint32_t uLoad, double dDelay) override;
};

// The first ADMISSION_SEGMENTS segments of the hull of the load's envelope points (fewer when
// the points give fewer). The deadline is HopDeadline.
class CEDFConcaveHullTest : public CSlackCurveTest {
 public:
  explicit CEDFConcaveHullTest(AdmissionTestParameters& params,
                               std::unique_ptr<CSlackAdmission> pCurve = std::make_unique<CSlackCurveAdmission>())
      : CSlackCurveTest(params, std::move(pCurve)) {}
  const char* GetName() const override { return "EDF(C.Hull)"; }
  char GetCode() const override { return 'C'; }

 protected:
  void OnAddFlow(uint32_t puFlowIndex, uint32_t uLoad, double dDelay) override;
};

}  // namespace tarve
