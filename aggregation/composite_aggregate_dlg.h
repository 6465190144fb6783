// "Generate Traffic Aggregate": a list of traces (at most MAX_AGGREGATE_LOADS) and the static,
// dynamic and shaped aggregates built from it, written as a bandwidth trace (.wrk).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "aggregation/aggregate.h"
#include "aggregation/aggregate_chart.h"
#include "base/chart.h"
#include "base/prompts.h"

namespace tarve {

constexpr uint32_t MAX_AGGREGATE_LOADS = 50;

// The filters of the window's file choosers.
constexpr const char* AGGREGATE_TRACE_FILTER =
    "As frame size bits (*.wrt)|*.wrt|As frame size bytes (*.wrb)|*.wrb|As bandwidth (*.wrk)|*.wrk|All Files "
    "(*.*)|*.*||";
constexpr const char* AGGREGATE_DEFINITION_FILTER = "Aggregate definition file (*.agd)|*.agd|All Files (*.*)|*.*||";
constexpr const char* WORKLOAD_SHAPE_FILTER = "Workload period in wsh (*.wsh)|*.wsh||All Files (*.*)|*.*||";
constexpr const char* AGGREGATE_OUTPUT_FILTER = "Workload file as bandwidth (*.wrk)|*.wrk|All Files (*.*)|*.*||";

// One trace of the list.
struct SAggregateEntry {
  std::string strName;          // as typed, chosen or read from the .agd file
  std::vector<double> samples;  // b/s per 0.04 s
  uint32_t uN = 0;
  double dDuration = 0.0;
  double dStart = 0.0;
  bool bExponential = false;
  uint32_t uPeak = 0, uMean = 0;  // truncated
};

// The list view's columns.
constexpr std::array<const char*, 8> AGGREGATE_LIST_COLUMNS = {"Traffic",   "Nº",        "Start(s)",  "Duration(s)",
                                                               "Exp",       "Peak(b/s)", "Mean(b/s)", "Ratio"};
constexpr std::array<int, 8> AGGREGATE_LIST_WIDTHS = {100, 50, 70, 70, 30, 70, 70, 70};

// The shape of a window: the values and the file name shown without its folder.
struct SWorkloadShape {
  std::vector<double> values;
  std::string strFileName;  // without folder
  std::string strPath;
};

// "Traffic shape": chooses a .wsh file, logs and reads it into shape (shared by both
// aggregation windows). False when cancelled or nothing could be read.
bool ChooseTrafficShape(CPrompts& prompts, SWorkloadShape& shape);
// The same after the file choice: logs "Reading workload period %s..." and "Samples %u...",
// then reads the values; the file error when nothing could be read.
bool ReadTrafficShape(CPrompts& prompts, const std::string& strPath, SWorkloadShape& shape);
// "Generate File": writes the aggregate as a .wrk file in column format (both windows).
bool GenerateAggregateFile(CPrompts& prompts, const std::vector<double>& aggregate);
// Peak and mean of an aggregate (TraceStatistics, truncated) and their ratio (0 when the
// mean is 0); logs "Aggregate Peak=%u b/s  Mean=%u b/s  Ratio=%8.6f".
void LogAggregateResults(const std::vector<double>& aggregate, uint32_t& uPeak, uint32_t& uMean, double& dRatio);

class CCompositeAggregateDlg {
 public:
  // Defaults for new entries.
  uint32_t muN = 1;              // "Nº"
  double mdStart = 0.0;          // "Start (s)"
  double mdDuration = 100.0;     // "Duration (s)"
  bool mbExponential = false;    // "Exponential"
  // Dynamic aggregate.
  double mdDynMeanDuration = 100.0;  // "Mean Duration (s)"
  double mdOfferedBW = 0.0;          // "Offered BW (b/s)"
  double mdTotalDuration = 0.0;      // "Total duration (s)"
  int32_t miDynOversampling = 0;     // "Oversampling"
  // Shaped aggregate.
  double mdShapedMeanDuration = 100.0;  // "Mean Duration (s)"
  double mdShapePeriod = 0.0;           // "Shape Period (s)"
  int32_t miShapedOversampling = 0;     // "Oversampling"
  // Read-only.
  std::string mstrShapeFile;  // beside "Traffic shape"
  uint32_t muPeak = 0;        // "Peak (b/s)"
  uint32_t muMean = 0;        // "Mean (b/s)"
  double mdRatio = 0.0;       // "Ratio"
  // The selected row of the list (-1: none); the row after the last entry is "[TOTAL]".
  int miSelectedRow = -1;

  // "Add": a trace chosen in the open-file dialog with the window's defaults.
  bool OnAdd(CPrompts& prompts);
  void OnUpdate();
  void OnClearList();
  bool OnLoadList(CPrompts& prompts);
  // Loads the named .agd file as "Load List" does after the file choice.
  bool LoadListFile(CPrompts& prompts, const std::string& strPath);
  bool OnSaveList(CPrompts& prompts);
  bool OnStaticAggregate(CPrompts& prompts);
  bool OnDynamicAggregate(CPrompts& prompts);
  bool OnTrafficShape(CPrompts& prompts);
  // Reads the named .wsh file as "Traffic shape" does after the file choice.
  bool ReadShapeFile(CPrompts& prompts, const std::string& strPath);
  bool OnShapedAggregate(CPrompts& prompts);
  bool OnGenerateFile(CPrompts& prompts);

  // Adds one trace; unset values take the window's defaults. An empty name opens the
  // file chooser; strPath is where a named trace is read (empty: the name itself).
  bool AddAggregateLoad(CPrompts& prompts, const std::string& strName, std::optional<uint32_t> uN = {},
                        std::optional<double> dStart = {}, std::optional<double> dDuration = {},
                        std::optional<bool> bExponential = {}, const std::string& strPath = {});
  // Reads the trace of entry number uIndex into entry: from the file chooser when strName is
  // empty, otherwise from strPath (strName when empty). False when cancelled or unreadable.
  bool ReadAggregateTrace(CPrompts& prompts, uint32_t uIndex, const std::string& strName,
                          const std::string& strPath, SAggregateEntry& entry);
  void UpdateAggregateTotals();
  void LogAggregateInformation() const;

  const std::vector<SAggregateEntry>& Entries() const { return mEntries; }
  uint32_t TotalN() const { return muTotalN; }
  uint32_t TotalPeak() const { return muTotalPeak; }
  uint32_t TotalMean() const { return muTotalMean; }
  double TotalRatio() const { return mdTotalRatio; }
  // The cells of every row of the list, "[TOTAL]" last.
  std::vector<std::array<std::string, 8>> ListRows() const;

  const std::vector<double>& Aggregate() const { return mAggregate; }
  // Seconds between two slots of the last aggregate.
  double SlotWidth() const { return mdSlotWidth; }
  const SWorkloadShape& Shape() const { return mShape; }
  // The chart of the last aggregate over the traces with N > 0; nullopt before any.
  std::optional<SChart> AggregateChart(bool bWithSources = true) const;

 private:
  std::vector<std::span<const double>> ActiveTraces() const;
  std::vector<SChartTrace> ChartSources() const;

  std::vector<SAggregateEntry> mEntries;
  uint32_t muTotalN = 0, muTotalPeak = 0, muTotalMean = 0;
  double mdTotalRatio = 0.0;
  std::vector<double> mAggregate;
  double mdSlotWidth = AGGREGATE_STEP;
  SWorkloadShape mShape;
};

}  // namespace tarve
