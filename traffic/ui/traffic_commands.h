// The commands of the traffic room: the Traffic menu's trace commands.
#pragma once

#include "base/command_registry.h"

namespace tarve {

void RegisterTrafficCommands(CCommandRegistry& registry);

}  // namespace tarve
