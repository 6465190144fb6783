/*
 * Shows the loaded trace in a fixed tool bar and reports a double click anywhere on it through one
 * signal, DoubleClicked. The fields are display only and are filled by ShowTrace. Child widgets
 * receive mouse events before the bar does, so an event filter catches double clicks on them, and
 * mouseDoubleClickEvent handles those on the bare bar.
 */
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include "traffic/ui/traffic_windows.h"

namespace tarve {
namespace {

// A width of 0 asks for a field that can grow; a positive one fixes it.
QLineEdit* AddField(CTrafficBarWidget* pBar, const char* pszLabel, const char* pszName, int iWidth) {
  pBar->addWidget(new QLabel(pszLabel, pBar));
  auto* pEdit = new QLineEdit(pBar);
  pEdit->setObjectName(pszName);
  pEdit->setReadOnly(true);
  // The path takes the room there is; the numbers keep a width that fits them.
  if (iWidth > 0) pEdit->setFixedWidth(iWidth);
  else pEdit->setMinimumWidth(320);
  pBar->addWidget(pEdit);
  return pEdit;
}

}  // namespace

CTrafficBarWidget::CTrafficBarWidget(QWidget* pParent) : QToolBar(pParent) {
  setObjectName("TrafficBar");
  setWindowTitle("Traffic");
  setMovable(false);
  mpPath = AddField(this, "Traffic :", "Trace", 0);
  mpAsBandwidth = new QCheckBox("As BW", this);
  mpAsBandwidth->setObjectName("AsBandwidth");
  // Display only: a click on it changes nothing (the event filter takes its clicks and keys).
  mpAsBandwidth->setFocusPolicy(Qt::NoFocus);
  addWidget(mpAsBandwidth);
  mpFrames = AddField(this, "F :", "NumFrames", 90);
  mpFramesPerSecond = AddField(this, "F/s:", "FramesPerSecond", 50);
  mpInterval = AddField(this, "I (s) :", "Interval", 90);
  // Must follow the last added child, since one created later would have no filter.
  for (QWidget* pChild : findChildren<QWidget*>()) pChild->installEventFilter(this);
}

void CTrafficBarWidget::ShowTrace(const CTrace& trace) {
  mpPath->setText(QString::fromStdString(trace.mstrTracePath));
  // setText leaves the cursor at the end, which would scroll a long path to its tail; this shows
  // its start.
  mpPath->setCursorPosition(0);
  mpAsBandwidth->setChecked(trace.mbAsBandwidth);
  mpFrames->setText(QString::number(trace.muNumFrames));
  mpFramesPerSecond->setText(QString::number(trace.muFramesPerSecond));
  mpInterval->setText(QString::number(trace.mdInterval, 'g', 6));
}

bool CTrafficBarWidget::eventFilter(QObject* pWatched, QEvent* pEvent) {
  // Tested before the check box, so a double click there also counts. Returning true keeps the
  // child from handling it, such as a line edit selecting a word.
  if (pEvent->type() == QEvent::MouseButtonDblClick) {
    emit DoubleClicked();
    return true;
  }
  // Only the check box loses its single clicks and keys; text in the line edits can still be
  // selected.
  if (pWatched == mpAsBandwidth) {
    switch (pEvent->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        return true;
      default:
        break;
    }
  }
  return QToolBar::eventFilter(pWatched, pEvent);
}

void CTrafficBarWidget::mouseDoubleClickEvent(QMouseEvent* pEvent) {
  emit DoubleClicked();
  pEvent->accept();
}

}  // namespace tarve
