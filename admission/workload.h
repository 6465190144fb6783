// The workload: up to MAX_LOADS traffic loads, each the envelope points, empirical envelope
// and piecewise linear envelope of a trace with a number of identical flows and a delay
// bound; the list the workload window shows, and the .wde, .env and .tse files.
//
// CWorkload is the window's logic without a toolkit: the window copies its "Nº" and
// "Delay (s)" fields into muDefaultN and mdDefaultDelay before each button and shows Rows()
// afterwards. File names of loads are resolved against the folder of the last file the user
// chose (the .vpd of "Add", the .wde of "Load List"), as the current directory would be.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/prompts.h"
#include "envelope/points/envelope_points.h"

namespace tarve {

constexpr uint32_t MAX_LOADS = 20;

// The sample step of the .env files, whatever trace they came from.
constexpr double ENV_SAMPLE_STEP = 0.04;

constexpr const char* WDE_FILTER = "Workload definition file (*.wde)|*.wde|All Files (*.*)|*.*||";
constexpr const char* ENV_FILTER = "Empirical Envelope file (*.env)|*.env|All Files (*.*)|*.*||";
constexpr const char* TSE_FILTER = "Segments Envelope file (*.tse)|*.tse|All Files (*.*)|*.*||";

constexpr const char* TOO_MANY_LOADS_MESSAGE = "Maximal number of loads exceeded";
constexpr const char* NO_WORKLOAD_MESSAGE = "There is no workload to save";
constexpr const char* ENV_ERROR_MESSAGE = "File error reading the empirical envelope ";
constexpr const char* TSE_ERROR_MESSAGE = "File error reading the segments envelope ";

// The list's columns and their widths in pixels; all but the first are right-aligned.
constexpr std::array<const char*, 7> WORKLOAD_COLUMNS = {"Traffic",   "Nº",     "Delay(s)", "Mean(b/s)",
                                                         "Peak(b/s)", "r(b/s)", "b(bits)"};
constexpr std::array<int, 7> WORKLOAD_COLUMN_WIDTHS = {100, 50, 70, 70, 70, 70, 70};
constexpr const char* TOTAL_ROW_NAME = "[TOTAL]";

struct LoadEntry {
  std::string msName;       // base name of the load's files, without extension
  uint32_t muB = 0;         // bits: bucket depth of the load's reservation (0 until computed)
  uint32_t muR = 0;         // b/s: rate of the load's reservation (0 until computed)
  uint32_t muN = 0;         // flows of the load
  uint32_t muPeak = 0;      // b/s: the points' peak, truncated
  uint32_t muMean = 0;      // b/s: the points' mean, truncated
  double mdDelay = 0.0;     // s: end-to-end delay bound of each flow
  std::string mstrFolder;   // the folder the load's files were read from
};

// What a test needs of a load besides its envelope points.
enum class ELoadData { EmpiricalEnvelope, Segments };

class CWorkload {
 public:
  using Row = std::array<std::string, 7>;

  uint32_t muNumLoads = 0;
  std::array<LoadEntry, MAX_LOADS> mLoads{};
  std::array<CEnvelopePoints, MAX_LOADS> mLoadPoints{};
  std::array<std::vector<double>, MAX_LOADS> mpEnvSamples{};  // bits, muEnvCount[i] of them (room for one more)
  std::array<uint32_t, MAX_LOADS> muEnvCount{};
  std::array<std::vector<double>, MAX_LOADS> mpSegSigma{}, mpSegRho{};  // bits, b/s
  std::array<uint32_t, MAX_LOADS> muSegCount{};
  uint32_t muTotalN = 0, muTotalMean = 0, muTotalPeak = 0;
  uint32_t muTotalR = 0, muTotalB = 0;
  uint32_t muDefaultN = 1;       // "Nº"
  double mdDefaultDelay = 0.2;   // "Delay (s)"
  std::string mstrFolder;        // where names without a folder are looked for; empty: the working folder

  // Appends a load (an empty name asks for its .vpd file; N = 0 and a delay <= 0 take the
  // fields). False when the workload is full or the envelope points cannot be read.
  bool AddLoad(CPrompts& prompts, std::string strName, uint32_t uN, double dDelay);
  // "Add": AddLoad with an empty name, N = 0 and delay 0.
  bool OnAdd(CPrompts& prompts) { return AddLoad(prompts, {}, 0, 0.0); }
  // "Update" on list row iRow (-1: none selected): a load row takes the fields; false, and
  // nothing changed, for no selection or the "[TOTAL]" row.
  bool OnUpdate(int iRow);
  void OnClearList();
  // "Load List": clears the list, asks for a .wde file and reads it (LoadListFile).
  bool OnLoadList(CPrompts& prompts);
  // Reads a .wde file into the (cleared) list; names are resolved against its folder.
  bool LoadListFile(CPrompts& prompts, const std::string& strPath);
  // "Save List".
  bool OnSaveList(CPrompts& prompts);
  bool SaveListFile(const std::string& strPath) const;

  bool ReadLoadEnvelopePoints(CPrompts& prompts, uint32_t uIndex, std::string& strName);
  bool ReadLoadEmpiricalEnvelope(CPrompts& prompts, uint32_t uIndex, const std::string& strFile);
  bool ReadLoadSegments(CPrompts& prompts, uint32_t uIndex, const std::string& strFile);
  void UpdateTotals();
  // Stores the totals of a reservation computation; the rows show each load's muR and muB.
  void SetReservationTotals(uint32_t uTotalR, uint32_t uTotalB);

  // The list: one row per load, then "[TOTAL]"; no row for an empty workload.
  std::vector<Row> Rows() const;
  static Row LoadRow(const LoadEntry& load);
  Row TotalRow() const;

  // The message a test shows before a run when a load lacks what it needs (its file was
  // missing when the load was added); nullopt when every load has it.
  std::optional<std::string> MissingLoadData(ELoadData eData) const;

  // A file name as the workload reads it: unchanged when absolute, else in mstrFolder.
  std::string Resolve(const std::string& strName) const;
};

// One line of a .wde file: a name without blanks, N and the delay (read in single
// precision, as the file has always been read). nullopt when the line does not hold exactly
// these three fields: N is a whole decimal number of 32 bits (leading zeros allowed), and a
// name with a NUL byte in it is no file name.
struct SWdeLine {
  std::string strName;
  uint32_t uN = 0;
  double dDelay = 0.0;
};
std::optional<SWdeLine> ParseWdeLine(const std::string& strLine);

// The first line of a .tse file (from 1, comment lines counted) that is not a comment and
// does not hold exactly two numbers separated by blanks; 0 when every line does, or the file
// cannot be read.
uint64_t FirstBadSegmentLine(const std::string& strPath, std::string* pstrLine = nullptr);

}  // namespace tarve
