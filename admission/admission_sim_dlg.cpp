/*
 * Turns the dialog's settings into simulation points, has a runner execute them and logs the
 * results as text tables. OnSimulate checks the input, plans the points and hands them over one by
 * one; a sweep also keeps its values and results, from which SweepCharts later draws.
 * MergeSweepParts goes the other way: it reads the logs of sweeps that each covered a range of
 * points and joins them into one log. Writer and reader share a layout of starred titles, a names
 * row, value rows and a closing rule, so a change to the logged form has to be made on both sides.
 */
#include "admission/admission_sim_dlg.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>

#include "base/format.h"
#include "base/log.h"

namespace tarve {

namespace {

// Besides framing the log, this exact line tells SplitPart where the rows of the last block end.
const std::string RULE(84, '=');

// The five result rows of a point, with the label they are logged under.
struct SKeptRows {
  // A sweep logs the failure ratios as its points finish, so only the other four tables wait here.
  std::vector<std::string> util, bw, peak, time;
};

// pszCell is used as a format for a single double. Its width of 12 and a space match the cells of
// NamesRow, which keeps the values under their names.
std::string Row(const std::string& strLabel, const std::vector<double>& cells, const char* pszCell) {
  std::string strRow = Format("%12s ", strLabel.c_str());
  for (double dCell : cells) strRow += Format(pszCell, dCell);
  return strRow;
}

std::string NamesRow(const std::string& strLabel, const CAdmissionTestSet& tests) {
  std::string strRow = Format("%12s ", strLabel.c_str());
  for (size_t i = 0; i < tests.Count(); ++i) strRow += Format("%12s ", tests.Test(i).GetName());
  return strRow;
}

// The lines of a failed run's error, each on its own log line, and the message box.
void ReportFailure(CPrompts& prompts, const std::string& strError) {
  std::string strBox;
  size_t uStart = 0;
  // The <= lets the loop end cleanly: the last piece sets uEnd to the size, and uStart then
  // becomes size + 1. Empty pieces are left out of both log and box.
  while (uStart <= strError.size()) {
    size_t uEnd = strError.find('\n', uStart);
    if (uEnd == std::string::npos) uEnd = strError.size();
    const std::string strLine = strError.substr(uStart, uEnd - uStart);
    if (!strLine.empty()) {
      LogLine(strLine);
      const size_t uText = strLine.find_first_not_of(' ');
      if (!strBox.empty()) strBox += "\n";
      // The log keeps a line's indentation, while the box shows it without. A line of blanks alone
      // has no first character to cut at and is taken whole.
      strBox += strLine.substr(uText == std::string::npos ? 0 : uText);
    }
    uStart = uEnd + 1;
  }
  prompts.MessageBox(strBox, EIcon::Error);
}

}  // namespace

// Runs the point on the calling thread with a flag nobody sets and progress nobody reads. The
// result rows are filled only for a finished run, so callers have to look at eEnd first.
SSimPointOutcome CDirectSimRunner::Run(uint32_t, const AdmissionSimParameters& point, CAdmissionTestSet& tests) {
  SSimPointOutcome outcome;
  SSimProgress progress;
  const std::atomic<bool> bAbort{false};
  outcome.eEnd = RunAdmissionSimulation(point, tests, progress, bAbort, nullptr, outcome.strError);
  if (outcome.eEnd == ESimRunEnd::Finished) outcome.result = CollectResult(tests, point.uFlows);
  return outcome;
}

AdmissionSimParameters CAdmissionSimDlg::PointAt(double dLoad, bool bHopsDist, uint32_t uHops) const {
  AdmissionSimParameters point;
  point.dLoad = dLoad;
  point.dDuration = mdDuration;
  point.uFlows = muFlows;
  point.dDelayLow = mdDelayLow;
  point.dDelayHigh = mdDelayHigh;
  point.pWorkload = mpWorkload;
  point.uUsableLoads = mpWorkload != nullptr ? UsableLoads(*mpWorkload) : 0;
  point.uC = muBW;
  point.uM = muM;
  point.uMTU = muMTU;
  point.uHops = uHops;
  point.bHopsDist = bHopsDist;
  point.uHopsLow = muHopsLow;
  point.uHopsHigh = muHopsHigh;
  // All points carry the same trace path, so sweep points with tracing on would overwrite each
  // other's file. Points() turns it on for the single run alone.
  point.bTrace = false;
  point.strTracePath = mstrTracePath;
  return point;
}

std::vector<AdmissionSimParameters> CAdmissionSimDlg::Points() const {
  std::vector<AdmissionSimParameters> points;
  switch (meSweep) {
    case ESimSweep::None: {
      AdmissionSimParameters point = PointAt(mdLoad, mbHopsDist, muHops);
      point.bTrace = mbFlowsTrace;
      points.push_back(point);
      break;
    }
    case ESimSweep::Load:
      // An increment of 0 would never reach the end: the sweep then holds its first point.
      for (uint64_t u = muLoadFrom; u <= muLoadTo; u += muLoadInc) {
        points.push_back(PointAt(static_cast<double>(u), mbHopsDist, muHops));
        if (muLoadInc == 0) break;
      }
      break;
    case ESimSweep::Hops:
      for (uint64_t u = muHopsFrom; u <= muHopsTo; u += muHopsInc) {
        // A hop sweep fixes the hop count of each point, so the hop distribution is switched off
        // whatever the dialog says.
        points.push_back(PointAt(mdLoad, false, static_cast<uint32_t>(u)));
        if (muHopsInc == 0) break;
      }
      break;
  }
  return points;
}

// Points are numbered from 1 and both ends are included; 0 leaves that end open. First 3 and last
// 0 select point 3 and all after it.
bool CAdmissionSimDlg::InRange(uint32_t uPoint) const {
  if (muFirstPoint != 0 && uPoint < muFirstPoint) return false;
  if (muLastPoint != 0 && uPoint > muLastPoint) return false;
  return true;
}

bool CAdmissionSimDlg::OnSimulate(CPrompts& prompts, CSimRunner& runner) {
  if (mdLoad == 0.0 || muFlows == 0 || mdDelayLow == 0.0 || mdDelayHigh == 0.0) {
    prompts.MessageBox(SIM_PARAMETERS_MESSAGE, EIcon::Warning);
    return false;
  }
  if (mpWorkload == nullptr) {
    prompts.MessageBox("Error obtaining workload information", EIcon::Error);
    return false;
  }
  // The set takes over the trace peak of the previous command, and the value it ends with is
  // stored back at the end.
  CAdmissionTestSet tests(mTests, mpdTracePeak != nullptr ? *mpdTracePeak : 0.0);
  const std::vector<AdmissionSimParameters> points = Points();
  // Every point draws from the same loads with the same tests: one check covers the sweep.
  if (const std::string strRefusal = SimulationRefusal(points.front(), tests); !strRefusal.empty()) {
    prompts.MessageBox(strRefusal, EIcon::Error);
    return false;
  }

  CWaitCursor wait(prompts);
  LogLine("");
  LogLine(RULE);
  LogMessage("Simulations of Schedulabilty  Link capacity = %u Flows = %u Delay = %f,%fs  Duration = %f", muBW,
             muFlows, mdDelayLow, mdDelayHigh, mdDuration);

  // The points this command runs: a sweep's range, or the one point.
  std::vector<AdmissionSimParameters> planned;
  // A single run ignores the range, so its one point is always planned.
  for (uint32_t i = 0; i < points.size(); ++i)
    if (meSweep == ESimSweep::None || InRange(i + 1)) planned.push_back(points[i]);

  bool bOk = true;
  // The record for the charts is replaced only after the input checks, so a refused command leaves
  // the earlier charts available.
  meLastSweep = meSweep;
  mLastNames.clear();
  for (size_t i = 0; i < tests.Count(); ++i) {
    std::string strName = tests.Test(i).GetName();
    // Strips the padding from the name for use in a chart legend. For a name of blanks only, npos
    // + 1 wraps to 0 and the whole text is erased.
    strName.erase(strName.find_last_not_of(' ') + 1);
    mLastNames.push_back(strName);
  }
  mLastValues.clear();
  mLastResults.clear();
  if (meSweep == ESimSweep::None) {
    if (mbHopsDist)
      LogMessage(" Load %.2f Hops %u - %u ", mdLoad, muHopsLow, muHopsHigh);
    else
      LogMessage(" Load %.2f Hops %u", mdLoad, muHops);
    // A runner that runs its points at once does it here, after the lines that announce them.
    runner.Plan(planned, mTests);
    const SSimPointOutcome outcome = runner.Run(0, planned.front(), tests);
    if (outcome.eEnd == ESimRunEnd::Finished) {
      const SSimPointResult& r = outcome.result;
      LogLine(NamesRow("", tests));
      LogLine(Row("CALL ACCEP.", r.failRatio, "%12.6f "));
      LogLine(Row("MEAN UTIL.", r.meanUtil, "%12.5f "));
      LogLine(Row("MEAN BW.", r.meanBW, "%12.0f "));
      LogLine(Row("PEAK BW.", r.peakBW, "%12.0f "));
      LogLine(Row("TEST TI.", r.testTime, "%12.3f "));
    } else if (outcome.eEnd == ESimRunEnd::Failed) {
      ReportFailure(prompts, outcome.strError);
      bOk = false;
    }
  } else {
    const bool bLoad = meSweep == ESimSweep::Load;
    const char* pszLabel = bLoad ? "Load" : "Hops";
    if (!bLoad)
      LogMessage("->HOPS ITERATION  Load fixed: %.2f", mdLoad);
    else if (mbHopsDist)
      LogMessage("->LOAD ITERATION   Hops distr. fixed %u - %u ", muHopsLow, muHopsHigh);
    else
      LogMessage("->LOAD ITERATION   Hops fixed %u", muHops);
    LogMessage("***Call acceptance prob.***");
    LogLine(NamesRow(pszLabel, tests));
    // The whole plan is announced before the first Run, and Run is then called with indices into
    // this same vector.
    runner.Plan(planned, mTests);
    SKeptRows kept;
    for (uint32_t i = 0; i < planned.size(); ++i) {
      const SSimPointOutcome outcome = runner.Run(i, planned[i], tests);
      // Leaves the loop but not the method: the tables below are still logged for the points that
      // finished.
      if (outcome.eEnd == ESimRunEnd::Aborted) break;
      if (outcome.eEnd == ESimRunEnd::Failed) {
        ReportFailure(prompts, outcome.strError);
        bOk = false;
        break;
      }
      // Sweep loads are made from integers, so the cast returns the exact value. SplitPart reads
      // this label back to order the parts.
      const uint32_t uValue = bLoad ? static_cast<uint32_t>(planned[i].dLoad) : planned[i].uHops;
      const std::string strLabel = Format("%5u", uValue);
      const SSimPointResult& r = outcome.result;
      LogLine(Row(strLabel, r.failRatio, "%12.6f "));
      kept.util.push_back(Row(strLabel, r.meanUtil, "%12.5f "));
      kept.bw.push_back(Row(strLabel, r.meanBW, "%12.0f "));
      kept.peak.push_back(Row(strLabel, r.peakBW, "%12.0f "));
      kept.time.push_back(Row(strLabel, r.testTime, "%12.3f "));
      // Values and results grow together, one entry per finished point, so SweepCharts can pair
      // them by index.
      mLastValues.push_back(static_cast<double>(uValue));
      mLastResults.push_back(r);
    }
    const std::pair<const char*, const std::vector<std::string>*> blocks[] = {
        {"***Mean utilisation***", &kept.util},
        {"***Mean Bandwidth***", &kept.bw},
        {"***Peak Bandwidth***", &kept.peak},
        {"***Peak Test time***", &kept.time}};
    for (const auto& [pszTitle, pRows] : blocks) {
      LogMessage("%s", pszTitle);
      LogLine(NamesRow(pszLabel, tests));
      for (const std::string& strRow : *pRows) LogLine(strRow);
    }
  }
  if (mpdTracePeak != nullptr) *mpdTracePeak = tests.Parameters().dTracePeak;
  LogLine(RULE);
  return bOk;
}

// Draws one curve per test in both charts. Names and result cells share the column order, so index
// i means the same test in each; after a sweep cut short the curves hold the finished points only.
std::vector<SChart> CAdmissionSimDlg::SweepCharts() const {
  if (meLastSweep == ESimSweep::None || mLastResults.empty()) return {};
  const std::string strX = meLastSweep == ESimSweep::Load ? "Offered load (Erlangs)" : "Hops";
  SChart failures, utilisation;
  failures.strTitle = "Call failure ratio";
  utilisation.strTitle = "Mean utilisation";
  failures.strXTitle = utilisation.strXTitle = strX;
  failures.strYTitle = "Rejected flows (ratio)";
  utilisation.strYTitle = "Mean utilisation (%)";
  for (size_t i = 0; i < mLastNames.size(); ++i) {
    SChartSeries fail;
    fail.strName = mLastNames[i];
    fail.x = mLastValues;
    // Copied while y is still empty, so both series start with the same name and x values.
    SChartSeries util = fail;
    for (const SSimPointResult& r : mLastResults) {
      fail.y.push_back(r.failRatio[i]);
      util.y.push_back(r.meanUtil[i]);
    }
    failures.series.push_back(std::move(fail));
    utilisation.series.push_back(std::move(util));
  }
  return {failures, utilisation};
}

namespace {

// A log line without its time prefix ("[HH:MM:SS.mmm] "), when it has one.
std::string Bare(const std::string& strLine) {
  // The prefix is 15 characters long: a bracket, 12 characters of time, a bracket and a space.
  // Only the brackets and the space are checked.
  if (strLine.size() >= 15 && strLine[0] == '[' && strLine[13] == ']' && strLine[14] == ' ') return strLine.substr(15);
  return strLine;
}

bool IsBlockTitle(const std::string& strLine) {
  const std::string strBare = Bare(strLine);
  // The minimum of 6 keeps the opening and closing stars from being the same characters.
  return strBare.size() >= 6 && strBare.compare(0, 3, "***") == 0 &&
         strBare.compare(strBare.size() - 3, 3, "***") == 0;
}

struct SSweepPart {
  std::vector<std::string> header;  // up to the names row of the first block
  std::vector<std::string> titles, names;
  std::vector<std::vector<std::string>> rows;  // per block
  std::vector<std::string> footer;
  uint64_t uFirstLabel = 0;
};

// Reads a logged sweep as header, blocks and footer, and gives nullopt when the lines do not have
// that shape. Lines are stored with their time prefix; only the comparisons ignore it.
std::optional<SSweepPart> SplitPart(const std::vector<std::string>& lines) {
  SSweepPart part;
  size_t i = 0;
  while (i < lines.size() && !IsBlockTitle(lines[i])) part.header.push_back(lines[i++]);
  while (i < lines.size() && IsBlockTitle(lines[i])) {
    part.titles.push_back(lines[i++]);
    if (i >= lines.size()) return std::nullopt;
    part.names.push_back(lines[i++]);
    part.rows.emplace_back();
    while (i < lines.size() && !IsBlockTitle(lines[i]) && Bare(lines[i]) != RULE) part.rows.back().push_back(lines[i++]);
  }
  while (i < lines.size()) part.footer.push_back(lines[i++]);
  // One table logged during the sweep and the four kept ones make five.
  if (part.titles.size() != 5) return std::nullopt;
  // Every block lists the same points. The error lines of a failed sweep land among the rows of
  // its first block, which makes the counts differ and gets the part refused.
  for (const auto& rows : part.rows)
    if (rows.size() != part.rows.front().size()) return std::nullopt;
  // strtoull skips the padding and stops after the label, so a row starting with "   20" gives 20.
  // A part without rows keeps 0, sorts to the front and adds no rows.
  if (!part.rows.front().empty()) part.uFirstLabel = std::strtoull(Bare(part.rows.front().front()).c_str(), nullptr, 10);
  return part;
}

}  // namespace

// Parts may come in any order. Each is split, then compared with the first, then sorted by its
// first label; nothing is merged unless all of them pass.
std::optional<std::vector<std::string>> MergeSweepParts(const std::vector<std::vector<std::string>>& parts,
                                                        std::string& strError) {
  if (parts.empty()) {
    strError = "There is no part to merge";
    return std::nullopt;
  }
  std::vector<SSweepPart> split;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::optional<SSweepPart> part = SplitPart(parts[i]);
    if (!part) {
      strError = Format("Part %u is not the output of a load or hop sweep", static_cast<uint32_t>(i + 1));
      return std::nullopt;
    }
    split.push_back(std::move(*part));
  }
  const auto bare = [](const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& strLine : lines) out.push_back(Bare(strLine));
    return out;
  };
  for (size_t i = 1; i < split.size(); ++i) {
    // The header holds the link, the flows, the delays and the fixed load or hops, so equal
    // headers, titles and names mean equal settings. Time prefixes are removed first because they
    // differ between runs.
    if (bare(split[i].header) != bare(split[0].header) || bare(split[i].titles) != bare(split[0].titles) ||
        bare(split[i].names) != bare(split[0].names)) {
      strError = Format("Part %u is not a piece of the same sweep as part 1", static_cast<uint32_t>(i + 1));
      return std::nullopt;
    }
  }
  // Sorting waits until the checks are done, since their messages number the parts as the caller
  // passed them. Parts with equal first labels keep that order.
  std::stable_sort(split.begin(), split.end(),
                   [](const SSweepPart& a, const SSweepPart& b) { return a.uFirstLabel < b.uFirstLabel; });
  // After the sort, index 0 is the part with the lowest label; header, titles, names and footer
  // come from it alone.
  std::vector<std::string> merged = split[0].header;
  for (size_t b = 0; b < split[0].titles.size(); ++b) {
    merged.push_back(split[0].titles[b]);
    merged.push_back(split[0].names[b]);
    // Rows are joined block by block: parts starting at 60 and 10 give, in each table, the rows
    // from 10 first and then those from 60. Overlapping parts keep their duplicate rows.
    for (const SSweepPart& part : split) merged.insert(merged.end(), part.rows[b].begin(), part.rows[b].end());
  }
  merged.insert(merged.end(), split[0].footer.begin(), split[0].footer.end());
  return merged;
}

}  // namespace tarve
