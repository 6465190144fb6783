#include "envelope/sigma/sigma_prime_dlg.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "base/format.h"
#include "base/log.h"
#include "base/table_file.h"
#include "envelope/reservation/table_sweep.h"
#include "envelope/sigma/sigma_rho.h"
#include "envelope/tool_charts.h"
#include "equations/solution.h"

namespace tarve {

CSigmaPrimeDlg::CSigmaPrimeDlg(const CEnvelopePoints& ep, std::string strBaseName)
    : mEnvelopePoints(ep), mstrBaseName(std::move(strBaseName)) {}

void CSigmaPrimeDlg::OnGetSigma() {
  // A negative rate has no point of the hull to stop at: the window takes it as 0 and shows so.
  if (!(mdRho >= 0.0)) mdRho = 0.0;
  mdSigma = std::ceil(SigmaFromEnvelopePoints(mEnvelopePoints, mdRho));
  LogLine("  Function sigma'(rho) " + FormatFinite("%10.0f", mdSigma) + " = sigma(" + FormatFinite("%10.0f", mdRho) +
          ")");
  mbHaveLast = true;
  mdLastRho = mdRho;
  mdLastSigma = mdSigma;
}

bool CSigmaPrimeDlg::OnGetRho(CPrompts& prompts) {
  CSolutionCheck check;
  check.NotNegative("The bucket", mdSigma);
  mdRho = check.IsSolution() ? RhoFromEnvelopePoints(mEnvelopePoints, mdSigma) : -1.0;
  // Rate 0 already needs no more than this bucket: no rate is the answer.
  if (check.IsSolution() && mdRho == -1.0)
    check.Require(false, Format("The bucket is above the one needed at rate 0 (%.0f bits)",
                                SigmaFromEnvelopePoints(mEnvelopePoints, 0.0)));
  if (!check.IsSolution()) {
    mbHaveLast = false;
    return check.Report(prompts);
  }
  LogLine("  Function rho(sigma) " + FormatFinite("%10.0f", mdRho) + " = rho(" + FormatFinite("%10.0f", mdSigma) +
          ")");
  mbHaveLast = true;
  mdLastRho = mdRho;
  mdLastSigma = mdSigma;
  return true;
}

bool CSigmaPrimeDlg::LastComputation(double& pdRho, double& pdSigma) const {
  pdRho = mdLastRho;
  pdSigma = mdLastSigma;
  return mbHaveLast;
}

bool CSigmaPrimeDlg::OnGenerate(CPrompts& prompts) const {
  if (!(mdRho1 > 0.0) || !(mdIncRho > 0.0)) {
    prompts.MessageBox(SIGMA_RANGE_MESSAGE, EIcon::Warning);
    return false;
  }
  // A range that is not finite, or an increment too small to move the rates, would give a
  // table without end; so many rows that the table cannot be written are refused as well.
  std::vector<double> rates;
  if (!CheckSweep(prompts, mdRho0, mdRho1, mdIncRho, ESweepRun::Upwards, SIGMA_RANGE_MESSAGE, SIGMA_RANGE_MESSAGE,
                  rates))
    return false;
  const std::string strPath = TablePath();
  if (!MayOverwriteInput(prompts, mInput, strPath)) return false;
  LogMessage("Buffer File generation %s", mbLineFormat ? "in line format" : "in column format");
  LogMessage("  R0 = %10.0f  R1 = %10.0f  IncR = %10.0f ", mdRho0, mdRho1, mdIncRho);
  CTableFile file(prompts, strPath);
  if (file.IsOpen()) {
    const CEnvelopePoints& ep = mEnvelopePoints;
    auto put = [&](const std::string& strText) { file.Write(strText); };
    if (mbLineFormat) {
      put("\nrho(b/s):");
      for (double dRho : rates) put(Format(" %12.0f ", dRho));
      put("\nsigma(bits):");
      for (double dRho : rates) {
        put(" ");
        put(FormatFinite("%12.0f", SigmaFromEnvelopePoints(ep, dRho)));
      }
    } else {
      put("   rho(b/s) | sigma(bits)\n");
      put("------------|------------\n");
      for (double dRho : rates) {
        put(Format("%12.0f ", dRho));
        put(FormatFinite("%12.0f", SigmaFromEnvelopePoints(ep, dRho)));
        put("\n");
      }
    }
  }
  return file.Close();
}

SChart CSigmaPrimeDlg::OnPlot() const {
  const bool bRange = mdRho1 != mdRho0;
  double dRho = 0.0, dSigma = 0.0;
  const bool bMark = LastComputation(dRho, dSigma);
  return SigmaCurveChart(mEnvelopePoints, bRange ? mdRho0 : 0.0, bRange ? mdRho1 : mEnvelopePoints.mdPeak, bMark,
                         dRho, dSigma);
}

}  // namespace tarve
