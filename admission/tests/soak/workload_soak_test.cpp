// Random valid workloads read as "Load List" reads them and simulated with random parameters
// and tests: every list must read whole and every run must finish, with ratios that are
// ratios. The sanitizer build runs this too.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "admission/admission_sim.h"
#include "admission/workload.h"
#include "admission/tests/soak/random_workload.h"
#include "base/log.h"
#include "base/prompts.h"
#include "base/tests/soak_cases.h"

namespace tarve {
namespace {

namespace fs = std::filesystem;

// Counts what getline yields, so a last line without a line end still counts, and a file that is
// empty or cannot be opened gives 0.
size_t LineCount(const fs::path& path) {
  std::ifstream in(path);
  size_t uLines = 0;
  for (std::string strLine; std::getline(in, strLine);) ++uLines;
  return uLines;
}

// One maker, seeded once, draws both the files and the simulation parameters from a single random
// sequence. Case n therefore depends on all draws before it: adding, removing or reordering a
// Pick, Chance or Unit call changes every later case of a seed, and repeating a case means running
// the ones before it too.
TEST(WorkloadSoak, RandomValidWorkloadsReadAndSimulate) {
  const uint32_t uCases = soak::SoakCases(300);
  const uint32_t uSeed = soak::SoakSeed();
  const fs::path dir = fs::path(::testing::TempDir()) / ("workload_soak_" + std::to_string(uSeed));
  fs::create_directories(dir);
  soak::CRandomWorkloadMaker maker(uSeed);
  CLogCapture log;  // the reading and the runs log their lines
  uint64_t uOffered = 0;
  for (uint32_t uCase = 0; uCase < uCases; ++uCase) {
    const soak::SRandomWorkload made = maker.Make(dir, uCase);
    const std::string strCase = Format("case %u of seed %u (%s)", uCase, uSeed, made.strWde.c_str());
    CWorkload workload;
    CRecordingPrompts prompts;
    ASSERT_TRUE(workload.LoadListFile(prompts, made.strWde)) << strCase;
    // The streamed front() is evaluated only when the expectation fails, that is when there is a
    // message to take.
    EXPECT_TRUE(prompts.Messages().empty()) << prompts.Messages().front() << "\n" << strCase;
    // Fatal because the loop below indexes the vectors of made by the workload's load count.
    ASSERT_EQ(workload.muNumLoads, made.vuN.size()) << strCase;
    // A list's N and delay of 0 take the defaults: every load has flows and a bound.
    for (uint32_t i = 0; i < workload.muNumLoads; ++i) {
      const LoadEntry& load = workload.mLoads[i];
      EXPECT_EQ(load.msName, made.vstrName[i]) << i << " " << strCase;
      EXPECT_EQ(load.muN, made.vuN[i] != 0 ? made.vuN[i] : workload.muDefaultN) << i << " " << strCase;
      // Exact equality can hold because the maker passes the written delay through strtof, giving
      // the single-precision value that the list's reader gets.
      EXPECT_EQ(load.mdDelay, made.vdDelay[i] > 0.0 ? made.vdDelay[i] : workload.mdDefaultDelay) << i << " " << strCase;
      // Comment lines and CR LF ends are not values.
      EXPECT_EQ(workload.muEnvCount[i], made.vuEnvCount[i]) << i << " " << strCase;
      EXPECT_EQ(workload.muSegCount[i], made.vuSegCount[i]) << i << " " << strCase;
    }
    ASSERT_EQ(UsableLoads(workload), workload.muNumLoads) << strCase;

    AdmissionSimParameters sim;
    // Only a pointer is stored, so the workload has to outlive the run; both live for one pass of
    // the loop.
    sim.pWorkload = &workload;
    sim.uUsableLoads = UsableLoads(workload);
    sim.uFlows = maker.Pick(1, 300);
    sim.dLoad = 0.5 + 200.0 * maker.Unit();
    sim.dDuration = 0.1 + 200.0 * maker.Unit();
    sim.dDelayLow = 0.001 + maker.Unit();
    sim.dDelayHigh = sim.dDelayLow + 2.0 * maker.Unit();
    sim.uC = maker.Pick(1000000, 622000000);
    sim.uMTU = maker.Pick(64, 12000);
    // Drawn after uMTU, which is its upper bound: an MTU of 64 leaves 64 as the only choice.
    sim.uM = maker.Pick(64, sim.uMTU);
    sim.bHopsDist = maker.Chance(50);
    sim.uHops = maker.Pick(1, 10);
    sim.uHopsLow = maker.Pick(1, 5);
    sim.uHopsHigh = sim.uHopsLow + maker.Pick(0, 5);
    sim.bTrace = maker.Chance(10);
    sim.strTracePath = (dir / "FlowsTest.log").string();
    SimTestChoice choice{};
    for (bool& bTicked : choice) bTicked = maker.Chance(60);
    CAdmissionTestSet tests(choice);
    ASSERT_EQ(SimulationRefusal(sim, tests), "") << strCase;

    SSimProgress progress;
    // Stays false, so Finished is the only end the run may report.
    const std::atomic<bool> bAbort{false};
    std::string strError;
    uint32_t uArrivals = 0;
    const ESimRunEnd eEnd =
        RunAdmissionSimulation(sim, tests, progress, bAbort, [&](uint32_t) { ++uArrivals; }, strError);
    ASSERT_EQ(eEnd, ESimRunEnd::Finished) << strError << "\n" << strCase;
    EXPECT_EQ(strError, "") << strCase;
    // The run stops right after the arrival numbered Flows; with 1 no arrival is handled.
    const uint32_t uHandled = sim.uFlows == 1 ? 0u : sim.uFlows;
    EXPECT_EQ(uArrivals, uHandled) << strCase;
    if (sim.bTrace) {
      // Four lines besides one per handled arrival: 300 flows give 304, a single flow gives 4.
      EXPECT_EQ(LineCount(sim.strTracePath), 4u + uHandled) << strCase;
    }

    const SSimPointResult result = CollectResult(tests, sim.uFlows);
    ASSERT_EQ(result.failRatio.size(), tests.Count()) << strCase;
    for (size_t i = 0; i < tests.Count(); ++i) {
      EXPECT_GE(result.failRatio[i], 0.0) << tests.Test(i).GetName() << " " << strCase;
      EXPECT_LE(result.failRatio[i], 1.0) << tests.Test(i).GetName() << " " << strCase;
      // The finite check is what catches infinity, which would pass the comparison with 0.
      EXPECT_TRUE(std::isfinite(result.meanUtil[i]) && result.meanUtil[i] >= 0.0)
          << tests.Test(i).GetName() << " " << result.meanUtil[i] << " " << strCase;
      EXPECT_TRUE(std::isfinite(result.meanBW[i]) && std::isfinite(result.peakBW[i])) << strCase;
    }
    uOffered += sim.uFlows;
    // Runs before the failure check, so a case that failed only EXPECTs loses its files too, while
    // a failed ASSERT returns earlier and leaves them in place.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
    if (HasFailure()) break;
  }
  // Each completed case adds at least 1, so the sum equals uCases only if every case drew a single
  // flow.
  EXPECT_GT(uOffered, uCases);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tarve
