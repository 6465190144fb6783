// "Buffer optimisation in the nodes": the modeless window over CBufferOptDlg.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "base/prompts.h"
#include "base/ui/tool_window.h"
#include "envelope/node/buffer_opt_dlg.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tarve {

class CBufferOptWindow : public CToolWindow<QDialog> {
  Q_OBJECT
 public:
  // Reads the five types from their default names (relative to the working folder) unless
  // bReadTypes is false.
  explicit CBufferOptWindow(QWidget* pParent, CPrompts* pPrompts = nullptr, bool bReadTypes = true);
  ~CBufferOptWindow() override;
  CBufferOptDlg& Logic() { return mDlg; }
  void ToWidgets() override;

 private:
  bool FromWidgets() override;
  // One button's method, with the fields copied in and the members back; none while one runs.
  void RunOnce(const std::function<void()>& fnMethod);
  void ShowProgress(const std::string& strText);

  CBufferOptDlg mDlg;
  std::array<QLineEdit*, BUFFER_TYPES> mpName{}, mpN{}, mpSigma{}, mpR{}, mpPeak{}, mpTon{};
  QLineEdit *mpTotalSigma = nullptr, *mpTotalR = nullptr, *mpTotalPeak = nullptr;
  QLineEdit *mpBandwidth = nullptr, *mpMTU = nullptr, *mpM = nullptr, *mpNodes = nullptr, *mpCtot = nullptr,
            *mpDtot = nullptr;
  QLineEdit *mpD = nullptr, *mpC = nullptr, *mpEP = nullptr, *mpPresti = nullptr, *mpC0 = nullptr, *mpC1 = nullptr,
            *mpIncC = nullptr;
  QCheckBox *mpLineFormat = nullptr, *mpRecalculate = nullptr, *mpIncludeSimulation = nullptr;
  QLineEdit *mpIterations = nullptr, *mpMax = nullptr, *mpMean = nullptr;
  QLabel* mpProgress = nullptr;
  bool mbBusy = false;
};

// Opens the window (modeless, deleted when closed) and returns it.
QWidget* OpenBufferOptWindow(QWidget* pParent, CPrompts* pPrompts = nullptr);

}  // namespace tarve
