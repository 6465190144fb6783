// "Generate Envelope Function": the modal window over CEnvelopeFunctionDlg.
#pragma once

#include <QDialog>
#include <string>

#include "base/prompts.h"
#include "base/ui/tool_window.h"
#include "envelope/piecewise/envelope_function.h"

class QLineEdit;

namespace tarve {

class CEnvelopeFunctionWindow : public CToolWindow<QDialog> {
  Q_OBJECT
 public:
  CEnvelopeFunctionWindow(QWidget* pParent, const CEnvelopePoints& ep, const std::string& strBaseName,
                          CPrompts* pPrompts = nullptr);
  ~CEnvelopeFunctionWindow() override;
  const CEnvelopeFunctionDlg& Logic() const { return mDlg; }
  // The file the points came from; the window's outputs ask before they replace it.
  void SetInput(const SInputFile& input) { mDlg.mInput = input; }

 private:
  bool FromWidgets() override;
  void ToWidgets() override;

  CEnvelopeFunctionDlg mDlg;
  QLineEdit* mpT0 = nullptr;
  QLineEdit* mpT1 = nullptr;
  QLineEdit* mpIncT = nullptr;
};

void RunEnvelopeFunctionWindow(QWidget* pParent, const CEnvelopePoints& ep, const std::string& strBaseName,
                               CPrompts* pPrompts = nullptr, const SInputFile& input = {});

}  // namespace tarve
