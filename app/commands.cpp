#include "app/commands.h"

#include <cassert>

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
  return false;
}

const std::vector<SCommand>& Commands() {
  using C = ECommand;
  using M = EMenu;
  using K = ECondition;
  static const std::vector<SCommand> commands = {
      {C::FilePrint, M::File, "&Print...\tCtrl+P", "Print the log\nPrint", K::Always, "Ctrl+P", true, false, false, "Prt"},
      {C::FilePrintPreview, M::File, "Print Previe&w", "Display view of file as it will be printed\nPrint preview", K::Always, "", true, false, false, ""},
      {C::FilePrintSetup, M::File, "Print &Setup...", "Change the printer and printing options\nPrint Setup", K::Always, "", true, false, false, ""},
      {C::AppExit, M::File, "E&xit", "Exits the application\nExit", K::Always, "", true, false, true, ""},

      {C::EditUndo, M::Edit, "&Undo\tCtrl+Z", "Undoes the last action\nUndo", K::CanUndo, "Ctrl+Z;Alt+Backspace", true, false, false, ""},
      {C::EditCut, M::Edit, "Cu&t\tCtrl+X", "Cuts the selection and puts it on the Clipboard\nCut", K::HasSelection, "Ctrl+X;Shift+Del", true, false, true, "Cut"},
      {C::EditCopy, M::Edit, "&Copy\tCtrl+C", "Copies the selection to the Clipboard\nCopy", K::HasSelection, "Ctrl+C;Ctrl+Ins", true, false, false, "Cpy"},
      {C::EditPaste, M::Edit, "&Paste\tCtrl+V", "Inserts the Clipboard contents at the insert point\nPaste", K::CanPaste, "Ctrl+V;Shift+Ins", true, false, false, "Pst"},

      {C::NetworkParameters, M::Network, "Network Parameters", "Dialog to introduce network parameters.\nNetwork Parameters dialog", K::Always, "", true, false, false, "NP"},
      {C::IntServEquations, M::Network, "IntServ Delay equations...", "Calculus of bandwidth reservation and delay for Integrated Services Networks\nDelay equations dialog", K::Always, "", true, false, false, ""},
      {C::DiffServEquations, M::Network, "DiffServ Delay equations", "Calculus of bandwidth reservation and delay for Differentiated Services Networks\nDiffServ Delay equations dialog", K::Always, "", true, false, false, ""},

      {C::ReadTraffic, M::Traffic, "Read Traffic", "Read a traffic trace file\nRead traffic", K::Always, "", true, false, false, "RT"},
      {C::TrafficInformation, M::Traffic, "Traffic information...", "Information about the workload traffic (mean, max. frame, etc.)\nTraffic information", K::TraceLoaded, "", true, false, false, "TI"},
      {C::GenerateCumulative, M::Traffic, "Generate Cumulative ", "Generate a file with the cumulative arrival of the loaded traffic\nWrite Cumutive ", K::TraceLoaded, "", true, false, false, ""},
      {C::GenerateEmpiricalEnvelope, M::Traffic, "Generate Empiral envelope", "Generate a file with the empirical envelope of the loaded traffic\nWrite Empirical envelope", K::TraceLoaded, "", true, false, false, ""},
      {C::GenerateLeakyBucket, M::Traffic, "Generate Leaky Bucket Shaped Traffic", "Generates the output trace of a leaky bucket shaper", K::TraceLoaded, "", true, false, false, ""},
      {C::WriteAsFrameSize, M::Traffic, "Write as Frame Size", "Converts the loaded traffic as bandwidth to traffic as frame size", K::TraceAsBandwidth, "", true, false, false, ""},
      {C::WriteAsBandwidth, M::Traffic, "Write as Bandwidth", "Converts the loaded traffic as frames to traffic as bandwidth", K::TraceAsFrames, "", true, false, false, ""},
      {C::WriteInOneLine, M::Traffic, "Write data in one line", "If checked, write all the files in one line separated by spaces, in order to work with EXCEL.", K::Always, "", true, true, false, ""},
      {C::SigmaRhoUtilities, M::Traffic, "Sigma(Rho) utilities...", "Utilities for obtaining sigma and rho parameters for a given traffic trace\nSigma(rho) utilities", K::TraceAndNetworkParams, "", true, false, false, "\xCF\x83\xCF\x81"},
      {C::IntServReservation, M::Traffic, "IntServ Reservation utilities...", "", K::TraceAndNetworkParams, "", true, false, false, "IS"},
      {C::DiffServEfUtilities, M::Traffic, "DiffServ EF delay utilities...", "Several utilities to obtain the delay and parameters for DiffServ EF PHB.\nDiffServ EF Utilities", K::TraceAndNetworkParams, "", true, false, false, "EF"},
      {C::CalculateHistogram, M::Traffic, "Calculate Histogram...", "Generate a file with a histogram of the traffic.", K::TraceLoaded, "", true, false, false, "H"},
      {C::ReduceTraffic, M::Traffic, "Reduce traffic...", "Reduction of the traffic\nReduce Traffic", K::TraceLoaded, "", true, false, false, ""},
      {C::PlotTraffic, M::Traffic, "Plot traffic", "Plot the loaded traffic: rate against time with its peak and mean\nPlot traffic", K::TraceLoaded, "", true, false, true, ""},
      {C::PlotArrivals, M::Traffic, "Plot arrivals and envelope", "Plot the cumulative arrivals of the loaded traffic with its envelope points and a token bucket tangent\nPlot arrivals", K::TraceLoaded, "", true, false, false, ""},

      {C::ReadEnvelopePoints, M::EnvelopePoints, "Read Envelope Points...", "Load the envelope points from a file and display a dialog to work with them\nEnvelope Points from file", K::Always, "", true, false, false, "RE"},
      {C::GenerateEnvelopePoints, M::EnvelopePoints, "Generate Envelope Points...", "Calculate the envelope points and display a dialog to work with them\nEnvelope Points Generation", K::TraceAndNetworkParams, "", true, false, false, "EP"},
      {C::SigmaPrimeRhoUtilities, M::EnvelopePoints, "Sigma'(Rho) utilities...", "Shows a dialog with several utilities using Sigma'(rho) function.", K::EnvelopePoints, "", true, false, false, "\xCF\x83'"},
      {C::OptimalReservation, M::EnvelopePoints, "Optimal reservation...", "Obtain the optimal bandwidth reservation", K::EnvelopePoints, "", true, false, false, "OR"},
      {C::OptimalShaper, M::EnvelopePoints, "Optimal Shaper...", "Obtain the optimal shaper reservation", K::EnvelopePoints, "", true, false, false, ""},
      {C::PiecewiseLinearEnvelope, M::EnvelopePoints, "Piecewise Linear Envelope", "Generate the Piecewise Linear Envelope from the Envelope Points", K::EnvelopePoints, "", true, false, false, ""},
      {C::EnvelopeFunction, M::EnvelopePoints, "Envelope Function...", "Obtain the envelope function. ", K::EnvelopePoints, "", true, false, false, ""},
      {C::ReduceSegments, M::EnvelopePoints, "Reduce Segments...", "Recuce the number of segments of the piewise linear function generated from the Envelope Points", K::EnvelopePoints, "", true, false, false, ""},
      {C::BufferOptimization, M::EnvelopePoints, "Buffer Optimization in nodes...", "Buffer Optimization in the nodes\nBuffer optimisation", K::Always, "", true, false, false, ""},
      {C::BackupReservation, M::EnvelopePoints, "Backup reservation...", "Gets the primary and backup reservation.", K::EnvelopePoints, "", true, false, false, ""},

      {C::WorkloadDefinition, M::Schedulability, "Workload definition...", "Load the workload to evaluate Admission Tests.\nSchedubality Workload definition", K::Always, "", false, false, false, "WD"},
      {C::EvaluateAdmissionTests, M::Schedulability, "Evaluate Admission Tests", "Evaluate if the workload is schedulable for different service disciplines", K::WorkloadWindow, "", false, false, false, ""},
      {C::AdmissionTestSimulation, M::Schedulability, "Admission test simulation...", "Simulate the efficiency of different admission test disciplines\nAdmission test simulation", K::WorkloadWindow, "", false, false, false, "AS"},

      {C::CompositeAggregation, M::Aggregation, "Composite Traffic Aggregation", "Generate a new traffic workload as an aggregation of individual traffic\nTraffic aggregation", K::Always, "", false, false, false, "CA"},
      {C::SyntheticAggregation, M::Aggregation, "Synthetic Traffic Aggregation", "Generate a new traffic workload using synthetic expression", K::Always, "", false, false, false, ""},

      {C::NetSimulation, M::NetSimulation, "Net&Simulation", "Start simulation of a network.\nStart network simulation", K::Always, "", false, false, false, "NS"},

      {C::OptimiseReservationLB, M::InBeta, "Optimise reservation using LB shaper", "Optimise reservation using LB shaper", K::TraceAndNetworkParams, "", true, false, false, ""},
      {C::ReduceTrafficForDelay, M::InBeta, "Reduce traffic for delay", "Calculate the reduction in the traffic in order to obtain the desired delay", K::TraceAndNetworkParams, "", true, false, false, ""},

      {C::ViewToolbar, M::Window, "&Toolbar", "Show or hide the toolbar\nToolbar", K::Always, "", true, true, false, ""},
      {C::ViewStatusBar, M::Window, "&Status bar", "Show or hide the status bar\nStatus bar", K::Always, "", true, true, false, ""},
      {C::WindowFont, M::Window, "Font...", "Change the font...", K::Always, "", true, false, true, ""},

      {C::AppAbout, M::Help, "&About TARVE...", "\nAbout", K::Always, "", true, false, false, "?"},

      {C::FileNew, M::None, "New", "", K::Always, "Ctrl+N", true, false, false, ""},
      {C::FileOpen, M::None, "Open", "Load a network file for simulation\nLoad Network", K::Always, "Ctrl+A", true, false, false, ""},
      {C::FileSave, M::None, "Save", "", K::Always, "Ctrl+G", true, false, false, ""},
  };
  return commands;
}

const SCommand& CommandOf(ECommand eId) {
  const auto& commands = Commands();
  for (const auto& command : commands)
    if (command.eId == eId) return command;
  assert(!"every command has a row");
  return commands.front();
}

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
  size_t uBreak = strPrompt.find('\n');
  if (uBreak == std::string::npos) return {strPrompt, {}};
  return {strPrompt.substr(0, uBreak), strPrompt.substr(uBreak + 1)};
}

SLockState LockStateFromX11Modifiers(uint32_t uModifiers) {
  constexpr uint32_t LOCK_MASK = 1u << 1;
  constexpr uint32_t MOD2_MASK = 1u << 4;
  return SLockState{(uModifiers & LOCK_MASK) != 0, (uModifiers & MOD2_MASK) != 0, false};
}

}  // namespace tarve
