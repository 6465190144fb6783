/*
 * Registers the three commands of the Network menu, each with its texts and a handler that gets
 * the run state when the command is invoked. The first handler shows a window that already exists
 * in the run state; the two equation handlers build a modal window, run it and return once it is
 * closed.
 */
#include "equations/ui/equations_commands.h"

#include "base/ui/run_state.h"
#include "equations/network_params.h"
#include "equations/ui/diffserv_eq_window.h"
#include "equations/ui/intserv_eq_window.h"
#include "equations/ui/network_params_window.h"

namespace tarve {

void RegisterEquationsCommands(CCommandRegistry& registry) {
  using C = ECommand;
  const EMenu NETWORK = EMenu::Network;
  // run.pNetworkParamsWnd must already point to the window when this handler runs.
  registry.Add({.eId = C::NetworkParameters, .eMenu = NETWORK, .pszText = "Network Parameters",
                .pszPrompt = "Dialog to introduce network parameters.\nNetwork Parameters dialog", .pszIconText = "NP",
                .handler = [](SRunState& run) { run.pNetworkParamsWnd->ShowParameters(); }});
  registry.Add({.eId = C::IntServEquations, .eMenu = NETWORK, .pszText = "IntServ Delay equations...",
                .pszPrompt = "Calculus of bandwidth reservation and delay for Integrated Services Networks\n"
                             "Delay equations dialog",
                .handler = [](SRunState& run) { RunIntServEqWindow(run.pParent, run.networkParams, run.pPrompts); }});
  registry.Add({.eId = C::DiffServEquations, .eMenu = NETWORK, .pszText = "DiffServ Delay equations",
                .pszPrompt = "Calculus of bandwidth reservation and delay for Differentiated Services Networks\n"
                             "DiffServ Delay equations dialog",
                .handler = [](SRunState& run) { RunDiffServEqWindow(run.pParent, run.networkParams, run.pPrompts); }});
}

}  // namespace tarve
