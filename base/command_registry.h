// The workbench's menu commands as data: each room describes its own commands (menu text,
// prompt, accelerators, toolbar label, enable condition, handler) and adds them to one
// registry, from which the main window builds its menus, toolbar and shortcuts. Nothing
// here knows a toolkit; the handlers receive the state of the run (base/ui/run_state.h).
#pragma once

#include <functional>
#include <vector>

namespace tarve {

// Every command of the workbench, in menu order: the menus list their commands in the order
// of this declaration, whichever room registers them.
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

struct SRunState;

// One menu command. Rooms write them with designated initializers, naming each field.
struct SCommand {
  ECommand eId;
  EMenu eMenu;
  const char* pszText;          // as shown in the menu, "&" marks the mnemonic, "\t" the accelerator text
  const char* pszPrompt = "";   // status text, then "\n" and the tool tip where there is one
  ECondition eCondition = ECondition::Always;
  const char* pszShortcuts = "";  // ";"-separated key sequences in portable text ("Ctrl+Z;Alt+Backspace")
  bool bSeparatorBefore = false;  // in its menu
  const char* pszIconText = "";   // the short label drawn on its toolbar button
  const char* pszIconTheme = "";  // the desktop theme's icon for the button, where there is one
  // What choosing the command does; the main window runs it only while eCondition holds.
  // Empty while the command's tool does not exist yet: the command is shown disabled.
  std::function<void(SRunState&)> handler = {};
  // For a command that carries a check mark: whether it is on.
  std::function<bool(const SRunState&)> isChecked = {};
  // Filled in by the registry: true when the command has a handler.
  bool bWired = false;
  bool bCheckable = false;  // filled in by the registry: true when isChecked is given
};

// The commands of every room, kept in menu order.
class CCommandRegistry {
 public:
  // Adds the command. A command with a handler replaces one of the same id that has none (the
  // placeholder shown while its room is not built); any other repeated id is refused (false).
  bool Add(SCommand command);
  const std::vector<SCommand>& Commands() const { return mCommands; }
  // nullptr when the command was never added.
  const SCommand* Find(ECommand eId) const;

 private:
  std::vector<SCommand> mCommands;
};

}  // namespace tarve
