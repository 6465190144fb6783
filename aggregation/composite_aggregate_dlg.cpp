/*
 * Keeps a list of bandwidth traces with their flow parameters and builds static, dynamic or shaped
 * aggregates from it. Traces enter through AddAggregateLoad, from the file chooser or from an .agd
 * list, and are converted to b/s on reading, so the later steps work in one unit. Changes to the
 * list pass through UpdateAggregateTotals, which keeps the total row in step with the entries. The
 * three aggregation handlers check their request before they touch the last result, then replace
 * the samples and the slot width together, because the chart needs both. The free functions for
 * shapes, output files and results hold no window state and take what they work on as arguments.
 */
#include "aggregation/composite_aggregate_dlg.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "aggregation/aggregate_files.h"
#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "traffic/trace_files.h"

namespace tarve {

namespace {

std::string FileNameOf(const std::string& strPath) { return std::filesystem::path(strPath).filename().string(); }

// Works on its own copy of the text. The cast to unsigned char is needed because std::tolower is
// undefined for negative values other than EOF, which a plain char can hold for non-ASCII letters.
std::string Lower(std::string strText) {
  for (char& c : strText) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return strText;
}

// A mean of 0, as with an empty list, gives 0 instead of a division by zero.
double Ratio(uint32_t uPeak, uint32_t uMean) {
  return uMean == 0 ? 0.0 : static_cast<double>(uPeak) / static_cast<double>(uMean);
}

// The slot width of an aggregate built with this oversampling.
double OversampledWidth(int32_t iOversampling) {
  // Positive factors divide the step and negative ones multiply it, while -1, 0 and 1 leave it
  // alone. With a step of 0.04 s, a factor of 4 gives 0.01 s and a factor of -3 gives 0.12 s.
  if (iOversampling > 1) return AGGREGATE_STEP / static_cast<double>(iOversampling);
  if (iOversampling < -1) return AGGREGATE_STEP * -static_cast<double>(iOversampling);
  return AGGREGATE_STEP;
}

}  // namespace

// The name and path are stored before the read, so after a failure shape names the file that was
// tried while its values are empty. Callers must therefore test the values, not the name, to know
// whether a shape is there.
bool ReadTrafficShape(CPrompts& prompts, const std::string& strPath, SWorkloadShape& shape) {
  shape.strFileName = FileNameOf(strPath);
  shape.strPath = strPath;
  LogMessage("Reading workload period %s...", strPath.c_str());
  // Starts at 0 so that the log line below has a defined count even if the reader stores none.
  uint32_t uCount = 0;
  const bool bRead = ReadWorkloadShape(strPath, shape.values, &uCount);
  LogMessage("Samples %u...", uCount);
  if (!bRead) {
    prompts.MessageBox("File error reading workload", EIcon::Error);
    LogMessage("  File error: %s", strPath.c_str());
  }
  return bRead;
}

// A cancelled chooser leaves shape untouched, so the shape read before stays in use.
bool ChooseTrafficShape(CPrompts& prompts, SWorkloadShape& shape) {
  const std::optional<std::string> strPath = prompts.OpenFile(WORKLOAD_SHAPE_FILTER);
  if (!strPath) return false;
  return ReadTrafficShape(prompts, *strPath, shape);
}

// False covers three cases: nothing to write, a cancelled chooser and a failed write. The first
// shows a message box, the last is only logged and the cancel is silent.
bool GenerateAggregateFile(CPrompts& prompts, const std::vector<double>& aggregate) {
  if (aggregate.empty()) {
    prompts.MessageBox("There is not aggregate to write", EIcon::Warning);
    return false;
  }
  const std::optional<std::string> strPath = prompts.SaveFile(AGGREGATE_OUTPUT_FILTER, {}, "wrk");
  if (!strPath) return false;
  if (!WriteNumbers(*strPath, aggregate, false)) {
    LogMessage("Error Writing aggregate workload %s...", strPath->c_str());
    return false;
  }
  LogMessage("Writing aggregate workload %s...", strPath->c_str());
  return true;
}

void LogAggregateResults(const std::vector<double>& aggregate, uint32_t& uPeak, uint32_t& uMean, double& dRatio) {
  double dMean = 0.0;
  uint32_t uPeakIndex = 0;
  uPeak = TruncU32(TraceStatistics(aggregate, dMean, uPeakIndex));
  uMean = TruncU32(dMean);
  // The ratio is taken from the truncated values, so it agrees with the two numbers shown beside
  // it: a peak of 1500.9 and a mean of 400.7 give 1500 / 400 = 3.75.
  dRatio = Ratio(uPeak, uMean);
  LogMessage("Aggregate Peak=%u b/s  Mean=%u b/s  Ratio=%8.6f", uPeak, uMean, dRatio);
}

bool CCompositeAggregateDlg::OnAdd(CPrompts& prompts) { return AddAggregateLoad(prompts, {}); }

bool CCompositeAggregateDlg::AddAggregateLoad(CPrompts& prompts, const std::string& strName,
                                              std::optional<uint32_t> uN, std::optional<double> dStart,
                                              std::optional<double> dDuration, std::optional<bool> bExponential,
                                              const std::string& strPath) {
  // Tested before the file is chosen or read, so a full list costs no work. The 50th trace is
  // still accepted, with 49 in the list, and the next one is refused.
  if (mEntries.size() >= MAX_AGGREGATE_LOADS) {
    prompts.MessageBox("Maximal number of loads exceeded", EIcon::Warning);
    return false;
  }
  SAggregateEntry entry;
  // The trace is read into a local entry, so a cancelled or failed read leaves the list and its
  // totals unchanged. The index passed is the position the entry will take.
  if (!ReadAggregateTrace(prompts, static_cast<uint32_t>(mEntries.size()), strName, strPath, entry)) return false;
  // Only an unset optional falls back to the window's value. An N of 0 given by a list stays 0,
  // which keeps the entry in the list but out of ActiveTraces.
  entry.uN = uN.value_or(muN);
  entry.dDuration = dDuration.value_or(mdDuration);
  entry.dStart = dStart.value_or(mdStart);
  entry.bExponential = bExponential.value_or(mbExponential);
  mEntries.push_back(std::move(entry));
  UpdateAggregateTotals();
  return true;
}

bool CCompositeAggregateDlg::ReadAggregateTrace(CPrompts& prompts, uint32_t uIndex, const std::string& strName,
                                                const std::string& strPath, SAggregateEntry& entry) {
  // A name of a list is read where the list lies (strPath) and shown as written, as the
  // window shows it with the list's folder as the current one; a chosen file by its path.
  std::string strEntryName = strName, strFile = strPath.empty() ? strName : strPath, strShown = strName;
  if (strName.empty()) {
    const std::optional<std::string> strChosen = prompts.OpenFile(AGGREGATE_TRACE_FILTER);
    // A cancel returns here, before the error path below, so it brings up no message.
    if (!strChosen) return false;
    strFile = *strChosen;
    strShown = strFile;
    strEntryName = FileNameOf(strFile);
  }
  LogMessage("Reading workload %u...", uIndex);
  // The count sizes the buffer that ReadTraceSamples then fills, so it has to come first. A count
  // of 0 leaves bRead false and ends in the file error.
  const uint32_t uCount = CountTraceLines(strFile);
  bool bRead = false;
  if (uCount > 0) {
    entry.samples.assign(uCount, 0.0);
    entry.strName = strEntryName;
    bRead = ReadTraceSamples(strFile, entry.samples);
    if (bRead) {
      LogMessage("  The filename is: %s ", strShown.c_str());
      // The extension, in any letter case, decides the unit. Frame sizes in bytes (.wrb) become
      // bits and then b/s, those in bits (.wrt) need only the second step, and any other file is
      // taken as b/s already. A frame of 1000 bytes is 8000 bits, which over 0.04 s makes 200000
      // b/s.
      const std::string strExtension = Lower(PathExtension(strFile));
      if (strExtension == "wrb") {
        BytesToBits(entry.samples);
        FramesToBandwidth(entry.samples, AGGREGATE_STEP);
      } else if (strExtension == "wrt") {
        FramesToBandwidth(entry.samples, AGGREGATE_STEP);
      }
      // Peak and mean are taken after the conversion, so they are in b/s for each kind of file.
      double dMean = 0.0;
      uint32_t uPeakIndex = 0;
      entry.uPeak = TruncU32(TraceStatistics(entry.samples, dMean, uPeakIndex));
      entry.uMean = TruncU32(dMean);
    }
  }
  if (!bRead) {
    prompts.MessageBox("File error reading workload", EIcon::Error);
    LogMessage("  File error: %s", strShown.c_str());
  }
  return bRead;
}

// Recomputes everything from the entries, so it must run after each change to the list or to an N.
// Each peak and mean counts N times: 2 flows of peak 300 and mean 100 with 3 flows of peak 200 and
// mean 100 give N 5, peak 1200, mean 500 and ratio 2.4. The peak total adds the peaks as if they
// fell together.
void CCompositeAggregateDlg::UpdateAggregateTotals() {
  muTotalN = muTotalPeak = muTotalMean = 0;
  for (const SAggregateEntry& entry : mEntries) {
    muTotalN += entry.uN;
    muTotalPeak += entry.uN * entry.uPeak;
    muTotalMean += entry.uN * entry.uMean;
  }
  mdTotalRatio = Ratio(muTotalPeak, muTotalMean);
}

// The cells follow the order of AGGREGATE_LIST_COLUMNS, and the rows that of mEntries, so a row
// number below the entry count is also an index into mEntries. OnUpdate relies on this.
std::vector<std::array<std::string, 8>> CCompositeAggregateDlg::ListRows() const {
  std::vector<std::array<std::string, 8>> rows;
  for (const SAggregateEntry& entry : mEntries) {
    rows.push_back({entry.strName, Format("%10u", entry.uN), Format("%10.2f", entry.dStart),
                    Format("%10.2f", entry.dDuration), Format("%c", entry.bExponential ? 'x' : ' '),
                    Format("%10u", entry.uPeak), Format("%10u", entry.uMean),
                    Format("%6.2f", Ratio(entry.uPeak, entry.uMean))});
  }
  rows.push_back({"[TOTAL]", Format("%10u", muTotalN), "", "", "", Format("%10u", muTotalPeak),
                  Format("%10u", muTotalMean), Format("%6.2f", mdTotalRatio)});
  return rows;
}

void CCompositeAggregateDlg::OnUpdate() {
  // With 3 entries, rows 0 to 2 can be changed. Row 3 is "[TOTAL]", and it is ignored like -1 for
  // no selection.
  if (miSelectedRow < 0 || static_cast<size_t>(miSelectedRow) >= mEntries.size()) return;
  SAggregateEntry& entry = mEntries[static_cast<size_t>(miSelectedRow)];
  // Only the flow parameters change; the samples, peak and mean belong to the trace. An aggregate
  // already built is not rebuilt.
  entry.uN = muN;
  entry.dDuration = mdDuration;
  entry.dStart = mdStart;
  entry.bExponential = mbExponential;
  UpdateAggregateTotals();
}

void CCompositeAggregateDlg::OnClearList() {
  mEntries.clear();
  // The selected row no longer exists once the entries are gone. The last aggregate is kept and
  // can still be charted or written.
  miSelectedRow = -1;
  UpdateAggregateTotals();
}

bool CCompositeAggregateDlg::OnLoadList(CPrompts& prompts) {
  // The list is emptied before the chooser opens, so it is empty after a cancel too.
  OnClearList();
  const std::optional<std::string> strPath = prompts.OpenFile(AGGREGATE_DEFINITION_FILTER);
  if (!strPath) return false;
  return LoadListFile(prompts, *strPath);
}

bool CCompositeAggregateDlg::LoadListFile(CPrompts& prompts, const std::string& strPath) {
  // Needed here as well, because this method can be called directly with a path, without
  // OnLoadList. Otherwise the loaded entries would be added to the old ones.
  OnClearList();
  const SAgdReading reading = ReadAggregateDefinitions(strPath);
  if (!reading.bOpened) {
    LogMessage("Error Reading Aggregate definition %s...", strPath.c_str());
    return false;
  }
  size_t uDefinition = 0, uSkipped = 0;
  while (uDefinition < reading.definitions.size() || uSkipped < reading.skippedLines.size()) {
    const bool bSkipped = uDefinition == reading.definitions.size() ||
                          (uSkipped < reading.skippedLines.size() &&
                           reading.skippedLines[uSkipped] < reading.definitionLines[uDefinition]);
    if (bSkipped) {
      LogMessage("  Line %u skipped: it is not \"name N duration start exponential\"",
                 reading.skippedLines[uSkipped++]);
      continue;
    }
    const SAggregateDefinition& definition = reading.definitions[uDefinition++];
    // The result is not tested: a trace that cannot be read shows its own error and the remaining
    // definitions are still loaded. The start goes before the duration here, while
    // SAggregateDefinition holds the duration first; both are doubles, so a swap would compile
    // unnoticed.
    AddAggregateLoad(prompts, definition.strName, definition.uN, definition.dStart, definition.dDuration,
                     definition.bExponential, ResolveAggregateName(strPath, definition.strName));
  }
  LogMessage("Aggregate definition %s readed...", strPath.c_str());
  return true;
}

bool CCompositeAggregateDlg::OnSaveList(CPrompts& prompts) {
  if (mEntries.empty()) {
    prompts.MessageBox("There is no workload to save", EIcon::Warning);
    return false;
  }
  const std::optional<std::string> strPath = prompts.SaveFile(AGGREGATE_DEFINITION_FILTER, {}, "agd");
  if (!strPath) return false;
  // Entries with N = 0 are saved too. The braces below fill the fields by position, with the
  // duration before the start.
  std::vector<SAggregateDefinition> definitions;
  for (const SAggregateEntry& entry : mEntries)
    definitions.push_back({entry.strName, entry.uN, entry.dDuration, entry.dStart, entry.bExponential});
  if (!WriteAggregateDefinitions(*strPath, definitions)) {
    LogMessage("Error Writing Aggregate definition %s...", strPath->c_str());
    return false;
  }
  LogMessage("Writing Aggregate definition %s...", strPath->c_str());
  return true;
}

void CCompositeAggregateDlg::LogAggregateInformation() const {
  LogLine("Aggregate information...");
  LogLine("                 LoadName   Loads   Start(s) Duration(s)  Exp?");
  for (const SAggregateEntry& entry : mEntries) {
    // Flows with N = 0 add nothing to the aggregate, so they are left out of the log.
    if (entry.uN == 0) continue;
    LogMessage("%25s %7u %10.2f  %10.2f   %c", entry.strName.c_str(), entry.uN, entry.dStart, entry.dDuration,
               entry.bExponential ? 'E' : ' ');
  }
}

// The spans point into the samples held by mEntries and copy nothing. They are valid only while
// the list is unchanged, and the loop must take each entry by reference, since a copy would be
// gone after its turn.
std::vector<std::span<const double>> CCompositeAggregateDlg::ActiveTraces() const {
  std::vector<std::span<const double>> traces;
  for (const SAggregateEntry& entry : mEntries)
    if (entry.uN > 0) traces.emplace_back(entry.samples);
  return traces;
}

bool CCompositeAggregateDlg::OnStaticAggregate(CPrompts& prompts) {
  std::vector<SStaticFlows> flows;
  for (const SAggregateEntry& entry : mEntries)
    flows.push_back({entry.samples, entry.uN, entry.dStart, entry.dDuration, entry.bExponential});
  // The check comes before the old result is cleared, so a refusal leaves the last aggregate, its
  // slot width and its figures as they were.
  const uint64_t uBound = StaticAggregateSlotBound(flows, AGGREGATE_STEP);
  if (uBound > MAX_AGGREGATE_SLOTS) {
    prompts.MessageBox(AggregateRefusalText(EAggregateRefusal::TooManySlots, false, uBound), EIcon::Warning);
    return false;
  }
  {
    CWaitCursor wait(prompts);
    mAggregate.clear();
    StaticAggregate(flows, mAggregate, AGGREGATE_STEP);
    // Set together with the samples, because AggregateChart pairs the two. An earlier dynamic or
    // shaped run may have left another width.
    mdSlotWidth = AGGREGATE_STEP;
  }
  LogLine("");
  LogAggregateInformation();
  LogAggregateResults(mAggregate, muPeak, muMean, mdRatio);
  return true;
}

bool CCompositeAggregateDlg::OnDynamicAggregate(CPrompts& prompts) {
  if (mdDynMeanDuration == 0.0 || mdOfferedBW == 0.0 || mdTotalDuration == 0.0) {
    prompts.MessageBox("Please, introduce parameters for dynamic aggregation", EIcon::Warning);
    return false;
  }
  // Only whole seconds count: 90.7 becomes 90. The check and the aggregation get the same value,
  // so what was checked is what is built.
  const uint32_t uTotalSeconds = TruncU32(mdTotalDuration);
  const std::vector<std::span<const double>> traces = ActiveTraces();
  const SDynamicCheck check =
      CheckDynamicAggregate(traces, mdOfferedBW, uTotalSeconds, AGGREGATE_STEP, miDynOversampling);
  if (check.eRefusal != EAggregateRefusal::None) {
    prompts.MessageBox(AggregateRefusalText(check.eRefusal, false, check.uDetail), EIcon::Warning);
    return false;
  }
  {
    CWaitCursor wait(prompts);
    mAggregate.clear();
    DynamicAggregate(traces, mdDynMeanDuration, mdOfferedBW, uTotalSeconds, mAggregate, AGGREGATE_STEP,
                     miDynOversampling);
    // Must use the same oversampling as the call above, or the chart's time axis would not fit the
    // samples.
    mdSlotWidth = OversampledWidth(miDynOversampling);
  }
  LogLine("");
  LogAggregateInformation();
  LogAggregateResults(mAggregate, muPeak, muMean, mdRatio);
  return true;
}

bool CCompositeAggregateDlg::OnTrafficShape(CPrompts& prompts) {
  const std::optional<std::string> strPath = prompts.OpenFile(WORKLOAD_SHAPE_FILTER);
  if (!strPath) return false;
  return ReadShapeFile(prompts, *strPath);
}

bool CCompositeAggregateDlg::ReadShapeFile(CPrompts& prompts, const std::string& strPath) {
  const bool bRead = ReadTrafficShape(prompts, strPath, mShape);
  // Copied even after a failed read, so the window shows the file that was tried.
  // OnShapedAggregate therefore tests the values as well as the name.
  mstrShapeFile = mShape.strFileName;
  return bRead;
}

bool CCompositeAggregateDlg::OnShapedAggregate(CPrompts& prompts) {
  // Without its parameters or a shape the shaped aggregation does nothing.
  if (mdShapedMeanDuration == 0.0 || mdShapePeriod == 0.0 || mstrShapeFile.empty() || mShape.values.empty())
    return false;
  const std::vector<std::span<const double>> traces = ActiveTraces();
  const SDynamicCheck check =
      CheckShapedAggregate(traces, mShape.values, mdShapePeriod, AGGREGATE_STEP, miShapedOversampling);
  if (check.eRefusal != EAggregateRefusal::None) {
    prompts.MessageBox(AggregateRefusalText(check.eRefusal, true, check.uDetail), EIcon::Warning);
    return false;
  }
  {
    CWaitCursor wait(prompts);
    mAggregate.clear();
    ShapedAggregate(traces, mdShapedMeanDuration, mShape.values, mdShapePeriod, mAggregate, AGGREGATE_STEP,
                    miShapedOversampling);
    mdSlotWidth = OversampledWidth(miShapedOversampling);
  }
  LogLine("");
  LogAggregateInformation();
  LogAggregateResults(mAggregate, muPeak, muMean, mdRatio);
  return true;
}

bool CCompositeAggregateDlg::OnGenerateFile(CPrompts& prompts) { return GenerateAggregateFile(prompts, mAggregate); }

std::vector<SChartTrace> CCompositeAggregateDlg::ChartSources() const {
  std::vector<SChartTrace> sources;
  for (const SAggregateEntry& entry : mEntries)
    if (entry.uN > 0) sources.push_back({entry.strName, entry.samples, AGGREGATE_STEP});
  return sources;
}

std::optional<SChart> CCompositeAggregateDlg::AggregateChart(bool bWithSources) const {
  // An aggregation that gave no samples counts as no aggregate here.
  if (mAggregate.empty()) return std::nullopt;
  const std::vector<SChartTrace> sources = bWithSources ? ChartSources() : std::vector<SChartTrace>{};
  // The tarve:: prefix is needed: inside the class the plain name finds this member, which hides
  // the free function.
  return tarve::AggregateChart("Traffic aggregate", mAggregate, mdSlotWidth, sources);
}

}  // namespace tarve
