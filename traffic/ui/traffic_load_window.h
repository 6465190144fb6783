// The "Traffic load confirmation" window over its logic object CTrafficLoadDlg.
#pragma once

#include <QDialog>
#include <memory>

#include "base/prompts.h"
#include "traffic/traffic_load_dlg.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarve {

class CTrafficLoadWindow : public QDialog {
  Q_OBJECT
 public:
  // Messages go to pPrompts, or to Qt message boxes over this window when it is null.
  CTrafficLoadWindow(QWidget* pParent, CTrafficLoadDlg& dlg, CPrompts* pPrompts = nullptr);
  ~CTrafficLoadWindow() override;

 private:
  void ToWidgets();
  // Every field into the members; false when one is refused (its message shown, the focus on it).
  bool FromWidgets();
  // The derived, read-only one of "Frames/s:" and "I (s) :" and the note on the kept rate.
  void ShowDerived();
  void OnSwap();
  void OnLeaveFramesPerSecond();
  void OnLeaveInterval();
  void OnLoad();

  CTrafficLoadDlg& mDlg;
  std::unique_ptr<CPrompts> mpOwnPrompts;
  CPrompts* mpPrompts = nullptr;
  QLineEdit* mpTrace = nullptr;
  QLineEdit* mpFrames = nullptr;
  QLineEdit* mpFramesPerSecond = nullptr;
  QLineEdit* mpInterval = nullptr;
  QCheckBox* mpAsBandwidth = nullptr;
  QCheckBox* mpBytes = nullptr;
  QLabel* mpKeptRate = nullptr;
  QPushButton* mpSwap = nullptr;
  QPushButton* mpLoad = nullptr;
  QPushButton* mpCancel = nullptr;
};

}  // namespace tarve
