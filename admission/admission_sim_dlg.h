// The "Schedubality Admission Test Simulations" window's logic without a toolkit: its fields
// and "Simulate", which runs one point or sweeps the offered load or the hop count and logs
// one table row per point and test.
//
// The runs themselves go through a runner: the workbench shows each one in its progress
// window on a worker thread, the command line runs them directly or several at a time, and
// tests run them on the calling thread. Every run resets the tests, so a runner may run the
// points of a sweep on test sets of its own and give their results in order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "admission/admission_sim.h"
#include "admission/workload.h"
#include "base/chart.h"
#include "base/prompts.h"

namespace tarve {

constexpr const char* SIM_PARAMETERS_MESSAGE = "Please, introduce simulation parameters";

enum class ESimSweep { None, Load, Hops };

// How a point ended, with its result rows when it finished.
struct SSimPointOutcome {
  ESimRunEnd eEnd = ESimRunEnd::Finished;
  SSimPointResult result;
  std::string strError;  // the error lines of a failed run
};

class CSimRunner {
 public:
  virtual ~CSimRunner() = default;
  // Called once before the first run with every point the command will run, in order.
  virtual void Plan(const std::vector<AdmissionSimParameters>& points, const SimTestChoice& choice) {
    (void)points;
    (void)choice;
  }
  // Runs point uIndex (of the plan) on the command's test set.
  virtual SSimPointOutcome Run(uint32_t uIndex, const AdmissionSimParameters& point, CAdmissionTestSet& tests) = 0;
};

// Runs each point on the calling thread, on the command's test set.
class CDirectSimRunner : public CSimRunner {
 public:
  SSimPointOutcome Run(uint32_t uIndex, const AdmissionSimParameters& point, CAdmissionTestSet& tests) override;
};

class CAdmissionSimDlg {
 public:
  // The workload the main window hands over (nullptr: none). *pdTracePeak, when given, is
  // the trace peak the tests' shared record keeps from one command to the next.
  explicit CAdmissionSimDlg(const CWorkload* pWorkload = nullptr, double* pdTracePeak = nullptr)
      : mpWorkload(pWorkload), mpdTracePeak(pdTracePeak) {}
  void SetWorkload(const CWorkload* pWorkload) { mpWorkload = pWorkload; }

  double mdLoad = 100.0;             // "Load :"
  uint32_t muFlows = 10000;          // "Flows:"
  double mdDelayLow = 0.1;           // "Delay range (s):"
  double mdDelayHigh = 1.5;
  double mdDuration = 100.0;         // "Duration (s):"
  uint32_t muHops = 1;               // "Hops :"
  bool mbHopsDist = false;           // "Hops dist. :"
  uint32_t muHopsLow = 1, muHopsHigh = 5;
  SimTestChoice mTests = {true, true, true, true, true, true, true, true};
  ESimSweep meSweep = ESimSweep::None;  // "Simulation ranges"
  uint32_t muLoadFrom = 100, muLoadTo = 150, muLoadInc = 5;
  uint32_t muHopsFrom = 1, muHopsTo = 10, muHopsInc = 1;
  uint32_t muBW = 155000000;  // "BW (b/s):"
  uint32_t muMTU = 428;       // "MTU (bits):"
  uint32_t muM = 428;         // "M (bits):"
  bool mbFlowsTrace = false;  // "Generate Flows Trace"
  std::string mstrTracePath = "FlowsTest.log";
  // Only the sweep points muFirstPoint .. muLastPoint (from 1; 0 = no bound) are run and
  // printed, so that one sweep can be split over several commands and merged.
  uint32_t muFirstPoint = 0, muLastPoint = 0;

  // "Simulate". False when nothing was simulated or a run failed.
  bool OnSimulate(CPrompts& prompts, CSimRunner& runner);

  // After a load or hop sweep: the call-failure ratio and the mean utilisation of every test
  // against the swept value, over the points that completed; empty otherwise.
  std::vector<SChart> SweepCharts() const;

  // The parameters of every point the fields ask for, in order (all of a sweep, before the
  // point range is applied).
  std::vector<AdmissionSimParameters> Points() const;

 private:
  AdmissionSimParameters PointAt(double dLoad, bool bHopsDist, uint32_t uHops) const;
  bool InRange(uint32_t uPoint) const;

  const CWorkload* mpWorkload;
  double* mpdTracePeak;
  // The last sweep: its mode, the test names, and the swept value and result of each point.
  ESimSweep meLastSweep = ESimSweep::None;
  std::vector<std::string> mLastNames;
  std::vector<double> mLastValues;
  std::vector<SSimPointResult> mLastResults;
};

// A whole sweep's lines from the outputs of partial runs (their log lines, in any order):
// the first part's header, each block's rows of every part in sweep order, the closing line.
// nullopt, with the reason in strError, when the parts are not pieces of one sweep.
std::optional<std::vector<std::string>> MergeSweepParts(const std::vector<std::vector<std::string>>& parts,
                                                        std::string& strError);

}  // namespace tarve
