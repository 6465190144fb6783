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
// "equations intserv" and "equations diffserv".
void AddEquationsCommands(CLI::App& app, SRun& run);
// "sigma" (on a .vpd file) and "sigma-trace" (on a trace).
void AddSigmaCommands(CLI::App& app, SRun& run);
// "ple", "segments", "envfun" and "backup" (on a .vpd file).
void AddPiecewiseCommands(CLI::App& app, SRun& run);
// "reserve", "reserve-trace", "reserve-file", "shaper" and "shaper-file".
void AddReserveCommands(CLI::App& app, SRun& run);
// "ef", "ef-file" and "ef-seq" (DiffServ EF on a trace).
void AddEfCommands(CLI::App& app, SRun& run);
// "reduce-for-delay" and "shaper-opt" (the "&In&Beta" windows).
void AddExperimentalCommands(CLI::App& app, SRun& run);
// "buffer-opt" ("Buffer optimisation in the nodes").
void AddBufferCommands(CLI::App& app, SRun& run);
// "workload show" and "load prepare" (the workload of the admission tests).
void AddWorkloadCommands(CLI::App& app, SRun& run);
// "evaluate" ("Evaluate Admission Tests").
void AddEvaluateCommands(CLI::App& app, SRun& run);
// "admission-sim" and "admission-merge".
void AddAdmissionSimCommands(CLI::App& app, SRun& run);
// "aggregate" and "synthetic" (the traffic aggregation windows).
void AddAggregateCommands(CLI::App& app, SRun& run);
// "netsim" (a network description file, "Net Simulation").
void AddNetSimCommands(CLI::App& app, SRun& run);

}  // namespace tarve::cli
