// The admission tests: what every test keeps (its table of flows and its statistics), the
// operations a run calls on every test, and the link and load data the tests share.
//
// A run calls Reset; then, for each event, UpdateStatistics followed by either AddFlow and
// TestFlow (an arrival) or RemoveFlow with bRelease true (a departure); finally Finish. A
// departure of a flow that was rejected finds nothing and changes nothing.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "envelope/points/envelope_points.h"

namespace tarve {

// The most flows a test's table holds: admitted flows plus the one being decided.
constexpr uint32_t MAX_FLOWS = 2000;
// Spacing of the envelope samples of a load (the .env file), in seconds.
constexpr double ADMISSION_SAMPLE_STEP = 0.04;
// The number of segments a test copies from each load's piecewise linear envelope in a run.
constexpr uint32_t ADMISSION_SEGMENTS = 4;

// One load as the tests see it during a run. The envelope points are a copy; the samples
// and segments are the workload's and must outlive the run.
struct SAdmissionLoad {
  std::string strName;
  CEnvelopePoints points;
  std::span<const double> envelope;       // bits in k sample steps, k = 0, 1, ...
  std::span<const double> segmentRates;   // b/s, steepest segment first
  std::span<const double> segmentBursts;  // bits, the bursts of those segments
};

// The link under test and the loads, filled before a run and read by every test. The tests
// change only the three trace values, which "GPS(S.Opt) " leaves for the flows trace.
struct AdmissionTestParameters {
  uint32_t uC = 0;             // b/s, capacity of the link under test
  uint32_t uM = 0;             // bits, maximum packet size of a flow
  uint32_t uMTU = 0;           // bits, maximum transfer unit of the link
  uint32_t uOfferedFlows = 0;  // flows the run offers
  std::vector<SAdmissionLoad> loads;
  double dSampleStep = ADMISSION_SAMPLE_STEP;
  uint32_t uSegments = ADMISSION_SEGMENTS;
  double dTraceSigma = 0.0;  // bits: the last shaper bucket computed by "GPS(S.Opt) "
  double dTraceRho = 0.0;    // b/s: the last shaper rate computed by "GPS(S.Opt) "
  double dTracePeak = 0.0;   // b/s: the peak rate of that flow's load
};

// What a test reads of a load beyond its envelope points: at least this many envelope
// samples, and at least the run's segment count of segments.
struct SLoadNeeds {
  uint32_t uSamples = 0;
  bool bSegments = false;
};

// One entry of a test's table, as read from outside the test.
struct SFlowView {
  uint32_t uFlowNum = 0, uLoad = 0, uHops = 0;
  double dFlowMean = 0.0;  // b/s
  double dD = 0.0;         // s, the local deadline the test derived
  double dDuration = 0.0, dStartTime = 0.0;
  const double* pSamples = nullptr;
  uint32_t uNumSamples = 0;
  std::span<const double> rho, sigma;  // the flow's own segments (muNumSeg of them)
  uint32_t uReserved = 0;              // b/s
};

class CAdmissionTest {
 public:
  // The tests read params through the whole run; it must outlive the test.
  CAdmissionTest(AdmissionTestParameters& params, SLoadNeeds needs = {});
  virtual ~CAdmissionTest();
  CAdmissionTest(const CAdmissionTest&) = delete;
  CAdmissionTest& operator=(const CAdmissionTest&) = delete;

  // Clears the statistics (all but the mean bandwidth and the failure ratio, which the run
  // recomputes) and the table, then lets the test create its own state.
  void Reset();
  // Appends the flow and lets the test derive its local data. A flow that cannot enter (the
  // table is full, its load is not one of the run's, or its load lacks what the test reads)
  // is refused: it is counted as a failure, nothing is written, and the result is false.
  bool AddFlow(uint32_t uFlow, uint32_t uLoad, uint32_t uHops, double dDelay, double dDuration, double dStartTime);
  // Decides for a flow that AddFlow has just appended; a rejected flow is counted as a
  // failure and removed. A flow not in the table (AddFlow refused it) gives false and
  // changes nothing: its refusal has been counted already.
  bool TestFlow(uint32_t uFlow);
  // Takes a flow out of the table, keeping the others in arrival order. bRelease is true for
  // the departure of an admitted flow. False, with nothing changed, when it is not there.
  bool RemoveFlow(uint32_t uFlow, bool bRelease);
  // End of run: the test releases its own state and the failure ratio is computed.
  void Finish();
  // Before each event: the peak bandwidth sees the bandwidth in force, and over dElapsed > 0
  // that bandwidth is integrated. dNow and dElapsed are in one time unit.
  void UpdateStatistics(double dNow, double dElapsed);

