// "Sigma(rho) utilities": the modeless window over CSigmaRhoDlg on the trace it was opened with.
#pragma once

#include <QWidget>

#include "base/prompts.h"
#include "base/ui/tool_window.h"
#include "envelope/sigma/sigma_rho_dlg.h"

class QCheckBox;
class QLineEdit;

namespace tarve {

class CSigmaRhoWindow : public CToolWindow<QWidget> {
  Q_OBJECT
 public:
  // The window keeps the trace pointer: loading another trace never frees its samples.
  // Messages go to pPrompts, or to Qt message boxes over this window when it is null.
  CSigmaRhoWindow(QWidget* pParent, TracePtr pTrace, CPrompts* pPrompts = nullptr);
  ~CSigmaRhoWindow() override;
  const CSigmaRhoDlg& Logic() const { return mDlg; }

 private:
  void ToWidgets() override;
  bool FromWidgets() override;
  void OnPlot();

  CSigmaRhoDlg mDlg;
  QLineEdit* mpSigmaRho = nullptr;
  QLineEdit* mpSigma = nullptr;
  QLineEdit* mpRhoSigma = nullptr;
  QLineEdit* mpRho = nullptr;
  QLineEdit* mpFileRho = nullptr;
  QCheckBox* mpInALine = nullptr;
};

// Opens a new "Sigma(rho) utilities" window on the trace; it deletes itself when closed.
QWidget* OpenSigmaRhoWindow(QWidget* pParent, TracePtr pTrace, CPrompts* pPrompts = nullptr);

}  // namespace tarve
