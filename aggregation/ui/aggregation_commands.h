// The commands of the aggregation room: the Aggregation menu.
#pragma once

#include "base/command_registry.h"

namespace tarve {

void RegisterAggregationCommands(CCommandRegistry& registry);

}  // namespace tarve
