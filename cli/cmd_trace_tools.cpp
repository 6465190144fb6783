// tarve-cli trace cumulative|bandwidth|frames|histogram|reduce|shape: the derived files,
// the histogram, the traffic reduction and the leaky-bucket shaping in batch.
#include <memory>
#include <string>

#include "cli/command_kit.h"
#include "cli/option_rules.h"
#include "traffic/derived_files.h"
#include "traffic/histogram.h"
#include "traffic/leaky_bucket.h"
#include "traffic/reduction.h"

namespace tarve::cli {
namespace {

// Adds six tools under the existing trace command, each writing a file derived from the loaded
// trace. AddTool does the common part: it creates the options, registers the layout flag and
// installs a callback that sets the Yes answer and runs the tool's body. The bodies are lambdas
// without captures, so they convert to the plain function pointer Body and get their settings
// through SToolOptions. Extra options are added by the caller after AddTool returns, to the struct
// it hands back.
struct SToolOptions {
  STraceOptions trace;
  bool bLine = false;
  bool bYes = false;
  uint32_t uClasses = 0;
  double dPercent = 0.0;
  uint32_t uRho = 0;
};

using Body = bool (*)(const SToolOptions&, CCliPrompts&, const TracePtr&);

// Adds one tool: its trace options, the layout flag, and a callback that runs the body on the
// loaded trace.
CLI::App* AddTool(CLI::App* pTrace, SRun& run, const char* pszName, const char* pszHelp, const char* pszLineFlag,
                  const char* pszLineHelp, Body body, std::shared_ptr<SToolOptions>& pOptions) {
  // A new struct per tool, stored in the caller's variable so that the caller can bind more
  // options to it.
  pOptions = std::make_shared<SToolOptions>();
  CLI::App* pCommand = pTrace->add_subcommand(pszName, pszHelp);
  AddTraceOptions(pCommand, pOptions->trace);
  pCommand->add_flag(pszLineFlag, pOptions->bLine, pszLineHelp);
  // The callback needs its own copy of the pointer. pOptions refers to the caller's variable,
  // which the next AddTool call points at another struct and which is gone by the time the
  // callback runs.
  auto pCaptured = pOptions;
  pCommand->callback([&run, pCaptured, body] {
    RunOnTrace(run, pCaptured->trace, [&](CCliPrompts& prompts, const TracePtr& pLoaded) {
      // Tools that add no --yes option leave bYes false, so nothing is confirmed on the user's
      // behalf.
      prompts.SetAlwaysYes(pCaptured->bYes);
      return body(*pCaptured, prompts, pLoaded);
    });
  });
  return pCommand;
}

constexpr const char* LINE_HELP =
    "Write the values on one line separated by blanks (\"Write data in one line\"); one per line otherwise";

}  // namespace

void AddTraceToolCommands(CLI::App& app, SRun& run) {
  // CLI11 throws when the name is unknown, so AddTraceCommands has to be called first on the same
  // app.
  CLI::App* pTrace = app.get_subcommand("trace");
  // Always points at the struct of the latest AddTool call. Options for a tool must therefore be
  // added before the next tool is registered, or they would fill the wrong struct.
  std::shared_ptr<SToolOptions> pOptions;

  AddTool(pTrace, run, "cumulative",
          "\"Generate Cumulative \": write the cumulative arrivals in bits to the trace's .acu file", "--line",
          LINE_HELP,
          [](const SToolOptions& o, CCliPrompts& p, const TracePtr& t) { return GenerateCumulative(p, *t, o.bLine); },
          pOptions);

  CLI::App* pBandwidth = AddTool(
      pTrace, run, "bandwidth",
      "\"Write as Bandwidth\": write the samples in b/s to the trace's .wrk file (a trace read as frame sizes)",
      "--line", LINE_HELP,
      [](const SToolOptions& o, CCliPrompts& p, const TracePtr& t) {
        // The kind of trace is known only after loading, so this cannot be an option rule. The
        // test stands before the write, so a refused trace leaves no .wrk file.
        if (t->mbAsBandwidth) {
          p.MessageBox("\"Write as Bandwidth\" needs a trace read as frame sizes (--frames or --bytes)",
                       EIcon::Error);
          return false;
        }
        return WriteAsBandwidth(p, *t, o.bLine);
      },
      pOptions);
  pBandwidth->add_flag("--yes", pOptions->bYes, "Answer Yes when the .wrk file is the loaded trace itself");

  CLI::App* pFrames = AddTool(
      pTrace, run, "frames",
      "\"Write as Frame Size\": write the frame sizes in bits to the trace's .wrt file (a trace read as bandwidth)",
      "--line", LINE_HELP,
      [](const SToolOptions& o, CCliPrompts& p, const TracePtr& t) {
        // The mirror of the test in bandwidth: a given trace is accepted by one of the two tools
        // and refused by the other.
        if (!t->mbAsBandwidth) {
          p.MessageBox("\"Write as Frame Size\" needs a trace read as bandwidth (--bandwidth)", EIcon::Error);
          return false;
        }
        return WriteAsFrameSize(p, *t, o.bLine);
      },
      pOptions);
  pFrames->add_flag("--yes", pOptions->bYes, "Answer Yes when the .wrt file is the loaded trace itself");

  CLI::App* pHistogram = AddTool(
      pTrace, run, "histogram",
      "\"Calculate Histogram...\": write the histogram of the samples to the trace's .hst file", "--lines",
      "Line layout (\"Write in lines\"): four lines of classes, counts, shares and cumulative shares; a table "
      "otherwise",
      [](const SToolOptions& o, CCliPrompts& p, const TracePtr& t) {
        CHistogramDlg dlg(t);
        dlg.muClasses = o.uClasses;
        dlg.mbWriteInLines = o.bLine;
        return dlg.OnWriteFile(p);
      },
      pOptions);
  // Zero passes this check and is left to the histogram window; the upper limit is enforced while
  // parsing, before the trace is loaded.
  WholeNumber(pHistogram->add_option("--classes", pOptions->uClasses, "Number of classes (\"Classes\")")->required(), 0,
              MAX_HISTOGRAM_CLASSES);

  CLI::App* pReduce = AddTool(
      pTrace, run, "reduce",
      "\"Reduce traffic...\": lower the given percentage of largest samples to the smallest of them, log the "
      "reduced trace's statistics and write it to the trace's .red file",
      "--line", "Write the reduced trace on one line (\"In a line\"); one value per line otherwise",
      [](const SToolOptions& o, CCliPrompts& p, const TracePtr& t) {
        // The window takes a function that supplies the trace, not the trace itself. The lambda
        // holds a copy of the pointer, so it does not depend on the parameter t.
        CTrafficReductionDlg dlg([t] { return t; });
        dlg.mdReduction = o.dPercent;
        dlg.mbInALine = o.bLine;
        // The outcome is read from HasReduced, and a reduction that produced nothing ends the run
        // before the write. By the help text, 50 percent of 10, 9, 3, 2 cuts the two largest to
        // the smaller of them: 9, 9, 3, 2.
        dlg.OnReduce(p);
        if (!dlg.HasReduced()) return false;
        return dlg.OnWriteToFile(p);
      },
      pOptions);
  FiniteNumber(
      pReduce->add_option("--percent", pOptions->dPercent, "Percentage of samples to cut (\"Reduction =\")")->required());

  CLI::App* pShape = AddTool(
      pTrace, run, "shape",
      "\"Generate Leaky Bucket Shaped Traffic\": shape the trace with a leaky bucket of rate rho and write the "
      "output to the trace's .sLB file",
      "--line", "Write the output on one line (\"In one line\"); one value per line otherwise",
      [](const SToolOptions& o, CCliPrompts& p, const TracePtr& t) {
        CLeakyBucketDlg dlg(t);
        dlg.muRho = o.uRho;
        dlg.mbInOneLine = o.bLine;
        return dlg.OnGenerateFile(p);
      },
      pOptions);
  // A whole number, because muRho is filled from an unsigned 32-bit field. No limits are given
  // here, unlike for --classes.
  WholeNumber(pShape->add_option("--rho", pOptions->uRho, "Shaper rate in b/s (\"Rho (b/s):\")")->required());
}

}  // namespace tarve::cli
