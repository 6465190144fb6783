/*
 * Formats segment lists as text, writes them to files and holds the state behind the reduction
 * window. The full list is built once, when the window's object is made, and a reduction works
 * from the stored points to give a second list. A flag tells whether that second list counts, and
 * the rows, the file and the plot all look at it before using the list. Both writers ask about
 * replacing the input before they create the output file.
 */
#include "envelope/piecewise/piecewise_dlg.h"

#include <cmath>
#include <utility>

#include "base/format.h"
#include "base/log.h"
#include "base/table_file.h"
#include "envelope/tool_charts.h"

namespace tarve {

std::string PiecewiseTableText(const char* pszTitle, const CPiecewiseLinearEnvelope& envelope) {
  std::string strText = Format("%s\n", pszTitle);
  strText += Format("n = %u\n", envelope.muNumSegments);
  strText += "   i  |      rho(b/s)|   sigma(bits)|\n";
  strText += "------|--------------|--------------|\n";
  // The arrays have a fixed size, so muNumSegments and not their length sets the number of rows.
  for (uint32_t i = 0; i < envelope.muNumSegments; ++i)
    strText += Format("%6u  %12.0f %12.0f\n", i, envelope.mdRho[i], envelope.mdSigma[i]);
  return strText;
}

bool WritePiecewiseLinearEnvelope(CPrompts& prompts, const CEnvelopePoints& ep, const std::string& strBaseName,
                                  bool bWriteInOneLine, const SInputFile& input) {
  CPiecewiseLinearEnvelope full;
  BuildPiecewiseLinearEnvelope(ep, full);
  const std::string strPath = strBaseName + "PLE";
  if (!MayOverwriteInput(prompts, input, strPath)) return false;
  CTableFile file(prompts, strPath);
  if (!file.IsOpen()) return false;
  LogMessage("Piecewise Linear Envelope Generation FileName = %s...", strPath.c_str());
  file.Write(PiecewiseTableText("Piecewise Linear Envelope", full));
  // Closing comes before the message, so the user is told of success only once Close has reported
  // it.
  if (!file.Close(EWritten::Nothing)) return false;
  prompts.MessageBox(Format("The Piecewise Linear Envelope file has been correctly generated\nFilename <%s>\n\t**%s**",
                            strPath.c_str(), bWriteInOneLine ? "Values separated by Space" : "Values Separated by \\n"),
                     EIcon::Information);
  return true;
}

CReduceSegmentsDlg::CReduceSegmentsDlg(const CEnvelopePoints& ep, std::string strBaseName)
    : mEnvelopePoints(ep), mstrBaseName(std::move(strBaseName)) {
  // Fills mFull from the window's own copy of the points, so later changes to the caller's set do
  // not reach it.
  BuildPiecewiseLinearEnvelope(mEnvelopePoints, mFull);
}

std::vector<CReduceSegmentsDlg::Row> CReduceSegmentsDlg::Rows(const CPiecewiseLinearEnvelope& envelope) {
  std::vector<Row> rows;
  rows.reserve(envelope.muNumSegments);
  for (uint32_t i = 0; i < envelope.muNumSegments; ++i)
    rows.push_back({Format("%2u", i), Format("%10.0f", envelope.mdRho[i]), Format("%14.0f", envelope.mdSigma[i])});
  return rows;
}

std::vector<CReduceSegmentsDlg::Row> CReduceSegmentsDlg::ReducedRows() const {
  return mbHaveReduced ? Rows(mReduced) : std::vector<Row>{};
}

bool CReduceSegmentsDlg::OnReduceSegments(CPrompts& prompts) {
  const uint32_t m = muSegments;
  // Zero leaves an earlier reduced list in place, while the refusals further down discard it.
  if (m == 0) return false;
  if (m == 1) {
    mbHaveReduced = false;
    prompts.MessageBox(TOO_FEW_SEGMENTS_MESSAGE, EIcon::Warning);
    return false;
  }
  // The segments are compared over the first 200 intervals: an interval so long that they
  // make no finite time cannot be compared over.
  const double dHorizon = REDUCE_HORIZON_INTERVALS * mEnvelopePoints.mdInterval;
  // An interval of 1e307 s times 200 exceeds the range of a double and becomes infinite.
  if (!std::isfinite(dHorizon)) {
    mbHaveReduced = false;
    prompts.MessageBox(Format("The interval of the envelope points (%g s) is too long: %.0f intervals make no finite "
                              "time to compare the segments over",
                              mEnvelopePoints.mdInterval, REDUCE_HORIZON_INTERVALS),
                       EIcon::Warning);
    return false;
  }
  // The work is done on a local list, so mReduced is replaced only after success.
  CPiecewiseLinearEnvelope reduced;
  int iDone = 0;
  {
    CWaitCursor wait(prompts);  // hundreds of segments take a while
    iDone = ReduceSegments(mEnvelopePoints, reduced.mdRho, reduced.mdSigma, m, REDUCE_EPS, dHorizon);
  }
  // With 10 points, counts from 2 to 9 pass the size test and 10 or more end here. Only the flag
  // is cleared: mReduced still holds its old values, so HasReduced has to be asked before Reduced
  // is used.
  if (!iDone) {
    mbHaveReduced = false;
    return false;
  }
  // ReduceSegments fills the two arrays but gets no access to the count. Left at 0, the list would
  // show no rows and evaluate to 0 at every time.
  reduced.muNumSegments = m;
  mReduced = reduced;
  mbHaveReduced = true;
  LogMessage("  Segments reduced to : %u", m);
  return true;
}

bool CReduceSegmentsDlg::OnWriteSegments(CPrompts& prompts) const {
  // Without this test, a list discarded by a failed reduction could still be written.
  if (!mbHaveReduced) return false;
  const std::string strPath = ReducedPath();
  if (!MayOverwriteInput(prompts, mInput, strPath)) return false;
  CTableFile file(prompts, strPath);
  if (!file.IsOpen()) return false;
  LogMessage("Piecewise Linear Envelope Reduced FileName = %s...", strPath.c_str());
  file.Write(PiecewiseTableText("Piecewise Linear Envelope Reduced", mReduced));
  return file.Close(EWritten::Nothing);
}

SChart CReduceSegmentsDlg::OnPlot() const {
  const double dHorizon = REDUCE_HORIZON_INTERVALS * mEnvelopePoints.mdInterval;
  // A null second pointer stands for no reduced list, and the horizon is computed as in
  // OnReduceSegments, so the plot covers the span the reduction compared.
  return SegmentsChart(mFull, mbHaveReduced ? &mReduced : nullptr, dHorizon);
}

}  // namespace tarve
