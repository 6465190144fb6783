// The network parameters a tarve-cli command reads: the settings file the workbench reads at
// start-up, with single values overridden from the command line.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "equations/network_path.h"

namespace tarve::cli {

struct SNetworkOptions {
  std::string strSettings;  // empty: TARVE.ini beside the executable
  std::optional<double> ctot, dtot, etot, m;
  std::optional<uint32_t> hops;
};

// Adds --settings FILE, --ctot, --dtot, --etot, --m and --hops to a subcommand.
void AddNetworkOptions(CLI::App* pCommand, SNetworkOptions& options);

// The path of the network parameters as the workbench holds them after start-up (read from
// the settings file, fields and members made consistent, nothing logged), with the overrides
// given on the command line applied to the members. A settings file that cannot be used
// (CommandSettings) or that gives a total the reader refuses ends the command with its
// message (SCommandFailed).
SNetworkPath NetworkParameters(const SNetworkOptions& options);

}  // namespace tarve::cli
