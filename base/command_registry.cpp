/*
 * Keeps the commands in one vector sorted by id, which is also menu order. Add and Find locate a
 * row by the same binary search, so the order must hold after every insertion. IsConditionMet
 * stands apart and depends only on its arguments.
 */
#include "base/command_registry.h"

#include <algorithm>

namespace tarve {

bool IsConditionMet(ECondition eCondition, const SCommandState& s) {
  switch (eCondition) {
    case ECondition::Always: return true;
    case ECondition::TraceLoaded: return s.bTraceLoaded;
    case ECondition::TraceAsBandwidth: return s.bTraceLoaded && s.bTraceAsBandwidth;
    case ECondition::TraceAsFrames: return s.bTraceLoaded && !s.bTraceAsBandwidth;
    case ECondition::TraceAndNetworkParams: return s.bTraceLoaded && s.bNetworkParamsWindow;
    case ECondition::EnvelopePoints: return s.bEnvelopePoints;
    case ECondition::WorkloadWindow: return s.bWorkloadWindow;
    case ECondition::CanUndo: return s.bCanUndo;
    case ECondition::HasSelection: return s.bHasSelection;
    case ECondition::CanPaste: return s.bCanPaste;
  }
  // A value outside the enumeration counts as not met.
  return false;
}

bool CCommandRegistry::Add(SCommand command) {
  // Both flags are derived before the duplicate test below, which relies on bWired; values set by
  // the caller are overwritten.
  command.bWired = static_cast<bool>(command.handler);
  command.bCheckable = static_cast<bool>(command.isChecked);
  auto it = std::lower_bound(mCommands.begin(), mCommands.end(), command.eId,
                             [](const SCommand& row, ECommand eId) { return row.eId < eId; });
  if (it != mCommands.end() && it->eId == command.eId) {
    if (it->bWired || !command.bWired) return false;
    *it = std::move(command);
    return true;
  }
  // Inserting moves rows, so a pointer from an earlier Find may no longer be valid.
  mCommands.insert(it, std::move(command));
  return true;
}

const SCommand* CCommandRegistry::Find(ECommand eId) const {
  auto it = std::lower_bound(mCommands.begin(), mCommands.end(), eId,
                             [](const SCommand& row, ECommand e) { return row.eId < e; });
  return it != mCommands.end() && it->eId == eId ? &*it : nullptr;
}

}  // namespace tarve
