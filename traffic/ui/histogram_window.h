// "Generate the histogram of the loaded traffic": the window over CHistogramDlg.
#pragma once

#include <QWidget>

#include "base/prompts.h"
#include "base/ui/tool_window.h"
#include "traffic/histogram.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tarve {

class CHistogramWindow : public CToolWindow<QWidget> {
  Q_OBJECT
 public:
  // Messages go to pPrompts, or to Qt message boxes over this window when it is null.
  CHistogramWindow(QWidget* pParent, TracePtr pTrace, CPrompts* pPrompts = nullptr);
  ~CHistogramWindow() override;

 private:
  void ToWidgets() override;
  bool FromWidgets() override;
  void OnPlot();

  CHistogramDlg mDlg;
  QLineEdit* mpClasses = nullptr;
  QLineEdit* mpBinSize = nullptr;
  QCheckBox* mpWriteInLines = nullptr;
  QPushButton* mpWriteFile = nullptr;
  QPushButton* mpPlot = nullptr;
};

// Opens a new modeless histogram window on the trace; it deletes itself when closed.
QWidget* OpenHistogramWindow(QWidget* pParent, TracePtr pTrace, CPrompts* pPrompts = nullptr);

}  // namespace tarve
