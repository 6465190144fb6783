// "Reduce traffic for delay *** IN BETA TEST ***": the modeless window over CReduceForDelayDlg.
#pragma once

#include <QDialog>

#include "base/prompts.h"
#include "base/ui/tool_window.h"
#include "envelope/experimental/reduce_for_delay.h"
#include "equations/network_params.h"

class QCheckBox;
class QCloseEvent;
class QLineEdit;
class QPushButton;

namespace tarve {

class CColourLabel;

class CReduceForDelayWindow : public CToolWindow<QDialog> {
  Q_OBJECT
 public:
  // Messages go to pPrompts, or to Qt message boxes over this window when it is null. The
  // network parameters are read at each "Reduce" and outlive the window.
  CReduceForDelayWindow(QWidget* pParent, TracePtr pTrace, const CNetworkParamsDlg& network,
                        CPrompts* pPrompts = nullptr);
  ~CReduceForDelayWindow() override;
  const CReduceForDelayDlg& Logic() const { return mDlg; }
  bool Running() const { return mbRunning; }

 protected:
  // While a reduction runs the close box ends it after the current clipping, then closes.
  void closeEvent(QCloseEvent* pEvent) override;
  void reject() override;

 private:
  void ToWidgets() override;
  bool FromWidgets() override;
  void OnReduce();
  // Between two clippings: shows the pass count in "I :" and lets the window repaint and
  // answer; false once the window was asked to close.
  bool OnPass(uint32_t uIteration);

  const CNetworkParamsDlg& mNetwork;  // read at each button
  CReduceForDelayDlg mDlg;
  QLineEdit *mpD0 = nullptr, *mpD1 = nullptr, *mpReduction = nullptr, *mpR0 = nullptr, *mpIterations = nullptr,
            *mpObtainedDelay = nullptr;
  QCheckBox* mpPg = nullptr;
  QPushButton* mpReduce = nullptr;
  CColourLabel* mpHelp = nullptr;
  bool mbRunning = false;
  bool mbCloseRequested = false;
};

// Opens a new modeless window on the trace (it keeps that trace even when another is loaded).
QWidget* OpenReduceForDelayWindow(QWidget* pParent, TracePtr pTrace, const CNetworkParamsDlg& network,
                                  CPrompts* pPrompts = nullptr);

}  // namespace tarve
