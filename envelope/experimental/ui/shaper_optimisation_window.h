// "Bandwidth optimisation using traffic shaper": the modal window over CShaperOptimisationDlg.
#pragma once

#include <QDialog>

#include "base/prompts.h"
#include "base/ui/tool_window.h"
#include "envelope/experimental/shaper_optimisation.h"
#include "equations/network_params.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tarve {

class CShaperOptWindow : public CToolWindow<QDialog> {
  Q_OBJECT
 public:
  // Messages go to pPrompts, or to Qt message boxes over this window when it is null.
  CShaperOptWindow(QWidget* pParent, TracePtr pTrace, const CNetworkParamsDlg& network, CPrompts* pPrompts = nullptr);
  ~CShaperOptWindow() override;
  const CShaperOptimisationDlg& Logic() const { return mDlg; }

 private:
  void ToWidgets() override;
  bool FromWidgets() override;
  void OnFind();

  const CNetworkParamsDlg& mNetwork;  // read at each button
  CShaperOptimisationDlg mDlg;
  QLineEdit *mpD = nullptr, *mpSRho = nullptr;
  QLineEdit *mpShaperSigma = nullptr, *mpShaperDelay = nullptr;
  QLineEdit *mpRawB = nullptr, *mpRawR = nullptr, *mpRawDelay = nullptr, *mpTotalDelay = nullptr;
  QLineEdit *mpNetB = nullptr, *mpNetR = nullptr, *mpRPrime = nullptr, *mpDRho = nullptr;
  QCheckBox* mpInOneFile = nullptr;
  QPushButton *mpFind = nullptr, *mpWrite = nullptr;
};

// Shows the window modally until "OK", "Cancel" or its close box.
void RunShaperOptWindow(QWidget* pParent, TracePtr pTrace, const CNetworkParamsDlg& network,
                        CPrompts* pPrompts = nullptr);

}  // namespace tarve
