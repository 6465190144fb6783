// "Backup reservation": the modal window over CBackupReservationDlg.
#pragma once

#include <QDialog>
#include <string>

#include "base/prompts.h"
#include "base/ui/tool_window.h"
#include "envelope/reservation/backup_reservation.h"
#include "equations/network_params.h"

class QLineEdit;

namespace tarve {

class CBackupReservationWindow : public CToolWindow<QDialog> {
  Q_OBJECT
 public:
  CBackupReservationWindow(QWidget* pParent, const CEnvelopePoints& ep, const std::string& strBaseName,
                           const CNetworkParamsDlg& network, CPrompts* pPrompts = nullptr);
  ~CBackupReservationWindow() override;
  const CBackupReservationDlg& Logic() const { return mDlg; }
  // The file the points came from; the window's outputs ask before they replace it.
  void SetInput(const SInputFile& input) { mDlg.mInput = input; }

 private:
  bool FromWidgets() override;
  void ToWidgets() override;

  const CNetworkParamsDlg& mNetwork;  // read at each button
  CBackupReservationDlg mDlg;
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
