/*
 * Supplies the fixed tables from which the main window lays out its menu bar and toolbar, plus two
 * small conversions, for prompts and for X11 modifier masks. The tables only say what stands
 * where; the texts, icons and handlers of the commands come from the command registry, matched by
 * id. Both tables are built on first use and shared by later callers.
 */
#include "app/commands.h"

namespace tarve {

const std::vector<SMenu>& Menus() {
  static const std::vector<SMenu> menus = {
      {EMenu::File, "&File"},
      {EMenu::Edit, "&Edit"},
      {EMenu::Network, "&Network"},
      {EMenu::Traffic, "&Traffic"},
      {EMenu::EnvelopePoints, "Envelope&Points"},
      {EMenu::Schedulability, "&Schedubality"},
      {EMenu::Aggregation, "&Aggregation"},
      {EMenu::NetSimulation, "Net&Simulation"},
      {EMenu::InBeta, "&In&Beta"},
      {EMenu::Window, "&Window"},
      {EMenu::Help, "&Help"},
  };
  return menus;
}

const std::vector<SToolbarEntry>& ToolbarEntries() {
  using C = ECommand;
  // The command of a bar is only a filler, so readers must test bSeparator before they use
  // eCommand.
  constexpr SToolbarEntry bar{true, C::FilePrint};
  static const std::vector<SToolbarEntry> entries = {
      {false, C::NetworkParameters}, bar,
      {false, C::ReadTraffic}, {false, C::TrafficInformation}, bar,
      {false, C::SigmaRhoUtilities}, {false, C::IntServReservation}, {false, C::DiffServEfUtilities},
      {false, C::CalculateHistogram}, bar,
      {false, C::GenerateEnvelopePoints}, {false, C::ReadEnvelopePoints}, {false, C::SigmaPrimeRhoUtilities},
      {false, C::OptimalReservation}, bar,
      {false, C::CompositeAggregation}, bar,
      {false, C::WorkloadDefinition}, {false, C::AdmissionTestSimulation}, bar,
      {false, C::NetSimulation}, bar,
      {false, C::EditCut}, {false, C::EditCopy}, {false, C::EditPaste}, bar,
      {false, C::FilePrint}, {false, C::AppAbout},
  };
  return entries;
}

SPromptParts SplitPrompt(const std::string& strPrompt) {
  // "\nAbout" gives an empty status text and the tool tip "About".
  size_t uBreak = strPrompt.find('\n');
  if (uBreak == std::string::npos) return {strPrompt, {}};
  return {strPrompt.substr(0, uBreak), strPrompt.substr(uBreak + 1)};
}

SLockState LockStateFromX11Modifiers(uint32_t uModifiers) {
  // A mask of 0x12 has both bits set and turns both indicators on.
  constexpr uint32_t LOCK_MASK = 1u << 1;
  constexpr uint32_t MOD2_MASK = 1u << 4;
  return SLockState{(uModifiers & LOCK_MASK) != 0, (uModifiers & MOD2_MASK) != 0, false};
}

}  // namespace tarve
