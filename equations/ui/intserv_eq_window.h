// "IntServ Reservation equations": the modal window over CIntServEqDlg.
#pragma once

#include <QDialog>

#include "base/prompts.h"
#include "base/ui/tool_window.h"
#include "equations/intserv_eq_dlg.h"
#include "equations/network_params.h"

class QLineEdit;
class QPushButton;

namespace tarve {

class CIntServEqWindow : public CToolWindow<QDialog> {
  Q_OBJECT
 public:
  // Reads the section "IntServEq" of the run's settings file. Messages go to pPrompts, or
  // to Qt message boxes over this window when it is null.
  CIntServEqWindow(QWidget* pParent, const CNetworkParamsDlg& params, CPrompts* pPrompts = nullptr);
  ~CIntServEqWindow() override;

  const CIntServEqDlg& Logic() const { return mDlg; }

 protected:
  // The title bar's close box saves the fields; Escape (reject) closes without saving.
  void closeEvent(QCloseEvent* pEvent) override;
  // Enter does not close the window.
  void keyPressEvent(QKeyEvent* pEvent) override;

 private:
  void ToWidgets() override;
  bool FromWidgets() override;     // the texts as typed: the logic reads them
  bool LogicTookFields() override { return TookFields(mDlg.RefusedField()); }
  LabelledFields Labelled() const override;

  const CNetworkParamsDlg& mNetwork;  // read at each button
  CIntServEqDlg mDlg;
  QLineEdit* mpSigma = nullptr;
  QLineEdit* mpRho = nullptr;
  QLineEdit* mpPeak = nullptr;
  QLineEdit* mpD = nullptr;
  QLineEdit* mpIetfRate = nullptr;
  QLineEdit* mpPgRate = nullptr;
  QLineEdit* mpR = nullptr;
  QLineEdit* mpIetfDelay = nullptr;
  QLineEdit* mpPgDelay = nullptr;
};

// Shows the window modally until it is closed.
void RunIntServEqWindow(QWidget* pParent, const CNetworkParamsDlg& params, CPrompts* pPrompts = nullptr);

}  // namespace tarve
