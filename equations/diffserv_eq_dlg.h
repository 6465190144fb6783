// "DiffServ Delay Equation": the EF bound D = hops x B / R + Etot solved for the one of B, R
// and D that is left at 0.
#pragma once

#include <cstdint>
#include <string>

#include "base/prompts.h"
#include "base/settings.h"
#include "equations/network_params.h"

namespace tarve {

class CDiffServEqDlg {
 public:
  struct SFields {
    std::string strB;  // "B (bits):"
    std::string strR;  // "R (b/s):"
    std::string strD;  // "Delay (s) :"
  };

  // Etot and hops are read from the network parameters at each computation.
  explicit CDiffServEqDlg(const CNetworkParamsDlg& params) : mParams(params) {}

  uint32_t muB = 0, muR = 0;
  double mdD = 0.0;
  SFields mFields;

  // A text that is not a number reads as 0; B and R take the integer part of theirs.
  void FieldsToMembers();
  void MembersToFields();

  void LoadSettings(const CSettings& settings);  // opening: "DiffServEq" into members and fields
  void SaveSettings(CSettings& settings) const;
  void OnCloseBox(CSettings& settings);          // the fields into the members, then saved

  // "Recalculate". A computed R or B that does not fit an unsigned 32-bit integer is logged
  // as "-" and its field stays 0. R and B need a delay above Etot and at least one hop;
  // otherwise the block logs its title and the "  NO SOLUTION: " line, a warning tells why
  // and the field asked for stays 0.
  void OnRecalculate(CPrompts& prompts);

 private:
  const CNetworkParamsDlg& mParams;
};

}  // namespace tarve
