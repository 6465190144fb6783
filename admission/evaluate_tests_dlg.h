// The "Evaluate Tests" window's logic without a toolkit: whether the whole workload, every
// load with its N flows and its delay bound, is schedulable on one link under each of eight
// admission tests. Each button writes a block to the log (its header, the workload table,
// "Test OK" or "Test FAIL") and ticks or clears its "OK?" box. The window copies its fields
// into the members before each button and shows them again afterwards.
//
// The flows are taken load by load in table order, each load's N flows one after the other.
// The reservations the tests compute (r and b of every load and their totals) are written
// into the workload and stay there.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "admission/workload.h"
#include "base/prompts.h"

namespace tarve {

constexpr const char* NO_WORKLOAD_INFO_MESSAGE = "Error obtaining workload information";
constexpr const char* NO_HOPS_MESSAGE = "The EDF tests need a hop count of at least 1";
// A hull has fewer segments than the envelope points have points.
constexpr const char* HULL_SEGMENTS_MESSAGE = "Please, introduce a number of segments from 1 to 999";

// The buttons, in the order of their "OK?" boxes.
enum class EEvaluateTest : uint32_t { GPS, GPSShaper, EDFExact, EDFHull, EDFFixedBurst, RCEDFLB, RCEDFSTS, RCEDFSHS };
constexpr uint32_t EVALUATE_TEST_COUNT = 8;

// "Test ALL" runs the buttons in this order.
constexpr std::array<EEvaluateTest, EVALUATE_TEST_COUNT> TEST_ALL_ORDER = {
    EEvaluateTest::GPS,      EEvaluateTest::GPSShaper, EEvaluateTest::EDFExact, EEvaluateTest::RCEDFLB,
    EEvaluateTest::RCEDFSHS, EEvaluateTest::RCEDFSTS,  EEvaluateTest::EDFHull,  EEvaluateTest::EDFFixedBurst};

// The button labels.
const char* EvaluateTestLabel(EEvaluateTest eTest);

class CEvaluateTestsDlg {
 public:
  // The workload the window was opened on; nullptr when there is none.
  explicit CEvaluateTestsDlg(CWorkload* pWorkload) : mpWorkload(pWorkload) {}

  uint32_t muBW = 155000000;  // "BW (b/s):", link capacity C of every hop
  uint32_t muMTU = 428;       // "MTU (bits):"
  uint32_t muM = 428;         // "M (bits):", packet size of the flows
  uint32_t muHops = 1;        // "Hops :"
  double mdCtot = 0.0;        // "Ctot :", read-only: the per-hop error terms last computed
  double mdDtot = 0.0;        // "Dtot :"
  uint32_t muSegments = 4;    // "Segments:", requested segments of the hull envelope
  std::array<bool, EVALUATE_TEST_COUNT> mbOK{};  // the "OK?" boxes

  // One button: returns the verdict (false also when the test could not run).
  bool OnTest(EEvaluateTest eTest, CPrompts& prompts);
  bool OnGPS(CPrompts& prompts) { return OnTest(EEvaluateTest::GPS, prompts); }
  bool OnGPSShaper(CPrompts& prompts) { return OnTest(EEvaluateTest::GPSShaper, prompts); }
  bool OnEDFExact(CPrompts& prompts) { return OnTest(EEvaluateTest::EDFExact, prompts); }
  bool OnEDFHull(CPrompts& prompts) { return OnTest(EEvaluateTest::EDFHull, prompts); }
  bool OnEDFFixedBurst(CPrompts& prompts) { return OnTest(EEvaluateTest::EDFFixedBurst, prompts); }
  bool OnRCEDFLB(CPrompts& prompts) { return OnTest(EEvaluateTest::RCEDFLB, prompts); }
  bool OnRCEDFSTS(CPrompts& prompts) { return OnTest(EEvaluateTest::RCEDFSTS, prompts); }
  bool OnRCEDFSHS(CPrompts& prompts) { return OnTest(EEvaluateTest::RCEDFSHS, prompts); }
  // "Test ALL": the eight buttons in TEST_ALL_ORDER; true when every one passed.
  bool OnTestAll(CPrompts& prompts);

  // The message box a button shows instead of running (no workload, a load without the
  // samples or segments the test reads, no hop for an EDF test); nullopt when it can run.
  std::optional<std::string> Refusal(EEvaluateTest eTest) const;

  bool OK(EEvaluateTest eTest) const { return mbOK[static_cast<uint32_t>(eTest)]; }

 private:
  bool RunTest(EEvaluateTest eTest, CPrompts& prompts);
  // The reservations of every load as the "GPS" test computes them, written into the
  // workload; false when the hop terms or a load's reservation could not be computed.
  bool ComputeReservations(CPrompts& prompts);
  bool EDFExact() const;
  bool EnvelopeFlows(EEvaluateTest eTest) const;
  bool SlackCurveFlows(EEvaluateTest eTest) const;
  void LogTable(bool bReservations) const;

  CWorkload* mpWorkload = nullptr;
};

}  // namespace tarve
