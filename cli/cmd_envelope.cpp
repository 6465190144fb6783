// tarve-cli envelope points / envelope show / trace empirical: "Generate Envelope Points...",
// "Read Envelope Points..." and "Generate Empiral envelope" in batch.
#include <cstdio>
#include <memory>

#include "cli/command_kit.h"
#include "envelope/points/empirical_envelope.h"
#include "envelope/points/envelope_points_commands.h"
#include "envelope/points/envelope_points_dlg.h"
#include "envelope/points/progress_bar.h"
#include "traffic/derived_files.h"

namespace tarve::cli {

namespace {

// The computation on this thread's priority, with a progress bar on stderr when it is a terminal.
bool ComputeWithProgress(std::span<const double> samples, double d, std::span<double> envelope) {
  // GenerateEnvelopePoints and GenerateEmpiricalEnvelopeFile both take this function as their way
  // to compute, so its signature has to suit the two of them. The bar is built from the sample
  // count, narrowed to 32 bits.
  return ComputeEmpiricalEnvelope(samples, d, envelope, nullptr,
                                  TerminalProgress(static_cast<uint32_t>(samples.size())));
}

// Handed to GenerateEnvelopePoints next to ComputeWithProgress, as the search behind the fast
// method. The result is passed back unchanged, so a refusal reaches the caller as
// FastEnvelopePoints gave it.
SFastPointsResult SearchWithProgress(std::span<const double> samples, double d, CEnvelopePoints& ep) {
  const FastPointsProgress progress = TerminalSearchProgress();
  const SFastPointsResult result = FastEnvelopePoints(samples, d, ep, nullptr, progress);
  // Ends the line the progress was drawn on, whatever the result, so that the next message starts
  // on a line of its own. Without a progress callback nothing was drawn and no blank line is
  // wanted.
  if (progress) std::fputs("\n", stderr);
  return result;
}

// The header of "envelope show", aligned with the four column texts separated by two blanks.
constexpr const char* SHOW_HEADER = "     i        T(s)        rho(b/s)        Ei(bits)";

// An empty strOut means that the base name found by GenerateEnvelopePoints is kept. strMethod
// holds the word as typed, and its initial value is the default that the help shows.
struct SPointsOptions {
  STraceOptions trace;
  std::string strOut;
  bool bTable = false;
  bool bLine = false;
  bool bYes = false;
  std::string strMethod = "auto";
};

// Any word other than the first two gives Auto. The IsMember check of --method lets only the three
// known words through, so a new method has to be added both there and here, or it would silently
// run as Auto.
EPointsMethod PointsMethod(const std::string& strMethod) {
  if (strMethod == "definition") return EPointsMethod::Definition;
  if (strMethod == "fast") return EPointsMethod::Fast;
  return EPointsMethod::Auto;
}

struct SEmpiricalOptions {
  STraceOptions trace;
  bool bLine = false;
  bool bYes = false;
};

}  // namespace

void AddEnvelopeCommands(CLI::App& app, SRun& run) {
  CLI::App* pEnvelope = app.add_subcommand("envelope", "Envelope points (the Envelope menu)");
  // Exactly one subcommand must follow, so "envelope" alone is a parse error.
  pEnvelope->require_subcommand(1);

  auto pPoints = std::make_shared<SPointsOptions>();
  CLI::App* pGenerate = pEnvelope->add_subcommand(
      "points", "Compute the envelope points of a trace as \"Generate Envelope Points...\" does and write them as "
                "\"Dump to file\" does (BASE + \"vpd\"); with --table also the text table (BASE + \"pd\")");
  AddTraceOptions(pGenerate, pPoints->trace);
  pGenerate->add_option("--out", pPoints->strOut,
                        "Base name of the outputs (default: the trace's path without its extension, ending in a "
                        "dot); a dot is added when it does not end in one");
  pGenerate->add_flag("--table", pPoints->bTable, "Also write the table, as \"Table generation\" does");
  pGenerate->add_flag("--line", pPoints->bLine, "Write the table in line format (\"Line format\")");
  pGenerate->add_option("--method", pPoints->strMethod,
                        "How the points are found: definition (the empirical envelope step by step, quadratic in "
                        "the trace length), fast (exact window searches along the hull; only for traces of whole "
                        "bits per interval, and refused with a message when slopes come closer than the "
                        "tolerance), or auto (fast when it accepts the trace, else definition, with one log line "
                        "saying why)")
      ->check(CLI::IsMember({"definition", "fast", "auto"}))
      ->capture_default_str();
  pGenerate->add_flag("--yes", pPoints->bYes,
                      "Answer Yes when the .vpd or .pd file is the loaded trace itself (without it the trace is kept)");
  pGenerate->callback([&run, pPoints] {
    RunOnTrace(run, pPoints->trace, [&](CCliPrompts& prompts, const TracePtr& pTrace) {
      CEnvelopePoints ep;
      std::string strBase;
      // On failure the callback ends before the window object exists, so neither the dump nor the
      // table is started.
      if (!GenerateEnvelopePoints(prompts, *pTrace, ComputeWithProgress, ep, strBase, PointsMethod(pPoints->strMethod),
                                  SearchWithProgress))
        return false;
      if (!pPoints->strOut.empty()) {
        // --out replaces the base name as a whole, and nothing is stripped from it: "run1" becomes
        // "run1." and gives run1.vpd, "run1." stays as it is, and "run1.txt" becomes "run1.txt.".
        // The emptiness test above is also what allows back(), which is undefined on an empty
        // string.
        strBase = pPoints->strOut;
        if (strBase.back() != '.') strBase += '.';
      }
      CEnvelopePointsDlg dlg(ep, strBase);
      dlg.OnInitDialog();
      // The options are written after OnInitDialog, so the values from the command line are the
      // last ones set before the buttons run.
      dlg.mbLineFormat = pPoints->bLine;
      dlg.mInput = TraceInput(*pTrace);
      prompts.SetAlwaysYes(pPoints->bYes);
      bool bDone = dlg.OnDumpToFile(prompts);
      // The call stands to the left of && so that the table is attempted even when the dump
      // failed; with bDone first, short-circuiting would skip it. A failed dump and a good table
      // still give false, hence a failing status.
      if (pPoints->bTable) bDone = dlg.OnTableGeneration(prompts) && bDone;
      return bDone;
    });
  });

  auto pFile = std::make_shared<std::string>();
  CLI::App* pShow = pEnvelope->add_subcommand(
      "show", "Read a .vpd file as \"Read Envelope Points...\" does and print the rows of the Envelope Points "
              "window: window length in intervals, T(s), rho(b/s), Ei(bits)");
  pShow->add_option("FILE", *pFile, "Envelope points file (.vpd)")->required();
  pShow->callback([&run, pFile] {
    RunOnPoints(run, *pFile, [](CCliPrompts&, const CEnvelopePoints& ep, const std::string& strBase) {
      CEnvelopePointsDlg dlg(ep, strBase);
      dlg.OnInitDialog();
      std::fflush(stdout);
      std::printf("%s\n", SHOW_HEADER);
      // The rows arrive as formatted text. The two blanks between columns must match SHOW_HEADER,
      // or the headings no longer stand over their values.
      for (const auto& row : dlg.Rows())
        std::printf("%s  %s  %s  %s\n", row[0].c_str(), row[1].c_str(), row[2].c_str(), row[3].c_str());
      std::printf("Points: %s\n", dlg.PointsText().c_str());
      return true;
    });
  });

  auto pEmpirical = std::make_shared<SEmpiricalOptions>();
  // Extends a command registered elsewhere: get_subcommand throws when "trace" does not exist yet,
  // so that command has to be added to app before AddEnvelopeCommands is called.
  CLI::App* pEnv = app.get_subcommand("trace")->add_subcommand(
      "empirical", "Write the empirical envelope of a trace next to it (extension env), as \"Generate Empiral "
                   "envelope\" does");
  AddTraceOptions(pEnv, pEmpirical->trace);
  pEnv->add_flag("--line", pEmpirical->bLine, "All values on one line (\"Write data in one line\")");
  pEnv->add_flag("--yes", pEmpirical->bYes,
                 "Answer yes when the .env file is the loaded trace itself (without it the trace is kept)");
  pEnv->callback([&run, pEmpirical] {
    RunOnTrace(run, pEmpirical->trace, [&](CCliPrompts& prompts, const TracePtr& pTrace) {
      // Computing and writing happen inside the one call below, so the answer has to be set before
      // it. In "envelope points" it can wait until the points are found.
      prompts.SetAlwaysYes(pEmpirical->bYes);
      return GenerateEmpiricalEnvelopeFile(prompts, *pTrace, pEmpirical->bLine, ComputeWithProgress);
    });
  });
}

}  // namespace tarve::cli
