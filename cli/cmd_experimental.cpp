// tarve-cli reduce-for-delay / shaper-opt: the two windows of the "&In&Beta" menu in batch.
#include <memory>
#include <string>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/network_options.h"
#include "cli/option_rules.h"
#include "envelope/reduce_for_delay.h"
#include "envelope/shaper_opt.h"

namespace tarve::cli {

namespace {

// Registers two independent subcommands that follow the same path: load the trace, read the
// network parameters, fill a window object and press its one button. The parsed values live in a
// shared_ptr held by the callback, since parsing happens after AddExperimentalCommands has
// returned. The button's bool becomes the exit status in the SRun, which is captured by reference
// and so must outlive the parsing.
struct SReduceOptions {
  STraceOptions trace;
  SNetworkOptions network;
  double dD0 = 0.0, dD1 = 0.0;
  bool bPg = false;
};

struct SShaperOptions {
  STraceOptions trace;
  SNetworkOptions network;
  double dD = 0.0;
  uint32_t uSRho = 0;
};

}  // namespace

void AddExperimentalCommands(CLI::App& app, SRun& run) {
  auto pReduce = std::make_shared<SReduceOptions>();
  CLI::App* pCommand = app.add_subcommand(
      "reduce-for-delay",
      "The share of the largest samples to clip so that the trace, served at its reservation for the initial "
      "delay, meets the required delay, as \"Reduce\" of \"Reduce traffic for delay *** IN BETA TEST ***\" does");
  AddTraceOptions(pCommand, pReduce->trace);
  FiniteNumber(pCommand->add_option("--d0", pReduce->dD0, "The initial delay (s), \"Initial delay (s):\"")->required());
  FiniteNumber(pCommand->add_option("--d1", pReduce->dD1, "The required delay (s), \"Required delay (s):\"")->required());
  pCommand->add_flag("--pg", pReduce->bPg, "Use the Parekh and Gallager equation, \"Use Parekh eq.\" (default: IETF)");
  AddNetworkOptions(pCommand, pReduce->network);
  pCommand->callback([&run, pReduce] {
    CCliPrompts prompts;
    TracePtr pTrace = LoadTrace(pReduce->trace, prompts);
    // A trace that cannot be loaded ends the command with status 1, before the window object is
    // built on it.
    if (!pTrace) {
      run.iStatus = 1;
      return;
    }
    const SNetworkPath network = NetworkParameters(pReduce->network);
    CReduceForDelayDlg dlg(pTrace, network);
    // mdD0 is the delay the reservation is made for and mdD1 the one to be met; swapping them
    // would turn the question round.
    dlg.mdD0 = pReduce->dD0;
    dlg.mdD1 = pReduce->dD1;
    dlg.mbPg = pReduce->bPg;
    run.iStatus = dlg.OnReduce(prompts) ? 0 : 1;
  });

  auto pShaper = std::make_shared<SShaperOptions>();
  CLI::App* pShaperCommand = app.add_subcommand(
      "shaper-opt",
      "The reservation of the raw trace against that of the trace shaped by a leaky bucket of rate SRho, the "
      "delay split between the shaper and the network, as \"Find -->\" of \"Bandwidth optimisation using traffic "
      "shaper\" does (Parekh and Gallager equation)");
  AddTraceOptions(pShaperCommand, pShaper->trace);
  FiniteNumber(pShaperCommand->add_option("--delay", pShaper->dD, "The delay D (s), \"Delay (s):\"")->required());
  // The rate is read as a whole number into a uint32_t, unlike the delay, which may have a
  // fraction.
  WholeNumber(pShaperCommand->add_option("--srho", pShaper->uSRho, "The shaper's rate (b/s), \"SRho (b/s):\"")->required());
  AddNetworkOptions(pShaperCommand, pShaper->network);
  pShaperCommand->callback([&run, pShaper] {
    CCliPrompts prompts;
    TracePtr pTrace = LoadTrace(pShaper->trace, prompts);
    if (!pTrace) {
      run.iStatus = 1;
      return;
    }
    const SNetworkPath network = NetworkParameters(pShaper->network);
    CShaperOptimisationDlg dlg(pTrace, network);
    dlg.mdD = pShaper->dD;
    dlg.muSRho = pShaper->uSRho;
    // False from OnFind becomes status 1, the same status as for a trace that did not load, so a
    // script tells the two apart only by the messages.
    run.iStatus = dlg.OnFind(prompts) ? 0 : 1;
  });
}

}  // namespace tarve::cli
