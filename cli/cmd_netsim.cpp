// tarve-cli netsim: a network description file simulated as the "Network simulation" window's
// worker does, running from the start (no pausing): its log lines on stdout, its message boxes
// on stderr, the output file and REDUCED INFO as the workbench writes them; with --csv, the
// numbers of its charts. The runs of a
// sweep are independent: --jobs runs them side by side with the output of the sequential
// sweep, --runs runs a range of them into a part file and netsim-merge joins such parts into
// the output file and log of the whole sweep.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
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
  uint32_t uJobs = std::max(1u, std::thread::hardware_concurrency());
  std::string strRuns;
  std::string strPart;
  std::string strCsv;
};

// Closes the trace file at the end of the command.
struct SFileCloser {
  void operator()(std::FILE* pFile) const {
    if (pFile != nullptr) std::fclose(pFile);
  }
};

bool ReadWhole(const std::string& strPath, std::string& strText) {
  std::ifstream in(strPath, std::ios::binary);
  if (!in) return false;
  strText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteWhole(const std::string& strPath, const std::string& strText) {
  std::FILE* pFile = std::fopen(strPath.c_str(), "wb");
  if (pFile == nullptr) return false;
  bool bOk = std::fwrite(strText.data(), 1, strText.size(), pFile) == strText.size();
  if (std::fclose(pFile) != 0) bOk = false;
  return bOk;
}

// With --csv: a sweep has the charts of its REDUCED INFO; a single run, which has none, those
// of its channels.
bool WriteCharts(const CNetSimCommand& command, const std::string& strCsvPath) {
  if (strCsvPath.empty()) return true;
  std::vector<SChart> charts = command.SweepCharts();
  if (charts.empty()) charts = command.RunCharts();
  if (charts.empty()) {
    std::fprintf(stderr, "--csv: there is nothing to plot\n");
    return false;
  }
  std::string strCsv;
  for (const SChart& chart : charts) strCsv += (strCsv.empty() ? "" : "\n") + ChartCsv(chart);
  std::FILE* pFile = std::fopen(strCsvPath.c_str(), "w");
  const bool bWritten = pFile != nullptr && std::fwrite(strCsv.data(), 1, strCsv.size(), pFile) == strCsv.size();
  const bool bClosed = pFile == nullptr || std::fclose(pFile) == 0;
  if (!bWritten || !bClosed) {
    std::fprintf(stderr, "File error writing %s\n", strCsvPath.c_str());
    return false;
  }
  return true;
}

}  // namespace

