/*
 * Samples the full piecewise envelope on a grid of times and writes the rows to a file. The range
 * is checked and any overwrite confirmed before the text is made, and the text reads the same
 * three fields as the check.
 */
#include "envelope/piecewise/envelope_function.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/format.h"
#include "base/log.h"
#include "base/table_file.h"
#include "envelope/piecewise/piecewise.h"
#include "envelope/piecewise/piecewise_dlg.h"
#include "envelope/reservation/table_sweep.h"

namespace tarve {

CEnvelopeFunctionDlg::CEnvelopeFunctionDlg(const CEnvelopePoints& ep, std::string strBaseName)
    : mEnvelopePoints(ep), mstrBaseName(std::move(strBaseName)) {
  const uint32_t n = std::min(ep.muNumPoints, MAX_ENVELOPE_POINTS);
  // A last point at 500 intervals of 0.02 s gives t1 = 10 s and a step of 0.1 s. Without points
  // both stay 0, which OnGenerateFile refuses.
  if (n > 0) mdT1 = static_cast<double>(ep.muIntervals[n - 1]) * ep.mdInterval;
  mdIncT = mdT1 / 100.0;
}

std::string CEnvelopeFunctionDlg::TableText() const {
  CPiecewiseLinearEnvelope full;
  BuildPiecewiseLinearEnvelope(mEnvelopePoints, full);
  std::string strText = Format("Envelope function from %10.3fs to %10.3fs Inc %10.3fs\n\n", mdT0, mdT1, mdIncT);
  strText += "       t(s) |     E(bits)\n";
  strText += "------------|------------\n";
  const SSweep sweep = SweepValues(mdT0, mdT1, mdIncT, ESweepRun::Upwards);
  for (double t : sweep.values) strText += Format("%10.3f %12.0f \n", t, full.Eval(t));
  return strText;
}

bool CEnvelopeFunctionDlg::OnGenerateFile(CPrompts& prompts) const {
  if (mdT1 == 0.0 || mdIncT == 0.0) {
    prompts.MessageBox(ENVELOPE_FUNCTION_RANGE_MESSAGE, EIcon::Warning);
    return false;
  }
  std::vector<double> times;
  // TableText sweeps again, so both calls must keep the same fields and direction.
  if (!CheckSweep(prompts, mdT0, mdT1, mdIncT, ESweepRun::Upwards, ENVELOPE_FUNCTION_RANGE_MESSAGE,
                  ENVELOPE_FUNCTION_INC_MESSAGE, times))
    return false;
  const std::string strPath = FilePath();
  if (!MayOverwriteInput(prompts, mInput, strPath)) return false;
  CTableFile file(prompts, strPath);
  file.Write(TableText());
  // Only this result tells the caller whether the table was written.
  return file.Close();
}

}  // namespace tarve
