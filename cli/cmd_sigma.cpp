// tarve-cli sigma / sigma-trace: the buttons of "Sigma'(rho) utilities" on a .vpd file and
// of "Sigma(rho) utilities" on a trace, in batch.
#include <memory>
#include <string>

#include "cli/command_kit.h"
#include "cli/option_rules.h"
#include "envelope/points/envelope_points_commands.h"
#include "envelope/points/envelope_points.h"
#include "envelope/sigma/sigma_prime_dlg.h"
#include "envelope/sigma/sigma_rho_dlg.h"

namespace tarve::cli {

namespace {

// Runs the buttons of two windows from the command line, one working on envelope points and the
// other on a trace. In both commands an option group makes the user choose exactly one action, and
// the callback then asks which option was typed to decide which handler to call. The rate and
// bucket queries need one number; the file actions take further options that are tied to them with
// needs(). Values travel from the shared options struct to the window's fields just before the
// handler runs.
struct SSigmaOptions {
  std::string strFile;
  double dRho = 0.0, dSigma = 0.0, dRho0 = 0.0, dRho1 = 0.0, dInc = 0.0;
  bool bFile = false, bLine = false, bYes = false;
};

// dRho and dBufferRho are both rates but stay apart, because --rho asks for the largest backlog
// and --buffer-file for the whole series at its rate.
struct SSigmaTraceOptions {
  STraceOptions trace;
  double dRho = 0.0, dSigma = 0.0, dBufferRho = 0.0;
  bool bLine = false, bYes = false;
};

}  // namespace

// The callbacks capture the options by shared pointer and the subcommand by raw pointer. The
// latter stays valid because app owns its subcommands and they own the callbacks.
void AddSigmaCommands(CLI::App& app, SRun& run) {
  auto pSigma = std::make_shared<SSigmaOptions>();
  CLI::App* pCommand = app.add_subcommand(
      "sigma", "The buttons of \"Sigma'(rho) utilities\" on the envelope points of a .vpd file: sigma'(rho) "
               "(--rho), rho(sigma) (--sigma) or the table of sigma'(rho) over a range of rates (--file, written "
               "to BASE + \"bfr\", BASE being the .vpd path up to and including its last dot)");
  pCommand->add_option("FILE", pSigma->strFile, "Envelope points file (.vpd)")->required();
  CLI::Option_group* pAction = pCommand->add_option_group("action", "One of --rho, --sigma and --file");
  FiniteNumber(
      pAction->add_option("--rho", pSigma->dRho, "\"Get sigma -->\": the bucket (bits, rounded up) for this rate (b/s)"));
  FiniteNumber(pAction->add_option("--sigma", pSigma->dSigma,
                                   "\"<- Get Rho\": the rate (b/s, rounded up) for this bucket (bits)"));
  CLI::Option* pFile =
      pAction->add_flag("--file", pSigma->bFile, "\"Generate...\": the table for --rho0, --rho0 + --inc, ... <= --rho1");
  // Exactly one of the group: none or two of them is a parsing error, so the callback never has to
  // rank actions. It counts the options of the group alone, which is why --rho0, --line and the
  // others are added to pCommand.
  pAction->require_option(1);
  // needs() works one way: --rho0 without --file is refused, but --file without --rho0 is accepted
  // and the rate stays 0.0.
  FiniteNumber(pCommand->add_option("--rho0", pSigma->dRho0, "\"Rho0 :\" (b/s)"))->needs(pFile);
  FiniteNumber(pCommand->add_option("--rho1", pSigma->dRho1, "\"Rho1 :\" (b/s)"))->needs(pFile);
  FiniteNumber(pCommand->add_option("--inc", pSigma->dInc, "\"Inc Rho :\" (b/s)"))->needs(pFile);
  pCommand->add_flag("--line", pSigma->bLine, "\"Line format generation\"")->needs(pFile);
  pCommand
      ->add_flag("--yes", pSigma->bYes,
                 "Answer Yes when the .bfr table is the envelope points file itself (without it the file is kept)")
      ->needs(pFile);
  pCommand->callback([&run, pSigma, pCommand] {
    RunOnPointsFile(run, pSigma->strFile,
                    [&](CCliPrompts& prompts, const CEnvelopePoints& ep, const std::string& strBase) {
                      CSigmaPrimeDlg dlg(ep, strBase);
                      // Asks whether the option was typed, not what it holds: dRho is 0.0 both
                      // when --rho is missing and when the user types --rho 0.
                      if (pCommand->count("--rho")) {
                        dlg.mdRho = pSigma->dRho;
                        // This handler gives back no result and takes no prompts, so the body
                        // reports success itself.
                        dlg.OnGetSigma();
                        return true;
                      }
                      if (pCommand->count("--sigma")) {
                        dlg.mdSigma = pSigma->dSigma;
                        return dlg.OnGetRho(prompts);
                      }
                      // Reached only for --file, since the group lets nothing else through once
                      // --rho and --sigma are ruled out.
                      dlg.mdRho0 = pSigma->dRho0;
                      dlg.mdRho1 = pSigma->dRho1;
                      dlg.mdIncRho = pSigma->dInc;
                      dlg.mbLineFormat = pSigma->bLine;
                      dlg.mInput = PointsFileInput(pSigma->strFile);
                      prompts.SetAlwaysYes(pSigma->bYes);
                      return dlg.OnGenerate(prompts);
                    });
  });

  auto pTrace = std::make_shared<SSigmaTraceOptions>();
  CLI::App* pTraceCommand = app.add_subcommand(
      "sigma-trace", "The buttons of \"Sigma(rho) utilities\" on a trace: the largest backlog at a drain rate "
                     "(--rho), the rate for a backlog (--sigma) or the backlog after each sample at a rate "
                     "(--buffer-file, written to the trace's base name + the rate + \".buf\")");
  AddTraceOptions(pTraceCommand, pTrace->trace);
  CLI::Option_group* pTraceAction =
      pTraceCommand->add_option_group("action", "One of --rho, --sigma and --buffer-file");
  FiniteNumber(pTraceAction->add_option("--rho", pTrace->dRho,
                                        "\"Get sigma -->\": the largest backlog (bits) at this rate (b/s)"));
  FiniteNumber(pTraceAction->add_option("--sigma", pTrace->dSigma,
                                        "\"Get Rho -->\": the rate (b/s, rounded up) for this backlog (bits)"));
  // The option is kept because --line and --yes below depend on it. It carries the rate itself, so
  // unlike --file it needs no separate range options.
  CLI::Option* pBuffer = FiniteNumber(pTraceAction->add_option(
      "--buffer-file", pTrace->dBufferRho, "\"Generate\": the buffer time file at this rate (b/s)"));
  pTraceAction->require_option(1);
  pTraceCommand->add_flag("--line", pTrace->bLine, "\"In a line\": all values on one line")->needs(pBuffer);
  pTraceCommand
      ->add_flag("--yes", pTrace->bYes,
                 "Answer Yes when the buffer file is the loaded trace itself (without it the trace is kept)")
      ->needs(pBuffer);
  pTraceCommand->callback([&run, pTrace, pTraceCommand] {
    RunOnTrace(run, pTrace->trace, [&](CCliPrompts& prompts, const TracePtr& pLoaded) {
      CSigmaRhoDlg dlg(pLoaded);
      // The same choice by count as in sigma, but both queries here can fail and pass on their
      // handler's result.
      if (pTraceCommand->count("--rho")) {
        dlg.mdSigmaRho = pTrace->dRho;
        return dlg.OnGetSigma(prompts);
      }
      if (pTraceCommand->count("--sigma")) {
        dlg.mdRhoSigma = pTrace->dSigma;
        return dlg.OnGetRho(prompts);
      }
      // What remains is --buffer-file. The Yes answer is set on this path alone, just before the
      // handler that writes the file.
      dlg.mdFileRho = pTrace->dBufferRho;
      dlg.mbInALine = pTrace->bLine;
      prompts.SetAlwaysYes(pTrace->bYes);
      return dlg.OnGenerate(prompts);
    });
  });
}

}  // namespace tarve::cli
