// The modeless "Network Parameters" window over the run's CNetworkParamsDlg.
#pragma once

#include <QDialog>
#include <array>

#include "base/prompts.h"
#include "base/ui/tool_window.h"
#include "equations/network_params.h"

class QLineEdit;

namespace tarve {

class CNetworkParamsWindow : public CToolWindow<QDialog> {
  Q_OBJECT
 public:
  // Created hidden at start-up: reads the settings, logs the table (CNetworkParamsDlg::Create).
  // The settings are stored when the window is destroyed with the main window.
  CNetworkParamsWindow(CNetworkParamsDlg& params, QWidget* pParent);
  // The same, speaking to the user through the given prompts (tests pass a recording one);
  // nullptr gives the Qt message boxes.
  CNetworkParamsWindow(CNetworkParamsDlg& params, QWidget* pParent, CPrompts* pPrompts);
  ~CNetworkParamsWindow() override;
  // The "Network Parameters" command: show the window in its normal state.
  void ShowParameters();

  // "&Close" and Escape: hide, the fields stay as typed and the members as they were.
  void reject() override;
  // Enter: the fields into the members, then hide.
  void accept() override;

 protected:
  // The title bar's close box: the fields into the members, then hide.
  void closeEvent(QCloseEvent* pEvent) override;
  void keyPressEvent(QKeyEvent* pEvent) override;

 private:
  void OnNetworkUpdate();
  bool FromWidgets() override;     // the texts as typed: the logic reads them
  bool LogicTookFields() override { return TookFields(mParams.RefusedField()); }
  LabelledFields Labelled() const override;
  void ToWidgets() override;

  CNetworkParamsDlg& mParams;
  std::array<QLineEdit*, NETWORK_ROWS> mpBW{}, mpMTU{};
  QLineEdit* mpM = nullptr;
  QLineEdit* mpCtot = nullptr;
  QLineEdit* mpDtot = nullptr;
  QLineEdit* mpEtot = nullptr;
  QLineEdit* mpHops = nullptr;
};

}  // namespace tarve
