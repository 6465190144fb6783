// The subcommands of tarve-cli. Each Add* function registers its subcommands on the app; a
// subcommand's callback sets the exit status (0 done, 1 failed with the message on stderr).
#pragma once

#include <CLI/CLI.hpp>

namespace tarve::cli {

struct SRun {
  bool bNoTime = false;
  int iStatus = 0;
};

void AddTraceCommands(CLI::App& app, SRun& run);
// Under "trace": cumulative, bandwidth, frames, histogram, reduce, shape.
void AddTraceToolCommands(CLI::App& app, SRun& run);
void AddNetworkCommands(CLI::App& app, SRun& run);
// "envelope points", "envelope show" and "trace empirical" (after AddTraceCommands).
void AddEnvelopeCommands(CLI::App& app, SRun& run);

}  // namespace tarve::cli
