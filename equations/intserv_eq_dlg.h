// "IntServ Reservation equations": the IETF Guaranteed Service and Parekh-Gallager bounds
// evaluated by hand, for the path of the network parameters window.
#pragma once

#include <string>

#include "base/prompts.h"
#include "base/settings.h"
#include "equations/network_path.h"
#include "equations/token_bucket.h"

namespace tarve {

class CIntServEqDlg {
 public:
  // The fields as the window shows them.
  struct SFields {
    std::string strSigma, strRho, strPeak;  // "Flow Spec"
    std::string strD;                       // "Delay (s) :"
    std::string strIetfRate, strPgRate;     // "R(b/s) = ", read-only
    std::string strR;                       // "R (b/s) :"
    std::string strIetfDelay, strPgDelay;   // "Delay(s) = ", read-only
  };

  // Computes with Ctot, Dtot and M of the path it is given; the window copies the current
  // path into mPath before each button.
  explicit CIntServEqDlg(const SNetworkPath& path) : mPath(path) {}

  // Members.
  SNetworkPath mPath;
  double mdSigma = 0.0, mdRho = 0.0, mdPeak = 0.0;  // sigma (= b), rho (= r), p
  double mdD = 0.0;                                 // the delay of the first group
  std::string mstrIetfRate, mstrPgRate;             // its results, as texts ("%10.6f")
  double mdR = 0.0;                                 // the reservation of the second group
  double mdIetfDelay = 0.0, mdPgDelay = 0.0;        // its results
  SFields mFields;

  // The input fields into the members by the fields' rule (base/field_text.h); the read-only
  // result fields only ever show the members. False, with the members as they were, when a
  // field is refused: RefusedField() then names its label and RefusedMessage() says why.
  bool FieldsToMembers();
  void MembersToFields();
  const std::string& RefusedField() const { return mstrRefusedField; }
  const std::string& RefusedMessage() const { return mstrRefusedMessage; }

  // Opening: the section "IntServEq" into the members and the fields.
  void LoadSettings(const CSettings& settings);
  void SaveSettings(CSettings& settings) const;
  // The close box of the title bar: the fields into the members, then saved. (Escape saves
  // nothing and needs no call.) A refused field is named in a warning and nothing is saved:
  // false, and the window stays open.
  bool OnCloseBox(CSettings& settings, CPrompts& prompts);

  // Inputs out of an equation's domain (a delay not above Dtot, a reservation below the token
  // rate, a negative sigma) and results that are none (a reservation of 0, a negative delay)
  // are no solution: the result field shows "-", the block logs its title and the
  // "  NO SOLUTION: " line, and a warning tells why.

  // "Get reservation for a given delay"
  void OnIetfRate(CPrompts& prompts);  // "IETF Guaranteed Service -->"
  void OnPgRate(CPrompts& prompts);    // "Parekh/Gallaguer  Equation -->"
  // "Get reservation for a given bandwidth reservation"
  void OnIetfDelay(CPrompts& prompts);
  void OnPgDelay(CPrompts& prompts);

 private:
  using BoundFn = double (*)(double, const STokenBucket&, const SNetworkPath&);
  using BucketLineFn = std::string (*)(double dSigma, double dRho, double dPeak);
  // "Get reservation for a given delay" with one equation: the reservation for mdD into
  // strResult ("-" when there is none) and its log block, with the bucket as bucketLine gives it.
  void RateForDelay(CPrompts& prompts, const char* pszTitle, BoundFn equation, std::string& strResult,
                    BucketLineFn bucketLine);
  // "Get delay for a given reservation" with one equation: the delay for mdR into dResult.
  void DelayForRate(CPrompts& prompts, const char* pszTitle, BoundFn equation, double& dResult,
                    BucketLineFn bucketLine);
  void LogPath() const;
  // The "Flow Spec" fields as a token bucket (sigma, rho, p).
  STokenBucket Bucket() const { return {mdSigma, mdRho, mdPeak}; }
  // FieldsToMembers, and the warning naming a refused field.
  bool TakeFields(CPrompts& prompts);
  std::string mstrRefusedField, mstrRefusedMessage;
};

}  // namespace tarve
