#include "equations/intserv_eq_dlg.h"

#include <cmath>
#include <limits>

#include "base/field_text.h"
#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "equations/intserv.h"
#include "equations/solution.h"

namespace tarve {
namespace {

constexpr const char* SECTION = "IntServEq";

double ReadInteger(const CSettings& settings, const char* pszKey) {
  return static_cast<double>(LeadingInteger64(settings.GetString(SECTION, pszKey, "0").c_str()));
}

// The flow's bucket as each equation's block logs it.
std::string TokenBucketLine(double dSigma, double dRho, double dPeak) {
  return Format("  Token bucket [b= %10.0fbits, r = %10.0fb/s, p= %10.0fb/s] ", dSigma, dRho, dPeak);
}
std::string LeakyBucketLine(double dSigma, double dRho, double) {
  return Format("  Leaky bucket [Sigma= %10.0fbits, Rho = %10.0fb/s] ", dSigma, dRho);
}
std::string LeakyBucketPeakLine(double dSigma, double dRho, double dPeak) {
  return Format("  Leaky bucket [Sigma = %10.0fbits, Rho = %10.0fb/s, p= %10.0fb/s] ", dSigma, dRho, dPeak);
}

// A reservation found for a delay; an infinite one (a delay equal to Dtot) shows as "-".
void LogRateForDelay(double dD, double dR) {
  LogLine("  Delay= " + FormatFinite("%8.6f", dD) + "s  --> R= " + FormatFinite("%10.0f", dR) + "b/s");
}

void LogDelayForRate(double dR, double dD) {
  LogLine("  R=" + FormatFinite("%10.0f", dR) + "b/s --> Delay= " + FormatFinite("%8.6f", dD) + "s  ");
}

constexpr double NO_NUMBER = std::numeric_limits<double>::quiet_NaN();

// The token bucket every button hands its equation: sigma may be 0, rho and the peak not.
CSolutionCheck& CheckFlowSpec(CSolutionCheck& check, double dSigma, double dRho, double dPeak) {
  return check.NotNegative("Sigma", dSigma).Positive("Rho", dRho).Positive("The peak rate", dPeak);
}

// A delay of the first group: only a delay above Dtot leaves time for the burst.
CSolutionCheck RateInputs(double dSigma, double dRho, double dPeak, double dD, double dDtot) {
  CSolutionCheck check;
  CheckFlowSpec(check, dSigma, dRho, dPeak).DelayAbove("The delay", dD, "Dtot", dDtot);
  return check;
}

// A reservation of the second group: below the token rate the backlog grows without bound,
// and the delay formulas do not hold.
CSolutionCheck DelayInputs(double dSigma, double dRho, double dPeak, double dR) {
  CSolutionCheck check;
  CheckFlowSpec(check, dSigma, dRho, dPeak)
      .Positive("The reservation", dR)
      .AtLeastTokenRate("The reservation", dR, dRho);
  return check;
}

// The block of a button whose inputs or result are no solution: its title, the reason and
// the blank line that ends every block of the window.
void ReportNoSolution(CPrompts& prompts, const char* pszTitle, const CSolutionCheck& check) {
  LogLine(pszTitle);
  check.Report(prompts);
  LogLine("");
}

}  // namespace

bool CIntServEqDlg::FieldsToMembers() {
  double dSigma = mdSigma, dRho = mdRho, dPeak = mdPeak, dD = mdD, dR = mdR;
  CFieldReader reader;
  reader.Number(mFields.strSigma, "Sigma (bits):", dSigma);
  reader.Number(mFields.strRho, "Rho (b/s):", dRho);
  reader.Number(mFields.strPeak, "Peak (b/s):", dPeak);
  reader.Number(mFields.strD, "Delay (s) :", dD);
  reader.Number(mFields.strR, "R (b/s) :", dR);
  mstrRefusedField = reader.RefusedLabel();
  mstrRefusedMessage = reader.Message();
  if (reader.Refused()) return false;
  mdSigma = dSigma;
  mdRho = dRho;
  mdPeak = dPeak;
  mdD = dD;
  mdR = dR;
  return true;
}

bool CIntServEqDlg::TakeFields(CPrompts& prompts) {
  if (FieldsToMembers()) return true;
  prompts.MessageBox(mstrRefusedMessage, EIcon::Warning);
  return false;
}

void CIntServEqDlg::MembersToFields() {
  mFields.strSigma = FieldText(mdSigma);
  mFields.strRho = FieldText(mdRho);
  mFields.strPeak = FieldText(mdPeak);
  mFields.strD = FieldText(mdD);
  mFields.strIetfRate = mstrIetfRate;
  mFields.strPgRate = mstrPgRate;
  mFields.strR = FieldText(mdR);
  mFields.strIetfDelay = FieldText(mdIetfDelay);
  mFields.strPgDelay = FieldText(mdPgDelay);
}

void CIntServEqDlg::LoadSettings(const CSettings& settings) {
  mdSigma = ReadInteger(settings, "SIGMA");
  mdRho = ReadInteger(settings, "RHO");
  mdPeak = ReadInteger(settings, "PEAK");
  mdR = ReadInteger(settings, "R");
  mdD = LeadingFiniteNumber(settings.GetString(SECTION, "D", "0.0").c_str());
  mstrIetfRate.clear();
  mstrPgRate.clear();
  mdIetfDelay = 0.0;
  mdPgDelay = 0.0;
  MembersToFields();
}

void CIntServEqDlg::SaveSettings(CSettings& settings) const {
  // A value that cannot be written is lost without a message, as for the other sections.
  settings.WriteInt(SECTION, "SIGMA", TruncI64(mdSigma));
  settings.WriteInt(SECTION, "RHO", TruncI64(mdRho));
  settings.WriteInt(SECTION, "PEAK", TruncI64(mdPeak));
  settings.WriteInt(SECTION, "R", TruncI64(mdR));
  settings.WriteString(SECTION, "D", Format("%.5g", mdD));
}

bool CIntServEqDlg::OnCloseBox(CSettings& settings, CPrompts& prompts) {
  if (!TakeFields(prompts)) return false;
  SaveSettings(settings);
  return true;
}

void CIntServEqDlg::LogPath() const {
  LogLine(Format("  Ctot= %10.0f Dtot= %2.8f M= %10.0fbits", mPath.dCtot, mPath.dDtot, static_cast<double>(mPath.uM)));
  LogLine("");
}

void CIntServEqDlg::RateForDelay(CPrompts& prompts, const char* pszTitle, BoundFn equation,
                                 std::string& strResult, BucketLineFn bucketLine) {
  if (!TakeFields(prompts)) return;
  if (mdRho == 0.0 || mdPeak == 0.0 || mdD == 0.0) {
    prompts.MessageBox("More data needed", EIcon::Warning);
  } else {
    CSolutionCheck check = RateInputs(mdSigma, mdRho, mdPeak, mdD, mPath.dDtot);
    double dR = NO_NUMBER;
    if (check.IsSolution()) {
      dR = equation(mdD, Bucket(), mPath);
      // The bound holds only for a reservation at or above the token rate: the IETF equation
      // answers 0 below it, Parekh-Gallager with sigma 0 answers 0 too.
      check.Finite("The reservation", dR).AtLeastTokenRate("The reservation", dR, mdRho);
    }
    if (!check.IsSolution()) {
      strResult = FieldText(NO_NUMBER);  // "-", as the delay fields show no number
      ReportNoSolution(prompts, pszTitle, check);
    } else {
      strResult = FormatFinite("%10.6f", dR);
      LogLine(pszTitle);
      LogRateForDelay(mdD, dR);
      LogLine(bucketLine(mdSigma, mdRho, mdPeak));
      LogPath();
    }
  }
  MembersToFields();
}

void CIntServEqDlg::DelayForRate(CPrompts& prompts, const char* pszTitle, BoundFn equation, double& dResult,
                                 BucketLineFn bucketLine) {
  if (!TakeFields(prompts)) return;
  if (mdRho == 0.0 || mdPeak == 0.0 || mdR == 0.0) {
    prompts.MessageBox("More data needed", EIcon::Warning);
  } else {
    CSolutionCheck check = DelayInputs(mdSigma, mdRho, mdPeak, mdR);
    double dD = NO_NUMBER;
    if (check.IsSolution()) {
      dD = equation(mdR, Bucket(), mPath);
      check.NotNegative("The delay", dD);
    }
    if (!check.IsSolution()) {
      dResult = NO_NUMBER;
      ReportNoSolution(prompts, pszTitle, check);
    } else {
      dResult = dD;
      LogLine(pszTitle);
      LogDelayForRate(mdR, dResult);
      LogLine(bucketLine(mdSigma, mdRho, mdPeak));
      LogPath();
    }
  }
  MembersToFields();
}

void CIntServEqDlg::OnIetfRate(CPrompts& prompts) {
  RateForDelay(prompts, "IETF Guaranteed Service Bandwidth reservation...", IetfRate, mstrIetfRate,
               TokenBucketLine);
}

void CIntServEqDlg::OnPgRate(CPrompts& prompts) {
  // The peak is asked for although the Parekh-Gallager reservation does not use it.
  RateForDelay(prompts, "Parekh and Gallager Bandwidth reservation...", PgRate, mstrPgRate, LeakyBucketLine);
}

void CIntServEqDlg::OnIetfDelay(CPrompts& prompts) {
  DelayForRate(prompts, "IETF Guaranteed Service Delay...", IetfDelay, mdIetfDelay, TokenBucketLine);
}

void CIntServEqDlg::OnPgDelay(CPrompts& prompts) {
  DelayForRate(prompts, "P&G Guaranteed Service Delay...", PgDelay, mdPgDelay, LeakyBucketPeakLine);
}

}  // namespace tarve
