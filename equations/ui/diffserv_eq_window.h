// "DiffServ Delay Equation": the modal window over CDiffServEqDlg.
#pragma once

#include <QDialog>

#include "base/prompts.h"
#include "base/ui/tool_window.h"
#include "equations/diffserv_eq_dlg.h"
#include "equations/network_params.h"

class QLineEdit;
class QPushButton;

namespace tarve {

class CDiffServEqWindow : public CToolWindow<QDialog> {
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
  void ToWidgets() override;
  bool FromWidgets() override;     // the texts as typed: the logic reads them
  bool LogicTookFields() override { return TookFields(mDlg.RefusedField()); }
  LabelledFields Labelled() const override;

  const CNetworkParamsDlg& mNetwork;  // read at each button
  CDiffServEqDlg mDlg;
  QLineEdit* mpB = nullptr;
  QLineEdit* mpR = nullptr;
  QLineEdit* mpD = nullptr;
  QPushButton* mpRecalculate = nullptr;
};

// Shows the window modally until it is closed.
void RunDiffServEqWindow(QWidget* pParent, const CNetworkParamsDlg& params, CPrompts* pPrompts = nullptr);

}  // namespace tarve
