// tarve-cli: the workbench's tools in batch, with the same log lines and files.
#include <cstdio>

#include "cli/cli_support.h"
#include "cli/commands.h"

int main(int argc, char** argv) {
  using namespace tarve::cli;
  CLI::App app{
      "TARVE in batch: characterise traffic traces and dimension QoS reservations.\n"
      "Every command logs the lines the workbench logs (on stdout) and writes the same files."};
  app.name("tarve-cli");
  SRun run;
  app.add_flag("--no-time", run.bNoTime, "Print log lines without their \"[HH:MM:SS.mmm] \" time prefix");
  app.require_subcommand(1);
  app.fallthrough();
  AddTraceCommands(app, run);
  AddTraceToolCommands(app, run);
  AddEnvelopeCommands(app, run);
  AddNetworkCommands(app, run);
  AddEquationsCommands(app, run);
  AddSigmaCommands(app, run);
  AddPiecewiseCommands(app, run);
  AddReserveCommands(app, run);
  AddBufferCommands(app, run);
  AddEfCommands(app, run);
  AddExperimentalCommands(app, run);
  app.parse_complete_callback([&run] { InstallStdoutLog(!run.bNoTime); });
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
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
