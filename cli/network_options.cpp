#include "cli/network_options.h"

#include "base/numbers.h"
#include "base/settings.h"
#include "cli/cli_support.h"
#include "cli/option_rules.h"
#include "equations/network_params.h"

namespace tarve::cli {

void AddNetworkOptions(CLI::App* pCommand, SNetworkOptions& options) {
  pCommand->add_option("--settings", options.strSettings,
                       "Settings file to read the network parameters from (default: TARVE.ini beside the "
                       "executable)");
  // No total is built from an infinity or a NaN.
  FiniteNumber(pCommand->add_option("--ctot", options.ctot, "Ctot, the rate-dependent error term of the path (bits)"));
  FiniteNumber(pCommand->add_option("--dtot", options.dtot, "Dtot, the rate-independent error term of the path (s)"));
  FiniteNumber(pCommand->add_option("--etot", options.etot, "Etot, the total latency of the path for EF (s)"));
  FiniteNumber(pCommand->add_option("--m", options.m, "M, the maximum packet size (bits)"));
  WholeNumber(pCommand->add_option("--hops", options.hops, "Hops, the number of nodes of the path"));
}

SNetworkPath NetworkParameters(const SNetworkOptions& options) {
  CCliPrompts prompts;
  // As at start-up, without the table in the log; a total the file gives wrong ends the
  // command rather than computing with 0 in its place.
  std::vector<std::string> refused;
  SNetworkPath path = NetworkPathFromSettings(CommandSettings(options.strSettings, prompts), refused);
  for (const auto& strMessage : refused) prompts.MessageBox(strMessage, EIcon::Error);
  if (!refused.empty()) throw SCommandFailed{};
  if (options.ctot) path.dCtot = *options.ctot;
  if (options.dtot) path.dDtot = *options.dtot;
  if (options.etot) path.dEtot = *options.etot;
  if (options.m) path.uM = TruncU32(*options.m);
  if (options.hops) path.uHops = *options.hops;
  return path;
}

}  // namespace tarve::cli
