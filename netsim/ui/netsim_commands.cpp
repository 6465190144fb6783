#include "netsim/ui/netsim_commands.h"

#include <thread>

#include "base/log.h"
#include "base/settings.h"
#include "base/ui/run_state.h"
#include "netsim/net_run.h"
#include "netsim/ui/net_sim_window.h"

namespace tarve {

namespace {

constexpr const char* NETWORK_FILTER = "Network definition (*.net)|*.net|All Files (*.*)|*.*||";

// Every use opens a new window on the chosen network file and starts its simulation there.
void OnNetSimulation(SRunState& run) {
  const std::optional<std::string> path = run.prompts.OpenFile(NETWORK_FILTER);
  if (!path) return;
  run.strBaseName = *path;
  LogLine("");
  LogMessage("Network simulation  %s...", path->c_str());
  // A sweep's runs go on every core.
  auto* pWindow = new CNetSimWindow(run.pParent, run.pPrompts, NetSimSeedSetting(AppSettings()),
                                    std::thread::hardware_concurrency());
  pWindow->show();
  pWindow->StartNetworkSimulation(*path);
}

}  // namespace

void RegisterNetSimCommands(CCommandRegistry& registry) {
  registry.Add({.eId = ECommand::NetSimulation, .eMenu = EMenu::NetSimulation, .pszText = "Net&Simulation",
                .pszPrompt = "Start simulation of a network.\nStart network simulation", .pszIconText = "NS",
                .handler = OnNetSimulation});
}

}  // namespace tarve
