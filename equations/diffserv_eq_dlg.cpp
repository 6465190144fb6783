#include "equations/diffserv_eq_dlg.h"

#include <cmath>
#include <limits>
#include <optional>

#include "base/field_text.h"
#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "equations/diffserv.h"
#include "equations/solution.h"

namespace tarve {
namespace {

constexpr const char* SECTION = "DiffServEq";

uint32_t ReadU32(const CSettings& settings, const char* pszKey) {
  int64_t iValue = LeadingInteger64(settings.GetString(SECTION, pszKey, "0").c_str());
  if (iValue < 0) return 0;
  if (iValue > static_cast<int64_t>(std::numeric_limits<uint32_t>::max())) return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(iValue);
}

// The integer part of a computed R or B; none when it does not fit an unsigned 32-bit integer
// (a delay just above Etot asks for more than 2^32 b/s). A negative value has integer part 0.
std::optional<uint32_t> IntegerPart(double dValue) {
  if (std::isnan(dValue) || dValue >= 4294967296.0) return std::nullopt;
  return TruncU32(dValue);
}

std::string U32Text(const std::optional<uint32_t>& value) { return value ? Format("%u", *value) : "-"; }

}  // namespace

bool CDiffServEqDlg::FieldsToMembers() {
  uint32_t uB = muB, uR = muR;
  double dD = mdD;
  CFieldReader reader;
  reader.Unsigned(mFields.strB, "B (bits):", uB);
  reader.Unsigned(mFields.strR, "R (b/s):", uR);
  reader.Number(mFields.strD, "Delay (s) :", dD);
  mstrRefusedField = reader.RefusedLabel();
  mstrRefusedMessage = reader.Message();
  if (reader.Refused()) return false;
  muB = uB;
  muR = uR;
  mdD = dD;
  return true;
}

bool CDiffServEqDlg::TakeFields(CPrompts& prompts) {
  if (FieldsToMembers()) return true;
  prompts.MessageBox(mstrRefusedMessage, EIcon::Warning);
  return false;
}

void CDiffServEqDlg::MembersToFields() {
  mFields.strB = Format("%u", muB);
  mFields.strR = Format("%u", muR);
  mFields.strD = FieldText(mdD);
}

void CDiffServEqDlg::LoadSettings(const CSettings& settings) {
  muR = ReadU32(settings, "R");
  muB = ReadU32(settings, "B");
  mdD = LeadingFiniteNumber(settings.GetString(SECTION, "D", "0.0").c_str());
  MembersToFields();
}

void CDiffServEqDlg::SaveSettings(CSettings& settings) const {
  settings.WriteInt(SECTION, "R", muR);
  settings.WriteInt(SECTION, "B", muB);
  settings.WriteString(SECTION, "D", Format("%.5g", mdD));
}

bool CDiffServEqDlg::OnCloseBox(CSettings& settings, CPrompts& prompts) {
  if (!TakeFields(prompts)) return false;
  SaveSettings(settings);
  return true;
}

void CDiffServEqDlg::OnRecalculate(CPrompts& prompts) {
  if (!TakeFields(prompts)) return;
  const bool bB = muB != 0, bR = muR != 0, bD = mdD != 0.0;
  if (bB && bR && bD) {
    prompts.MessageBox("Please, at least one parameter must be 0", EIcon::None);
  } else if (bB && bD) {
    LogLine("DiffServ EF Service Bandwidth reservation...");
    // Only a delay above Etot over at least one hop asks for a rate; the field left at 0 stays
    // 0 when there is none.
    CSolutionCheck check;
    check.DelayAbove("The delay", mdD, "Etot", mPath.dEtot).Positive("The hop count", mPath.uHops);
    if (!check.Report(prompts)) {
      LogLine("");
    } else {
      std::optional<uint32_t> r = IntegerPart(EfRate(mdD, muB, mPath));
      muR = r.value_or(0);
      LogLine(Format("  Etot= %2.8f Hops= %u", mPath.dEtot, mPath.uHops));
      LogLine(Format("  Delay= %8.6fs  B = %u --> R= ", mdD, muB) + U32Text(r) + "b/s");
      LogLine("");
    }
  } else if (bB && bR) {
    LogLine("DiffServ EF Service Delay...");
    mdD = EfDelay(muR, muB, mPath);
    LogLine(Format("  Etot= %2.8f Hops= %u", mPath.dEtot, mPath.uHops));
    LogLine(Format("  R= %ub/s B = %u --> Delay= ", muR, muB) + FormatFinite("%8.6f", mdD) + "s  ");
    LogLine("");
  } else if (bD && bR) {
    LogLine("DiffServ EF Service Buffer...");
    // A delay not above Etot leaves no time for a burst, and no hop gives no bound on it.
    CSolutionCheck check;
    check.DelayAbove("The delay", mdD, "Etot", mPath.dEtot).Positive("The hop count", mPath.uHops);
    if (!check.Report(prompts)) {
      LogLine("");
    } else {
      std::optional<uint32_t> b = IntegerPart(EfBuffer(mdD, muR, mPath));
      muB = b.value_or(0);
      LogLine(Format("  Etot= %2.8f Hops= %u", mPath.dEtot, mPath.uHops));
      LogLine(Format("  R= %ub/s  Delay= %8.6fs  --> B = ", muR, mdD) + U32Text(b) + " ");
      LogLine("");
    }
  } else {
    prompts.MessageBox("More data needed", EIcon::Warning);
  }
  MembersToFields();
}

}  // namespace tarve
