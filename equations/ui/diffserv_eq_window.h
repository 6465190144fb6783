// "DiffServ Delay Equation": the modal window over CDiffServEqDlg.
#pragma once

#include <QDialog>
#include <memory>

#include "base/prompts.h"
#include "equations/diffserv_eq_dlg.h"
#include "equations/network_params.h"

class QLineEdit;
class QPushButton;

namespace tarve {

class CDiffServEqWindow : public QDialog {
  Q_OBJECT
 public:
  // Reads the section "DiffServEq" of the run's settings file. Messages go to pPrompts, or
  // to Qt message boxes over this window when it is null.
  CDiffServEqWindow(QWidget* pParent, const CNetworkParamsDlg& params, CPrompts* pPrompts = nullptr);
  ~CDiffServEqWindow() override;

  const CDiffServEqDlg& Logic() const { return mDlg; }

 protected:
  // The title bar's close box saves the fields; Escape (reject) closes without saving.
  void closeEvent(QCloseEvent* pEvent) override;

 private:
  void ToWidgets();
  void FromWidgets();
  void FocusRefused();  // the field the logic refused takes the focus
  void OnRecalculate();

  const CNetworkParamsDlg& mNetwork;  // read at each button
  CDiffServEqDlg mDlg;
  std::unique_ptr<CPrompts> mpOwnPrompts;
  CPrompts* mpPrompts = nullptr;
  QLineEdit* mpB = nullptr;
  QLineEdit* mpR = nullptr;
  QLineEdit* mpD = nullptr;
  QPushButton* mpRecalculate = nullptr;
};

// Shows the window modally until it is closed.
void RunDiffServEqWindow(QWidget* pParent, const CNetworkParamsDlg& params, CPrompts* pPrompts = nullptr);

}  // namespace tarve
