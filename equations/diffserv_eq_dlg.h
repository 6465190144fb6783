// "DiffServ Delay Equation": the EF bound D = hops x B / R + Etot solved for the one of B, R
// and D that is left at 0.
#pragma once

#include <cstdint>
#include <string>

#include "base/prompts.h"
#include "base/settings.h"
#include "equations/network_path.h"

namespace tarve {

class CDiffServEqDlg {
 public:
  struct SFields {
    std::string strB;  // "B (bits):"
    std::string strR;  // "R (b/s):"
    std::string strD;  // "Delay (s) :"
  };

  // Computes with Etot and the hop count of the path it is given; the window copies the
  // current path into mPath before each button.
  explicit CDiffServEqDlg(const SNetworkPath& path) : mPath(path) {}

  SNetworkPath mPath;
  uint32_t muB = 0, muR = 0;
  double mdD = 0.0;
  SFields mFields;

  // The fields into the members by the fields' rule (base/field_text.h): B and R whole
  // numbers, D a number. False, with the members as they were, when a field is refused:
  // RefusedField() then names its label and RefusedMessage() says why.
  bool FieldsToMembers();
  void MembersToFields();
  const std::string& RefusedField() const { return mstrRefusedField; }
  const std::string& RefusedMessage() const { return mstrRefusedMessage; }

  void LoadSettings(const CSettings& settings);  // opening: "DiffServEq" into members and fields
  void SaveSettings(CSettings& settings) const;
  // The fields into the members, then saved; a refused field is named in a warning and
  // nothing is saved (false: the window stays open).
  bool OnCloseBox(CSettings& settings, CPrompts& prompts);

  // "Recalculate". A computed R or B that does not fit an unsigned 32-bit integer is logged
  // as "-" and its field stays 0. R and B need a delay above Etot and at least one hop;
  // otherwise the block logs its title and the "  NO SOLUTION: " line, a warning tells why
  // and the field asked for stays 0.
  void OnRecalculate(CPrompts& prompts);

 private:
  bool TakeFields(CPrompts& prompts);
  std::string mstrRefusedField, mstrRefusedMessage;
};

}  // namespace tarve
