// tarve-cli netsim: a network description file simulated as the "Network simulation" window's
// worker does, running from the start (no pausing): its log lines on stdout, its message boxes
// on stderr, the output file and REDUCED INFO as the workbench writes them; with --csv, the
// numbers of its charts.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/chart_data.h"
#include "cli/command_kit.h"
#include "cli/option_rules.h"
#include "netsim/net_run.h"

namespace tarve::cli {

namespace {

struct SNetSimOptions {
  std::string strFile;
  std::optional<uint32_t> uSeed;
  std::string strTrace;
  std::string strCsv;
};

// Closes the trace file at the end of the command.
struct SFileCloser {
  void operator()(std::FILE* pFile) const {
    if (pFile != nullptr) std::fclose(pFile);
  }
};

}  // namespace

void AddNetSimCommands(CLI::App& app, SRun& run) {
  auto pOptions = std::make_shared<SNetSimOptions>();
  CLI::App* pCommand = app.add_subcommand(
      "netsim", "Simulate a network description file (.net) as the \"Network simulation\" window does: one run, or one per "
                "combination of its iteration variables, the report of each run in the file FILEOUT names and "
                "REDUCED INFO at its end");
  pCommand->add_option("FILE", pOptions->strFile, "Network description file (.net)")->required();
  WholeNumber(pCommand->add_option("--seed", pOptions->uSeed,
                                   "Seed every run's random generator with S instead of the clock, so that runs repeat"))
      ->type_name("S");
  pCommand->add_option("--trace", pOptions->strTrace, "Write every trace line of the runs to this file")
      ->type_name("FILE");
  pCommand->add_option("--csv", pOptions->strCsv,
                       "Write the numbers of the simulation's charts to this CSV file: after one run, each channel's "
                       "delay distribution and, for V and P channels, its bits and delays per interval; after a sweep, "
                       "the mean delay, maximum delay and messages received of every channel against the swept "
                       "variable (no charts of the single runs)")
      ->type_name("FILE");
  pCommand->callback([&run, pOptions] {
    Run(run, [&](CCliPrompts& prompts) {
      std::unique_ptr<std::FILE, SFileCloser> pTrace;
      if (!pOptions->strTrace.empty()) {
        pTrace.reset(std::fopen(pOptions->strTrace.c_str(), "wb"));
        if (!pTrace) {
          prompts.MessageBox("File error: " + pOptions->strTrace, EIcon::Error);
          return false;
        }
      }
      SNetSimHost host;
      host.pPrompts = &prompts;
      // The kernel's own lines about an error go with the message boxes, not the log.
      host.pDisplay = stderr;
      if (pTrace) {
        std::FILE* pFile = pTrace.get();
        host.trace = [pFile](const std::string&, const std::string& strLine) {
          std::fwrite(strLine.data(), 1, strLine.size(), pFile);
          std::fputc('\n', pFile);
        };
      }
      CNetSimCommand command(pOptions->strFile, std::move(host), CNetSimCommand::RUN_GO, pOptions->uSeed);
      if (command.SimulationWorker() != ENetSimEnd::Completed) return false;
      if (pOptions->strCsv.empty()) return true;
      // A sweep has the charts of its REDUCED INFO; a single run, which has none, those of its
      // channels.
      std::vector<SChart> charts = command.SweepCharts();
      if (charts.empty()) charts = command.RunCharts();
      if (charts.empty()) {
        std::fprintf(stderr, "--csv: there is nothing to plot\n");
        return false;
      }
      std::string strCsv;
      for (const SChart& chart : charts) strCsv += (strCsv.empty() ? "" : "\n") + ChartCsv(chart);
      std::FILE* pFile = std::fopen(pOptions->strCsv.c_str(), "w");
      const bool bWritten = pFile != nullptr && std::fwrite(strCsv.data(), 1, strCsv.size(), pFile) == strCsv.size();
      const bool bClosed = pFile == nullptr || std::fclose(pFile) == 0;
      if (!bWritten || !bClosed) {
        std::fprintf(stderr, "File error writing %s\n", pOptions->strCsv.c_str());
        return false;
      }
      return true;
    });
  });
}

}  // namespace tarve::cli
