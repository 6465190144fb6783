#include "envelope/sigma/sigma_rho_dlg.h"

#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "base/format.h"
#include "base/log.h"
#include "base/table_file.h"
#include "envelope/sigma/sigma_rho.h"
#include "envelope/tool_charts.h"
#include "equations/solution.h"
#include "traffic/derived_files.h"
#include "traffic/trace_files.h"

namespace tarve {

namespace {

// The N samples of the trace.
std::span<const double> Samples(const CTrace& trace) {
  const size_t uN = trace.muNumFrames < trace.mpdSamples.size() ? trace.muNumFrames : trace.mpdSamples.size();
  return {trace.mpdSamples.data(), uN};
}

}  // namespace

CSigmaRhoDlg::CSigmaRhoDlg(TracePtr pTrace) : mpTrace(std::move(pTrace)) {}

bool CSigmaRhoDlg::OnGetSigma(CPrompts& prompts) {
  // A queue is drained at a rate of 0 or more; a negative one fills it beyond the traffic.
  if (!CSolutionCheck().NotNegative("The rate", mdSigmaRho).Report(prompts)) {
    mdSigma = std::numeric_limits<double>::quiet_NaN();
    return false;
  }
  mdSigma = MaxBacklog(Samples(*mpTrace), mpTrace->mdInterval, mdSigmaRho);
  LogLine("Function sigma(rho) (ITERATIVE) " + FormatFinite("%10.0f", mdSigma) + " = sigma(" +
          FormatFinite("%10.0f", mdSigmaRho) + ")");
  return true;
}

bool CSigmaRhoDlg::OnGetRho(CPrompts& prompts) {
  CSolutionCheck check;
  check.NotNegative("The bucket", mdRhoSigma);
  mdRho = -1.0;
  if (check.IsSolution()) {
    // Up to 1001 passes over the trace.
    CWaitCursor wait(prompts);
    mdRho = RhoFromBacklog(Samples(*mpTrace), mpTrace->mdInterval, mpTrace->mdPeak, mdRhoSigma);
  }
  // Rate 0 already needs no more than this bucket (every bit of the trace): no rate is the
  // answer.
  if (check.IsSolution() && mdRho == -1.0)
    check.Require(false, Format("The bucket is above the one needed at rate 0 (%.0f bits)",
                                MaxBacklog(Samples(*mpTrace), mpTrace->mdInterval, 0.0)));
  if (!check.Report(prompts)) return false;
  LogLine("Function rho(sigma) (ITERATIVE) " + FormatFinite("%10.0f", mdRho) + " = rho(" +
          FormatFinite("%10.0f", mdRhoSigma) + ")");
  return true;
}

std::string CSigmaRhoDlg::BufferPath() const {
  return mpTrace->GetBaseName() + FormatFinite("%1.0f", mdFileRho) + ".buf";
}

bool CSigmaRhoDlg::OnGenerate(CPrompts& prompts) const {
  const std::string strPath = BufferPath();
  if (!MayOverwrite(prompts, *mpTrace, strPath)) return false;
  LogMessage("Buffer time file generation %s", mbInALine ? "in one line " : "in one column");
  const std::span<const double> samples = Samples(*mpTrace);
  std::vector<double> backlog(samples.size());
  BacklogSeries(samples, backlog, mpTrace->mdInterval, mdFileRho);
  return ReportFileWrite(prompts, strPath, WriteNumbers(strPath, backlog, mbInALine));
}

SChart CSigmaRhoDlg::OnPlot() const {
  const bool bMark = mdSigma > 0.0;
  return SigmaTraceCurveChart(mpTrace->mpdSamples, mpTrace->mdInterval, 0.0, mpTrace->mdPeak, SIGMA_PLOT_RATES,
                              bMark, mdSigmaRho, mdSigma);
}

}  // namespace tarve
