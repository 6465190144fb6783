// One run of the admission-test simulation: flows drawn from the usable loads of a workload
// arrive as a Poisson process, stay for an exponential time and ask for a uniform delay over
// a fixed or uniform hop count; every test of the set sees the same arrivals and departures
// and decides each arrival on its own.
//
// The run is an event list in integer microseconds on its own kernel; the kernel's generator
// is seeded with 0 at the start of every run, so runs with the same parameters draw the same
// numbers and points of a sweep can run side by side.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "admission/admission_test.h"
#include "admission/workload.h"

namespace tarve {

// The tests a user can tick, in the order of the table columns. The two constant-rate
// tests always run after them.
enum class ESimTest : uint32_t { EDFExact, EDFFixedBurst, EDFHull, GPS, GPSShaper, RCEDFSTS, RCEDFSHS, RCEDFLB };
constexpr uint32_t SIM_TEST_CHOICES = 8;
using SimTestChoice = std::array<bool, SIM_TEST_CHOICES>;

// The check box labels of the simulation window, in ESimTest order.
const char* SimTestLabel(ESimTest eTest);

// The tests of one simulation command: one object per ticked test plus the two
// constant-rate tests, in the fixed column order, and the link and load data they share.
class CAdmissionTestSet {
 public:
  // dTracePeak: the trace peak the shared parameters start with (it survives the record's
  // filling, and is 0 when the program starts).
  explicit CAdmissionTestSet(const SimTestChoice& choice, double dTracePeak = 0.0);
  // Column iColumn alone of the set the choice gives. The tests decide independently of each
  // other on the same arrivals, so a run of one column gives that column's results.
  CAdmissionTestSet(const SimTestChoice& choice, size_t uColumn);
  CAdmissionTestSet(const CAdmissionTestSet&) = delete;
  CAdmissionTestSet& operator=(const CAdmissionTestSet&) = delete;

  size_t Count() const { return mTests.size(); }
  CAdmissionTest& Test(size_t i) { return *mTests[i]; }
  const CAdmissionTest& Test(size_t i) const { return *mTests[i]; }
  AdmissionTestParameters& Parameters() { return *mpParams; }
  const AdmissionTestParameters& Parameters() const { return *mpParams; }
  // The tests' letters in column order ("EFCGSTHLPM" with every test).
  std::string Codes() const;

 private:
  std::unique_ptr<AdmissionTestParameters> mpParams;  // the tests hold a reference to it
  std::vector<std::unique_ptr<CAdmissionTest>> mTests;
};

// What one run needs.
struct AdmissionSimParameters {
  double dLoad = 100.0;  // Erlangs: the mean number of flows present
  double dDuration = 100.0;  // s: the mean holding time
  uint32_t uFlows = 10000;   // arrivals offered
  double dDelayLow = 0.1, dDelayHigh = 1.5;  // s: bounds of the uniform end-to-end delay
  const CWorkload* pWorkload = nullptr;
  uint32_t uUsableLoads = 0;  // loads 0 .. L-1 flows are drawn from
  uint32_t uC = 155000000, uM = 428, uMTU = 428;
  uint32_t uHops = 1;  // the fixed hop count
  bool bHopsDist = false;
  uint32_t uHopsLow = 1, uHopsHigh = 5;  // both included
  bool bTrace = false;                   // write the flows trace
  std::string strTracePath = "FlowsTest.log";
};

// The number of leading loads with N > 0: counting stops at the first load without flows.
uint32_t UsableLoads(const CWorkload& workload);

// Fills the shared parameters for a run: the link, the offered flows and the usable loads
// with their samples and segments (ADMISSION_SEGMENTS of them, step ADMISSION_SAMPLE_STEP).
// The trace sigma and rho become 0; the trace peak keeps its value.
void FillAdmissionTestParameters(const AdmissionSimParameters& sim, AdmissionTestParameters& params);

// Why a run cannot start (no usable load, a load lacking what a test reads), as the message
// for the user; empty when it can. Fills the test set's parameters as the run would.
std::string SimulationRefusal(const AdmissionSimParameters& sim, CAdmissionTestSet& tests);

// The progress a run shows while it goes on: written by the run's thread, read whole by the
// window's thread.
struct SSimRangeStat {
  std::atomic<double> mdMin{100000.0}, mdMax{0.0}, mdMean{0.0};
  void Reset();
  // The sample dValue as the k-th of its kind: min, max and mean = ((k - 1) mean + v) / k.
  void Add(double dValue, uint32_t k);
};

struct SSimProgress {
  SSimRangeStat duration, delay, next, load;  // s, s, s, flows present
  std::atomic<uint32_t> muPresent{0};
  std::atomic<int64_t> miClock{0};  // microseconds
  std::atomic<uint32_t> muFlow{0};  // the last arrival
  void Reset();
};

// The texts of the progress window for arrival k of uFlows, uWallSeconds after it opened.
struct SSimProgressTexts {
  std::string strSimTime;   // beside "Simulation Time:"
  std::string strWallTime;  // right of the progress text
  std::string strFlows;     // under the progress bar
  std::string strTests;     // one line per test
  std::string strStatistics;
  int iPercent = 0;
};
SSimProgressTexts MakeProgressTexts(const SSimProgress& progress, const CAdmissionTestSet& tests, uint32_t k,
                                    uint32_t uFlows, uint64_t uWallSeconds);

enum class ESimRunEnd { Finished, Aborted, Failed };

// One run on the calling thread. onArrival(k) is called after each arrival has been decided
// (the window refreshes on it); bAbort is checked before each event. A failed run (a kernel
// or variate error, the flows trace that cannot be written) puts the lines of its error in
// strError.
ESimRunEnd RunAdmissionSimulation(const AdmissionSimParameters& sim, CAdmissionTestSet& tests,
                                  SSimProgress& progress, const std::atomic<bool>& bAbort,
                                  const std::function<void(uint32_t)>& onArrival, std::string& strError);

// The result rows of a run, one cell per test in column order.
struct SSimPointResult {
  std::vector<double> failRatio, meanUtil, meanBW, peakBW, testTime;  // -, %, b/s, b/s, us per offered flow
};
SSimPointResult CollectResult(const CAdmissionTestSet& tests, uint32_t uFlows);

}  // namespace tarve
