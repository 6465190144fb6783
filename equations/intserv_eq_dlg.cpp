#include "equations/intserv_eq_dlg.h"

#include <cmath>

#include "base/field_text.h"
#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "equations/intserv.h"

namespace tarve {
namespace {

constexpr const char* SECTION = "IntServEq";

// A settings value: its leading number, and 0 for one that is not finite ("inf", "1e999").
double SettingsNumber(const std::string& strText) {
  double dValue = LeadingNumber(strText.c_str());
  return std::isfinite(dValue) ? dValue : 0.0;
}

// A member as its field shows it: the shortest of "%.15g" and "%.17g" that reads back as the
// same value; "-" for a result that is not a finite number.
std::string FieldText(double dValue) {
  if (!std::isfinite(dValue)) return "-";
  std::string strText = Format("%.15g", dValue);
  if (FieldNumber(strText) != dValue) strText = Format("%.17g", dValue);
  return strText;
}

double ReadInteger(const CSettings& settings, const char* pszKey) {
  return static_cast<double>(LeadingInteger64(settings.GetString(SECTION, pszKey, "0").c_str()));
}

void LogTokenBucket(double dSigma, double dRho, double dPeak) {
  LogLine(Format("  Token bucket [b= %10.0fbits, r = %10.0fb/s, p= %10.0fb/s] ", dSigma, dRho, dPeak));
}

// A reservation found for a delay; an infinite one (a delay equal to Dtot) shows as "-".
void LogRateForDelay(double dD, double dR) {
  LogLine("  Delay= " + FormatFinite("%8.6f", dD) + "s  --> R= " + FormatFinite("%10.0f", dR) + "b/s");
}

void LogDelayForRate(double dR, double dD) {
  LogLine("  R=" + FormatFinite("%10.0f", dR) + "b/s --> Delay= " + FormatFinite("%8.6f", dD) + "s  ");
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
  mdD = SettingsNumber(settings.GetString(SECTION, "D", "0.0"));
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
  LogLine(Format("  Ctot= %10.0f Dtot= %2.8f M= %10.0fbits", mParams.GetCtot(), mParams.GetDtot(),
                 static_cast<double>(mParams.GetM())));
  LogLine("");
}

void CIntServEqDlg::OnIetfRate(CPrompts& prompts) {
  if (!TakeFields(prompts)) return;
  if (mdRho == 0.0 || mdPeak == 0.0 || mdD == 0.0) {
    prompts.MessageBox("More data needed", EIcon::Warning);
  } else {
    double dR = IetfRate(mdD, mdSigma, mdPeak, mdRho, mParams.GetCtot(), mParams.GetDtot(),
                         static_cast<double>(mParams.GetM()));
    mstrIetfRate = FormatFinite("%10.6f", dR);
    LogLine("IETF Guaranteed Service Bandwidth reservation...");
    LogRateForDelay(mdD, dR);
    LogTokenBucket(mdSigma, mdRho, mdPeak);
    LogPath();
  }
  MembersToFields();
}

void CIntServEqDlg::OnPgRate(CPrompts& prompts) {
  if (!TakeFields(prompts)) return;
  // The peak is asked for although the Parekh-Gallager reservation does not use it.
  if (mdRho == 0.0 || mdPeak == 0.0 || mdD == 0.0) {
    prompts.MessageBox("More data needed", EIcon::Warning);
  } else {
    double dR = PgRate(mdD, mdSigma, mParams.GetCtot(), mParams.GetDtot());
    mstrPgRate = FormatFinite("%10.6f", dR);
    LogLine("Parekh and Gallager Bandwidth reservation...");
    LogRateForDelay(mdD, dR);
    LogLine(Format("  Leaky bucket [Sigma= %10.0fbits, Rho = %10.0fb/s] ", mdSigma, mdRho));
    LogPath();
  }
  MembersToFields();
}

void CIntServEqDlg::OnIetfDelay(CPrompts& prompts) {
  if (!TakeFields(prompts)) return;
  if (mdRho == 0.0 || mdPeak == 0.0 || mdR == 0.0) {
    prompts.MessageBox("More data needed", EIcon::Warning);
  } else {
    mdIetfDelay = IetfDelay(mdR, mdSigma, mdPeak, mdRho, mParams.GetCtot(), mParams.GetDtot(),
                            static_cast<double>(mParams.GetM()));
    LogLine("IETF Guaranteed Service Delay...");
    LogDelayForRate(mdR, mdIetfDelay);
    LogTokenBucket(mdSigma, mdRho, mdPeak);
    LogPath();
  }
  MembersToFields();
}

void CIntServEqDlg::OnPgDelay(CPrompts& prompts) {
  if (!TakeFields(prompts)) return;
  if (mdRho == 0.0 || mdPeak == 0.0 || mdR == 0.0) {
    prompts.MessageBox("More data needed", EIcon::Warning);
  } else {
    mdPgDelay = PgDelay(mdR, mdSigma, mParams.GetCtot(), mParams.GetDtot(), static_cast<double>(mParams.GetM()),
                        mdPeak);
    LogLine("P&G Guaranteed Service Delay...");
    LogDelayForRate(mdR, mdPgDelay);
    LogLine(Format("  Leaky bucket [Sigma = %10.0fbits, Rho = %10.0fb/s, p= %10.0fb/s] ", mdSigma, mdRho, mdPeak));
    LogPath();
  }
  MembersToFields();
}

}  // namespace tarve
