// The window "DiffServ EF delay utilities" over the logic of envelope/ef_reservation_dlg.h:
// modeless, on the trace loaded when it opened.
#pragma once

#include <QDialog>

#include "base/prompts.h"
#include "base/ui/tool_window.h"
#include "envelope/diffserv/ef_reservation_dlg.h"
#include "equations/network_params.h"

class QCheckBox;
class QLineEdit;

namespace tarve {

class CDiffServEFWindow : public CToolWindow<QDialog> {
  Q_OBJECT
 public:
  // Messages go to pPrompts, or to Qt message boxes over this window when it is null. The
  // network parameters are read at each button and outlive the window.
  CDiffServEFWindow(QWidget* pParent, TracePtr pTrace, const CNetworkParamsDlg& network,
                    CPrompts* pPrompts = nullptr);
  ~CDiffServEFWindow() override;
  const CDiffServEFDlg& Logic() const { return mDlg; }

 private:
  void ToWidgets() override;
  bool FromWidgets() override;

  const CNetworkParamsDlg& mNetwork;  // read at each button
  CDiffServEFDlg mDlg;
  QLineEdit *mpD = nullptr, *mpR = nullptr, *mpB = nullptr, *mpIterations = nullptr;
  QLineEdit *mpD0 = nullptr, *mpD1 = nullptr, *mpIncD = nullptr;
  QLineEdit *mpSeqD = nullptr, *mpSegments = nullptr;
  QCheckBox* mpLineFormat = nullptr;
};

// Opens the modeless window on the given trace (it keeps the samples alive) and returns it;
// it deletes itself when closed.
QWidget* OpenDiffServEfWindow(QWidget* pParent, TracePtr pTrace, const CNetworkParamsDlg& network,
                              CPrompts* pPrompts = nullptr);

}  // namespace tarve
