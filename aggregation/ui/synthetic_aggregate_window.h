// The modal "Synthetic aggregate generation" window over CSyntheticAggregateDlg: a sinusoid
// with noise, or a shape repeated with noise, its results, "Generate File" and "Plot".
#pragma once

#include <QDialog>

#include "aggregation/synthetic_aggregate_dlg.h"
#include "base/prompts.h"
#include "base/ui/tool_window.h"

class QLineEdit;
class QPushButton;

namespace tarve {

class CSyntheticAggregateWindow : public CToolWindow<QDialog> {
  Q_OBJECT
 public:
  // Messages go to pPrompts, or to Qt message boxes over this window when it is null.
  explicit CSyntheticAggregateWindow(QWidget* pParent, CPrompts* pPrompts = nullptr);
  ~CSyntheticAggregateWindow() override;

  const CSyntheticAggregateDlg& Logic() const { return mDlg; }

 private:
  bool FromWidgets() override;
  void ToWidgets() override;
  void OnPlot();

  CSyntheticAggregateDlg mDlg;
  QLineEdit* mpMean = nullptr;
  QLineEdit* mpAmplitude = nullptr;
  QLineEdit* mpPeriod = nullptr;
  QLineEdit* mpPhase = nullptr;
  QLineEdit* mpNoiseU0 = nullptr;
  QLineEdit* mpNoiseU1 = nullptr;
  QLineEdit* mpDuration = nullptr;
  QLineEdit* mpTrafficPeriod = nullptr;
  QLineEdit* mpShapeFile = nullptr;
  QLineEdit* mpShapePeriod = nullptr;
  QLineEdit* mpOversampling = nullptr;
  QLineEdit* mpShapeNoiseU0 = nullptr;
  QLineEdit* mpShapeNoiseU1 = nullptr;
  QLineEdit* mpPeak = nullptr;
  QLineEdit* mpMeanResult = nullptr;
  QLineEdit* mpRatio = nullptr;
  QPushButton* mpPlot = nullptr;
};

// Shows the window modally until its close box is used.
void RunSyntheticAggregateWindow(QWidget* pParent, CPrompts* pPrompts = nullptr);

}  // namespace tarve
