/*
 * Builds the window that lists the points of an envelope and offers a table, a dump to file and a
 * plot of them. The record and the logic live in mDlg; the widgets are filled from it once, in the
 * constructor, and after that only the "Line format" check box carries state between the two. The
 * table and dump buttons go through Run with a member function of mDlg, while the plot button
 * takes what mDlg returns and opens a chart window with it.
 */
#include "envelope/points/ui/envelope_points_window.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/ui/chart_window.h"
#include "base/ui/fields.h"

namespace tarve {

CEnvelopePointsWindow::CEnvelopePointsWindow(QWidget* pParent, const CEnvelopePoints& ep,
                                             const std::string& strBaseName)
    : CToolWindow(pParent, nullptr, "Envelope Points", "EnvelopePoints"), mDlg(ep, strBaseName) {
  // Closing deletes the object, so it must be created with new, as OpenEnvelopePointsWindow does.
  setAttribute(Qt::WA_DeleteOnClose);

  auto* pList = new QTreeWidget(this);
  pList->setObjectName("Points");
  pList->setRootIsDecorated(false);
  pList->setUniformRowHeights(true);
  pList->setSelectionMode(QAbstractItemView::SingleSelection);
  pList->setColumnCount(4);
  const char* const titles[] = {"i", "T(s)", "rho(b/s)", "Ei(bits)"};
  const int widths[] = {50, 80, 100, 110};
  auto* pHeader = new QTreeWidgetItem;
  for (int i = 0; i < 4; ++i) {
    pHeader->setText(i, titles[i]);
    pHeader->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
  }
  pList->setHeaderItem(pHeader);
  // The numbers line up in a fixed-pitch font; the columns grow with it when it is wider.
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // Each column gets the larger of its pixel minimum and the width of cellChars digits plus 12.
  // With digits 8 pixels wide the first column needs 6 * 8 + 12 = 60 and takes that over 50; the
  // four columns then add up to 60 + 92 + 124 + 124 = 400.
  const QFontMetrics metrics(fixed);
  const int cellChars[] = {6, 10, 14, 14};
  int iTotal = 0;
  for (int i = 0; i < 4; ++i) {
    const int iWidth = std::max(widths[i], metrics.horizontalAdvance(QString(cellChars[i], '0')) + 12);
    pList->setColumnWidth(i, iWidth);
    iTotal += iWidth;
  }
  // The rows are collected first and added in one call, which spares the view an update per row;
  // the list then owns them.
  QList<QTreeWidgetItem*> items;
  for (const auto& row : mDlg.Rows()) {
    auto* pItem = new QTreeWidgetItem;
    for (int i = 0; i < 4; ++i) {
      // Blanks around the number are dropped, since the right alignment would otherwise count
      // trailing ones as part of the text.
      pItem->setText(i, QString::fromStdString(row[i]).trimmed());
      pItem->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
      pItem->setFont(i, fixed);
    }
    items.append(pItem);
  }
  pList->addTopLevelItems(items);
  pList->setMinimumWidth(iTotal + 30);
  resize(iTotal + 60, 460);

  auto* pPoints = new QLineEdit(QString::fromStdString(mDlg.PointsText()), this);
  pPoints->setObjectName("NumPoints");
  pPoints->setReadOnly(true);
  // Tab passes over the field, but a click still gives it the focus so that its text can be
  // selected and copied.
  pPoints->setFocusPolicy(Qt::ClickFocus);
  pPoints->setAlignment(Qt::AlignRight);
  pPoints->setMaximumWidth(80);
  SetFieldEditable(pPoints, false);

  auto* pTable = new QPushButton("Table generation", this);
  pTable->setObjectName("TableGeneration");
  auto* pDump = new QPushButton("Dump to file", this);
  pDump->setObjectName("DumpToFile");
  auto* pPlot = new QPushButton("Plot", this);
  pPlot->setObjectName("Plot");
  mpLineFormat = new QCheckBox("Line format", this);
  mpLineFormat->setObjectName("LineFormat");
  mpLineFormat->setChecked(mDlg.mbLineFormat);
  connect(pTable, &QPushButton::clicked, this, [this] { Run(mDlg, &CEnvelopePointsDlg::OnTableGeneration); });
  connect(pDump, &QPushButton::clicked, this, [this] { Run(mDlg, &CEnvelopePointsDlg::OnDumpToFile); });
  connect(pPlot, &QPushButton::clicked, this, &CEnvelopePointsWindow::OnPlot);

  auto* pBottom = new QHBoxLayout;
  pBottom->addWidget(new QLabel("Points:", this));
  pBottom->addWidget(pPoints);
  pBottom->addSpacing(12);
  pBottom->addWidget(mpLineFormat);
  pBottom->addStretch(1);
  pBottom->addWidget(pTable);
  pBottom->addWidget(pDump);
  pBottom->addWidget(pPlot);
  auto* pLayout = new QVBoxLayout(this);
  pLayout->addWidget(pList, 1);
  pLayout->addLayout(pBottom);
}

// A check box has no invalid state, so reading the widgets cannot fail here.
bool CEnvelopePointsWindow::FromWidgets() {
  mDlg.mbLineFormat = mpLineFormat->isChecked();
  return true;
}

void CEnvelopePointsWindow::ToWidgets() { mpLineFormat->setChecked(mDlg.mbLineFormat); }

// This path does not call FromWidgets, so the check box is not read before plotting.
void CEnvelopePointsWindow::OnPlot() { OpenChartWindow(this, mDlg.OnPlot()); }

QWidget* OpenEnvelopePointsWindow(QWidget* pParent, const CEnvelopePoints& ep, const std::string& strBaseName,
                                  const SInputFile& input) {
  auto* pWindow = new CEnvelopePointsWindow(pParent, ep, strBaseName);
  // Set before the window is shown, so that no button can be used while the input file is still
  // unknown.
  pWindow->SetInput(input);
  pWindow->show();
  pWindow->Logic().OnInitDialog();  // once the rows are in the list
  // The pointer is valid only until the user closes the window; a caller that keeps it needs a
  // QPointer or the destroyed signal.
  return pWindow;
}

}  // namespace tarve
