// "Sigma(rho) utilities": the modeless window over CSigmaRhoDlg on the trace it was opened with.
#pragma once

#include <QWidget>
#include <memory>

#include "base/prompts.h"
#include "envelope/sigma/sigma_rho_dlg.h"

class QCheckBox;
class QLineEdit;

namespace tarve {

class CSigmaRhoWindow : public QWidget {
  Q_OBJECT
 public:
  // The window keeps the trace pointer: loading another trace never frees its samples.
  // Messages go to pPrompts, or to Qt message boxes over this window when it is null.
  CSigmaRhoWindow(QWidget* pParent, TracePtr pTrace, CPrompts* pPrompts = nullptr);
  ~CSigmaRhoWindow() override;
  const CSigmaRhoDlg& Logic() const { return mDlg; }

 private:
  void ToWidgets();
  bool FromWidgets();  // false when a field is refused (its message shown, the focus on it)
  void OnGetSigma();
  void OnGetRho();
  void OnGenerate();
  void OnPlot();

  CSigmaRhoDlg mDlg;
  std::unique_ptr<CPrompts> mpOwnPrompts;
  CPrompts* mpPrompts = nullptr;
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
