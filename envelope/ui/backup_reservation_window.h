// "Backup reservation": the modal window over CBackupReservationDlg.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "base/prompts.h"
#include "envelope/backup_reservation.h"
#include "equations/network_params.h"

class QLineEdit;

namespace tarve {

class CBackupReservationWindow : public QDialog {
  Q_OBJECT
 public:
  CBackupReservationWindow(QWidget* pParent, const CEnvelopePoints& ep, const std::string& strBaseName,
                           const CNetworkParamsDlg& network, CPrompts* pPrompts = nullptr);
  ~CBackupReservationWindow() override;
  const CBackupReservationDlg& Logic() const { return mDlg; }
  // The file the points came from; the window's outputs ask before they replace it.
  void SetInput(const SInputFile& input) { mDlg.mInput = input; }

 private:
  void OnGenerateFile();
  bool FromWidgets();  // false when a field is refused (its message shown, the focus on it)
  void ToWidgets();

  const CNetworkParamsDlg& mNetwork;  // read at each button
  CBackupReservationDlg mDlg;
  std::unique_ptr<CPrompts> mpOwnPrompts;
  CPrompts* mpPrompts = nullptr;
  QLineEdit* mpD0 = nullptr;
  QLineEdit* mpD1 = nullptr;
  QLineEdit* mpIncD = nullptr;
  QLineEdit* mpReduction = nullptr;
  QLineEdit* mpPhi = nullptr;
};

void RunBackupReservationWindow(QWidget* pParent, const CEnvelopePoints& ep, const std::string& strBaseName,
                                const CNetworkParamsDlg& network, CPrompts* pPrompts = nullptr,
                                const SInputFile& input = {});

}  // namespace tarve
