// The commands of the network simulator room: "Net&Simulation" in the menu bar.
#pragma once

#include "base/command_registry.h"

namespace tarve {

void RegisterNetSimCommands(CCommandRegistry& registry);

}  // namespace tarve
