// tarve-cli reserve / reserve-trace / reserve-file / shaper / shaper-file: the "Optimal
// reservation...", "IntServ Reservation utilities..." and "Optimal Shaper..." windows in batch.
#include <memory>
#include <string>

#include "cli/command_kit.h"
#include "cli/option_rules.h"
#include "envelope/points/envelope_points_commands.h"
#include "envelope/reservation/optimal_shaper_dlg.h"
#include "envelope/reservation/reservation_dlg.h"

namespace tarve::cli {

namespace {

// Registers the batch forms of the reservation and shaper windows: a single delay on envelope
// points or on a trace, and tables over a range of delays. Parsing fills a shared options struct;
// the callback then passes it to RunOnPoints or RunOnTrace, which supply the loaded input and the
// network path to a body. The body builds a window object, copies the fields across, and returns
// what the button's handler returns. Fields must be set before the handler is called, as it takes
// nothing but the prompts.
struct SReserveOptions {
  std::string strFile;
  SNetworkOptions network;
  double dD = 0.0;
  std::string strMethod = "ep";
  bool bPg = false;
};

// The input is described by trace options instead of a file name. There is no method field,
// because this command has one method, the iterative OnFind.
struct SReserveTraceOptions {
  STraceOptions trace;
  SNetworkOptions network;
  double dD = 0.0;
  bool bPg = false;
};

// Shared by reserve-file and shaper-file. The three delays start at 0.0, but AddSweep makes their
// options required, so those zeros do not reach a window.
struct SFileOptions {
  std::string strFile;
  SNetworkOptions network;
  double dD0 = 0.0, dD1 = 0.0, dIncD = 0.0;
  bool bPg = false;
  bool bLine = false;
  bool bYes = false;
};

// CLI11 keeps the reference and writes through it during parsing, so strFile must live in the
// shared options struct, not in a local of the caller.
void AddVpd(CLI::App* pCommand, std::string& strFile) {
  pCommand->add_option("FILE", strFile, "Envelope points file (.vpd)")->required();
}

// Adds the range, layout and Yes options of the two table commands, so both accept the same
// spelling. The options are bound to fields of options, which must still exist when the command
// line is parsed.
void AddSweep(CLI::App* pCommand, SFileOptions& options) {
  FiniteNumber(pCommand->add_option("--d0", options.dD0, "First delay of the table (s), \"d0 :\"")->required());
  FiniteNumber(pCommand->add_option("--d1", options.dD1, "Last delay of the table (s), \"d1 :\"")->required());
  // The step is signed: --d0 1 --d1 0.5 --inc -0.25 goes down through 1 and 0.75 towards 0.5.
  // Whether the sign fits d0 and d1 is not checked at this point; the three values go to
  // OnGenerateFile as typed.
  FiniteNumber(pCommand
                   ->add_option("--inc", options.dIncD,
                                "Step between delays (s), \"Inc d :\"; negative when d1 < d0 (--inc -0.25)")
                   ->required());
  pCommand->add_flag("--line", options.bLine, "Write the table in line format (\"Line format generation\")");
  pCommand->add_flag("--yes", options.bYes,
                     "Answer Yes when the output is the envelope points file itself (without it the file is kept)");
}

}  // namespace

// Each callback holds its own shared pointer to its options, which keeps them alive after this
// function returns; run is held by reference and must outlive the parsing.
void AddReserveCommands(CLI::App& app, SRun& run) {
  auto pReserve = std::make_shared<SReserveOptions>();
  CLI::App* pCommand = app.add_subcommand(
      "reserve", "The optimal bandwidth reservation for a delay on envelope points, as \"Optimal reservation...\" "
                 "does: \"EP Method\" (--method ep) or \"Iterative\", the interpolation method (--method interp)");
  AddVpd(pCommand, pReserve->strFile);
  FiniteNumber(pCommand->add_option("--delay", pReserve->dD, "The delay D (s), \"D(s) :\"")->required());
  // The check refuses other words while parsing. The callback relies on that: it compares with
  // "interp" alone and treats anything else as the EP method, so a third method needs a change in
  // both places.
  pCommand->add_option("--method", pReserve->strMethod, "ep (EP method, the default) or interp (interpolation)")
      ->check(CLI::IsMember({"ep", "interp"}));
  pCommand->add_flag("--pg", pReserve->bPg, "Use the Parekh and Gallager equation (default: IETF)");
  AddNetworkOptions(pCommand, pReserve->network);
  pCommand->callback([&run, pReserve] {
    RunOnPoints(run, pReserve->strFile, pReserve->network,
                [&](CCliPrompts& prompts, const CEnvelopePoints& ep, const std::string& strBase, const auto& path) {
                  COptimalReservationDlg dlg(ep, strBase, path);
                  dlg.mdD = pReserve->dD;
                  dlg.mbPg = pReserve->bPg;
                  // The method picks the handler, not a field of the window; delay, equation and
                  // path are set the same way for both.
                  return pReserve->strMethod == "interp" ? dlg.OnIterative(prompts) : dlg.OnEPMethod(prompts);
                });
  });

  auto pTrace = std::make_shared<SReserveTraceOptions>();
  CLI::App* pOnTrace = app.add_subcommand(
      "reserve-trace", "The optimal bandwidth reservation for a delay on the trace itself, as \"Find -->\" of "
                       "\"IntServ Reservation utilities...\" does (the iterative method)");
  AddTraceOptions(pOnTrace, pTrace->trace);
  FiniteNumber(pOnTrace->add_option("--delay", pTrace->dD, "The delay D (s), \"D (s) :\"")->required());
  pOnTrace->add_flag("--pg", pTrace->bPg,
                     "Use the Parekh and Gallager equation, as the window always does (without it: IETF)");
  AddNetworkOptions(pOnTrace, pTrace->network);
  pOnTrace->callback([&run, pTrace] {
    RunOnTrace(run, pTrace->trace, pTrace->network,
               [&](CCliPrompts& prompts, const TracePtr& pLoaded, const auto& path) {
                 CIntServOptimalDlg dlg(pLoaded, path);
                 dlg.mdD = pTrace->dD;
                 // The window always uses Parekh and Gallager, but here the equation follows the
                 // flag, so a run without --pg gives the IETF result and can differ from the
                 // window's.
                 dlg.mbPg = pTrace->bPg;
                 // Written as a negated "greater than" so that zero, negative values and NaN all
                 // end here; "mdD <= 0.0" would let NaN through.
                 if (!(dlg.mdD > 0.0)) {
                   // The window does nothing for such a delay; a script is told why.
                   prompts.MessageBox("Please, introduce a delay", EIcon::Warning);
                   return false;
                 }
                 return dlg.OnFind(prompts);
               });
  });

  auto pFile = std::make_shared<SFileOptions>();
  CLI::App* pTable = app.add_subcommand(
      "reserve-file", "The optimal reservation over a range of delays written to BASE + \"rfd\" (BASE: the .vpd path "
                      "without its extension), as \"Generate file\" of \"Optimal reservation...\" does");
  AddVpd(pTable, pFile->strFile);
  AddSweep(pTable, *pFile);
  pTable->add_flag("--pg", pFile->bPg, "Use the Parekh and Gallager equation (default: IETF)");
  AddNetworkOptions(pTable, pFile->network);
  pTable->callback([&run, pFile] {
    RunOnPoints(run, pFile->strFile, pFile->network,
                [&](CCliPrompts& prompts, const CEnvelopePoints& ep, const std::string& strBase, const auto& path) {
                  COptimalReservationDlg dlg(ep, strBase, path);
                  dlg.mbPg = pFile->bPg;
                  // One statement made of three assignments joined by commas. They set the range
                  // in place of the single mdD that reserve uses.
                  dlg.mdD0 = pFile->dD0, dlg.mdD1 = pFile->dD1, dlg.mdIncD = pFile->dIncD;
                  dlg.mbLineFormat = pFile->bLine;
                  // Tells the window which file the points came from, so this and the Yes answer
                  // below both have to be in place before OnGenerateFile.
                  dlg.mInput = PointsFileInput(pFile->strFile);
                  prompts.SetAlwaysYes(pFile->bYes);
                  return dlg.OnGenerateFile(prompts);
                });
  });

  // Reuses the struct of reserve in a separate instance. This command offers neither --method nor
  // --pg, and its callback reads just the file, the network and the delay.
  auto pShaper = std::make_shared<SReserveOptions>();
  CLI::App* pShaperCommand = app.add_subcommand(
      "shaper", "The optimal shaper reservation for a delay (network bucket 0), as \"Optimal Shaper\" of "
                "\"Optimal Shaper...\" does");
  AddVpd(pShaperCommand, pShaper->strFile);
  FiniteNumber(pShaperCommand->add_option("--delay", pShaper->dD, "The delay D (s), \"D(s) :\"")->required());
  AddNetworkOptions(pShaperCommand, pShaper->network);
  pShaperCommand->callback([&run, pShaper] {
    RunOnPoints(run, pShaper->strFile, pShaper->network,
                [&](CCliPrompts& prompts, const CEnvelopePoints& ep, const std::string& strBase, const auto& path) {
                  COptimalShaperDlg dlg(ep, strBase, path);
                  dlg.mdD = pShaper->dD;
                  return dlg.OnOptimalShaper(prompts);
                });
  });

  // Its own instance of the sweep options, so values typed for reserve-file and shaper-file cannot
  // mix. There is no --pg here, and bPg is not passed on.
  auto pShaperFile = std::make_shared<SFileOptions>();
  CLI::App* pShaperTable = app.add_subcommand(
      "shaper-file", "The optimal shaper reservation over a range of delays written to BASE + \"sfd\", as "
                     "\"Generate file\" of \"Optimal Shaper...\" does");
  AddVpd(pShaperTable, pShaperFile->strFile);
  AddSweep(pShaperTable, *pShaperFile);
  AddNetworkOptions(pShaperTable, pShaperFile->network);
  pShaperTable->callback([&run, pShaperFile] {
    RunOnPoints(run, pShaperFile->strFile, pShaperFile->network,
                [&](CCliPrompts& prompts, const CEnvelopePoints& ep, const std::string& strBase, const auto& path) {
                  COptimalShaperDlg dlg(ep, strBase, path);
                  dlg.mdD0 = pShaperFile->dD0, dlg.mdD1 = pShaperFile->dD1, dlg.mdIncD = pShaperFile->dIncD;
                  dlg.mbLineFormat = pShaperFile->bLine;
                  dlg.mInput = PointsFileInput(pShaperFile->strFile);
                  prompts.SetAlwaysYes(pShaperFile->bYes);
                  return dlg.OnGenerateFile(prompts);
                });
  });
}

}  // namespace tarve::cli
