// tarve-cli ple / segments / envfun / backup: "Piecewise Linear Envelope", "Reduce Segments ",
// "Generate Envelope Function" and "Backup reservation" on the envelope points of a .vpd file.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "base/format.h"
#include "cli/command_kit.h"
#include "cli/option_rules.h"
#include "envelope/reservation/backup_reservation.h"
#include "envelope/points/envelope_points_commands.h"
#include "envelope/piecewise/envelope_function.h"
#include "envelope/points/envelope_points.h"
#include "envelope/piecewise/piecewise_dlg.h"

namespace tarve::cli {

namespace {

// Registers four subcommands that turn the envelope points of a .vpd file into a derived file.
// Registration only binds options to a heap-allocated struct; the work waits in a callback that
// CLI11 runs once the command line is parsed. There RunOnPointsFile hands the points and the
// output base to a body, which copies the options into a window object, sets the Yes answer and
// returns the bool of the button's handler. ple calls a free function instead of a window, and
// segments goes through two handlers in a fixed order.
constexpr const char* YES_HELP =
    "Answer Yes when the output is the envelope points file itself (without it the file is kept)";

// For video.vpd the base is "video.", so ple writes video.PLE. A points file that is itself named
// video.PLE would be its own output, the case that --yes is about.
constexpr const char* BASE_HELP = "BASE being the .vpd path up to and including its last dot";

struct SPleOptions {
  std::string strFile;
  bool bLine = false;
  bool bYes = false;
};

struct SSegmentsOptions {
  std::string strFile;
  uint32_t uSegments = 0;
  bool bYes = false;
};

// The three times are optional because 0 is a value a user may type: an empty optional means "keep
// what the window computed from the points", which a plain 0.0 could not express.
struct SEnvFunOptions {
  std::string strFile;
  std::optional<double> t0, t1, inc;
  bool bYes = false;
};

// Plain doubles here, unlike envfun: a value that is not typed still reaches the window as the
// default below, 0.5 for the reduction and 0.0 for the rest.
struct SBackupOptions {
  std::string strFile;
  double dD0 = 0.0, dD1 = 0.0, dInc = 0.0, dReduction = 0.5, dPhi = 0.0;
  SNetworkOptions network;
  bool bYes = false;
};

}  // namespace

// The option structs are shared pointers captured by value, since the callbacks run after this
// function has returned and its locals are gone. run is captured by reference, so it must outlive
// the parsing of app.
void AddPiecewiseCommands(CLI::App& app, SRun& run) {
  auto pPle = std::make_shared<SPleOptions>();
  CLI::App* pPleCommand = app.add_subcommand(
      "ple", std::string("\"Piecewise Linear Envelope\": the segments (rho, sigma) of the envelope points of a .vpd "
                         "file, written to BASE + \"PLE\", ") + BASE_HELP);
  pPleCommand->add_option("FILE", pPle->strFile, "Envelope points file (.vpd)")->required();
  pPleCommand->add_flag("--line", pPle->bLine,
                        "\"Write data in one line\" is on (it changes only the confirmation, not the file)");
  pPleCommand->add_flag("--yes", pPle->bYes, YES_HELP);
  pPleCommand->callback([&run, pPle] {
    RunOnPointsFile(run, pPle->strFile,
                    [&](CCliPrompts& prompts, const CEnvelopePoints& ep, const std::string& strBase) {
                      // Must come before the write, because the question about replacing the
                      // points file is asked from inside it.
                      prompts.SetAlwaysYes(pPle->bYes);
                      return WritePiecewiseLinearEnvelope(prompts, ep, strBase, pPle->bLine,
                                                          PointsFileInput(pPle->strFile));
                    });
  });

  auto pSegments = std::make_shared<SSegmentsOptions>();
  CLI::App* pSegCommand = app.add_subcommand(
      "segments", std::string("\"Reduce Segments \": reduce the piecewise linear envelope of a .vpd file to "
                              "--segments segments (\"Reduce Segments...\"), print the reduced list and write it "
                              "to BASE + \"PLR\" (\"Write Segments...\"), ") + BASE_HELP);
  pSegCommand->add_option("FILE", pSegments->strFile, "Envelope points file (.vpd)")->required();
  // 1 reaches the window's own refusal; the points' count is known once the file is read.
  // --m, the count's first spelling, is M, the packet size, everywhere else: it stays hidden.
  CLI::Option* pCount = pSegCommand
                            ->add_option("--segments", pSegments->uSegments,
                                         "\"Segments :\", from 2 to the number of points minus 1")
                            ->required();
  // A range check belongs to one option object, so the hidden spelling needs its own; checking
  // pCount alone would let --m take a count outside the limits.
  for (CLI::Option* pSpelling : {pCount, HiddenAlias(pSegCommand, pCount, "--m", pSegments->uSegments)})
    WholeNumber(pSpelling, 1, MAX_ENVELOPE_POINTS - 1);
  pSegCommand->add_flag("--yes", pSegments->bYes, YES_HELP);
  pSegCommand->callback([&run, pSegments] {
    RunOnPointsFile(
        run, pSegments->strFile, [&](CCliPrompts& prompts, const CEnvelopePoints& ep, const std::string& strBase) {
          CReduceSegmentsDlg dlg(ep, strBase);
          dlg.muSegments = pSegments->uSegments;
          dlg.mInput = PointsFileInput(pSegments->strFile);
          prompts.SetAlwaysYes(pSegments->bYes);
          // The fallback message is added only when the window reported nothing itself, so its own
          // refusal is not followed by a second reason. Ten points give "at most 9 segments"; zero
          // points are handled apart because 0 - 1 on an unsigned count would wrap to a huge
          // number.
          if (!dlg.OnReduceSegments(prompts)) {
            // The window stays silent when the points cannot give so many segments; here the
            // failure needs its reason.
            if (!prompts.HadError() && prompts.Messages().empty())
              prompts.MessageBox(
                  Format("The envelope points have %u points: they can be reduced to at most %u segments",
                         ep.muNumPoints, ep.muNumPoints > 0 ? ep.muNumPoints - 1 : 0),
                  EIcon::Error);
            // Leaves before the table and the write, so a failed reduction prints no rows and does
            // not reach the .PLR file.
            return false;
          }
          std::fflush(stdout);
          std::printf(" i    rho(b/s)      sigma(b/s)\n");
          for (const auto& row : dlg.ReducedRows())
            std::printf("%s  %s  %s\n", row[0].c_str(), row[1].c_str(), row[2].c_str());
          // Pushes the table out of the buffer before OnWriteSegments starts, so that it stays
          // ahead of whatever that step reports through another stream.
          std::fflush(stdout);
          // Takes no rows as argument: it works on the reduction held by this same dlg, so it has
          // to follow a successful OnReduceSegments.
          return dlg.OnWriteSegments(prompts);
        });
  });

  auto pEnvFun = std::make_shared<SEnvFunOptions>();
  CLI::App* pEnvCommand = app.add_subcommand(
      "envfun", std::string("\"Generate Envelope Function\": the piecewise linear envelope of a .vpd file at t0, "
                            "t0 + Inc t, ... <= t1, written to BASE + \"eft\", ") + BASE_HELP);
  pEnvCommand->add_option("FILE", pEnvFun->strFile, "Envelope points file (.vpd)")->required();
  FiniteNumber(pEnvCommand->add_option("--t0", pEnvFun->t0, "\"t0(s) :\" (default 0)"));
  FiniteNumber(
      pEnvCommand->add_option("--t1", pEnvFun->t1, "\"t1(s) :\" (default: the window length of the last point)"));
  FiniteNumber(
      pEnvCommand->add_option("--inc", pEnvFun->inc, "\"Inc t (s):\" (default: t1 / 100 of the default t1)"));
  pEnvCommand->add_flag("--yes", pEnvFun->bYes, YES_HELP);
  pEnvCommand->callback([&run, pEnvFun] {
    RunOnPointsFile(run, pEnvFun->strFile,
                    [&](CCliPrompts& prompts, const CEnvelopePoints& ep, const std::string& strBase) {
                      CEnvelopeFunctionDlg dlg(ep, strBase);
                      // Overrides a constructor default only when the option was typed. Going by
                      // the defaults in the help, a last window of 10 s gives t1 = 10 and Inc t =
                      // 0.1; --t1 2 alone then keeps the step of 0.1, it does not become 0.02.
                      if (pEnvFun->t0) dlg.mdT0 = *pEnvFun->t0;
                      if (pEnvFun->t1) dlg.mdT1 = *pEnvFun->t1;
                      if (pEnvFun->inc) dlg.mdIncT = *pEnvFun->inc;
                      dlg.mInput = PointsFileInput(pEnvFun->strFile);
                      prompts.SetAlwaysYes(pEnvFun->bYes);
                      return dlg.OnGenerateFile(prompts);
                    });
  });

  auto pBackup = std::make_shared<SBackupOptions>();
  CLI::App* pBackupCommand = app.add_subcommand(
      "backup", std::string("\"Backup reservation\": primary and backup reservations (Parekh-Gallager, EP method "
                            "with the burst-free fallback) for d = d0, d0 + Inc d, ... <= d1, written to BASE + "
                            "\"rfb\", ") + BASE_HELP);
  pBackupCommand->add_option("FILE", pBackup->strFile, "Envelope points file (.vpd)")->required();
  FiniteNumber(pBackupCommand->add_option("--d0", pBackup->dD0, "\"d0 :\" (s)"));
  FiniteNumber(pBackupCommand->add_option("--d1", pBackup->dD1, "\"d1 :\" (s)"));
  FiniteNumber(pBackupCommand->add_option("--inc", pBackup->dInc, "\"Inc d :\" (s)"));
  // With the default of 0.5, a delay d of 0.2 s gives a reduced delay d' of 0.1 s.
  FiniteNumber(pBackupCommand->add_option("--reduction", pBackup->dReduction, "\"Reduction (d'=R*d)\" (default 0.5)"));
  FiniteNumber(pBackupCommand->add_option("--phi", pBackup->dPhi, "\"Phi\", the share of R' counted (default 0)"));
  pBackupCommand->add_flag("--yes", pBackup->bYes, YES_HELP);
  AddNetworkOptions(pBackupCommand, pBackup->network);
  // Uses the RunOnPointsFile overload that also takes the network options and passes the body a
  // fourth argument, the path the window needs. AddNetworkOptions above must fill the same struct
  // that is handed over here.
  pBackupCommand->callback([&run, pBackup] {
    RunOnPointsFile(
        run, pBackup->strFile, pBackup->network,
        [&](CCliPrompts& prompts, const CEnvelopePoints& ep, const std::string& strBase, const auto& path) {
          CBackupReservationDlg dlg(ep, strBase, path);
          dlg.mdD0 = pBackup->dD0;
          dlg.mdD1 = pBackup->dD1;
          dlg.mdIncD = pBackup->dInc;
          dlg.mdReduction = pBackup->dReduction;
          dlg.mdPhi = pBackup->dPhi;
          dlg.mInput = PointsFileInput(pBackup->strFile);
          prompts.SetAlwaysYes(pBackup->bYes);
          return dlg.OnGenerateFile(prompts);
        });
  });
}

}  // namespace tarve::cli
