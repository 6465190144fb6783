// The main window's layout of the command set: the menu bar, the toolbar, and every room's
// commands as the workbench registers them. The window builds its menus, toolbar and
// shortcuts from these tables and asks IsConditionMet whenever it re-evaluates them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/command_registry.h"

namespace tarve {

// Every command of the workbench, in menu order: those the rooms register and the placeholders
// of the rooms not built yet. Defined with the workbench (app/command_table.cpp), which links
// every room's commands.
const std::vector<SCommand>& Commands();
const SCommand& CommandOf(ECommand eId);

struct SMenu {
  EMenu eMenu;
  const char* pszTitle;
};
// The menu bar, left to right ("Net&Simulation" stands there as an item of its own).
const std::vector<SMenu>& Menus();

// The toolbar, left to right; entries with bSeparator set mark the bars between groups.
struct SToolbarEntry {
  bool bSeparator;
  ECommand eCommand;
};
const std::vector<SToolbarEntry>& ToolbarEntries();

// The two parts of a prompt: before the first "\n" (status text) and after it (tool tip,
// empty where the prompt has none).
struct SPromptParts {
  std::string strStatus;
  std::string strToolTip;
};
SPromptParts SplitPrompt(const std::string& strPrompt);

// The status bar's indicators.
struct SLockState {
  bool bCapsLock = false;
  bool bNumLock = false;
  bool bScrollLock = false;
};
// The lock state carried in an X11 key event's modifier mask: Lock (caps lock) is bit 1 and
// Mod2 (num lock on every common keymap) bit 4. Scroll lock has no modifier bit under X11, so
// it is never reported on.
SLockState LockStateFromX11Modifiers(uint32_t uModifiers);

constexpr const char* IDLE_MESSAGE = "Preparado";
constexpr const char* APP_TITLE = "TARVE";

}  // namespace tarve
