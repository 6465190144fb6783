#include "equations/network_params.h"

#include <cmath>
#include <limits>

#include "base/field_text.h"
#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"

namespace tarve {
namespace {

constexpr const char* SECTION = "Network";

std::string RowKey(const char* pszName, int iRow) { return Format("%s%d", pszName, iRow + 1); }

// A member as its field shows it: ten significant digits fit the field and read well.
std::string ShownText(double dValue) { return FieldTextDigits(dValue, 10); }

std::string_view Trimmed(std::string_view str) {
  while (!str.empty() && (str.front() == ' ' || str.front() == '\t')) str.remove_prefix(1);
  while (!str.empty() && (str.back() == ' ' || str.back() == '\t')) str.remove_suffix(1);
  return str;
}

// A field into its member. A field that still shows the member (its text, or the number that
// text reads as) keeps the member exact; anything else is read by the fields' rule.
void ReadShown(CFieldReader& reader, const std::string& strText, const std::string& strLabel, double& dValue) {
  const std::string strShown = ShownText(dValue);
  if (Trimmed(strText) == strShown) return;
  double dRead = dValue;
  if (!reader.Number(strText, strLabel, dRead)) return;
  if (FieldNumber(strShown) == dRead) return;
  dValue = dRead;
}

double ReadInteger(const CSettings& settings, const std::string& strKey) {
  return static_cast<double>(LeadingInteger64(settings.GetString(SECTION, strKey, "0").c_str()));
}

// A total of the path: finite and not below 0, or refused with a message (the member keeps 0).
double ReadTotal(const CSettings& settings, const char* pszKey, const char* pszName,
                 std::vector<std::string>& refused) {
  const std::string strText = settings.GetString(SECTION, pszKey, "0.0");
  const double dValue = LeadingNumber(strText.c_str());
  if (std::isfinite(dValue) && dValue >= 0.0) return dValue;
  refused.push_back(Format("%s: %s=%s is refused: %s must be a finite number, not below 0", settings.Path().c_str(),
                           pszKey, strText.c_str(), pszName));
  return 0.0;
}

}  // namespace

SPathTerms AccumulateHop(const SPathTerms& terms, const SLink& link, double dM) {
  SPathTerms result = terms;
  // A link of bandwidth 0 has no finite transmission time: it adds no delay term, only its
  // share of the rate-dependent term.
  if (link.dBW != 0.0) result.dDtot = terms.dDtot + link.dMTU / link.dBW;
  result.dCtot = terms.dCtot + dM;
  return result;
}

uint32_t CNetworkParamsDlg::GetM() const { return TruncU32(mdM); }

SNetworkPath CNetworkParamsDlg::Path() const {
  SNetworkPath path;
  path.dCtot = mdCtot;
  path.dDtot = mdDtot;
  path.dEtot = mdEtot;
  path.uM = GetM();
  path.uHops = muHops;
  return path;
}

std::string CNetworkParamsDlg::RowLabel(const char* pszColumn, int iRow) {
  return Format("%s, row %d", pszColumn, iRow + 1);
}

bool CNetworkParamsDlg::FieldsToMembers() {
  std::array<double, NETWORK_ROWS> bw = mdBW, mtu = mdMTU;
  double dM = mdM, dCtot = mdCtot, dDtot = mdDtot, dEtot = mdEtot;
  uint32_t uHops = muHops;
  CFieldReader reader;
  for (int i = 0; i < NETWORK_ROWS; ++i) {
    ReadShown(reader, mFields.strBW[i], RowLabel("BW (b/s)", i), bw[i]);
    ReadShown(reader, mFields.strMTU[i], RowLabel("MTU (bits)", i), mtu[i]);
  }
  ReadShown(reader, mFields.strM, "M(bits) :", dM);
  ReadShown(reader, mFields.strCtot, "Ctot (bits):", dCtot);
  ReadShown(reader, mFields.strDtot, "Dtot (s):", dDtot);
  ReadShown(reader, mFields.strEtot, "Etot (s):", dEtot);
  reader.Unsigned(mFields.strHops, "Hops:", uHops);
  mstrRefusedField = reader.RefusedLabel();
  mstrRefusedMessage = reader.Message();
  if (reader.Refused()) return false;
  mdBW = bw;
  mdMTU = mtu;
  mdM = dM;
  mdCtot = dCtot;
  mdDtot = dDtot;
  mdEtot = dEtot;
  muHops = uHops;
  return true;
}

bool CNetworkParamsDlg::TakeFields(CPrompts& prompts) {
  if (FieldsToMembers()) return true;
  prompts.MessageBox(mstrRefusedMessage, EIcon::Warning);
  return false;
}

void CNetworkParamsDlg::MembersToFields() {
  for (int i = 0; i < NETWORK_ROWS; ++i) {
    mFields.strBW[i] = ShownText(mdBW[i]);
    mFields.strMTU[i] = ShownText(mdMTU[i]);
  }
  mFields.strM = ShownText(mdM);
  mFields.strCtot = ShownText(mdCtot);
  mFields.strDtot = ShownText(mdDtot);
  mFields.strEtot = ShownText(mdEtot);
  mFields.strHops = Format("%u", muHops);
}

std::vector<std::string> CNetworkParamsDlg::LoadNetworkSettings(const CSettings& settings) {
  for (int i = 0; i < NETWORK_ROWS; ++i) {
    mdBW[i] = ReadInteger(settings, RowKey("BW", i));
    mdMTU[i] = ReadInteger(settings, RowKey("MTU", i));
  }
  mdM = ReadInteger(settings, "M");
  int64_t iHops = LeadingInteger64(settings.GetString(SECTION, "HOPS", "0").c_str());
  muHops = iHops < 0 ? 0u
           : iHops > static_cast<int64_t>(std::numeric_limits<uint32_t>::max())
               ? std::numeric_limits<uint32_t>::max()
               : static_cast<uint32_t>(iHops);
  std::vector<std::string> refused;
  // A file the settings reader refuses reads as empty: every value is its default.
  const std::string strProblem = settings.Problem();
  if (!strProblem.empty())
    refused.push_back("File error reading the settings: " + settings.Path() + ": " + strProblem);
  mdCtot = ReadTotal(settings, "CTOT", "Ctot", refused);
  mdDtot = ReadTotal(settings, "DTOT", "Dtot", refused);
  mdEtot = ReadTotal(settings, "ETOT", "Etot", refused);
  return refused;
}

void CNetworkParamsDlg::SaveNetworkSettings(CSettings& settings) const {
  // A value that cannot be written is lost without a message.
  // Integers are written as the 64-bit integer part, so bandwidths and sizes beyond the
  // 32-bit range come back whole.
  for (int i = 0; i < NETWORK_ROWS; ++i) settings.WriteInt(SECTION, RowKey("BW", i), TruncI64(mdBW[i]));
  for (int i = 0; i < NETWORK_ROWS; ++i) settings.WriteInt(SECTION, RowKey("MTU", i), TruncI64(mdMTU[i]));
  settings.WriteInt(SECTION, "M", TruncI64(mdM));
  settings.WriteInt(SECTION, "HOPS", muHops);
  // Ten significant digits, as Dtot and Etot: a Ctot of seven digits comes back unchanged.
  settings.WriteString(SECTION, "CTOT", Format("%.10g", mdCtot));
  settings.WriteString(SECTION, "DTOT", Format("%.10g", mdDtot));
  settings.WriteString(SECTION, "ETOT", Format("%.10g", mdEtot));
}

void CNetworkParamsDlg::UpdateParameters(CPrompts& prompts) {
  if (!TakeFields(prompts)) return;
  if (mdM == 0.0) prompts.MessageBox("The value M is required", EIcon::Warning);
  muHops = 0;
  SPathTerms terms;
  terms = AccumulateHop(terms, {mdBW[0], mdMTU[0]}, mdM);
  ++muHops;
  for (int i = 1; i < NETWORK_ROWS; ++i) {
    if (mdBW[i] == 0.0) continue;
    terms = AccumulateHop(terms, {mdBW[i], mdMTU[i]}, mdM);
    ++muHops;
  }
  mdCtot = terms.dCtot;
  mdDtot = terms.dDtot;
  mdEtot = mdDtot;
  MembersToFields();
}

void CNetworkParamsDlg::LogNetworkParameters() const {
  // Each row is formatted whole and logged as plain text: a row of very large values is
  // longer than a formatted message may be, and must not be cut.
  LogLine("Network parameters...");
  LogLine(Format("  M = %10.0fbits", mdM));
  LogLine(Format("  Node      |%12u|%12u|%12u|%12u|%12u|%12u|%12u|%12u|%12u|%12u", 1u, 2u, 3u, 4u, 5u, 6u, 7u,
                 8u, 9u, 10u));
  const char* pszRule = "------------";
  LogLine(Format("  ----------|%12s|%12s|%12s|%12s|%12s|%12s|%12s|%12s|%12s|%12s", pszRule, pszRule, pszRule,
                 pszRule, pszRule, pszRule, pszRule, pszRule, pszRule, pszRule));
  const auto& bw = mdBW;
  LogLine(Format("  BW (b/s)  |%12.0f|%12.0f|%12.0f|%12.0f|%12.0f|%12.0f|%12.0f|%12.0f|%12.0f|%12.0f", bw[0], bw[1],
                 bw[2], bw[3], bw[4], bw[5], bw[6], bw[7], bw[8], bw[9]));
  const auto& mtu = mdMTU;
  LogLine(Format("  MTU(bits) |%12.0f|%12.0f|%12.0f|%12.0f|%12.0f|%12.0f|%12.0f|%12.0f|%12.0f|%12.0f", mtu[0],
                 mtu[1], mtu[2], mtu[3], mtu[4], mtu[5], mtu[6], mtu[7], mtu[8], mtu[9]));
  LogLine(Format("  Ctot = %8.0f  Dtot = %10.8f   Hops = %u", mdCtot, mdDtot, muHops));
  LogLine("");
}

bool CNetworkParamsDlg::OnNetworkUpdate(CPrompts& prompts) {
  if (!TakeFields(prompts)) return false;
  LogNetworkParameters();
  return true;
}

void CNetworkParamsDlg::Create(const CSettings& settings) {
  const std::vector<std::string> refused = LoadNetworkSettings(settings);
  MembersToFields();
  FieldsToMembers();
  for (const auto& strMessage : refused) LogLine(strMessage);
  LogNetworkParameters();
}

SNetworkPath NetworkPathFromSettings(const CSettings& settings, std::vector<std::string>& refused) {
  CNetworkParamsDlg params;
  refused = params.LoadNetworkSettings(settings);
  return params.Path();
}

}  // namespace tarve
