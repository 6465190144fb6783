// The network parameters of the path a flow crosses, held for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/prompts.h"
#include "base/settings.h"
#include "equations/network_path.h"

namespace tarve {

constexpr int NETWORK_ROWS = 10;

// The error terms of the links of a path gathered so far: Ctot (bits) and Dtot (s).
struct SPathTerms {
  double dCtot = 0.0, dDtot = 0.0;
};

// One link of a path: its bandwidth (b/s) and its MTU (bits).
struct SLink {
  double dBW = 0.0, dMTU = 0.0;
};

// The terms with one more link: Dtot + MTU / BW, Ctot + M. A link of bandwidth 0 has no
// finite transmission time: it adds M to Ctot and leaves Dtot as it is.
SPathTerms AccumulateHop(const SPathTerms& terms, const SLink& link, double dM);

// The logic of the "Network Parameters" window: the fields as typed and the members the
// tools read.
class CNetworkParamsDlg {
 public:
  struct SFields {
    std::array<std::string, NETWORK_ROWS> strBW, strMTU;
    std::string strM, strCtot, strDtot, strEtot, strHops;
  };

  // Members.
  std::array<double, NETWORK_ROWS> mdBW{}, mdMTU{};
  double mdM = 0.0, mdCtot = 0.0, mdDtot = 0.0, mdEtot = 0.0;
  uint32_t muHops = 0;
  // Fields, as the window shows them.
  SFields mFields;

  double GetCtot() const { return mdCtot; }
  double GetDtot() const { return mdDtot; }
  double GetEtot() const { return mdEtot; }
  uint32_t GetHops() const { return muHops; }
  uint32_t GetM() const;
  // The path the tools compute with: the totals, M as GetM() and the hop count.
  SNetworkPath Path() const;

  // The fields into the members by the fields' rule (base/field_text.h). A field that still
  // shows its member, as MembersToFields wrote it or as the same number typed again, leaves
  // the member exactly as it was, so showing a value rounded changes nothing the tools use.
  // False, with every member as it was, when a field is refused: RefusedField() then names
  // its label and RefusedMessage() says why.
  bool FieldsToMembers();
  // Each value with "%.10g" (the settings' own format for Dtot and Etot), Hops as an integer.
  void MembersToFields();
  const std::string& RefusedField() const { return mstrRefusedField; }
  const std::string& RefusedMessage() const { return mstrRefusedMessage; }
  // The labels by which a refused row field is named: "BW (b/s), row 3", "MTU (bits), row 3".
  static std::string RowLabel(const char* pszColumn, int iRow);

  // Reads the section "Network". Ctot, Dtot and Etot must be finite and not below 0: a value
  // that is not is refused (the member keeps 0) and its message returned, one per value. A
  // settings file the reader refuses (CSettings::Problem) gives the defaults and its message.
  std::vector<std::string> LoadNetworkSettings(const CSettings& settings);
  void SaveNetworkSettings(CSettings& settings) const;

  // "Update Parameters"; a refused field is named in a warning and nothing is computed.
  void UpdateParameters(CPrompts& prompts);
  void LogNetworkParameters() const;  // the table; "&Network update" copies the fields first
  // "&Network update"; a refused field is named in a warning and nothing is logged (false).
  bool OnNetworkUpdate(CPrompts& prompts);
  // Enter and the close box: the fields into the members; a refused field is named in a
  // warning (false: the window stays open).
  bool TakeFields(CPrompts& prompts);

  // Creation at start-up: settings read into the members and fields, fields copied back,
  // the values refused logged, then the table.
  void Create(const CSettings& settings);

 private:
  std::string mstrRefusedField, mstrRefusedMessage;
};

// The path a settings file describes, as the network parameters hold it once read at
// start-up, for a tool that needs the path without the window; the messages of refused
// values (CNetworkParamsDlg::LoadNetworkSettings) go to refused.
SNetworkPath NetworkPathFromSettings(const CSettings& settings, std::vector<std::string>& refused);

}  // namespace tarve
