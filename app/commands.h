// The main window's command vocabulary as data: every menu item and accelerator with its
// text, prompt, enable condition and toolbar place. The window builds its menus, toolbar
// and shortcuts from these tables and asks IsConditionMet whenever it re-evaluates them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarve {

enum class ECommand {
  // File
  FilePrint, FilePrintPreview, FilePrintSetup, AppExit,
  // Edit
  EditUndo, EditCut, EditCopy, EditPaste,
  // Network
  NetworkParameters, IntServEquations, DiffServEquations,
  // Traffic
  ReadTraffic, TrafficInformation, GenerateCumulative, GenerateEmpiricalEnvelope, GenerateLeakyBucket,
  WriteAsFrameSize, WriteAsBandwidth, WriteInOneLine, SigmaRhoUtilities, IntServReservation,
  DiffServEfUtilities, CalculateHistogram, ReduceTraffic, PlotTraffic, PlotArrivals,
  // EnvelopePoints
  ReadEnvelopePoints, GenerateEnvelopePoints, SigmaPrimeRhoUtilities, OptimalReservation, OptimalShaper,
  PiecewiseLinearEnvelope, EnvelopeFunction, ReduceSegments, BufferOptimization, BackupReservation,
  // Schedulability
  WorkloadDefinition, EvaluateAdmissionTests, AdmissionTestSimulation,
  // Aggregation
  CompositeAggregation, SyntheticAggregation,
  // top-level item
  NetSimulation,
  // InBeta
  OptimiseReservationLB, ReduceTrafficForDelay,
  // Window
  ViewToolbar, ViewStatusBar, WindowFont,
  // Help
  AppAbout,
  // Document commands reached by accelerator only
  FileNew, FileOpen, FileSave,
};

enum class EMenu {
  File, Edit, Network, Traffic, EnvelopePoints, Schedulability, Aggregation,
  NetSimulation,  // the command is itself an item of the menu bar
  InBeta, Window, Help,
  None,  // accelerator only
};

enum class ECondition {
  Always,
  TraceLoaded,
  TraceAsBandwidth,        // a trace is loaded and was read as bandwidth
  TraceAsFrames,           // a trace is loaded and was read as frame sizes
  TraceAndNetworkParams,   // a trace is loaded and the network parameters window exists
  EnvelopePoints,          // envelope points have been generated or read
  WorkloadWindow,          // the workload window has been created
  CanUndo, HasSelection, CanPaste,  // as the log view allows
};

// What the conditions are evaluated on.
struct SCommandState {
  bool bTraceLoaded = false;
  bool bTraceAsBandwidth = false;
  bool bNetworkParamsWindow = false;
  bool bEnvelopePoints = false;
  bool bWorkloadWindow = false;
  bool bCanUndo = false;
  bool bHasSelection = false;
  bool bCanPaste = false;
};

bool IsConditionMet(ECondition eCondition, const SCommandState& state);

struct SCommand {
  ECommand eId;
  EMenu eMenu;
  const char* pszText;       // as shown in the menu, "&" marks the mnemonic, "\t" the accelerator text
  const char* pszPrompt;     // status text, then "\n" and the tool tip where there is one
  ECondition eCondition;
  const char* pszShortcuts;  // ";"-separated key sequences in portable text ("Ctrl+Z;Alt+Backspace")
  bool bWired;               // false while the command's tool does not exist yet: shown disabled
  bool bCheckable;
  bool bSeparatorBefore;     // in its menu
  const char* pszIconText;   // the short label drawn on its toolbar button
};

// Every command, in menu order.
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
