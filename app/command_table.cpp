// The workbench's registry: the window's own commands and each room's commands.
#include <cassert>

#include "admission/ui/admission_commands.h"
#include "aggregation/ui/aggregation_commands.h"
#include "app/commands.h"
#include "app/main_frame.h"
#include "envelope/ui/envelope_commands_ui.h"
#include "equations/ui/equations_commands.h"
#include "netsim/ui/netsim_commands.h"
#include "traffic/ui/traffic_commands.h"

namespace tarve {
namespace {

// The registry is built on the first call and kept until the program ends, so it does not depend
// on the order in which other files' statics are initialised. A new room needs its register call
// in this lambda.
const CCommandRegistry& Registry() {
  static const CCommandRegistry registry = [] {
    CCommandRegistry commands;
    CMainFrame::RegisterShellCommands(commands);
    RegisterEquationsCommands(commands);
    RegisterTrafficCommands(commands);
    RegisterEnvelopeCommands(commands);
    RegisterAdmissionCommands(commands);
    RegisterAggregationCommands(commands);
    RegisterNetSimCommands(commands);
    return commands;
  }();
  return registry;
}

}  // namespace

const std::vector<SCommand>& Commands() { return Registry().Commands(); }

const SCommand& CommandOf(ECommand eId) {
  // An id that was not registered stops a debug build at the assert; with NDEBUG the first command
  // is returned instead, so callers need no null check.
  const SCommand* pCommand = Registry().Find(eId);
  assert(pCommand && "every command is registered");
  return pCommand ? *pCommand : Commands().front();
}

}  // namespace tarve
