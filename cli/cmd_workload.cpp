// tarve-cli workload show / load prepare: the list "Load List" builds from a .wde file, and
// the three files of a workload load made from a trace.
#include <cstdio>
#include <memory>
#include <string>

#include "admission/load_prepare.h"
#include "admission/workload.h"
#include "cli/command_kit.h"
#include "cli/option_rules.h"
#include "envelope/points/empirical_envelope.h"
#include "envelope/points/progress_bar.h"

namespace tarve::cli {

namespace {

// Adapts ComputeEmpiricalEnvelope to the three-argument form handed to PrepareLoad, adding
// terminal progress whose total is the number of samples.
bool ComputeWithProgress(std::span<const double> samples, double d, std::span<double> envelope) {
  return ComputeEmpiricalEnvelope(samples, d, envelope, nullptr,
                                  TerminalProgress(static_cast<uint32_t>(samples.size())));
}

// Characters on the screen (UTF-8 continuation bytes take no column).
size_t Columns(const std::string& strText) {
  size_t uColumns = 0;
  for (unsigned char c : strText)
    if ((c & 0xC0) != 0x80) ++uColumns;
  return uColumns;
}

// Fills on the right when bLeft is set, on the left otherwise. The widths are compared before
// subtracting because a size_t difference would wrap below zero; a text that is already too wide
// comes back uncut.
std::string Padded(const std::string& strText, size_t uWidth, bool bLeft) {
  const size_t uColumns = Columns(strText);
  const std::string strFill(uColumns < uWidth ? uWidth - uColumns : 0, ' ');
  return bLeft ? strText + strFill : strFill + strText;
}

// The list as the window shows it: the first column as wide as its longest text, the others
// ten characters wide, columns separated by two blanks.
void PrintRows(const CWorkload& workload) {
  const auto rows = workload.Rows();
  // Starting from the heading keeps the column wide enough for it when the rows' texts are shorter
  // or there are no rows.
  size_t uNameWidth = Columns(WORKLOAD_COLUMNS[0]);
  for (const auto& row : rows) uNameWidth = std::max(uNameWidth, Columns(row[0]));
  std::string strOut;
  // Shared by the headings and the rows so that both get the same layout; blanks left at the end
  // of a line by empty last cells are trimmed.
  auto printRow = [&](const auto& cells) {
    std::string strLine = Padded(cells[0], uNameWidth, true);
    // A cell "12.5" adds two separating blanks, six of fill and its own four characters, twelve
    // columns in all; a cell of eleven columns shifts the rest of its line by one.
    for (size_t i = 1; i < cells.size(); ++i) strLine += "  " + Padded(cells[i], 10, false);
    while (!strLine.empty() && strLine.back() == ' ') strLine.pop_back();
    strOut += strLine + "\n";
  };
  printRow(WORKLOAD_COLUMNS);
  for (const auto& row : rows) printRow(std::array<std::string, 7>(row));
  std::fflush(stdout);
  std::fputs(strOut.c_str(), stdout);
  std::fflush(stdout);
}

struct SShowOptions {
  std::string strFile;
};

struct SPrepareOptions {
  STraceOptions trace;
  std::string strOut;
  uint32_t uSegments = DEFAULT_LOAD_SEGMENTS;
};

}  // namespace

// Only registers the commands; their callbacks run when main parses the command line.
// GroupCommands in main looks up "workload" and "load" by name, so renaming either means changing
// its table too.
void AddWorkloadCommands(CLI::App& app, SRun& run) {
  CLI::App* pWorkload = app.add_subcommand("workload", "The workload of the admission tests (\"Workload definition\")");
  pWorkload->require_subcommand(1);
  // The option writes through a reference to strFile during the later parse, after this function
  // has returned. The callback's copy of the shared pointer keeps the struct alive until then,
  // while run is held by reference and must outlive the parse.
  auto pShow = std::make_shared<SShowOptions>();
  CLI::App* pShowCommand = pWorkload->add_subcommand(
      "show", "Read a .wde file as \"Load List\" does (its log lines) and print the list: one row per load and "
              "[TOTAL]; names are looked for in the folder of the .wde file");
  pShowCommand->add_option("FILE", pShow->strFile, "Workload definition file (.wde)")->required();
  pShowCommand->callback([&run, pShow] {
    Run(run, [&](CCliPrompts& prompts) {
      CWorkload workload;
      if (!workload.LoadListFile(prompts, pShow->strFile)) {
        // Pushes out the log lines already on stdout, so that they come before the error when both
        // streams go to the same terminal.
        std::fflush(stdout);
        std::fprintf(stderr, "The workload definition %s cannot be read\n", pShow->strFile.c_str());
        return false;
      }
      PrintRows(workload);
      return true;
    });
  });

  CLI::App* pLoad = app.add_subcommand("load", "The files of a workload load");
  pLoad->require_subcommand(1);
  auto pPrepare = std::make_shared<SPrepareOptions>();
  CLI::App* pPrepareCommand = pLoad->add_subcommand(
      "prepare", "Write the three files of a workload load from a trace of 25 samples per second: BASE.VPD (its "
                 "envelope points), BASE.env (its empirical envelope, bits per window of k x 0.04 s) and BASE.tse "
                 "(a piecewise linear envelope, \"sigma rho\" per line, steepest first)");
  AddTraceOptions(pPrepareCommand, pPrepare->trace);
  pPrepareCommand->add_option("--out", pPrepare->strOut,
                              "BASE, the load's name with its folder (default: the trace path without its "
                              "extension)");
  WholeNumber(pPrepareCommand->add_option("--segments", pPrepare->uSegments,
                                          "Segments of BASE.tse, by the segment reduction of the envelope points "
                                          "(default 4; all the points' segments when they have fewer)"),
              1, MAX_ENVELOPE_POINTS - 1);
  pPrepareCommand->callback([&run, pPrepare] {
    RunOnTrace(run, pPrepare->trace, [&](CCliPrompts& prompts, const TracePtr& pTrace) {
      // An empty --out counts as not given, and the base is then derived from the trace path.
      const std::string strBase =
          pPrepare->strOut.empty() ? DefaultLoadBase(pPrepare->trace.strFile) : pPrepare->strOut;
      return PrepareLoad(prompts, *pTrace, strBase, pPrepare->uSegments, ComputeWithProgress);
    });
  });
}

}  // namespace tarve::cli
