/*
 * Runs the three buttons of the EF window on one trace: a single search, a table over a range of
 * delays and a table over consecutive pieces of the trace. All three hand the samples and the path
 * to OptimalEFReservationTrace, whose rate of -1 means no solution. The single search leaves its
 * result in the public fields, while the two tables go straight to a file and change no field.
 * Both tables check their inputs first, then ask about overwriting, then open the file, so that a
 * refused input ends the call before the file is opened.
 */
#include "envelope/diffserv/ef_reservation_dlg.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/table_file.h"
#include "envelope/diffserv/ef_reservation.h"
#include "envelope/reservation/reservation_dlg.h"
#include "equations/solution.h"
#include "traffic/derived_files.h"
#include "traffic/trace_files.h"

namespace tarve {

namespace {

// One row of the delay table: the delay, the burst, the reserved rate and the utilisation in
// percent. The line format needs rows held in memory, because it writes one quantity for all
// delays before the next.
struct SRow {
  double dD, dB, dR, dU;
};

// A view of the real samples without a copy, so the trace must outlive it. The vector may hold
// more values than the trace has frames, and the smaller count wins: 3 frames in a vector of 4
// values give a span of 3.
std::span<const double> Samples(const CTrace& trace) {
  return {trace.mpdSamples.data(), std::min<size_t>(trace.muNumFrames, trace.mpdSamples.size())};
}

// The share of a reservation that the mean rate uses, as a fraction. A reservation of 0 or
// without solution (-1) has none: the result is not a number, printed as "-".
double Share(double dMean, double dR) {
  return dR > 0.0 ? dMean / dR : std::numeric_limits<double>::quiet_NaN();
}

// A blank and one value of a row.
void AppendField(std::string& strText, const char* pszConversion, double dValue) {
  strText += ' ';
  strText += FormatFinite(pszConversion, dValue);
}

// The caller chooses the format of the first column, a delay with four decimals or a start time
// with two; the other columns are the same in both tables. dU is a percentage here, not the
// fraction that Share returns.
std::string RowText(const char* pszFirst, double dFirst, double dB, double dR, double dU) {
  std::string strText = Format(pszFirst, dFirst);
  AppendField(strText, "%12.0f", dB);
  AppendField(strText, "%14.0f", dR);
  AppendField(strText, "%8.2f", dU);
  strText += '\n';
  return strText;
}

std::string Header(const SNetworkPath& path, const CTrace& trace) {
  return Format("Network parameters : Etot = %f Hops = %u \n", path.dEtot, path.uHops) +
         Format("Traffic MeanRate = %12.2f  PeakRate = %10.0f\n", trace.mdMean, trace.mdPeak);
}

constexpr const char* RULE = "------------|------------|--------------|--------\n";

}  // namespace

// The base name is read from mpTrace, not from pTrace, which the move has emptied by then. This
// relies on mpTrace being declared before mstrBaseName in the class. A null trace is accepted: the
// name stays empty and the buttons return false.
CDiffServEFDlg::CDiffServEFDlg(TracePtr pTrace, const SNetworkPath& path)
    : mPath(path), mpTrace(std::move(pTrace)), mstrBaseName(mpTrace ? mpTrace->GetBaseName() : std::string()) {}

bool CDiffServEFDlg::OnFind(CPrompts& prompts) {
  // Written as a negated comparison so that a NaN delay is refused too; mdD <= 0.0 would let it
  // pass.
  if (!(mdD > 0.0) || !mpTrace) return false;
  const CTrace& trace = *mpTrace;
  const double dEtot = mPath.dEtot;
  LogLine("Aggregate EF Diffserv reservation optimisation (ITERATIVE METHOD) ");
  LogMessage("  D = %10.4fs  Etot = %10.6f ...", mdD, dEtot);
  SReservation found = NO_RESERVATION;
  // An infinite delay, or a path without hops, asks for a rate of 0: no solution, as a rate
  // of 0 that the search would end with.
  CSolutionCheck check;
  check.Finite("The delay", mdD).Positive("The hop count", mPath.uHops);
  if (check.IsSolution()) {
    // The wait cursor lives only in this block, so it has ended before a message box can open
    // below.
    CWaitCursor wait(prompts);
    found = OptimalEFReservationTrace(Samples(trace), trace.mdInterval, mdD, trace.mdPeak, mPath);
    // A rate of -1 is kept out of the check because it has its own message below. Other results
    // must be above 0 to count as a reservation.
    if (found.dR != -1.0) check.Positive("The reservation", found.dR);
  }
  const double dR = found.dR;
  if (!check.IsSolution()) return check.Report(prompts);
  if (dR == -1.0) {
    prompts.MessageBox(NO_SOLUTION_MESSAGE, EIcon::Error);
    LogLine(NO_SOLUTION_LOG);
    return false;
  }
  // The result fields are written only after the exits above, so a failed search leaves the
  // previous results in place. Fractions are dropped, not rounded: a rate of 3.54 shows as 3 and a
  // burst of 10.625 as 10.
  muR = TruncU32(dR);
  muB = TruncU32(found.dSigma);
  muIterations = found.uIterations;
  LogMessage("  R = %u b = %u  Iterations = %u ", muR, muB, muIterations);
  return true;
}

bool CDiffServEFDlg::OnGenerateFile(CPrompts& prompts) {
  if (!mpTrace) return false;
  std::vector<double> delays;
  // Expands the range into the list of delays, or refuses it with a message. D0 = -2, D1 = 4 and
  // IncD = 3 give -2, 1 and 4.
  if (!TableDelays(prompts, mdD0, mdD1, mdIncD, delays)) return false;
  const std::string strPath = FilePath();
  if (!MayOverwrite(prompts, *mpTrace, strPath)) return false;
  CTableFile file(prompts, strPath);
  if (!file.IsOpen()) return false;
  // Held in an optional so that the wait can end by reset() before Close, while an early exit
  // would still end it through the destructor.
  std::optional<CWaitCursor> wait(std::in_place, prompts);
  const CTrace& trace = *mpTrace;
  const std::span<const double> samples = Samples(trace);
  file.Write(Header(mPath, trace));
  LogMessage("Optimal reservation file generation %s", mbLineFormat ? "in line format" : "in column format");
  LogMessage("  D0 = %10.8f  D1 = %10.8f  IncD = %10.8f ", mdD0, mdD1, mdIncD);
  // A delay without solution keeps R = -1 and a burst of 0.
  auto rowAt = [&](double dD) {
    SRow row{dD, 0.0, 0.0, 0.0};
    const SReservation found = OptimalEFReservationTrace(samples, trace.mdInterval, dD, trace.mdPeak, mPath);
    row.dR = found.dR;
    row.dB = found.dSigma;
    row.dU = Share(trace.mdMean, row.dR) * 100.0;
    return row;
  };
  // The line format has to finish every search before it writes. The column format writes and
  // flushes each row as it is found, so a long run can be followed in the file.
  if (mbLineFormat) {
    std::vector<SRow> rows;
    rows.reserve(delays.size());
    for (double dD : delays) rows.push_back(rowAt(dD));
    std::string strText = "\nD(s):";
    for (const SRow& row : rows) strText += Format(" %10.4f ", row.dD);
    strText += "\nb(bits):";
    for (const SRow& row : rows) AppendField(strText, "%12.0f", row.dB);
    strText += "\nR(b/s):";
    for (const SRow& row : rows) AppendField(strText, "%14.0f", row.dR);
    strText += "\nU(%):";
    for (const SRow& row : rows) AppendField(strText, "%5.2f", row.dU);
    strText += "\n";
    file.Write(strText);
  } else {
    file.Write("       D(s) |     B(bits)|       R(b/s) |  U(%)  \n");
    file.Write(RULE);
    for (double dD : delays) {
      const SRow row = rowAt(dD);
      file.Write(RowText("%10.4f", row.dD, row.dB, row.dR, row.dU));
      file.Flush();
    }
  }
  wait.reset();
  return file.Close();
}

bool CDiffServEFDlg::OnGenerateSequence(CPrompts& prompts) {
  if (!mpTrace) return false;
  // Both fields start at 0, so 0 is taken as not filled in.
  if (mdSeqD == 0.0 || muSegments == 0) {
    prompts.MessageBox("Please, introduce the delay and the sequence period", EIcon::Warning);
    return false;
  }
  const CTrace& trace = *mpTrace;
  const std::span<const double> samples = Samples(trace);
  const size_t uN = samples.size();
  // More pieces than samples would leave pieces of no sample and a sequence that never
  // advances.
  if (muSegments > uN) {
    prompts.MessageBox(EF_SEGMENTS_MESSAGE, EIcon::Warning);
    return false;
  }
  const std::string strPath = SequencePath();
  if (!MayOverwrite(prompts, trace, strPath)) return false;
  CTableFile file(prompts, strPath);
  if (!file.IsOpen()) return false;
  std::optional<CWaitCursor> wait(std::in_place, prompts);
  file.Write(Header(mPath, trace) + Format("Delay = %6.4f  Segments = %u\n", mdSeqD, muSegments));
  LogLine("Optimal reservation sequence file generation ");
  LogMessage("Delay = %6.4f  Segments = %u", mdSeqD, muSegments);
  // The division rounds down, so a remainder adds pieces beyond muSegments: 7 samples in 3
  // segments give a length of 2 and four pieces, starting at 0, 2, 4 and 6.
  const size_t uL = uN / muSegments;
  file.Write("   Start(s) |     B(bits)|       R(b/s) |  U(%)  \n");
  file.Write(RULE);
  const double dS = static_cast<double>(muSegments);
  double dMeanB = 0.0, dMeanR = 0.0, dMeanU = 0.0;
  // The last piece is padded with zeros when N is not a multiple of L.
  std::vector<double> piece(uL, 0.0);
  for (size_t uStart = 0; uStart < uN; uStart += uL) {
    const size_t uCount = std::min(uL, uN - uStart);
    std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(uStart), uCount, piece.begin());
    // The buffer is reused, so a short last piece would otherwise keep samples of the piece before
    // it. For a full piece the range is empty.
    std::fill(piece.begin() + static_cast<std::ptrdiff_t>(uCount), piece.end(), 0.0);
    double dPieceMean = 0.0;
    uint32_t uPeakIndex = 0;
    // The search is bounded by the peak of this piece, not by that of the whole trace. The piece's
    // mean and peak index are not used: the utilisation below compares the mean of the whole trace
    // with the piece's rate.
    const double dPeak = TraceStatistics(piece, dPieceMean, uPeakIndex);
    // A piece without solution has R = -1 and a burst of 0.
    const SReservation found = OptimalEFReservationTrace(piece, trace.mdInterval, mdSeqD, dPeak, mPath);
    const double dB = found.dSigma, dR = found.dR;
    const double dShare = Share(trace.mdMean, dR);
    file.Write(RowText("%10.2f", static_cast<double>(uStart) * trace.mdInterval, dB, dR, dShare * 100.0));
    file.Flush();
    // The means divide by the number of segments asked for. Four pieces of burst 5 with 3 segments
    // add up to 20 / 3, printed as 7. One share that is not a number makes the mean utilisation
    // not a number as well, printed as "-".
    dMeanB += dB / dS;
    dMeanR += dR / dS;
    dMeanU += dShare / dS;
  }
  std::string strTail = RULE;
  strTail += Format("      Mean %12.0f", dMeanB);
  AppendField(strTail, "%14.0f", dMeanR);
  AppendField(strTail, "%8.2f", dMeanU * 100.0);
  strTail += '\n';
  file.Write(strTail);
  wait.reset();
  return file.Close();
}

}  // namespace tarve
