/*
 * Keeps the list of loads, fills it from files and writes it back. AddLoad is the one way in:
 * "Add" and each valid line of a .wde file pass through it, and it reads the envelope points
 * first, then the two optional files. All per-load arrays share one index, and only slots below
 * muNumLoads count. mstrFolder ties the steps together: choosing a file or opening a list sets it,
 * and later names are resolved against it. Rows() turns the loads and totals into text for
 * display.
 */
#include "admission/workload.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <system_error>

#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "envelope/points/envelope_points_commands.h"
#include "traffic/trace_files.h"

namespace tarve {

namespace {

namespace fs = std::filesystem;

// The part of a path after its last folder separator.
size_t FileNameStart(const std::string& strPath) {
  // Both separators are accepted. For "dir/a.vpd" the slash is at 3 and the name starts at 4;
  // without a separator it starts at 0.
  const size_t uSlash = strPath.find_last_of("/\\");
  return uSlash == std::string::npos ? 0 : uSlash + 1;
}

// A dot anywhere in the file name counts, so "trace.2" is taken as complete and gets no ".VPD"
// added.
bool FileNameHasDot(const std::string& strPath) {
  return strPath.find('.', FileNameStart(strPath)) != std::string::npos;
}

// The path without the extension of its file name (a dot in a folder name is not one).
std::string StripNameExtension(const std::string& strPath) {
  // "video.VPD" becomes "video". In "a.b/trace" the last dot is at 1, before the name's start at
  // 4, so the path stays whole.
  const size_t uDot = strPath.rfind('.');
  if (uDot == std::string::npos || uDot < FileNameStart(strPath)) return strPath;
  return strPath.substr(0, uDot);
}

std::string FolderOf(const std::string& strPath) { return fs::path(strPath).parent_path().string(); }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::vector<std::string> BlankSeparatedWords(const std::string& strLine) {
  std::vector<std::string> words;
  size_t uAt = 0;
  while (uAt < strLine.size()) {
    while (uAt < strLine.size() && IsBlank(strLine[uAt])) ++uAt;
    const size_t uStart = uAt;
    while (uAt < strLine.size() && !IsBlank(strLine[uAt])) ++uAt;
    // Blanks at the end of the line leave uAt equal to uStart; without this test they would add an
    // empty word.
    if (uAt > uStart) words.push_back(strLine.substr(uStart, uAt - uStart));
  }
  return words;
}

// The whole word is one number strtod takes.
bool IsNumber(const std::string& strWord) {
  if (strWord.empty() || !HasLeadingNumber(strWord)) return false;
  const char* pszBegin = strWord.c_str();
  char* pszEnd = nullptr;
  std::strtod(pszBegin, &pszEnd);
  // strtod stops at the first character it cannot use, so "0.2s" ends one short and is refused.
  // Comparing with size() also refuses a word with a NUL byte inside.
  return pszEnd == pszBegin + strWord.size();
}

}  // namespace

// With mstrFolder "/w" the name "a.env" gives "/w/a.env", while "/x/a.env" stays as it is. An
// empty name stays empty and does not turn into the folder.
std::string CWorkload::Resolve(const std::string& strName) const {
  if (mstrFolder.empty() || strName.empty() || fs::path(strName).is_absolute()) return strName;
  return (fs::path(mstrFolder) / strName).string();
}

// Picks the path in one of three ways: a file the user chooses, a bare name completed with an
// extension, or a name used as given. strName is also an output: after a choice it holds the
// file's name, from which AddLoad derives the other two.
bool CWorkload::ReadLoadEnvelopePoints(CPrompts& prompts, uint32_t uIndex, std::string& strName) {
  std::string strPath;
  if (strName.empty()) {
    const std::optional<std::string> chosen = prompts.OpenFile(VPD_FILTER);
    if (!chosen) return false;
    strPath = *chosen;
    // The chosen file's folder is where its .env and .tse are looked for.
    mstrFolder = FolderOf(strPath);
    strName = strPath.substr(FileNameStart(strPath));
  } else if (!FileNameHasDot(strName)) {
    strPath = Resolve(strName + ".VPD");
    // Files written on a system that ignores the case of names may carry ".vpd".
    std::error_code error;
    const std::string strLower = Resolve(strName + ".vpd");
    // ".VPD" wins when both exist. When neither does, the path keeps ".VPD" and the read below
    // reports it. The error_code forms keep a failed lookup from throwing.
    if (!fs::exists(strPath, error) && fs::exists(strLower, error)) strPath = strLower;
  } else {
    strPath = Resolve(strName);
  }
  LogMessage("Reading Envelope Points %u...", uIndex);
  // Reads straight into the slot. AddLoad has not counted it yet, so a failed read leaves the
  // visible list as it was.
  const EVpdRead eRead = ReadEnvelopePointsFile(strPath, mLoadPoints[uIndex]);
  if (eRead != EVpdRead::Ok) {
    prompts.MessageBox(VpdReadMessage(eRead), EIcon::Error);
    LogMessage("  File error: %s", strPath.c_str());
    return false;
  }
  LogMessage("  The filename is: %s ", strPath.c_str());
  return true;
}

bool CWorkload::ReadLoadEmpiricalEnvelope(CPrompts& prompts, uint32_t uIndex, const std::string& strFile) {
  std::string strPath = Resolve(strFile);
  if (strFile.empty()) {
    const std::optional<std::string> chosen = prompts.OpenFile(ENV_FILTER);
    if (!chosen) return false;
    strPath = *chosen;
  }
  LogMessage("Reading Empirical Envelope %u...", uIndex);
  // The file is read twice: once to count the lines, so the buffer can be sized, and once for the
  // values. A count of 0 is treated as an error.
  const uint32_t uCount = CountTraceLines(strPath);
  if (uCount == 0) {
    prompts.MessageBox(ENV_ERROR_MESSAGE, EIcon::Error);
    LogMessage("  File error: %s", strPath.c_str());
    return false;
  }
  // One element more than the file has, left at 0: 100 lines give 101 elements, and the span
  // passed to the reader covers only the first 100.
  std::vector<double> samples(static_cast<size_t>(uCount) + 1, 0.0);
  if (!ReadTraceSamples(strPath, std::span<double>(samples.data(), uCount))) {
    prompts.MessageBox(ENV_ERROR_MESSAGE, EIcon::Error);
    LogMessage("  File error: %s", strPath.c_str());
    return false;
  }
  // Samples and count are stored together and only after a full read, so a failure never leaves a
  // count without its data.
  mpEnvSamples[uIndex] = std::move(samples);
  muEnvCount[uIndex] = uCount;
  LogMessage("  The filename is: %s ", strPath.c_str());
  return true;
}

bool CWorkload::ReadLoadSegments(CPrompts& prompts, uint32_t uIndex, const std::string& strFile) {
  std::string strPath = Resolve(strFile);
  if (strFile.empty()) {
    const std::optional<std::string> chosen = prompts.OpenFile(TSE_FILTER);
    if (!chosen) return false;
    strPath = *chosen;
  }
  LogMessage("Reading Segments envelope file %u...", uIndex);
  const uint32_t uCount = CountTraceLines(strPath);
  std::string strBadLine;
  // FirstBadSegmentLine returns 0 both for a good file and for one it cannot open, so the zero
  // count has to be tested separately.
  const uint64_t uBadLine = uCount == 0 ? 0 : FirstBadSegmentLine(strPath, &strBadLine);
  if (uCount == 0 || uBadLine != 0) {
    prompts.MessageBox(TSE_ERROR_MESSAGE, EIcon::Error);
    LogMessage("  File error: %s", strPath.c_str());
    if (uBadLine != 0)
      LogMessage("  Line %llu does not hold a burst and a rate separated by blanks: %s",
                 static_cast<unsigned long long>(uBadLine), strBadLine.c_str());
    return false;
  }
  std::vector<double> sigma(uCount, 0.0), rho(uCount, 0.0);
  if (!ReadNumberPairs(strPath, sigma, rho)) {
    prompts.MessageBox(TSE_ERROR_MESSAGE, EIcon::Error);
    LogMessage("  File error: %s", strPath.c_str());
    return false;
  }
  // The two vectors run in parallel: element k of each describes the same segment.
  mpSegSigma[uIndex] = std::move(sigma);
  mpSegRho[uIndex] = std::move(rho);
  muSegCount[uIndex] = uCount;
  LogMessage("  The filename is: %s ", strPath.c_str());
  return true;
}

// The order matters: the points come first because without them there is no load, and because
// reading them may set both strName and mstrFolder, which the later steps use.
bool CWorkload::AddLoad(CPrompts& prompts, std::string strName, uint32_t uN, double dDelay) {
  if (muNumLoads >= MAX_LOADS) {
    prompts.MessageBox(TOO_MANY_LOADS_MESSAGE, EIcon::None);
    return false;
  }
  const uint32_t uIndex = muNumLoads;
  if (!ReadLoadEnvelopePoints(prompts, uIndex, strName)) return false;
  const std::string strBase = StripNameExtension(strName);
  LoadEntry& load = mLoads[uIndex];
  // OnClearList leaves old entries in mLoads, so a reused slot is reset before it is filled.
  load = LoadEntry{};
  load.msName = strBase;
  load.mstrFolder = mstrFolder;
  // A missing .env or .tse is reported; the load is added all the same, and the tests that
  // need the file refuse to run on it (MissingLoadData).
  ReadLoadEmpiricalEnvelope(prompts, uIndex, strBase + ".env");
  ReadLoadSegments(prompts, uIndex, strBase + ".tse");
  load.muPeak = TruncU32(mLoadPoints[uIndex].mdPeak);
  load.muMean = TruncU32(mLoadPoints[uIndex].mdMean);
  // N and the delay fall back separately: a .wde line "a 0 0.5" takes its N from muDefaultN but
  // keeps its delay of 0.5.
  load.muN = uN != 0 ? uN : muDefaultN;
  load.mdDelay = dDelay > 0.0 ? dDelay : mdDefaultDelay;
  load.muR = load.muB = 0;
  // Counted only once the entry is complete, and before UpdateTotals, which sums the slots below
  // muNumLoads.
  ++muNumLoads;
  UpdateTotals();
  return true;
}

void CWorkload::UpdateTotals() {
  // Unsigned 32-bit sums: a total past 2^32 - 1 wraps, as the counters always have.
  uint32_t uN = 0, uMean = 0, uPeak = 0;
  for (uint32_t i = 0; i < muNumLoads; ++i) {
    uN += mLoads[i].muN;
    // The mean is per flow, so it is weighted by N: 10 flows of 50000 and 5 of 20000 give 600000.
    uMean += mLoads[i].muN * mLoads[i].muMean;
    uPeak += mLoads[i].muN * mLoads[i].muPeak;
  }
  muTotalN = uN;
  muTotalMean = uMean;
  muTotalPeak = uPeak;
}

// The reservation sums come from the caller; UpdateTotals recomputes the other three and leaves
// these two alone.
void CWorkload::SetReservationTotals(uint32_t uTotalR, uint32_t uTotalB) {
  muTotalR = uTotalR;
  muTotalB = uTotalB;
  UpdateTotals();
}

bool CWorkload::OnUpdate(int iRow) {
  // The total row's index equals muNumLoads, so this one test refuses it as well as -1.
  if (iRow < 0 || static_cast<uint32_t>(iRow) >= muNumLoads) return false;
  mLoads[static_cast<size_t>(iRow)].muN = muDefaultN;
  mLoads[static_cast<size_t>(iRow)].mdDelay = mdDefaultDelay;
  UpdateTotals();
  return true;
}

void CWorkload::OnClearList() {
  // Covers every slot, not just those in use. The zero counts matter: MissingLoadData reads them
  // to tell that a later load in the same slot came without its file.
  for (uint32_t i = 0; i < MAX_LOADS; ++i) {
    mpEnvSamples[i] = {};
    mpSegSigma[i] = {};
    mpSegRho[i] = {};
    muEnvCount[i] = 0;
    muSegCount[i] = 0;
  }
  muNumLoads = 0;
  muTotalN = muTotalMean = muTotalPeak = muTotalR = muTotalB = 0;
}

bool CWorkload::OnLoadList(CPrompts& prompts) {
  OnClearList();
  const std::optional<std::string> chosen = prompts.OpenFile(WDE_FILTER);
  if (!chosen) return false;
  return LoadListFile(prompts, *chosen);
}

std::optional<SWdeLine> ParseWdeLine(const std::string& strLine) {
  const std::vector<std::string> words = BlankSeparatedWords(strLine);
  if (words.size() != 3) return std::nullopt;
  SWdeLine line;
  line.strName = words[0];
  // A NUL byte cannot be part of a file name: such a name would open another file.
  if (line.strName.find('\0') != std::string::npos) return std::nullopt;
  // N is a decimal number of 32 bits, leading zeros allowed.
  const std::string& strN = words[1];
  // Digits only, because strtoull by itself would also take a sign and turn "-1" into a huge
  // value.
  if (strN.empty() || strN.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
  // reject a good number.
  errno = 0;
  const unsigned long long uN = std::strtoull(strN.c_str(), nullptr, 10);
  // 4294967295 is accepted and 4294967296 is not.
  if (errno == ERANGE || uN > UINT32_MAX) return std::nullopt;
  line.uN = static_cast<uint32_t>(uN);
  if (!IsNumber(words[2])) return std::nullopt;
  // The delay is read in single precision.
  line.dDelay = static_cast<double>(std::strtof(words[2].c_str(), nullptr));
  return line;
}

bool CWorkload::LoadListFile(CPrompts& prompts, const std::string& strPath) {
  std::ifstream file(strPath, std::ios::binary);
  std::error_code error;
  if (!file || fs::is_directory(strPath, error)) {
    LogMessage("Error Reading Workload definition %s...", strPath.c_str());
    return false;
  }
  // Set before the first line is read, so the loads are found next to the list, wherever the
  // program was started.
  mstrFolder = FolderOf(strPath);
  std::string strLine;
  uint64_t uLineNumber = 0;
  while (std::getline(file, strLine)) {
    ++uLineNumber;
    // The file is opened in binary mode, so lines ending in CR LF still carry the CR here.
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    // Blank lines are passed over without a log entry but still count in the line numbers.
    if (BlankSeparatedWords(strLine).empty()) continue;
    const std::optional<SWdeLine> line = ParseWdeLine(strLine);
    if (!line) {
      LogMessage("  Line %llu of %s is not \"name N delay\": skipped: %s",
                 static_cast<unsigned long long>(uLineNumber), strPath.c_str(), strLine.c_str());
      continue;
    }
    // The result is not checked: a load that cannot be read has already been reported by AddLoad,
    // and the lines after it are still tried. The name is never empty here, so no file dialog
    // opens.
    AddLoad(prompts, line->strName, line->uN, line->dDelay);
  }
  LogMessage("Workload definition %s readed...", strPath.c_str());
  return true;
}

bool CWorkload::SaveListFile(const std::string& strPath) const {
  std::FILE* pFile = std::fopen(strPath.c_str(), "wb");
  if (!pFile) return false;
  bool bOk = true;
  const fs::path folder = fs::path(strPath).parent_path();
  for (uint32_t i = 0; i < muNumLoads && bOk; ++i) {
    const LoadEntry& load = mLoads[i];
    // A load read from another folder is written with its way from the .wde's folder.
    std::string strName = load.msName;
    std::error_code error;
    // With the list in /w/lists and a load "a" from /w/traces, the name is written as
    // "../traces/a", which LoadListFile resolves back from the list's folder.
    if (!fs::path(strName).is_absolute() && fs::path(load.mstrFolder) != folder) {
      const fs::path full = fs::absolute(fs::path(load.mstrFolder) / strName, error);
      const fs::path base = fs::absolute(folder.empty() ? fs::path(".") : folder, error);
      const fs::path relative = full.lexically_normal().lexically_relative(base.lexically_normal());
      // An empty result means no relative way exists, as between two drives on Windows; the full
      // path is written then.
      strName = relative.empty() ? full.string() : relative.string();
    }
    bOk = FormatToFile(pFile, "%s\t%u\t%f\n", strName.c_str(), load.muN, load.mdDelay);
  }
  // Buffered text may reach the disk only at this point, so a full disk can show up first as a
  // failed close. The close also runs after a failed write, to release the file.
  if (std::fclose(pFile) != 0) bOk = false;
  return bOk;
}

bool CWorkload::OnSaveList(CPrompts& prompts) {
  if (muNumLoads == 0) {
    prompts.MessageBox(NO_WORKLOAD_MESSAGE, EIcon::Warning);
    return false;
  }
  const std::optional<std::string> chosen = prompts.SaveFile(WDE_FILTER, {}, "wde");
  if (!chosen) return false;
  if (!SaveListFile(*chosen)) {
    LogMessage("Error Writing Workload definition %s...", chosen->c_str());
    return false;
  }
  LogMessage("Writing Workload definition %s...", chosen->c_str());
  return true;
}

// The cells must follow the order of WORKLOAD_COLUMNS; r comes before b here although LoadEntry
// declares them the other way round.
CWorkload::Row CWorkload::LoadRow(const LoadEntry& load) {
  return {load.msName,
          Format("%10u", load.muN),
          Format("%10.6f", load.mdDelay),
          Format("%10u", load.muMean),
          Format("%10u", load.muPeak),
          Format("%10u", load.muR),
          Format("%10u", load.muB)};
}

// The delay cell is empty because delays of separate loads do not add up, but it must stay to keep
// the later cells in their columns.
CWorkload::Row CWorkload::TotalRow() const {
  return {TOTAL_ROW_NAME,
          Format("%10u", muTotalN),
          std::string(),
          Format("%10u", muTotalMean),
          Format("%10u", muTotalPeak),
          Format("%10u", muTotalR),
          Format("%10u", muTotalB)};
}

std::vector<CWorkload::Row> CWorkload::Rows() const {
  std::vector<Row> rows;
  if (muNumLoads == 0) return rows;
  for (uint32_t i = 0; i < muNumLoads; ++i) rows.push_back(LoadRow(mLoads[i]));
  // The total must stay last: the window sets the final row in bold, and OnUpdate relies on the
  // load rows coming first.
  rows.push_back(TotalRow());
  return rows;
}

// Stops at the first load lacking the data, so the message names one load even if several lack it.
std::optional<std::string> CWorkload::MissingLoadData(ELoadData eData) const {
  for (uint32_t i = 0; i < muNumLoads; ++i) {
    if (eData == ELoadData::EmpiricalEnvelope && muEnvCount[i] == 0)
      return Format("The load %u (%s) has no empirical envelope: read its .env file before running this test", i,
                    mLoads[i].msName.c_str());
    if (eData == ELoadData::Segments && muSegCount[i] == 0)
      return Format("The load %u (%s) has no segments envelope: read its .tse file before running this test", i,
                    mLoads[i].msName.c_str());
  }
  return std::nullopt;
}

uint64_t FirstBadSegmentLine(const std::string& strPath, std::string* pstrLine) {
  std::ifstream file(strPath, std::ios::binary);
  if (!file) return 0;
  std::string strLine;
  uint64_t uLineNumber = 0;
  while (std::getline(file, strLine)) {
    ++uLineNumber;
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    // Only a '#' in the first column marks a comment. An empty line is not one: it has no words
    // and is reported as bad.
    if (!strLine.empty() && strLine[0] == '#') continue;
    // Only blanks and tabs separate the numbers: any other character makes a word that is
    // not a number.
    std::vector<std::string> words;
    size_t uAt = 0;
    while (uAt < strLine.size()) {
      while (uAt < strLine.size() && (strLine[uAt] == ' ' || strLine[uAt] == '\t')) ++uAt;
      const size_t uStart = uAt;
      while (uAt < strLine.size() && strLine[uAt] != ' ' && strLine[uAt] != '\t') ++uAt;
      if (uAt > uStart) words.push_back(strLine.substr(uStart, uAt - uStart));
    }
    // "1500 64000" passes. "1500,64000" is a single word and fails, as does a line with a third
    // number.
    if (words.size() != 2 || !IsNumber(words[0]) || !IsNumber(words[1])) {
      if (pstrLine) *pstrLine = strLine;
      return uLineNumber;
    }
  }
  return 0;
}

}  // namespace tarve
