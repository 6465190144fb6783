// The commands of the equations room: the Network menu.
#pragma once

#include "base/command_registry.h"

namespace tarve {

void RegisterEquationsCommands(CCommandRegistry& registry);

}  // namespace tarve
