// tarve-cli buffer-opt: "Buffer optimisation in the nodes" on up to five .vpd files, with the
// window's node parameters, optimisation at one capacity, the file "BufferOpt.obn" over a
// range of capacities and the buffer simulation of the traces beside the .vpd files.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_kit.h"
#include "cli/option_rules.h"
#include "envelope/node/buffer_opt_dlg.h"

namespace tarve::cli {

namespace {

// Parsed options of one buffer-opt command. The optional capacities tell "not given" from 0: c and
// inc decide whether their steps run at all, while c0 and c1 only replace values the window
// already holds.
struct SBufferOptions {
  std::vector<std::string> files;
  std::vector<uint32_t> counts;
  uint32_t uBandwidth = 10000000, uMTU = 10000, uM = 10000, uNodes = 1;
  double dD = 0.0;
  std::optional<uint32_t> c, c0, c1, inc;
  bool bLine = false, bRecalculate = false, bIncludeSimulation = false, bSimulate = false;
  uint32_t uIterations = 10;
};

}  // namespace

void AddBufferCommands(CLI::App& app, SRun& run) {
  auto pOptions = std::make_shared<SBufferOptions>();
  CLI::App* pCommand = app.add_subcommand(
      "buffer-opt",
      "\"Buffer optimisation in the nodes\": the optimal reservation of each traffic type for D (\"Calculate "
      "b,r,Ton\"), then, as asked, the Envelope Points and Presti buffers at C (\"Optimise ->\"), the file "
      "\"BufferOpt.obn\" in the working folder for C = C0, C0 + IncC, ... < C1 (\"Generate file...\") and the "
      "simulation of the multiplexed traces (\"Buffer Simulation ->\"; each type's trace is its .vpd path with "
      "the extension \"wrt\")");
  // The upper limit matches the five traffic types of the window; the callback copies the files
  // into its slots by position.
  pCommand->add_option("FILES", pOptions->files, "Envelope points files (.vpd) of the traffic types, 1 to 5")
      ->required()
      ->expected(1, 5);
  // The parser checks each count's range and how many there are, but not against the number of
  // files. The callback does that once both lists are known.
  WholeNumber(pCommand
                  ->add_option("--n", pOptions->counts,
                               "\"N\u00ba\": flows of each type, in the order of the files (default 5 each)")
                  ->expected(1, 5),
              0, MAX_BUFFER_FLOWS);
  WholeNumber(pCommand->add_option("--bandwidth", pOptions->uBandwidth, "\"Link Bandwidth (bps):\" (default 10000000)"));
  WholeNumber(pCommand->add_option("--mtu", pOptions->uMTU, "\"MTU (bits):\" (default 10000)"));
  WholeNumber(pCommand->add_option("--m", pOptions->uM, "\"M (bits):\" (default 10000)"));
  WholeNumber(pCommand->add_option("--nodes", pOptions->uNodes, "\"Nodes :\" (default 1)"), 0, MAX_BUFFER_NODES);
  // --d, the delay's first spelling, stays hidden for the scripts that use it.
  CLI::Option* pDelay =
      pCommand->add_option("--delay", pOptions->dD, "\"D (s) :\", the delay of the reservations")->required();
  // The hidden spelling is an option of its own that writes the same variable, so the lower bound
  // has to be put on both.
  for (CLI::Option* pSpelling : {pDelay, HiddenAlias(pCommand, pDelay, "--d", pOptions->dD)})
    NumberAtLeast(pSpelling, 0.0);
  WholeNumber(pCommand->add_option("--c", pOptions->c, "\"C (bps) :\": run \"Optimise ->\" at this capacity"));
  WholeNumber(
      pCommand->add_option("--c0", pOptions->c0, "\"C0 :\" (default: the total reservation after --c, else 0)"));
  WholeNumber(
      pCommand->add_option("--c1", pOptions->c1, "\"C1 :\", not included (default: the total peak after --c, else 0)"));
  // Without --inc no file is written, and --c0 and --c1 are then not read.
  WholeNumber(pCommand->add_option("--inc", pOptions->inc, "\"C increment:\": write the file B = f(C)"));
  pCommand->add_flag("--line", pOptions->bLine, "\"In line format\"");
  pCommand->add_flag("--recalculate", pOptions->bRecalculate,
                     "\"Recalcute Ctot,Dtot\": the error terms and reservations of each row with C as the link's bandwidth");
  pCommand->add_flag("--include-simulation", pOptions->bIncludeSimulation, "\"Include simulation\" in the file");
  pCommand->add_flag("--simulate", pOptions->bSimulate, "Run \"Buffer Simulation ->\"");
  WholeNumber(pCommand->add_option("--iterations", pOptions->uIterations, "\"Iterations :\" (default 10)"), 0,
              MAX_BUFFER_ITERATIONS);
  pCommand->callback([&run, pOptions] {
    const SBufferOptions& o = *pOptions;
    // More counts than files is treated as a usage error: status 2, before any file is read. Fewer
    // counts are accepted, and the remaining files take the default.
    if (o.counts.size() > o.files.size()) {
      CCliPrompts().MessageBox("--n gives more counts than there are files", EIcon::Error);
      run.iStatus = 2;
      return;
    }
    Run(run, [&o](CCliPrompts& prompts) {
      CBufferOptDlg dlg;
      // Every slot of the window is set, used or not. Three files with --n 2 0 give the counts 2,
      // 0, 5, 0, 0: the third file falls back to 5, and the two slots without a file get an empty
      // path and 0.
      for (size_t j = 0; j < BUFFER_TYPES; ++j) {
        dlg.mstrPath[j] = j < o.files.size() ? o.files[j] : std::string();
        dlg.muN[j] = j < o.files.size() ? (j < o.counts.size() ? o.counts[j] : 5) : 0;
      }
      dlg.muLinkBandwidth = o.uBandwidth;
      dlg.muMTU = o.uMTU;
      dlg.muM = o.uM;
      dlg.muNodes = o.uNodes;
      dlg.mdD = o.dD;
      dlg.mbLineFormat = o.bLine;
      dlg.mbRecalculate = o.bRecalculate;
      dlg.mbIncludeSimulation = o.bIncludeSimulation;
      dlg.muIterations = o.uIterations;
      // Reading comes after the parameters are set, and its failure is seen through HadError. Each
      // later step runs only while bOk holds, so the first failure ends the chain and becomes the
      // result.
      dlg.ReadAllTypes(prompts);
      bool bOk = !prompts.HadError() && dlg.OnCalculate(prompts);
      if (bOk && o.c) {
        dlg.muC = *o.c;
        bOk = dlg.OnOptimise(prompts);
      }
      // The range is set after the optimisation because that step supplies its defaults; only
      // bounds given on the command line replace them. With C0 = 10000000, C1 = 30000000 and an
      // increment of 10000000, the file has rows for 10000000 and 20000000, as C1 is not included.
      if (bOk && o.inc) {
        if (o.c0) dlg.muC0 = *o.c0;
        if (o.c1) dlg.muC1 = *o.c1;
        dlg.muIncC = *o.inc;
        bOk = dlg.OnGenerateFile(prompts);
      }
      // The simulation needs neither --c nor --inc, only that the calculation and any steps asked
      // for before it succeeded.
      if (bOk && o.bSimulate) bOk = dlg.OnSimulate(prompts);
      return bOk;
    });
  });
}

}  // namespace tarve::cli
