// "Leaky bucket shaped traffic generation": the modal window over CLeakyBucketDlg.
#pragma once

#include <QDialog>

#include "base/prompts.h"
#include "base/ui/tool_window.h"
#include "traffic/leaky_bucket.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tarve {

class CLeakyBucketWindow : public CToolWindow<QDialog> {
  Q_OBJECT
 public:
  // Messages go to pPrompts, or to Qt message boxes over this window when it is null.
  CLeakyBucketWindow(QWidget* pParent, TracePtr pTrace, CPrompts* pPrompts = nullptr);
  ~CLeakyBucketWindow() override;

 private:
  void ToWidgets() override;
  bool FromWidgets() override;
  void OnPlot();

  CLeakyBucketDlg mDlg;
  QLineEdit* mpRho = nullptr;
  QLineEdit* mpSigma = nullptr;
  QLineEdit* mpDelay = nullptr;
  QCheckBox* mpInOneLine = nullptr;
  QPushButton* mpGenerate = nullptr;
  QPushButton* mpPlot = nullptr;
};

// Shows the window modally until its close box is used.
void RunLeakyBucketWindow(QWidget* pParent, TracePtr pTrace, CPrompts* pPrompts = nullptr);

}  // namespace tarve
