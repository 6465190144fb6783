// "Leaky bucket shaped traffic generation": the modal window over CLeakyBucketDlg.
#pragma once

#include <QDialog>
#include <memory>

#include "base/prompts.h"
#include "traffic/leaky_bucket.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tarve {

class CLeakyBucketWindow : public QDialog {
  Q_OBJECT
 public:
  // Messages go to pPrompts, or to Qt message boxes over this window when it is null.
  CLeakyBucketWindow(QWidget* pParent, TracePtr pTrace, CPrompts* pPrompts = nullptr);
  ~CLeakyBucketWindow() override;

 private:
  void ToWidgets();
  bool FromWidgets();  // false when a field is refused (its message shown, the focus on it)
  void OnGenerateFile();
  void OnPlot();

  CLeakyBucketDlg mDlg;
  std::unique_ptr<CPrompts> mpOwnPrompts;
  CPrompts* mpPrompts = nullptr;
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
