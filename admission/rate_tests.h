// The tests that reserve a rate for each flow on the link: the constant-rate baselines
// "CBR(Peak)  " and "CBR(Mean)  ", and the GPS tests "GPS(Optim) " and "GPS(S.Opt) ", which
// reserve the smallest rate that meets the flow's delay over its hops without or with a
// traffic shaper.
#pragma once

#include <cstdint>

#include "admission/admission_test.h"

namespace tarve {

// What the four share: the sum of the rates reserved for the admitted flows, unsigned
// 32-bit, never above C.
class CReservedRateTest : public CAdmissionTest {
 public:
  using CAdmissionTest::CAdmissionTest;
  uint32_t TotalReserved() const { return muTotalReserved; }

 protected:
  void OnReset() override { muTotalReserved = 0; }
  void OnRemoveFlow(uint32_t uPos) override { muTotalReserved -= muReserved[uPos]; }
  void OnFinish() override {}
  // Admits the flow at uPos with the rate uRate when muTotalReserved + uRate <= C, and
  // records the reservation. The comparison cannot wrap around: the total never exceeds C.
  bool Reserve(uint32_t uPos, uint32_t uRate);

  uint32_t muTotalReserved = 0;
};

// Reserves the load's peak rate, truncated.
class CCBRPeakTest : public CReservedRateTest {
 public:
  explicit CCBRPeakTest(AdmissionTestParameters& params) : CReservedRateTest(params) {}
  const char* GetName() const override { return "CBR(Peak)  "; }
  char GetCode() const override { return 'P'; }

 protected:
  void OnAddFlow(uint32_t, uint32_t, double) override {}
  bool Admit(uint32_t uPos) override;
};

// Reserves the flow's mean rate, truncated.
class CCBRMeanTest : public CReservedRateTest {
 public:
  explicit CCBRMeanTest(AdmissionTestParameters& params) : CReservedRateTest(params) {}
  const char* GetName() const override { return "CBR(Mean)  "; }
  char GetCode() const override { return 'M'; }

 protected:
  void OnAddFlow(uint32_t, uint32_t, double) override {}
  bool Admit(uint32_t uPos) override;
};

// Reserves the optimal rate of the load's envelope points for the flow's delay over its
// hops (Parekh-Gallager form, per hop Ctot += M and Dtot += MTU / C), truncated. A rate that
// is not positive (no rate meets a delay shorter than the path's fixed Dtot) is a rejection.
class CGPSOptimTest : public CReservedRateTest {
 public:
  explicit CGPSOptimTest(AdmissionTestParameters& params) : CReservedRateTest(params) {}
  const char* GetName() const override { return "GPS(Optim) "; }
  char GetCode() const override { return 'G'; }

 protected:
  void OnAddFlow(uint32_t puFlowIndex, uint32_t, double dDelay) override { mdD[puFlowIndex] = dDelay; }
  bool Admit(uint32_t uPos) override;
};

// As "GPS(Optim) " with the optimal shaper reservation. Each decision leaves the shaper's
// bucket and rate and the load's peak rate in the trace values of the parameters, whether
// or not the flow is admitted.
class CGPSSubOptTest : public CReservedRateTest {
 public:
  explicit CGPSSubOptTest(AdmissionTestParameters& params) : CReservedRateTest(params) {}
  const char* GetName() const override { return "GPS(S.Opt) "; }
  char GetCode() const override { return 'S'; }

 protected:
  void OnAddFlow(uint32_t puFlowIndex, uint32_t, double dDelay) override { mdD[puFlowIndex] = dDelay; }
  bool Admit(uint32_t uPos) override;
};

}  // namespace tarve
