// The commands of the envelope room: the EnvelopePoints and InBeta menus and the Traffic
// menu's envelope and reservation tools.
#pragma once

#include "base/command_registry.h"

namespace tarve {

void RegisterEnvelopeCommands(CCommandRegistry& registry);

}  // namespace tarve
