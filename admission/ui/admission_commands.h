// The commands of the admission room: the Schedulability menu.
#pragma once

#include "base/command_registry.h"

namespace tarve {

void RegisterAdmissionCommands(CCommandRegistry& registry);

}  // namespace tarve
