// The Qt windows of the traffic bar, the load confirmation and "Traffic information".
#pragma once

#include <QToolBar>
#include <QWidget>

#include "traffic/trace.h"
#include "traffic/traffic_load_dlg.h"

namespace tarve {

// The strip docked under the toolbar: "Traffic :", "As BW", "F :", "F/s:", "I (s) :", read-only.
class CTrafficBarWidget : public QToolBar {
  Q_OBJECT
 public:
  explicit CTrafficBarWidget(QWidget* pParent = nullptr);
  void ShowTrace(const CTrace& trace);
 signals:
  void DoubleClicked();
};

// Shows "Traffic load confirmation" modally on the logic object; true for "&Load".
bool ConfirmTrafficLoad(QWidget* pParent, CTrafficLoadDlg& dlg);

// Opens a new modeless "Traffic information" window with the values of the trace; it
// deletes itself when closed.
QWidget* OpenTrafficInfoWindow(QWidget* pParent, const CTrace& trace);

}  // namespace tarve
