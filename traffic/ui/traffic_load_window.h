// The "Traffic load confirmation" window over its logic object CTrafficLoadDlg.
#pragma once

#include <QDialog>

#include "base/prompts.h"
#include "base/ui/tool_window.h"
#include "traffic/traffic_load_dlg.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarve {

class CTrafficLoadWindow : public CToolWindow<QDialog> {
  Q_OBJECT
 public:
  // Messages go to pPrompts, or to Qt message boxes over this window when it is null.
  CTrafficLoadWindow(QWidget* pParent, CTrafficLoadDlg& dlg, CPrompts* pPrompts = nullptr);
  ~CTrafficLoadWindow() override;

 private:
  void ToWidgets() override;
  // Every field into the members; false when one is refused (its message shown, the focus on it).
  bool FromWidgets() override;
  // The derived, read-only one of "Frames/s:" and "I (s) :" and the note on the kept rate.
  void ShowDerived();
  void OnLeaveFramesPerSecond();
  void OnLeaveInterval();
  void OnLoad();

  CTrafficLoadDlg& mDlg;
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
