// tarve-cli evaluate: the buttons of "Evaluate Tests" on a workload read as "Load List"
// reads it; the log lines on stdout, the message boxes on stderr.
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "admission/evaluate_tests_dlg.h"
#include "admission/workload.h"
#include "cli/command_kit.h"
#include "cli/option_rules.h"
#include "envelope/points/envelope_points.h"

namespace tarve::cli {

namespace {

// Loads a workload and presses the chosen test buttons of a CEvaluateTestsDlg on it. TestNames
// turns the word given to --test into an enum value, while "all" takes its tests and their order
// from TEST_ALL_ORDER. The options hold a window object without a workload, whose fields supply
// the defaults and receive the parsed numbers; the callback copies these into a second object
// bound to the loaded workload. The exit status tells whether the tests could run, not what they
// decided.
const std::map<std::string, EEvaluateTest>& TestNames() {
  static const std::map<std::string, EEvaluateTest> names = {
      {"gps", EEvaluateTest::GPS},           {"gps-sh", EEvaluateTest::GPSShaper},
      {"edf-exact", EEvaluateTest::EDFExact}, {"edf-hull", EEvaluateTest::EDFHull},
      {"edf-fixed", EEvaluateTest::EDFFixedBurst}, {"rc-edf-lb", EEvaluateTest::RCEDFLB},
      {"rc-edf-sts", EEvaluateTest::RCEDFSTS}, {"rc-edf-shs", EEvaluateTest::RCEDFSHS}};
  return names;
}

struct SEvaluateOptions {
  std::string strFile;
  std::string strTest;
  CEvaluateTestsDlg fields{nullptr};  // the window's defaults, changed by the options
};

}  // namespace

void AddEvaluateCommands(CLI::App& app, SRun& run) {
  auto pOptions = std::make_shared<SEvaluateOptions>();
  CLI::App* pCommand = app.add_subcommand(
      "evaluate", "The admission tests of a whole workload (\"Evaluate Tests\")");
  pCommand->footer(
      "The workload is read as \"Load List\" reads a .wde file (names are looked for in its folder); each button "
      "prints its log lines, message boxes go to stderr. Status 1 when the workload cannot be read or a test "
      "cannot run on it.");
  pCommand->add_option("FILE", pOptions->strFile, "Workload definition file (.wde)")->required();
  pCommand
      ->add_option("--test", pOptions->strTest,
                   "The button: gps, gps-sh, edf-exact, edf-hull, edf-fixed, rc-edf-lb, rc-edf-sts, rc-edf-shs, or "
                   "all (\"Test ALL\")")
      ->required()
      ->check(CLI::IsMember({"gps", "gps-sh", "edf-exact", "edf-hull", "edf-fixed", "rc-edf-lb", "rc-edf-sts",
                             "rc-edf-shs", "all"}));
  // The options bind to members of the shared object, not to this local reference, so they stay
  // valid while the callback holds pOptions.
  CEvaluateTestsDlg& fields = pOptions->fields;
  WholeNumber(pCommand->add_option("--bw", fields.muBW, "Link capacity C of every hop, b/s (default 155000000)"), 1);
  WholeNumber(pCommand->add_option("--mtu", fields.muMTU, "MTU of every hop, bits (default 428)"), 1);
  WholeNumber(pCommand->add_option("--m", fields.muM, "Packet size M of the flows, bits (default 428)"));
  WholeNumber(pCommand->add_option("--hops", fields.muHops, "Hop count H of every flow (default 1)"), 1);
  // The upper limit is one below MAX_ENVELOPE_POINTS because a chain of n segments has n + 1 end
  // points.
  WholeNumber(pCommand->add_option("--segments", fields.muSegments,
                                   "Requested segments of the hull envelope of \"EDF (C. Hull)\" (default 4)"),
              1, MAX_ENVELOPE_POINTS - 1);
  pCommand->callback([&run, pOptions] {
    Run(run, [&](CCliPrompts& prompts) {
      CWorkload workload;
      if (!workload.LoadListFile(prompts, pOptions->strFile)) {
        // Pushes out buffered log lines first, so that they come before the error when both
        // streams go to the same place.
        std::fflush(stdout);
        std::fprintf(stderr, "The workload definition %s cannot be read\n", pOptions->strFile.c_str());
        return false;
      }
      // The window object works on the workload through a pointer, so workload is declared first
      // and outlives it.
      CEvaluateTestsDlg dlg(&workload);
      dlg.muBW = pOptions->fields.muBW;
      dlg.muMTU = pOptions->fields.muMTU;
      dlg.muM = pOptions->fields.muM;
      dlg.muHops = pOptions->fields.muHops;
      dlg.muSegments = pOptions->fields.muSegments;
      std::vector<EEvaluateTest> tests;
      // "all" is no key of TestNames, and at() would throw for it, so it is handled before the
      // lookup.
      if (pOptions->strTest == "all")
        tests.assign(TEST_ALL_ORDER.begin(), TEST_ALL_ORDER.end());
      else
        tests.push_back(TestNames().at(pOptions->strTest));
      // The verdicts are the log's; the command fails only when a test could not run.
      bool bRan = true;
      for (EEvaluateTest eTest : tests) {
        // A refused test is still pressed and the loop goes on: with "all", one refusal sets
        // status 1 but does not keep the later tests from running.
        if (dlg.Refusal(eTest)) bRan = false;
        dlg.OnTest(eTest, prompts);
      }
      return bRan;
    });
  });
}

}  // namespace tarve::cli
