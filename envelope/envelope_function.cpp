/*
 * Turns a traffic envelope into a text table of bits against time and writes it to a file. The
 * constructor derives a default range from the last envelope point, OnGenerateFile refuses a range
 * whose sweep would not end, and only then does TableText loop over it.
 */
#include "envelope/envelope_function.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/format.h"
#include "base/log.h"
#include "envelope/piecewise.h"
#include "envelope/piecewise_dlg.h"

namespace tarve {

bool SweepEnds(double pdX0, double pdX1, double pdInc) {
  if (!std::isfinite(pdX0) || !std::isfinite(pdX1) || !std::isfinite(pdInc)) return false;
  if (pdX0 > pdX1) return true;  // no value at all
  // A step lost to rounding at either end would leave the loop at the same value: 1e16 + 0.5 is
  // 1e16 again.
  return pdInc > 0.0 && pdX0 + pdInc != pdX0 && pdX1 + pdInc != pdX1;
}

CEnvelopeFunctionDlg::CEnvelopeFunctionDlg(const CEnvelopePoints& ep, std::string strBaseName)
    : mEnvelopePoints(ep), mstrBaseName(std::move(strBaseName)) {
  const uint32_t n = std::min(ep.muNumPoints, MAX_ENVELOPE_POINTS);
  if (n > 0) mdT1 = static_cast<double>(ep.muIntervals[n - 1]) * ep.mdInterval;
  // A last point at 50 intervals of 0.04 s gives a range of 2 s and steps of 0.02 s.
  mdIncT = mdT1 / 100.0;
}

std::string CEnvelopeFunctionDlg::TableText() const {
  CPiecewiseLinearEnvelope full;
  BuildPiecewiseLinearEnvelope(mEnvelopePoints, full);
  std::string strText = Format("Envelope function from %10.3fs to %10.3fs Inc %10.3fs\n\n", mdT0, mdT1, mdIncT);
  strText += "       t(s) |     E(bits)\n";
  strText += "------------|------------\n";
  // t is a running sum, so accumulated rounding can decide whether the row at mdT1 appears. The
  // loop has no guard of its own and relies on the SweepEnds check in OnGenerateFile.
  for (double t = mdT0; t <= mdT1; t += mdIncT) strText += Format("%10.3f %12.0f \n", t, full.Eval(t));
  return strText;
}

bool CEnvelopeFunctionDlg::OnGenerateFile(CPrompts& prompts) const {
  if (mdT1 == 0.0 || mdIncT == 0.0) {
    prompts.MessageBox(ENVELOPE_FUNCTION_RANGE_MESSAGE, EIcon::Warning);
    return false;
  }
  if (!SweepEnds(mdT0, mdT1, mdIncT)) {
    prompts.MessageBox(ENVELOPE_FUNCTION_INC_MESSAGE, EIcon::Warning);
    return false;
  }
  const std::string strPath = FilePath();
  std::FILE* pFile = OpenTableFile(prompts, strPath);
  if (!pFile) return false;
  if (!CloseTableFile(prompts, pFile, TableText(), strPath)) return false;
  LogMessage("  The filename is: %s", strPath.c_str());
  prompts.MessageBox("The filename is: " + strPath, EIcon::Information);
  return true;
}

}  // namespace tarve
