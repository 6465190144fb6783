// "Sigma'(rho) utilities": the modal window over CSigmaPrimeDlg.
#pragma once

#include <QDialog>
#include <string>

#include "base/prompts.h"
#include "base/ui/tool_window.h"
#include "envelope/sigma/sigma_prime_dlg.h"

class QCheckBox;
class QLineEdit;

namespace tarve {

class CSigmaPrimeWindow : public CToolWindow<QDialog> {
  Q_OBJECT
 public:
  // Messages go to pPrompts, or to Qt message boxes over this window when it is null.
  CSigmaPrimeWindow(QWidget* pParent, const CEnvelopePoints& ep, const std::string& strBaseName,
                    CPrompts* pPrompts = nullptr);
  ~CSigmaPrimeWindow() override;
  const CSigmaPrimeDlg& Logic() const { return mDlg; }
  // The file the points came from; the window's outputs ask before they replace it.
  void SetInput(const SInputFile& input) { mDlg.mInput = input; }

 private:
  void ToWidgets() override;
  bool FromWidgets() override;
  void OnPlot();

  CSigmaPrimeDlg mDlg;
  QLineEdit* mpRho = nullptr;
  QLineEdit* mpSigma = nullptr;
  QLineEdit* mpRho0 = nullptr;
  QLineEdit* mpRho1 = nullptr;
  QLineEdit* mpIncRho = nullptr;
  QCheckBox* mpLineFormat = nullptr;
};

// Shows the window modally on a copy of the points until its close box is used.
void RunSigmaPrimeWindow(QWidget* pParent, const CEnvelopePoints& ep, const std::string& strBaseName,
                         CPrompts* pPrompts = nullptr, const SInputFile& input = {});

}  // namespace tarve
