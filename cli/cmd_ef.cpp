// tarve-cli ef / ef-file / ef-seq: the "DiffServ EF delay utilities..." window in batch, on a
// trace, with Etot and the hop count of the network parameters.
#include <memory>
#include <string>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/network_options.h"
#include "cli/option_rules.h"
#include "envelope/ef_reservation_dlg.h"

namespace tarve::cli {

namespace {

// Registers three subcommands and runs each one as a button press on a CDiffServEFDlg filled from
// the command line. The parser writes into an SEfOptions after AddEfCommands has returned, so each
// subcommand keeps its own copy alive through a shared_ptr held by its callback. That callback
// hands the options to Run, which loads the trace, copies the numbers into the window object and
// calls a lambda that picks the button. The lambda's bool becomes the exit status, 0 for true and
// 1 for false. Options that a subcommand does not offer keep their zero or false default.
struct SEfOptions {
  STraceOptions trace;
  SNetworkOptions network;
  double dD = 0.0;
  double dD0 = 0.0, dD1 = 0.0, dIncD = 0.0;
  bool bLine = false;
  uint32_t uSegments = 0;
  bool bYes = false;
};

constexpr const char* YES_HELP =
    "Answer Yes when the output is the loaded trace itself (without it the trace is kept)";

// Loads the trace and runs one button of the window's logic on it.
template <class Button>
void Run(SRun& run, const SEfOptions& options, Button button) {
  CCliPrompts prompts;
  TracePtr pTrace = LoadTrace(options.trace, prompts);
  // Without a trace the command ends here with status 1, before the network options are looked at.
  if (!pTrace) {
    run.iStatus = 1;
    return;
  }
  const SNetworkPath network = NetworkParameters(options.network);
  CDiffServEFDlg dlg(pTrace, network);
  dlg.mdD = options.dD;
  dlg.mdD0 = options.dD0, dlg.mdD1 = options.dD1, dlg.mdIncD = options.dIncD;
  dlg.mbLineFormat = options.bLine;
  // --delay fills both mdD and mdSeqD, so one struct and one Run serve ef and ef-seq. ef-file has
  // no --delay and leaves both at 0.
  dlg.mdSeqD = options.dD;
  dlg.muSegments = options.uSegments;
  // Set only after LoadTrace, so --yes does not answer a question raised while the trace is
  // loaded, only those the button raises. ef has no --yes and passes false.
  prompts.SetAlwaysYes(options.bYes);
  run.iStatus = button(dlg, prompts) ? 0 : 1;
}

}  // namespace

void AddEfCommands(CLI::App& app, SRun& run) {
  auto pFind = std::make_shared<SEfOptions>();
  CLI::App* pCommand = app.add_subcommand(
      "ef", "The optimal DiffServ EF reservation of the trace for a delay, as \"Find -->\" of \"DiffServ EF delay "
            "utilities...\" does (bisection on the rate with the trace's largest backlog)");
  AddTraceOptions(pCommand, pFind->trace);
  FiniteNumber(pCommand->add_option("--delay", pFind->dD, "The delay D (s), \"D (s) :\"")->required());
  AddNetworkOptions(pCommand, pFind->network);
  pCommand->callback([&run, pFind] {
    Run(run, *pFind, [](CDiffServEFDlg& dlg, CCliPrompts& prompts) {
      // The negated comparison catches zero, negative values and NaN alike: 0 and -0.5 end with
      // the warning and status 1, while 0.01 goes on to OnFind. It stands here and not in Run
      // because ef-file leaves mdD at 0 and would be refused.
      if (!(dlg.mdD > 0.0)) {
        // The window does nothing for such a delay; a script is told why.
        prompts.MessageBox("Please, introduce a delay", EIcon::Warning);
        return false;
      }
      return dlg.OnFind(prompts);
    });
  });

  auto pFile = std::make_shared<SEfOptions>();
  CLI::App* pTable = app.add_subcommand(
      "ef-file", "The optimal DiffServ EF reservation over a range of delays written to BASE + \"rfd\" (BASE: the "
                 "trace path without its three-letter extension), as the first \"Generate file\" of \"DiffServ EF "
                 "delay utilities...\" does");
  AddTraceOptions(pTable, pFile->trace);
  FiniteNumber(pTable->add_option("--d0", pFile->dD0, "First delay of the table (s), \"d0 :\"")->required());
  FiniteNumber(pTable->add_option("--d1", pFile->dD1, "Last delay of the table (s), \"d1 :\"")->required());
  FiniteNumber(
      pTable
          ->add_option("--inc", pFile->dIncD, "Step between delays (s), \"Inc d :\"; negative when d1 < d0 (--inc=-0.25)")
          ->required());
  pTable->add_flag("--line", pFile->bLine, "Write the table in line format (\"Line format generation\")");
  pTable->add_flag("--yes", pFile->bYes, YES_HELP);
  AddNetworkOptions(pTable, pFile->network);
  pTable->callback([&run, pFile] {
    Run(run, *pFile, [](CDiffServEFDlg& dlg, CCliPrompts& prompts) { return dlg.OnGenerateFile(prompts); });
  });

  auto pSeq = std::make_shared<SEfOptions>();
  CLI::App* pSequence = app.add_subcommand(
      "ef-seq", "The optimal DiffServ EF reservation of consecutive pieces of the trace (N / S samples each) written "
                "to BASE + \"seq\", as the second \"Generate file\" of \"DiffServ EF delay utilities...\" does");
  AddTraceOptions(pSequence, pSeq->trace);
  FiniteNumber(pSequence->add_option("--delay", pSeq->dD, "The delay of every piece (s), \"D (s) :\"")->required());
  WholeNumber(pSequence
                  ->add_option("--segments", pSeq->uSegments,
                               "The number S of pieces, \"Segments (s):\"; at most the number of samples")
                  ->required());
  pSequence->add_flag("--yes", pSeq->bYes, YES_HELP);
  AddNetworkOptions(pSequence, pSeq->network);
  pSequence->callback([&run, pSeq] {
    Run(run, *pSeq, [](CDiffServEFDlg& dlg, CCliPrompts& prompts) { return dlg.OnGenerateSequence(prompts); });
  });
}

}  // namespace tarve::cli
