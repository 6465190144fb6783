/*
 * Adds the two aggregation commands to the registry; each handler opens its modal window with the
 * parent and prompts taken from the run and returns when that window closes.
 */
#include "aggregation/ui/aggregation_commands.h"

#include "aggregation/ui/composite_aggregate_window.h"
#include "aggregation/ui/synthetic_aggregate_window.h"
#include "base/ui/run_state.h"

namespace tarve {

// Both windows are modal and live for one command; they need nothing of the run.
void RegisterAggregationCommands(CCommandRegistry& registry) {
  registry.Add({.eId = ECommand::CompositeAggregation, .eMenu = EMenu::Aggregation,
                .pszText = "Composite Traffic Aggregation",
                .pszPrompt = "Generate a new traffic workload as an aggregation of individual traffic\nTraffic aggregation",
                .pszIconText = "CA",
                .handler = [](SRunState& run) { RunCompositeAggregateWindow(run.pParent, run.pPrompts); }});
  // This entry names no pszIconText, so that member keeps its default; designated initialisers
  // must follow the struct's member order.
  registry.Add({.eId = ECommand::SyntheticAggregation, .eMenu = EMenu::Aggregation,
                .pszText = "Synthetic Traffic Aggregation",
                .pszPrompt = "Generate a new traffic workload using synthetic expression",
                .handler = [](SRunState& run) { RunSyntheticAggregateWindow(run.pParent, run.pPrompts); }});
}

}  // namespace tarve
