/*
 * Builds a small form from the label and value pairs that CTrafficInfoDlg derives from a trace,
 * one read-only field per pair, and shows it without waiting for it to close.
 */
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/ui/help_launcher.h"
#include "traffic/traffic_info_dlg.h"
#include "traffic/ui/traffic_windows.h"

namespace tarve {

QWidget* OpenTrafficInfoWindow(QWidget* pParent, const CTrace& trace) {
  // The values are copied now: the window keeps them when another trace is loaded.
  const CTrafficInfoDlg info(trace);
  // Qt::Window makes this a window of its own although it has a parent; the parent still owns it
  // and deletes it if the parent goes first. The returned pointer dangles once the window has
  // closed.
  auto* pWindow = new QWidget(pParent, Qt::Window);
  pWindow->setAttribute(Qt::WA_DeleteOnClose);
  pWindow->setObjectName("TrafficInformation");
  pWindow->setWindowTitle("Traffic information");
  auto* pForm = new QFormLayout;
  int iRow = 0;
  for (const auto& [strLabel, strValue] : info.Rows()) {
    auto* pValue = new QLineEdit(QString::fromStdString(strValue), pWindow);
    // Names follow the order of Rows(): the first value is Value0, the second Value1.
    pValue->setObjectName(QString("Value%1").arg(iRow++));
    pValue->setReadOnly(true);
    pValue->setMinimumWidth(200);
    pForm->addRow(new QLabel(QString::fromStdString(strLabel), pWindow), pValue);
  }
  auto* pOk = new QPushButton("OK", pWindow);
  QObject::connect(pOk, &QPushButton::clicked, pWindow, &QWidget::close);
  auto* pLayout = new QVBoxLayout(pWindow);
  pLayout->addLayout(pForm);
  pLayout->addWidget(pOk, 0, Qt::AlignRight);
  InstallHelpKey(pWindow, "Traffic information");
  pWindow->show();
  return pWindow;
}

}  // namespace tarve
