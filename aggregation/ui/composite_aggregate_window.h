// The modal "Generate Traffic Aggregate" window over CCompositeAggregateDlg: the list of
// traces with its "[TOTAL]" row, the defaults of new entries, the static, dynamic and shaped
// aggregates, the results of the last one, "Generate File" and "Plot".
#pragma once

#include <QDialog>

#include "aggregation/composite_aggregate_dlg.h"
#include "base/prompts.h"
#include "base/ui/tool_window.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace tarve {

class CCompositeAggregateWindow : public CToolWindow<QDialog> {
  Q_OBJECT
 public:
  // Messages go to pPrompts, or to Qt message boxes over this window when it is null.
  explicit CCompositeAggregateWindow(QWidget* pParent, CPrompts* pPrompts = nullptr);
  ~CCompositeAggregateWindow() override;

  const CCompositeAggregateDlg& Logic() const { return mDlg; }

 private:
  bool FromWidgets() override;
  void ToWidgets() override;
  void ShowList();
  int SelectedRow() const;  // -1: none
  void OnPlot();

  CCompositeAggregateDlg mDlg;
  QTreeWidget* mpList = nullptr;
  QLineEdit* mpN = nullptr;
  QLineEdit* mpStart = nullptr;
  QLineEdit* mpDuration = nullptr;
  QCheckBox* mpExponential = nullptr;
  QLineEdit* mpDynMeanDuration = nullptr;
  QLineEdit* mpOfferedBW = nullptr;
  QLineEdit* mpTotalDuration = nullptr;
  QSpinBox* mpDynOversampling = nullptr;
  QLineEdit* mpShapedMeanDuration = nullptr;
  QLineEdit* mpShapePeriod = nullptr;
  QSpinBox* mpShapedOversampling = nullptr;
  QLineEdit* mpShapeFile = nullptr;
  QLineEdit* mpPeak = nullptr;
  QLineEdit* mpMean = nullptr;
  QLineEdit* mpRatio = nullptr;
  QPushButton* mpGenerateFile = nullptr;
  QPushButton* mpPlot = nullptr;
  QCheckBox* mpPlotTraces = nullptr;  // the chart over the traces of the list
};

// Shows the window modally until its close box is used.
void RunCompositeAggregateWindow(QWidget* pParent, CPrompts* pPrompts = nullptr);

}  // namespace tarve
