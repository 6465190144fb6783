/*
 * Fills the Traffic menu: each entry joins its texts and, where needed, a condition to a handler
 * that works on the shared SRunState. Reading a trace puts it into run.trafficBar, and the other
 * commands take it from there, apart from the one that toggles bWriteInOneLine. Several handlers
 * dereference Trace() without a test, so they rely on their condition to keep them from running
 * before a load.
 */
#include "traffic/ui/traffic_commands.h"

#include "base/ui/chart_window.h"
#include "base/ui/qt_prompts.h"
#include "base/ui/run_state.h"
#include "traffic/derived_files.h"
#include "traffic/trace_chart.h"
#include "traffic/traffic_bar.h"
#include "traffic/traffic_load_dlg.h"
#include "traffic/ui/histogram_window.h"
#include "traffic/ui/leaky_bucket_window.h"
#include "traffic/ui/reduction_window.h"
#include "traffic/ui/traffic_windows.h"

namespace tarve {
namespace {

// Runs the read command and, only after a successful load, updates the chooser folder and the
// display. A cancelled or failed read returns early, and the earlier trace stays in the bar.
void OnReadTraffic(SRunState& run) {
  std::function<bool(CTrafficLoadDlg&)> confirm = run.confirmTrafficLoad;
  // A confirm function set in the run state takes precedence; only when it is empty is the
  // confirmation window used. The lambda copies the parent pointer, so it holds no reference to
  // run.
  if (!confirm) confirm = [pParent = run.pParent](CTrafficLoadDlg& dlg) { return ConfirmTrafficLoad(pParent, dlg); };
  if (!ReadTraffic(run.prompts, confirm, run.trafficBar) || !run.trafficBar.HasTrace()) return;
  // The next file chooser opens where the trace is.
  SetChooserFolder(FolderOf(run.trafficBar.Trace()->mstrTracePath));
  run.showLoadedTrace();
}

}  // namespace

// The designated initializers must keep the order in which the command's fields are declared; a
// field left out gets its default.
void RegisterTrafficCommands(CCommandRegistry& registry) {
  using C = ECommand;
  using K = ECondition;
  const EMenu TRAFFIC = EMenu::Traffic;
  // Carries no condition, because this is the command that brings in the first trace.
  registry.Add({.eId = C::ReadTraffic, .eMenu = TRAFFIC, .pszText = "Read Traffic",
                .pszPrompt = "Read a traffic trace file\nRead traffic", .pszIconText = "RT",
                .handler = OnReadTraffic});
  registry.Add({.eId = C::TrafficInformation, .eMenu = TRAFFIC, .pszText = "Traffic information...",
                .pszPrompt = "Information about the workload traffic (mean, max. frame, etc.)\nTraffic information",
                .eCondition = K::TraceLoaded, .pszIconText = "TI",
                .handler = [](SRunState& run) { OpenTrafficInfoWindow(run.pParent, *run.trafficBar.Trace()); }});
  // The one-line flag is read when the handler runs, so a toggle applies to the next file written
  // and not to earlier ones.
  registry.Add({.eId = C::GenerateCumulative, .eMenu = TRAFFIC, .pszText = "Generate Cumulative ",
                .pszPrompt = "Generate a file with the cumulative arrival of the loaded traffic\nWrite Cumutive ",
                .eCondition = K::TraceLoaded,
                .handler = [](SRunState& run) {
                  GenerateCumulative(run.prompts, *run.trafficBar.Trace(), run.bWriteInOneLine);
                }});
  // The window receives the shared pointer, not a reference to the trace. It is not passed
  // bWriteInOneLine, as it has a check box of its own.
  registry.Add({.eId = C::GenerateLeakyBucket, .eMenu = TRAFFIC, .pszText = "Generate Leaky Bucket Shaped Traffic",
                .pszPrompt = "Generates the output trace of a leaky bucket shaper", .eCondition = K::TraceLoaded,
                .handler = [](SRunState& run) { RunLeakyBucketWindow(run.pParent, run.trafficBar.Trace(), run.pPrompts); }});
  // This conversion and the next need more than a loaded trace: each asks for the opposite kind,
  // as bandwidth here and as frames there.
  registry.Add({.eId = C::WriteAsFrameSize, .eMenu = TRAFFIC, .pszText = "Write as Frame Size",
                .pszPrompt = "Converts the loaded traffic as bandwidth to traffic as frame size",
                .eCondition = K::TraceAsBandwidth,
                .handler = [](SRunState& run) {
                  WriteAsFrameSize(run.prompts, *run.trafficBar.Trace(), run.bWriteInOneLine);
                }});
  registry.Add({.eId = C::WriteAsBandwidth, .eMenu = TRAFFIC, .pszText = "Write as Bandwidth",
                .pszPrompt = "Converts the loaded traffic as frames to traffic as bandwidth",
                .eCondition = K::TraceAsFrames,
                .handler = [](SRunState& run) {
                  WriteAsBandwidth(run.prompts, *run.trafficBar.Trace(), run.bWriteInOneLine);
                }});
  // The handler flips the same flag that isChecked reports, so the check mark follows what the
  // writing commands use.
  registry.Add({.eId = C::WriteInOneLine, .eMenu = TRAFFIC, .pszText = "Write data in one line",
                .pszPrompt = "If checked, write all the files in one line separated by spaces, in order to work with EXCEL.",
                .handler = [](SRunState& run) { run.bWriteInOneLine = !run.bWriteInOneLine; },
                .isChecked = [](const SRunState& run) { return run.bWriteInOneLine; }});
  // The window is modeless, so another trace can be loaded while it is open; the shared pointer it
  // was handed still refers to the trace it was opened on.
  registry.Add({.eId = C::CalculateHistogram, .eMenu = TRAFFIC, .pszText = "Calculate Histogram...",
                .pszPrompt = "Generate a file with a histogram of the traffic.", .eCondition = K::TraceLoaded,
                .pszIconText = "H",
                .handler = [](SRunState& run) { OpenHistogramWindow(run.pParent, run.trafficBar.Trace(), run.pPrompts); }});
  // Passes the bar itself, unlike the histogram, so the window can pick up a trace loaded after it
  // was opened.
  registry.Add({.eId = C::ReduceTraffic, .eMenu = TRAFFIC, .pszText = "Reduce traffic...",
                .pszPrompt = "Reduction of the traffic\nReduce Traffic", .eCondition = K::TraceLoaded,
                .handler = [](SRunState& run) { OpenReductionWindow(run.pParent, run.trafficBar, run.pPrompts); }});
  // The chart is built from the current trace before its window opens, so plotting again after a
  // new load gives a chart of the new trace.
  registry.Add({.eId = C::PlotTraffic, .eMenu = TRAFFIC, .pszText = "Plot traffic",
                .pszPrompt = "Plot the loaded traffic: rate against time with its peak and mean\nPlot traffic",
                .eCondition = K::TraceLoaded, .bSeparatorBefore = true,
                .handler = [](SRunState& run) { OpenChartWindow(run.pParent, TraceRateChart(*run.trafficBar.Trace())); }});
}

}  // namespace tarve
