// "Reduce Segments ": the modal window over CReduceSegmentsDlg.
#pragma once

#include <QDialog>
#include <string>

#include "base/prompts.h"
#include "base/ui/tool_window.h"
#include "envelope/piecewise/piecewise_dlg.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tarve {

class CReduceSegmentsWindow : public CToolWindow<QDialog> {
  Q_OBJECT
 public:
  // Messages go to pPrompts, or to Qt message boxes over this window when it is null.
  CReduceSegmentsWindow(QWidget* pParent, const CEnvelopePoints& ep, const std::string& strBaseName,
                        CPrompts* pPrompts = nullptr);
  ~CReduceSegmentsWindow() override;
  const CReduceSegmentsDlg& Logic() const { return mDlg; }
  // The file the points came from; the window's outputs ask before they replace it.
  void SetInput(const SInputFile& input) { mDlg.mInput = input; }

 private:
  void OnPlot();
  bool FromWidgets() override;
  void ToWidgets() override;

  CReduceSegmentsDlg mDlg;
  QTreeWidget* mpOriginal = nullptr;
  QTreeWidget* mpReduced = nullptr;
  QLineEdit* mpSegments = nullptr;
  QPushButton* mpWrite = nullptr;
};

void RunReduceSegmentsWindow(QWidget* pParent, const CEnvelopePoints& ep, const std::string& strBaseName,
                             CPrompts* pPrompts = nullptr, const SInputFile& input = {});

}  // namespace tarve