  // The statistics. Failures() and MeanBW() may be read from another thread while a run
  // goes on.
  uint32_t Failures() const { return muFailures.load(std::memory_order_relaxed); }
  double MeanBW() const { return mdMeanBW.load(std::memory_order_relaxed); }
  uint32_t NumFlows() const { return muNumFlows; }
  double BWArea() const { return mdBWArea; }
  double CurrentBW() const { return mdCurrentBW; }
  double PeakBW() const { return mdPeakBW; }
  double FailRatio() const { return mdFailRatio; }
  double TestTime() const { return mdTestTime; }  // s
  // MeanBW() x 100 / C, in percent; 0 on a link of capacity 0.
  double MeanUtilisation() const;
  // TestTime() / offered flows, in seconds; 0 when no flow is offered.
  double MeanTestTime() const;
  // The flow at table position uPos (< NumFlows()).
  SFlowView Flow(uint32_t uPos) const;

  // Why a load of the run cannot be offered to this test, as a message for the user; empty
  // when every load has what the test reads.
  std::string LoadProblem() const;

  // The test's name, 11 characters padded with blanks, and its letter.
  virtual const char* GetName() const = 0;
  virtual char GetCode() const = 0;

 protected:
  // The test's own state: created by OnReset, released by OnFinish.
  virtual void OnReset() = 0;
  // Derives the local data of the flow at position puFlowIndex from its end-to-end delay.
  virtual void OnAddFlow(uint32_t puFlowIndex, uint32_t uLoad, double dDelay) = 0;
  // Decides for the flow at uPos and, when it admits, records it in the test's own state.
  virtual bool Admit(uint32_t uPos) = 0;
  // Withdraws an admitted flow from the test's own state.
  virtual void OnRemoveFlow(uint32_t uPos) = 0;
  virtual void OnFinish() = 0;

  const SAdmissionLoad& Load(uint32_t uLoad) const { return mParams.loads[uLoad]; }
  // The problem of one load, or empty.
  std::string LoadProblem(uint32_t uLoad) const;

  AdmissionTestParameters& mParams;

  // The table: parallel arrays in arrival order, positions 0 .. muNumFlows-1. Entries a test
  // does not use stay 0 or null.
  std::array<double, MAX_FLOWS> mdFlowMean{};   // b/s, the load's mean rate
  std::array<double, MAX_FLOWS> mdD{};          // s, local deadline
  std::array<double, MAX_FLOWS> mdDuration{};   // holding time given at arrival
  std::array<double, MAX_FLOWS> mdStartTime{};  // arrival time
  std::array<uint32_t, MAX_FLOWS> muHops{};
  std::array<uint32_t, MAX_FLOWS> muFlowNum{};
  std::array<uint32_t, MAX_FLOWS> muLoad{};
  std::array<const double*, MAX_FLOWS> mpSamples{};  // the load's envelope samples, not owned
  std::array<uint32_t, MAX_FLOWS> muNumSamples{};
  std::array<std::unique_ptr<double[]>, MAX_FLOWS> mpRho;    // the flow's own segment rates
  std::array<std::unique_ptr<double[]>, MAX_FLOWS> mpSigma;  // and bursts
  std::array<uint32_t, MAX_FLOWS> muNumSeg{};
  std::array<uint32_t, MAX_FLOWS> muReserved{};  // b/s

 private:
  void ClearEntry(uint32_t uPos);
  int64_t FindFlow(uint32_t uFlow) const;

  SLoadNeeds mNeeds;

  std::atomic<uint32_t> muFailures{0};
  uint32_t muNumFlows = 0;
  double mdBWArea = 0.0;
  std::atomic<double> mdMeanBW{0.0};
  double mdCurrentBW = 0.0;
  double mdPeakBW = 0.0;
  double mdFailRatio = 0.0;
  double mdTestTime = 0.0;
};

}  // namespace tarve
