// "Generate Envelope Function": the modal window over CEnvelopeFunctionDlg.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "base/prompts.h"
#include "envelope/piecewise/envelope_function.h"

class QLineEdit;

namespace tarve {

class CEnvelopeFunctionWindow : public QDialog {
  Q_OBJECT
 public:
  CEnvelopeFunctionWindow(QWidget* pParent, const CEnvelopePoints& ep, const std::string& strBaseName,
                          CPrompts* pPrompts = nullptr);
  ~CEnvelopeFunctionWindow() override;
  const CEnvelopeFunctionDlg& Logic() const { return mDlg; }
  // The file the points came from; the window's outputs ask before they replace it.
  void SetInput(const SInputFile& input) { mDlg.mInput = input; }

 private:
  void OnGenerateFile();
  bool FromWidgets();  // false when a field is refused (its message shown, the focus on it)
  void ToWidgets();

  CEnvelopeFunctionDlg mDlg;
  std::unique_ptr<CPrompts> mpOwnPrompts;
  CPrompts* mpPrompts = nullptr;
  QLineEdit* mpT0 = nullptr;
  QLineEdit* mpT1 = nullptr;
  QLineEdit* mpIncT = nullptr;
};

void RunEnvelopeFunctionWindow(QWidget* pParent, const CEnvelopePoints& ep, const std::string& strBaseName,
                               CPrompts* pPrompts = nullptr, const SInputFile& input = {});

}  // namespace tarve
