// The Qt windows of the traffic bar, the load confirmation and "Traffic information".
#pragma once

#include <QToolBar>
#include <QWidget>

#include "base/prompts.h"
#include "traffic/trace.h"
#include "traffic/traffic_load_dlg.h"

class QCheckBox;
class QLineEdit;
class QMouseEvent;

namespace tarve {

// The strip docked under the toolbar: "Traffic :", "As BW", "F :", "F/s:", "I (s) :", read-only.
class CTrafficBarWidget : public QToolBar {
  Q_OBJECT
 public:
  explicit CTrafficBarWidget(QWidget* pParent = nullptr);
  void ShowTrace(const CTrace& trace);

 protected:
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* pEvent) override;

 signals:
  void DoubleClicked();

 private:
  QLineEdit* mpPath = nullptr;
  QCheckBox* mpAsBandwidth = nullptr;
  QLineEdit* mpFrames = nullptr;
  QLineEdit* mpFramesPerSecond = nullptr;
  QLineEdit* mpInterval = nullptr;
};

// Shows "Traffic load confirmation" modally on the logic object; true for "&Load".
// Messages go to Qt message boxes, or to the given prompts.
bool ConfirmTrafficLoad(QWidget* pParent, CTrafficLoadDlg& dlg);
bool ConfirmTrafficLoad(QWidget* pParent, CTrafficLoadDlg& dlg, CPrompts& prompts);

// Opens a new modeless "Traffic information" window with the values of the trace; it
// deletes itself when closed.
QWidget* OpenTrafficInfoWindow(QWidget* pParent, const CTrace& trace);

}  // namespace tarve
