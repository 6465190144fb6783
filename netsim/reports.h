// The texts a network simulation writes: the report of one channel, its summary line, the
// report of one link, the report of a run, the REDUCED INFO table collected over the runs of
// one simulation command, and the output file they go to.
//
// Delays are held in nanoseconds and printed in microseconds (value / 1000, two decimals).
// The report switches (the SIM_INFO text) turn parts off by letter, compared as written:
//   "P" no delay distribution in channel reports;
//   "T" no interval records (read when each channel is defined, see SChannelStatsSetup);
//   "C" no per-channel lines in link reports;
//   "R" no REDUCED INFO.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "netsim/channel_stats.h"

namespace tarve {

// True when the SIM_INFO text holds the letter.
bool SimInfoHas(const std::string& strSimInfo, char cLetter);

// The report of a channel: its first line, the set-up line of a signalled channel, the
// interval table and the delay distribution. Stored in the record's report text too.
std::string ChannelReport(CChannelStats& stats, const std::string& strSimInfo);

// One line (no line end) with the channel's counts, delays, reservation and five cumulative
// percentages of its delay distribution. Stored in the record's summary text too.
std::string SummaryLine(CChannelStats& stats);

// A link's figures for one channel it carried (background flows are channels 9999 upwards).
struct SLinkChannelReport {
  uint32_t uCount = 0;  // messages delivered
  double dMeanDelay = 0.0, dMaxDelay = 0.0, dMinDelay = 1e20;  // ns
  uint32_t uMaxQueuedPackets = 0, uMaxQueuedBits = 0;
};

// What the report of a link prints; the link fills it from its counters.
struct SLinkReportInput {
  std::string strName;  // the link's object name ("E%u")
  uint32_t uBandwidth = 0;  // b/s
  uint32_t uPackets = 0;    // data and background messages delivered
  uint64_t uBits = 0;       // their bits
  std::map<uint32_t, SLinkChannelReport> channels;  // by channel number
};

// The report of a link after a run that ended at iClock (ns): empty when the link delivered
// nothing, else its line and, unless SIM_INFO has "C", one line per channel.
std::string LinkReport(const SLinkReportInput& link, int64_t iClock, const std::string& strSimInfo);

// The variables section of a run's report: "@name = value" lines in the map's order.
std::string VariablesSection(const std::map<std::string, std::string>& variables);
// The links section: its title line and the report of each link in the order given.
std::string LinksSection(const std::vector<SLinkReportInput>& links, int64_t iClock, const std::string& strSimInfo);

// The parts of a run's report that come from the run and its network reader.
struct SRunReportParts {
  int64_t iClock = 0;           // ns: the time of the last event caused
  std::string strVariables;     // VariablesSection of the reader's variables
  std::string strLinks;         // LinksSection of the reader's links
  std::string strSimInfo;       // SIM_INFO when the report is written
};

// The report of a run: total time, variables, the report of every channel of the table in
// channel order, links.
std::string SimulationReport(const SRunReportParts& parts, const CChannelTable& table);

// The REDUCED INFO text appended to the output file at the end of a command, around the rows
// collected over its runs.
std::string ReducedInfoText(const std::string& strRows);

// A channel's line of REDUCED INFO as numbers.
struct SReducedRow {
  uint32_t uChannel = 0;
  uint32_t uSent = 0, uReceived = 0;
  double dMeanDelay = 0.0, dMaxDelay = 0.0, dMinDelay = 0.0;  // ns
  uint32_t uR = 0;  // b/s
};

// The REDUCED INFO lines of one run: DELAY, LOAD, the run's iteration values (as written in
// the file, in the order the variables were declared; none for a single run) and one row per
// channel of the table in channel order.
struct SReducedRun {
  uint32_t uDelay = 0, uLoad = 0;
  std::vector<std::string> iteration;
  std::vector<SReducedRow> rows;
};

// The output of one simulation command: the output file's report per run and the rows of
// REDUCED INFO. An object lives for one command (or Begin starts a new one).
//
// After every run that completed, the run logic calls WriteRunReport (with an empty name when
// FILEOUT is not set) and AppendReducedRows; at the end of the command WriteReducedInfo.
class CSimulationOutput {
 public:
  // A new command: no rows, no file remembered, the next report empties its file.
  void Begin();
  // Writes the run's report followed by a line end to strFileOut: the first run of the
  // command empties the file, later runs append to it. The name is remembered for REDUCED
  // INFO. False when no name was given or the file could not be written (skipped silently).
  bool WriteRunReport(const std::string& strFileOut, const std::string& strReport);
  // For each entry of the table in channel order: "%10u %4u " with DELAY and LOAD (an
  // integer variable is given as its 32-bit image), the channel's summary line and "\n". The
  // same figures are kept as numbers, one SReducedRun per call, with the run's iteration values.
  void AppendReducedRows(uint32_t uDelay, uint32_t uLoad, const CChannelTable& table,
                         std::vector<std::string> iteration = {});
  // The rows of one run made by AppendReducedRows of another output (a run made elsewhere):
  // its text and its numbers, as they are.
  void AppendRun(const std::string& strRows, SReducedRun run) {
    mstrRows += strRows;
    mRuns.push_back(std::move(run));
  }
  // Unless SIM_INFO has "R", appends REDUCED INFO to the file of the last run that had one.
  // False when nothing was written.
  bool WriteReducedInfo(const std::string& strSimInfo) const;

  const std::string& ReducedRows() const { return mstrRows; }
  // The rows as numbers, one entry per AppendReducedRows since Begin.
  const std::vector<SReducedRun>& ReducedRuns() const { return mRuns; }
  // The file of the last run that had one; empty when none had.
  const std::string& FileName() const { return mstrFile; }

 private:
  std::string mstrRows;
  std::vector<SReducedRun> mRuns;
  std::string mstrFile;
  bool mbFirstRun = true;
};

}  // namespace tarve
