// "Traffic reduction": the window over CTrafficReductionDlg.
#pragma once

#include <QWidget>

#include "base/prompts.h"
#include "base/ui/tool_window.h"
#include "traffic/reduction.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tarve {

class CTrafficReductionWindow : public CToolWindow<QWidget> {
  Q_OBJECT
 public:
  // Each "&Reduce" takes the bar's current trace; the bar outlives the window.
  CTrafficReductionWindow(QWidget* pParent, const CTrafficBar& bar, CPrompts* pPrompts = nullptr);
  ~CTrafficReductionWindow() override;

 private:
  void ToWidgets() override;
  bool FromWidgets() override;
  void OnPlot();

  CTrafficReductionDlg mDlg;
  QLineEdit* mpReduction = nullptr;
  QLineEdit* mpMaxFrame = nullptr;
  QLineEdit* mpMeanFrame = nullptr;
  QLineEdit* mpPeakRate = nullptr;
  QLineEdit* mpMeanRate = nullptr;
  QLineEdit* mpBurstRate = nullptr;
  QCheckBox* mpInALine = nullptr;
  QPushButton* mpReduce = nullptr;
  QPushButton* mpWriteToFile = nullptr;
  QPushButton* mpPlot = nullptr;
};

// Opens a new modeless "Traffic reduction" window; it deletes itself when closed.
QWidget* OpenReductionWindow(QWidget* pParent, const CTrafficBar& bar, CPrompts* pPrompts = nullptr);

}  // namespace tarve
