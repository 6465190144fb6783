/*
 * Computes sigma for a rate, the rate for a sigma, and the backlog over time, straight from the
 * samples of the trace. Results stay in members for the window to show, and mpTrace is
 * dereferenced without a check, so it must not be null.
 */
#include "envelope/sigma_trace_dlg.h"

#include <span>
#include <utility>
#include <vector>

#include "base/format.h"
#include "base/log.h"
#include "envelope/sigma_rho.h"
#include "traffic/derived_files.h"
#include "traffic/trace_files.h"

namespace tarve {

namespace {

// The N samples of the trace.
std::span<const double> Samples(const CTrace& trace) {
  // Takes the smaller of the two counts: 4 stored values with muNumFrames 3 give 3 samples, and a
  // frame count beyond the vector cannot read past its end.
  const size_t uN = trace.muNumFrames < trace.mpdSamples.size() ? trace.muNumFrames : trace.mpdSamples.size();
  return {trace.mpdSamples.data(), uN};
}

}  // namespace

CSigmaRhoDlg::CSigmaRhoDlg(TracePtr pTrace) : mpTrace(std::move(pTrace)) {}

void CSigmaRhoDlg::OnGetSigma() {
  mdSigma = MaxBacklog(Samples(*mpTrace), mpTrace->mdInterval, mdSigmaRho);
  LogLine("Function sigma(rho) (ITERATIVE) " + FormatFinite("%10.0f", mdSigma) + " = sigma(" +
          FormatFinite("%10.0f", mdSigmaRho) + ")");
}

void CSigmaRhoDlg::OnGetRho(CPrompts& prompts) {
  {
    // Up to 1001 passes over the trace.
    CWaitCursor wait(prompts);
    mdRho = RhoFromBacklog(Samples(*mpTrace), mpTrace->mdInterval, mpTrace->mdPeak, mdRhoSigma);
  }
  LogLine("Function rho(sigma) (ITERATIVE) " + FormatFinite("%10.0f", mdRho) + " = rho(" +
          FormatFinite("%10.0f", mdRhoSigma) + ")");
}

std::string CSigmaRhoDlg::BufferPath() const {
  // The rate is rounded to a whole number, so 1000.2 and 1000.4 both name the file <base>1000.buf.
  return mpTrace->GetBaseName() + FormatFinite("%1.0f", mdFileRho) + ".buf";
}

bool CSigmaRhoDlg::OnGenerate(CPrompts& prompts) const {
  const std::string strPath = BufferPath();
  // Asked before the first log line, so a refusal leaves no trace in the log.
  if (!MayOverwrite(prompts, *mpTrace, strPath)) return false;
  LogMessage("Buffer time file generation %s", mbInALine ? "in one line " : "in one column");
  const std::span<const double> samples = Samples(*mpTrace);
  std::vector<double> backlog(samples.size());
  BacklogSeries(samples, backlog, mpTrace->mdInterval, mdFileRho);
  if (!WriteNumbers(strPath, backlog, mbInALine)) {
    prompts.MessageBox("File error", EIcon::Error);
    LogMessage("  File error: %s", strPath.c_str());
    return false;
  }
  LogMessage("  The filename is: %s", strPath.c_str());
  prompts.MessageBox("The filename is: " + strPath, EIcon::Information);
  return true;
}

}  // namespace tarve