void AddNetSimCommands(CLI::App& app, SRun& run) {
  auto pOptions = std::make_shared<SNetSimOptions>();
  CLI::App* pCommand = app.add_subcommand(
      "netsim", "Simulate a network description file (.net) as the \"Network simulation\" window does: one run, or one per "
                "combination of its iteration variables, the report of each run in the file FILEOUT names and "
                "REDUCED INFO at its end");
  pCommand->footer(
      "The runs of a sweep go on side by side (--jobs); the log, the FILEOUT file and REDUCED INFO are those of "
      "the runs one after the other, byte for byte with --seed. --trace runs them one after the other. --runs A-B "
      "runs only those runs into the part file --part names (nothing is written to FILEOUT); netsim-merge joins "
      "the parts of a whole sweep.");
  pCommand->add_option("FILE", pOptions->strFile, "Network description file (.net)")->required();
  WholeNumber(pCommand->add_option("--seed", pOptions->uSeed,
                                   "Seed every run's random generator with S instead of the clock, so that runs repeat"))
      ->type_name("S");
  pCommand->add_option("--trace", pOptions->strTrace, "Write every trace line of the runs to this file")
      ->type_name("FILE");
  WholeNumber(pCommand->add_option("--jobs", pOptions->uJobs, "Runs of a sweep going on at once (default: all cores)"),
              1, 1024)
      ->type_name("N");
  CLI::Option* pCsv =
      pCommand
          ->add_option("--csv", pOptions->strCsv,
                       "Write the numbers of the simulation's charts to this CSV file: after one run, each channel's "
                       "delay distribution and, for V and P channels, its bits and delays per interval; after a sweep, "
                       "the mean delay, maximum delay and messages received of every channel against the swept "
                       "variable (no charts of the single runs)")
          ->type_name("FILE");
  CLI::Option* pRuns = pCommand->add_option("--runs", pOptions->strRuns,
                                            "Run only the runs A to B of the sweep (from 1), as A-B, into --part")
                           ->type_name("A-B");
  CLI::Option* pPart =
      pCommand->add_option("--part", pOptions->strPart, "The part file of --runs, for netsim-merge")->type_name("PART");
  pRuns->needs(pPart);
  pPart->needs(pRuns);
  // A part has no charts: the merged sweep has them.
  pRuns->excludes(pCsv);
  pCommand->callback([&run, pOptions] {
    SNetSimOptions& o = *pOptions;
    uint32_t uFirst = 0, uLast = 0;
    if (!o.strRuns.empty()) {
      unsigned a = 0, b = 0;
      char cEnd = 0;
      if (std::sscanf(o.strRuns.c_str(), "%u-%u%c", &a, &b, &cEnd) != 2 || a == 0 || b < a ||
          o.strRuns.find_first_not_of("0123456789-") != std::string::npos)
        throw CLI::ValidationError("--runs", "the range is A-B with 1 <= A <= B");
      uFirst = a;
      uLast = b;
    }
    Run(run, [&](CCliPrompts& prompts) {
      std::unique_ptr<std::FILE, SFileCloser> pTrace;
      if (!o.strTrace.empty()) {
        pTrace.reset(std::fopen(o.strTrace.c_str(), "wb"));
        if (!pTrace) {
          prompts.MessageBox("File error: " + o.strTrace, EIcon::Error);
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
      SNetSimPart part;
      if (uFirst != 0) {
        std::string strNet;
        // A file that cannot be read is the command's own error to report.
        ReadWhole(o.strFile, strNet);
        part.strNet = o.strFile;
        part.strKey = NetSimSweepKey(strNet, o.uSeed);
        part.uFirst = uFirst;
        part.uLast = uLast;
        host.runs = [&part](uint32_t uRuns) { part.uRuns = uRuns; };
        host.partial = [&part](const SNetSimRunResult& result) { part.results.push_back(result); };
      }
      CNetSimCommand command(o.strFile, std::move(host), CNetSimCommand::RUN_GO, o.uSeed);
      // The trace file holds the lines of one run after the other.
      command.SetJobs(pTrace ? 1 : o.uJobs);
      if (uFirst != 0) command.SetRunRange(uFirst, uLast);
      const ENetSimEnd eEnd = command.SimulationWorker();
      if (uFirst == 0) return eEnd == ENetSimEnd::Completed && WriteCharts(command, o.strCsv);
      if (eEnd != ENetSimEnd::Completed && eEnd != ENetSimEnd::RunFailed) return false;
      if (!WriteWhole(o.strPart, NetSimPartText(part))) {
        prompts.MessageBox("File error: can't write the part " + o.strPart, EIcon::Error);
        return false;
      }
      std::fflush(stdout);
      std::printf("Runs %u-%u of %u in %s\n", uFirst, uLast, part.uRuns, o.strPart.c_str());
      return eEnd == ENetSimEnd::Completed;
    });
  });

  struct SMergeOptions {
    std::vector<std::string> parts;
    std::string strOut;
  };
  auto pMerge = std::make_shared<SMergeOptions>();
  CLI::App* pMergeCommand = app.add_subcommand(
      "netsim-merge", "Joins the part files of netsim --runs into the output file and log of the whole sweep");
  pMergeCommand->footer(
      "The parts must be of the same network file and seed and cover every run once, in any order. The log and "
      "the output file are those the whole sweep gives; --out writes the reports to FILE instead of FILEOUT.");
  pMergeCommand->add_option("PART", pMerge->parts, "Part files of netsim --runs")->required();
  pMergeCommand->add_option("--out", pMerge->strOut, "The output file (default: FILEOUT of the runs)")
      ->type_name("FILE");
  pMergeCommand->callback([&run, pMerge] {
    Run(run, [&](CCliPrompts& prompts) {
      std::vector<SNetSimPart> parts;
      for (const std::string& strPath : pMerge->parts) {
        std::string strText, strError;
        if (!ReadWhole(strPath, strText)) {
          prompts.MessageBox(strPath + " cannot be read", EIcon::Error);
          return false;
        }
        if (!ReadNetSimPart(strText, parts.emplace_back(), strError)) {
          prompts.MessageBox(strPath + " " + strError, EIcon::Error);
          return false;
        }
      }
      std::vector<SNetSimRunResult> results;
      uint32_t uRuns = 0;
      std::string strError;
      if (!JoinNetSimParts(parts, pMerge->parts, results, uRuns, strError)) {
        prompts.MessageBox(strError, EIcon::Error);
        return false;
      }
      if (!pMerge->strOut.empty()) {
        // One file for the whole sweep: the runs must not name several.
        std::optional<std::string> named;
        for (const SNetSimRunResult& result : results) {
          if (!result.fileOut) continue;
          if (named && *named != *result.fileOut) {
            prompts.MessageBox("--out: the runs write to several files (FILEOUT " + *named + " and " +
                                   *result.fileOut + "): merge without --out",
                               EIcon::Error);
            return false;
          }
          named = result.fileOut;
        }
      }
      SNetSimHost host;
      host.pPrompts = &prompts;
      host.pDisplay = stderr;
      return MergeNetSimRuns(uRuns, results, host, pMerge->strOut) == ENetSimEnd::Completed;
    });
  });
}

}  // namespace tarve::cli
