/*
 * Carries a node's traffic types from envelope points to per-flow reservations, then to two ways
 * of sharing spare capacity and to a simulation of the multiplexed traces. Error terms come first,
 * since the reservation search reads them. ReserveTypes then fills the per-type values and totals
 * that the tables, the capacity check and both allocations use. Optimise relies on an earlier
 * successful Calculate, while Simulate and the file recompute the reservations themselves. Flows
 * are laid out type by type in the allocation, the traces and the rates, so an index means the
 * same flow in all three.
 */
#include "envelope/node/buffer_opt_dlg.h"

#include <algorithm>
#include <cstdio>

#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/table_file.h"
#include "envelope/piecewise/piecewise_dlg.h"
#include "envelope/reservation/optimal_reservation.h"
#include "equations/network_params.h"
#include "equations/solution.h"

namespace tarve {

namespace {

constexpr std::array<const char*, BUFFER_TYPES> DEFAULT_NAMES = {"LAMBS.VPD", "SOCCER.VPD", "NEWS.VPD",
                                                                 "ASTERIX.VPD", "STAR2.VPD"};

// The saving of the Envelope Points method against Presti's, in per cent; not a finite
// number when Presti's buffer is 0 (it is then printed as "-").
double Saving(uint64_t uEP, uint64_t uPresti) {
  // With EP = 1600 and Presti = 1925 the ratio is 83.12 %, so the saving is 16.88. The casts keep
  // the division out of integers, where a zero divisor would be undefined.
  return 100.0 - static_cast<double>(uEP) / static_cast<double>(uPresti) * 100.0;
}

// uint64_t may be unsigned long on some platforms, while the %llu format needs unsigned long long.
unsigned long long U64(uint64_t u) { return static_cast<unsigned long long>(u); }

// One capacity of the generated table. The integer columns share one type so that a single member
// pointer can select any of them in the line format. uMax and uMean stay 0 when the simulation is
// not included.
struct SFileRow {
  uint64_t uC = 0, uSigma = 0, uEP = 0, uPresti = 0, uMax = 0, uMean = 0;
  double dSaving = 0.0;
};

}  // namespace

CBufferOptDlg::CBufferOptDlg() {
  for (size_t j = 0; j < BUFFER_TYPES; ++j) mstrPath[j] = DEFAULT_NAMES[j];
}

// Both separators are accepted: "data/lambs.vpd" gives "lambs.vpd", and a path without a folder is
// returned whole.
std::string CBufferOptDlg::DisplayName(size_t uType) const {
  const std::string& strPath = mstrPath[uType];
  const size_t uSlash = strPath.find_last_of("/\\");
  return uSlash == std::string::npos ? strPath : strPath.substr(uSlash + 1);
}

// A slash is added here, so mstrFolder is held without a trailing one.
std::string CBufferOptDlg::FilePath() const {
  if (mstrFolder.empty()) return BUFFER_OPT_FILE;
  return mstrFolder + "/" + BUFFER_OPT_FILE;
}

// A type that fails to read has shown its own message and does not stop the others; an empty name
// is skipped silently.
void CBufferOptDlg::ReadAllTypes(CPrompts& prompts) {
  for (size_t j = 0; j < BUFFER_TYPES; ++j)
    if (!mstrPath[j].empty()) ReadType(j, prompts);
}

// The name is cleared before the dialog opens, so cancelling leaves the type nameless while its
// points and mbHavePoints stay as they were.
bool CBufferOptDlg::OnLoad(size_t uType, CPrompts& prompts) {
  mstrPath[uType].clear();
  const std::optional<std::string> file = prompts.OpenFile(BUFFER_VPD_FILTER);
  if (!file) return false;
  mstrPath[uType] = *file;
  return ReadType(uType, prompts);
}

bool CBufferOptDlg::ReadType(size_t uType, CPrompts& prompts) {
  LogMessage("Reading Envelope Points %u...", static_cast<unsigned>(uType));
  const std::string& strPath = mstrPath[uType];
  const EVpdRead eRead = ReadEnvelopePointsFile(strPath, mEnvelopePoints[uType]);
  if (eRead != EVpdRead::Ok) {
    prompts.MessageBox(VpdReadError(eRead, strPath), EIcon::Error);
    LogMessage("  File error: %s", strPath.c_str());
    return false;
  }
  // Set only after a successful read and not reset on failure, so a type that once had points
  // still counts as loaded.
  mbHavePoints[uType] = true;
  LogMessage("  The filename is: %s ", strPath.c_str());
  return true;
}

// Takes the bandwidth as an argument because the file generation tries each row's capacity as the
// link speed. The members are assigned only after both checks pass, so a refusal leaves the former
// terms in place.
bool CBufferOptDlg::ComputeErrorTerms(CPrompts& prompts, uint32_t uBandwidth) {
  if (muM == 0 || uBandwidth == 0 || muMTU == 0) {
    prompts.MessageBox("Please, introduce network parameters", EIcon::Warning);
    return false;
  }
  if (muNodes > MAX_BUFFER_NODES) {
    prompts.MessageBox(Format("Please, introduce at most %u nodes", MAX_BUFFER_NODES), EIcon::Warning);
    return false;
  }
  SPathTerms terms;
  // Each hop adds to both terms: 3 nodes with M = MTU = 10000 bits at 10 Mb/s give Ctot = 30000
  // bits and Dtot = 0.003 s. The node limit bounds this loop.
  for (uint32_t u = 0; u < muNodes; ++u)
    terms = AccumulateHop(terms, {static_cast<double>(uBandwidth), static_cast<double>(muMTU)},
                          static_cast<double>(muM));
  mdCtot = terms.dCtot;
  mdDtot = terms.dDtot;
  return true;
}

void CBufferOptDlg::OnCalculateCtotDtot(CPrompts& prompts) {
  LogMessage("Network node parameters Bandwidth= %u bps   MTU= %u bits   M= %u bits  Nodes= %u", muLinkBandwidth,
             muMTU, muM, muNodes);
  // The result is not tested: after a refusal the next line logs the terms that were already
  // there, and muC still takes the link bandwidth.
  ComputeErrorTerms(prompts, muLinkBandwidth);
  LogMessage("  Ctot = %10.0f Dtot= %8.6f", mdCtot, mdDtot);
  muC = muLinkBandwidth;
}

bool CBufferOptDlg::CheckFlows(CPrompts& prompts) const {
  // Summed in 64 bits: counts of 4294967295, 5 and 5 would wrap to 9 in 32 bits and pass the
  // limit.
  uint64_t uFlows = 0;
  for (uint32_t n : muN) uFlows += n;
  if (uFlows <= MAX_BUFFER_FLOWS) return true;
  const std::string strText =
      Format("The node carries %llu flows: at most %u flows in all can be allocated and simulated",
             static_cast<unsigned long long>(uFlows), MAX_BUFFER_FLOWS);
  LogMessage("  %s", strText.c_str());
  prompts.MessageBox(strText, EIcon::Warning);
  return false;
}

bool CBufferOptDlg::ReserveTypes(CPrompts& prompts) {
  // Cleared first and set again only at the end. An early return can leave totals that cover just
  // some types, and this flag keeps OnOptimise from using them.
  mbHaveReservations = false;
  muTotalSigma = 0;
  muTotalR = 0;
  muTotalPeak = 0;
  if (!CheckFlows(prompts)) return false;
  // Peaks come straight from the envelope points and need no reservation, so they are all known
  // before the second loop can stop early.
  for (size_t j = 0; j < BUFFER_TYPES; ++j) {
    muPeak[j] = TruncU32(mEnvelopePoints[j].mdPeak);
    muTotalPeak += static_cast<uint64_t>(muN[j]) * muPeak[j];
  }
  for (size_t j = 0; j < BUFFER_TYPES; ++j) {
    // Cleared before the flow count is looked at, so a type whose count went to 0 keeps no values
    // from an earlier calculation.
    muSigma[j] = 0;
    muR[j] = 0;
    mdTon[j] = 0.0;
    if (muN[j] == 0) continue;
    const unsigned uLoad = static_cast<unsigned>(j + 1);
    if (!mbHavePoints[j]) {
      prompts.MessageBox(Format("Please, load the envelope points of load %u", uLoad), EIcon::Warning);
      return false;
    }
    SNetworkPath path;
    path.dCtot = mdCtot;
    path.dDtot = mdDtot;
    path.uM = muM;
    const SReservation found = OptimalReservationEP(mEnvelopePoints[j], mdD, path, true);
    const double dResult = found.dR, dSigma = found.dSigma;
    // -1 is the search's answer when no rate up to the peak meets the delay, for example a delay
    // of 0.0005 s against a Dtot of 0.001 s.
    if (dResult == -1.0) {
      const std::string strText =
          Format("Reservation is greatest than peak rate for load %u.\n There is no optimal bandwidth ", uLoad);
      LogMessage("%s", strText.c_str());
      prompts.MessageBox(strText, EIcon::Error);
      return false;
    }
    // A reservation of 0 b/s (a delay so long that the rate rounds away) serves no flow.
    if (!CSolutionCheck().Positive(Format("The reservation of load %u", uLoad).c_str(), TruncU32(dResult)).Report(prompts))
      return false;
    // Rate and bucket are truncated separately: R = 74.3 and sigma = 2228.4 become 74 and 2228.
    // The Envelope Points method takes its bucket at the truncated rate instead, here 2600 - 5 x
    // 74 = 2230, so the two methods can differ slightly even without spare capacity.
    muR[j] = TruncU32(dResult);
    muSigma[j] = TruncU32(dSigma);
    // Ton divides by Peak - R: a reservation at the peak rate leaves no burst to share
    // capacity with, and an unsigned difference would wrap.
    if (muPeak[j] <= muR[j]) {
      const std::string strText = Format(
          "The reservation of load %u (%u b/s) is not below its peak rate (%u b/s).\n Its Ton cannot be computed ",
          uLoad, muR[j], muPeak[j]);
      LogMessage("%s", strText.c_str());
      prompts.MessageBox(strText, EIcon::Error);
      return false;
    }
    // The check above makes the unsigned difference at least 1. With sigma = 2228, peak 1000 and R
    // = 74 this is 2228 / 926 = 2.406 s.
    mdTon[j] = static_cast<double>(muSigma[j]) / static_cast<double>(muPeak[j] - muR[j]);
    muTotalR += static_cast<uint64_t>(muN[j]) * muR[j];
    muTotalSigma += static_cast<uint64_t>(muN[j]) * muSigma[j];
  }
  mbHaveReservations = true;
  return true;
}

// The error terms must be computed before ReserveTypes, which reads mdCtot and mdDtot for every
// type's path.
bool CBufferOptDlg::CalculateReservations(CPrompts& prompts) {
  if (!ComputeErrorTerms(prompts, muLinkBandwidth)) return false;
  if (mdD == 0.0) {
    prompts.MessageBox("Please, introduce a delay", EIcon::Warning);
    return false;
  }
  // An infinite delay asks every type for a reservation of 0.
  if (!CSolutionCheck().Finite("The delay", mdD).Report(prompts)) return false;
  return ReserveTypes(prompts);
}

// Both headings have the same column widths, so bFile changes only the wording. A name longer than
// 20 characters is not cut and pushes its row to the right.
std::string CBufferOptDlg::TypesTable(bool bFile) const {
  std::string strText = bFile ? "      Traffic name  |  N | sigma(bits)|  rho=R(bps)|   Peak(bps)|     Ton(s) \n"
                              : "      Traffic name  |  N |     b(bits)|      R(bps)|   Peak(bps)|     Ton(s) \n";
  strText += "--------------------|----|------------|------------|------------|------------\n";
  for (size_t j = 0; j < BUFFER_TYPES; ++j)
    if (muN[j] > 0)
      strText += Format("%20s %4u %12u %12u %12u %12.10f\n", mstrPath[j].c_str(), muN[j], muSigma[j], muR[j],
                        muPeak[j], mdTon[j]);
  return strText;
}

bool CBufferOptDlg::OnCalculate(CPrompts& prompts) {
  LogMessage("Calculate b,r,Ton values...");
  if (!CalculateReservations(prompts)) return false;
  const std::string strTable = TypesTable(false);
  size_t uStart = 0;
  // Logs the table one line at a time. Every line of TypesTable ends in a newline, so the search
  // always finds one and the loop ends exactly at the end of the text.
  while (uStart < strTable.size()) {
    const size_t uEnd = strTable.find('\n', uStart);
    LogLine(strTable.substr(uStart, uEnd - uStart));
    uStart = uEnd + 1;
  }
  return true;
}

// Compares with the total left by the latest ReserveTypes, in 64 bits. A capacity equal to the
// total passes: each flow then simply keeps its reservation.
bool CBufferOptDlg::CheckCapacity(CPrompts& prompts, uint32_t uC) const {
  if (uC >= muTotalR) return true;
  const std::string strText =
      Format("C = %u b/s is below the total reservation of the flows (%llu b/s): there is no spare capacity to share",
             uC, static_cast<unsigned long long>(muTotalR));
  LogMessage("  %s", strText.c_str());
  prompts.MessageBox(strText, EIcon::Warning);
  return false;
}

// Rebuilds mFlows from scratch, as the allocation writes rates, buckets and hull points into it.
// The flows keep pointers into mEnvelopePoints, and their resulting rates remain readable until
// the next call.
uint64_t CBufferOptDlg::AllocateEP(uint32_t uC) {
  mFlows.clear();
  for (size_t j = 0; j < BUFFER_TYPES; ++j)
    for (uint32_t n = 0; n < muN[j]; ++n) {
      SBufferFlow flow;
      flow.pPoints = &mEnvelopePoints[j];
      flow.uReservation = muR[j];
      mFlows.push_back(flow);
    }
  return BufferAllocationEP(mFlows, uC);
}

uint64_t CBufferOptDlg::AllocatePresti(uint32_t uC) const {
  // Works on a local copy because the Presti allocation overwrites sigma; writing into muSigma
  // would spoil the next capacity. Types without flows are left out, as the method expects N > 0,
  // and K counts those kept.
  std::array<SBufferType, BUFFER_TYPES> types{};
  size_t K = 0;
  for (size_t j = 0; j < BUFFER_TYPES; ++j)
    if (muN[j] > 0) types[K++] = SBufferType{muPeak[j], muR[j], muSigma[j], muN[j], 0};
  return BufferAllocationPresti(std::span<SBufferType>(types.data(), K), uC);
}

bool CBufferOptDlg::OnOptimise(CPrompts& prompts) {
  LogMessage("Optimise buffer nodes for C = %u...", muC);
  if (!mbHaveReservations) {
    prompts.MessageBox("Please, calculate b,r,Ton first", EIcon::Warning);
    return false;
  }
  // The counts can be edited after the reservations were calculated, so they are checked again
  // before one entry per flow is created.
  if (!CheckFlows(prompts) || !CheckCapacity(prompts, muC)) return false;
  LogMessage("  Envelope Points method...");
  muEP = AllocateEP(muC);
  LogMessage("    B = %llu", static_cast<unsigned long long>(muEP));
  LogMessage("  Presti method...");
  muPresti = AllocatePresti(muC);
  LogMessage("    B = %llu", static_cast<unsigned long long>(muPresti));
  // The total reservation is at most C here; a total peak beyond the largest capacity
  // leaves C1 at that capacity.
  muC0 = static_cast<uint32_t>(muTotalR);
  muC1 = static_cast<uint32_t>(std::min<uint64_t>(muTotalPeak, UINT32_MAX));
  return true;
}

// Type j fills a block of N slots starting at uFirst; with counts 5, 5, 5 the third type owns
// slots 10 to 14. The 32-bit sum cannot wrap because callers have already passed CheckFlows
// through CalculateReservations.
bool CBufferOptDlg::ReadTraces(CPrompts& prompts) {
  LogMessage("Read traffic traces...");
  uint32_t uFlows = 0;
  for (uint32_t n : muN) uFlows += n;
  mTraces.assign(uFlows, nullptr);
  muTraceCounts.assign(uFlows, 0);
  size_t uFirst = 0;
  for (size_t j = 0; j < BUFFER_TYPES; ++j) {
    if (muN[j] == 0) continue;
    // The trace is found by name beside the envelope points: "data/lambs.vpd" leads to
    // "data/lambs.wrt".
    const std::string strPath = ReplaceExtension(mstrPath[j], "wrt");
    if (!LoadTraceIntoSlots(mTraces, muTraceCounts, uFirst, muN[j], strPath)) {
      const std::string strText = Format("  Error reading traffic trace %s ", strPath.c_str());
      prompts.MessageBox(strText, EIcon::Error);
      LogMessage("%s", strText.c_str());
      return false;
    }
    LogMessage("  Traffic traces %s loaded", strPath.c_str());
    uFirst += muN[j];
  }
  return true;
}

// The iteration limit needs no traces and can be tested early; the span is only meaningful once
// ReadTraces has filled muTraceCounts.
bool CBufferOptDlg::CheckSimulation(CPrompts& prompts) const {
  if (muIterations > MAX_BUFFER_ITERATIONS) {
    prompts.MessageBox(Format("Please, enter at most %u iterations", MAX_BUFFER_ITERATIONS), EIcon::Warning);
    return false;
  }
  uint64_t uSpan = 0;
  // Without the test, 0 iterations would wrap to a huge last run.
  const uint64_t uLastRun = muIterations > 0 ? muIterations - 1 : 0;
  // Flow i ends at its start offset plus its own length, and the longest reach counts: flow 4999
  // in run 999 starts at 5 x 999 x 4999 = 24970005, already over the limit. The 64-bit uLastRun
  // keeps the product wide.
  for (size_t i = 0; i < muTraceCounts.size(); ++i)
    uSpan = std::max(uSpan, 5 * uLastRun * i + muTraceCounts[i]);
  if (uSpan <= MAX_SIMULATION_SPAN) return true;
  prompts.MessageBox(Format("The last simulation run would span %llu samples: at most %llu can be simulated (give "
                            "fewer iterations or flows)",
                            static_cast<unsigned long long>(uSpan),
                            static_cast<unsigned long long>(MAX_SIMULATION_SPAN)),
                     EIcon::Warning);
  return false;
}

// Needs ReadTraces to have filled every slot, and rates in the same flow order as mTraces. The raw
// pointers are borrowed; mTraces holds the samples during the runs.
SNodeBuffer CBufferOptDlg::Simulate(const std::vector<double>& rates) {
  std::vector<const double*> samples(mTraces.size());
  for (size_t i = 0; i < mTraces.size(); ++i) samples[i] = mTraces[i]->data();
  const uint32_t uRuns = muIterations;
  return SimulateNodeBuffer(samples, muTraceCounts, rates, uRuns, BUFFER_SIMULATION_INTERVAL,
                            [this, uRuns](uint32_t uDone) {
                              if (mfnProgress) mfnProgress(Format("Simulation run %u of %u", uDone, uRuns));
                            });
}

bool CBufferOptDlg::OnSimulate(CPrompts& prompts) {
  if (muIterations == 0) {
    prompts.MessageBox("Please, enter number of iterations", EIcon::Warning);
    return false;
  }
  // Refuses before any trace is read. CheckSimulation shows the message and returns false here,
  // since its first test is this same one.
  if (muIterations > MAX_BUFFER_ITERATIONS) return CheckSimulation(prompts);
  CWaitCursor wait(prompts);
  if (!CalculateReservations(prompts)) return false;
  if (!ReadTraces(prompts) || !CheckSimulation(prompts)) return false;
  LogMessage("Simulations of Buffer utilisation in nodes, %u iterations", muIterations);
  std::vector<double> rates;
  // Each flow is drained at its bare reservation, without any share of spare capacity, unlike the
  // simulation in OnGenerateFile.
  for (size_t j = 0; j < BUFFER_TYPES; ++j)
    for (uint32_t n = 0; n < muN[j]; ++n) rates.push_back(static_cast<double>(muR[j]));
  const SNodeBuffer buffer = Simulate(rates);
  mdMax = buffer.dMax;
  mdMean = buffer.dMean;
  LogMessage(" Max. Buffer %u bits    Mean %u bits", TruncU32(mdMax), TruncU32(mdMean));
  return true;
}

bool CBufferOptDlg::OnGenerateFile(CPrompts& prompts) {
  if (mbIncludeSimulation && muIterations > MAX_BUFFER_ITERATIONS) return CheckSimulation(prompts);
  if (!CalculateReservations(prompts)) return false;
  if (mbIncludeSimulation && (!ReadTraces(prompts) || !CheckSimulation(prompts))) return false;
  LogMessage("Generating B=f(C) function %s...", mbLineFormat ? "in file format" : "in column format");
  LogMessage(" C0 = %u  C1 = %u IncC = %u", muC0, muC1, muIncC);
  if (muC0 == 0 || muC1 == 0 || muIncC == 0) {
    prompts.MessageBox("Please, introduce the C interval values.", EIcon::Warning);
    return false;
  }
  // Without recomputing the error terms the reservations are those of every row: a first
  // capacity below their sum is refused before the file is made.
  if (!mbRecalculate && !CheckCapacity(prompts, muC0)) return false;
  CWaitCursor wait(prompts);
  const std::string strPath = FilePath();
  CTableFile file(prompts, strPath);
  // An output that cannot be opened ends the work before any row is computed.
  if (!file.IsOpen()) return false;
  // Recalculated rows overwrite the members, so the link's own terms are kept for restoring
  // afterwards. The heading and types table below are also built before the loop, from the
  // reservations at the link bandwidth.
  const double dCtot = mdCtot, dDtot = mdDtot;
  std::string strText = "Network parameters\n\n";
  strText += Format("Bandwidth = %u bps  MTU = %u bits  M = %u bits  Nodes = %u bits\n", muLinkBandwidth, muMTU, muM,
                    muNodes);
  strText += Format("Ctot = %f Dtot = %f \n", dCtot, dDtot);
  strText += Format("***D = %f \n", mdD);
  strText += "Loads\n";
  strText += TypesTable(true);
  strText += "\n\n";

  std::vector<SFileRow> rows;
  bool bStopped = false;
  // C1 itself is excluded: 100 to 300 in steps of 100 gives rows 100 and 200. The 64-bit counter
  // lets a step past the largest 32-bit capacity end the loop instead of wrapping round.
  for (uint64_t uC = muC0; uC < muC1; uC += muIncC) {
    const uint32_t c = static_cast<uint32_t>(uC);
    if (mbRecalculate) {
      // The capacity acts as the link speed: with an MTU of 100 bits, Dtot is 1 s at C = 100 and
      // 0.5 s at C = 200, so R and sigma change from row to row.
      if (!ComputeErrorTerms(prompts, c) || !ReserveTypes(prompts)) {
        bStopped = true;
        break;
      }
      // A slower link lengthens Dtot and raises the reservations: a capacity that cannot
      // carry them has no row.
      if (c < muTotalR) {
        LogMessage("  C = %u b/s is below the total reservation of the flows (%llu b/s): row left out", c,
                   static_cast<unsigned long long>(muTotalR));
        continue;
      }
    }
    SFileRow row;
    row.uC = c;
    row.uSigma = muTotalSigma;
    row.uEP = AllocateEP(c);
    row.uPresti = AllocatePresti(c);
    row.dSaving = Saving(row.uEP, row.uPresti);
    if (mbIncludeSimulation) {
      // Uses the rates AllocateEP has just left in mFlows, so it must run before the next row's
      // allocation; AllocatePresti does not touch them.
      std::vector<double> rates(mFlows.size());
      for (size_t i = 0; i < mFlows.size(); ++i) rates[i] = static_cast<double>(mFlows[i].uRate);
      const SNodeBuffer buffer = Simulate(rates);
      row.uMax = TruncU32(buffer.dMax);
      row.uMean = TruncU32(buffer.dMean);
    }
    rows.push_back(row);
    if (mfnProgress) mfnProgress(Format("C = %u b/s done", c));
  }
  if (mbRecalculate) {
    // The window shows the error terms of the link again.
    mdCtot = dCtot;
    mdDtot = dDtot;
  }

  if (!mbLineFormat) {
    strText += "Buffer reservation\n";
    if (mbIncludeSimulation) {
      strText += "     C(b/s) | sigma(bits)|    EP      |   Presti   |  Max.Buf.  | Mean Buf.  |      %\n";
      strText += "------------|------------|------------|------------|------------|------------|--------\n";
      for (const SFileRow& row : rows)
        strText += Format("%12llu %12llu %12llu %12llu %12llu %12llu ", U64(row.uC), U64(row.uSigma), U64(row.uEP),
                          U64(row.uPresti), U64(row.uMax), U64(row.uMean)) +
                   FormatFinite("%8.2f", row.dSaving) + "\n";
    } else {
      strText += "     C(b/s) | sigma(bits)|    EP      |   Presti   |      %\n";
      strText += "------------|------------|------------|------------|--------\n";
      for (const SFileRow& row : rows)
        strText += Format("%12llu %12llu %12llu %12llu ", U64(row.uC), U64(row.uSigma), U64(row.uEP),
                          U64(row.uPresti)) +
                   FormatFinite("%8.2f", row.dSaving) + "\n";
    }
  } else {
    // Writes one row field across all capacities. The labels start with the newline, so each call
    // opens its own line.
    auto line = [&](const char* pszLabel, uint64_t SFileRow::*pMember) {
      strText += pszLabel;
      for (const SFileRow& row : rows) strText += Format(" %12llu", U64(row.*pMember));
    };
    line("\nC(s):", &SFileRow::uC);
    line("\nb:", &SFileRow::uSigma);
    line("\nEP:", &SFileRow::uEP);
    line("\nPresti:", &SFileRow::uPresti);
    if (mbIncludeSimulation) {
      line("\nMax.Buf:", &SFileRow::uMax);
      line("\nMean Buf:", &SFileRow::uMean);
    }
    strText += "\n%:";
    for (const SFileRow& row : rows) {
      strText += ' ';
      strText += FormatFinite("%8.2f", row.dSaving);
    }
  }
  // The text is written in one go after all rows are done. A stopped run still writes the rows it
  // finished, yet the method returns false.
  file.Write(strText);
  // A stopped table is kept as far as it went, without naming it.
  return file.Close(bStopped ? EWritten::Nothing : EWritten::FileNameBlank) && !bStopped;
}

}  // namespace tarve
