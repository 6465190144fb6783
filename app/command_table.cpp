// The workbench's registry: the window's own commands, each room's commands and, in the menus
// of the rooms not built yet, their placeholders.
#include <cassert>

#include "admission/ui/admission_commands.h"
#include "app/commands.h"
#include "app/main_frame.h"
#include "envelope/ui/envelope_commands_ui.h"
#include "equations/ui/equations_commands.h"
#include "netsim/ui/netsim_commands.h"
#include "traffic/ui/traffic_commands.h"

namespace tarve {
namespace {

// Shown in their menus and on the toolbar, disabled, until their rooms register them with a
// handler.
void RegisterPendingCommands(CCommandRegistry& registry) {
  using C = ECommand;
  registry.Add({.eId = C::CompositeAggregation, .eMenu = EMenu::Aggregation, .pszText = "Composite Traffic Aggregation",
                .pszPrompt = "Generate a new traffic workload as an aggregation of individual traffic\nTraffic aggregation",
                .pszIconText = "CA"});
  registry.Add({.eId = C::SyntheticAggregation, .eMenu = EMenu::Aggregation, .pszText = "Synthetic Traffic Aggregation",
                .pszPrompt = "Generate a new traffic workload using synthetic expression"});
}

const CCommandRegistry& Registry() {
  static const CCommandRegistry registry = [] {
    CCommandRegistry commands;
    RegisterPendingCommands(commands);
    CMainFrame::RegisterShellCommands(commands);
    RegisterEquationsCommands(commands);
    RegisterTrafficCommands(commands);
    RegisterEnvelopeCommands(commands);
    RegisterAdmissionCommands(commands);
    RegisterNetSimCommands(commands);
    return commands;
  }();
  return registry;
}

}  // namespace

const std::vector<SCommand>& Commands() { return Registry().Commands(); }

const SCommand& CommandOf(ECommand eId) {
  const SCommand* pCommand = Registry().Find(eId);
  assert(pCommand && "every command is registered");
  return pCommand ? *pCommand : Commands().front();
}

}  // namespace tarve
