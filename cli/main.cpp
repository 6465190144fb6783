// tarve-cli: the workbench's tools in batch, with the same log lines and files.
#include <cstdio>
#include <string>
#include <utility>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/help_format.h"
#include "cli/option_rules.h"

namespace {

using namespace tarve::cli;

// The section of each command in the command list of --help. CLI11 shows the sections in the
// order of their first commands, so the commands are added in the order of this table.
constexpr std::pair<const char*, const char*> COMMAND_GROUPS[] = {
    {"trace", "Traces"},
    {"sigma-trace", "Traces"},
    {"envelope", "Envelope points"},
    {"sigma", "Envelope points"},
    {"ple", "Envelope points"},
    {"segments", "Envelope points"},
    {"envfun", "Envelope points"},
    {"reserve", "IntServ reservation"},
    {"reserve-trace", "IntServ reservation"},
    {"reserve-file", "IntServ reservation"},
    {"shaper", "IntServ reservation"},
    {"shaper-file", "IntServ reservation"},
    {"backup", "IntServ reservation"},
    {"ef", "DiffServ EF reservation"},
    {"ef-file", "DiffServ EF reservation"},
    {"ef-seq", "DiffServ EF reservation"},
    {"buffer-opt", "Node tools"},
    {"reduce-for-delay", "Beta tools"},
    {"shaper-opt", "Beta tools"},
    {"netparams", "Network parameters and equations"},
    {"equations", "Network parameters and equations"},
    {"workload", "Admission control"},
    {"load", "Admission control"},
    {"evaluate", "Admission control"},
    {"admission-sim", "Admission control"},
    {"admission-merge", "Admission control"},
    {"netsim", "Network simulation"},
    {"netsim-merge", "Network simulation"},
};

void GroupCommands(CLI::App& app) {
  for (const auto& [pszName, pszGroup] : COMMAND_GROUPS) {
    CLI::App* pCommand = app.get_subcommand(pszName);
    pCommand->group(pszGroup);
  }
}

// The names of the commands of an app, separated by ", ".
std::string CommandNames(CLI::App* pApp) {
  std::string strNames;
  for (const CLI::App* pSub : pApp->get_subcommands({})) {
    if (pSub->get_name().empty()) continue;
    if (!strNames.empty()) strNames += ", ";
    strNames += pSub->get_name();
  }
  return strNames;
}

// When a command that needs a subcommand got none: the word given in its place (if any) and
// the commands that exist there. False for any other usage error.
bool ReportMissingCommand(CLI::App& app) {
  CLI::App* pApp = &app;
  std::string strPath = "tarve-cli";
  while (!pApp->get_subcommands().empty()) {
    pApp = pApp->get_subcommands().front();
    strPath += " " + pApp->get_name();
  }
  // A group of options is a subcommand without a name, not a command.
  if (pApp->get_subcommands([](CLI::App* pSub) { return !pSub->get_name().empty(); }).empty()) return false;
  // A word no command takes falls through to the top.
  std::string strWord;
  for (const std::string& strItem : app.remaining(true))
    if (!strItem.empty() && strItem[0] != '-') {
      strWord = strItem;
      break;
    }
  const std::string strText =
      strWord.empty() ? strPath + " needs a command: " + CommandNames(pApp)
                      : strPath + " has no command \"" + strWord + "\"; its commands are: " + CommandNames(pApp);
  std::fflush(stdout);
  std::fprintf(stderr, "%sRun with --help for more information.\n",
               WrapText(strText, 0, 2, HELP_COLUMNS).c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "TARVE in batch: characterise traffic traces and dimension QoS reservations.\n"
      "Every command logs the lines the workbench logs (on stdout) and writes the same files."};
  app.name("tarve-cli");
  UseHelpFormatter(app);
  app.failure_message(UsageErrorText);
  SRun run;
  app.add_flag("--no-time", run.bNoTime, "Print log lines without their \"[HH:MM:SS.mmm] \" time prefix");
  app.require_subcommand(1);
  app.fallthrough();
  AddTraceCommands(app, run);
  AddTraceToolCommands(app, run);
  AddEnvelopeCommands(app, run);
  AddSigmaCommands(app, run);
  AddPiecewiseCommands(app, run);
  AddReserveCommands(app, run);
  AddEfCommands(app, run);
  AddBufferCommands(app, run);
  AddExperimentalCommands(app, run);
  AddNetworkCommands(app, run);
  AddEquationsCommands(app, run);
  AddWorkloadCommands(app, run);
  AddEvaluateCommands(app, run);
  AddAdmissionSimCommands(app, run);
  AddNetSimCommands(app, run);
  GroupCommands(app);
  app.parse_complete_callback([&run] { InstallStdoutLog(!run.bNoTime); });
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::RequiredError& e) {
    if (!ReportMissingCommand(app)) app.exit(e);
    return 2;
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return 2;
  } catch (const SCommandFailed&) {
    std::fflush(stdout);
    return 1;
  }
  std::fflush(stdout);
  return run.iStatus;
}
