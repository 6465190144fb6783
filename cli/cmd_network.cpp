// tarve-cli netparams: the network parameters table of the start of every run.
#include <memory>

#include "base/settings.h"
#include "cli/command_kit.h"
#include "equations/network_params.h"

namespace tarve::cli {

void AddNetworkCommands(CLI::App& app, SRun& run) {
  auto pSettingsFile = std::make_shared<std::string>();
  CLI::App* pNet = app.add_subcommand(
      "netparams", "Print the network parameters table that the workbench logs at start-up");
  pNet->add_option("--settings", *pSettingsFile,
                   "Settings file to read (default: TARVE.ini beside the executable)");
  pNet->callback([&run, pSettingsFile] {
    Run(run, [&](CCliPrompts& prompts) {
      const CSettings settings = CommandSettings(*pSettingsFile, prompts);
      CNetworkParamsDlg params;
      // The table is the one of a good file: a refused total is an error here, not a zero.
      const std::vector<std::string> refused = CNetworkParamsDlg().LoadNetworkSettings(settings);
      for (const auto& strMessage : refused) prompts.MessageBox(strMessage, EIcon::Error);
      if (!refused.empty()) return false;
      params.Create(settings);
      return true;
    });
  });
}

}  // namespace tarve::cli
