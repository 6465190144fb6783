/*
 * Shows the segments of a piecewise linear function beside a reduced set and lets the user choose
 * how many to keep. The window holds widgets only; the numbers live in mDlg, and FromWidgets and
 * ToWidgets carry the segment count and the results between the two. The original list is filled
 * once at construction, while ToWidgets rebuilds the reduced list each time it runs. The Reduce
 * and Write buttons pass an mDlg method to Run, and Plot hands the chart data of mDlg to a chart
 * window.
 */
#include "envelope/piecewise/ui/reduce_segments_window.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "base/ui/chart_window.h"
#include "base/ui/fields.h"

namespace tarve {
namespace {

constexpr const char* TITLE = "Reduce Segments ";

QTreeWidget* NewList(QWidget* pParent, const char* pszName) {
  auto* pList = new QTreeWidget(pParent);
  pList->setObjectName(pszName);
  pList->setRootIsDecorated(false);
  pList->setUniformRowHeights(true);
  pList->setColumnCount(3);
  const char* const titles[] = {"i", "rho(b/s)", "sigma(b/s)"};
  const int widths[] = {30, 100, 100};
  // The digits line up in a fixed-pitch font; a column grows when its widest text needs it.
  const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Digits to make room for in each column. If a digit is 8 pixels wide, the columns need 36, 92
  // and 124 pixels, so the minimum widths turn them into 36, 100 and 124, and the list is at least
  // 284 wide.
  const int cellChars[] = {3, 10, 14};
  auto* pHeader = new QTreeWidgetItem;
  int iTotal = 0;
  for (int i = 0; i < 3; ++i) {
    pHeader->setText(i, titles[i]);
    pHeader->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    const int iWidth = std::max(widths[i], metrics.horizontalAdvance(QString(cellChars[i], '0')) + 12);
    pList->setColumnWidth(i, iWidth);
    iTotal += iWidth;
  }
  pList->setHeaderItem(pHeader);
  pList->setMinimumWidth(iTotal + 24);
  return pList;
}

// Replaces the whole content: clear() deletes the old items but keeps the header, so empty rows
// leave just the titles.
void Fill(QTreeWidget* pList, const std::vector<CReduceSegmentsDlg::Row>& rows) {
  pList->clear();
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  QList<QTreeWidgetItem*> items;
  for (const auto& row : rows) {
    auto* pItem = new QTreeWidgetItem;
    for (int i = 0; i < 3; ++i) {
      // Padding in the row text is stripped, since trailing blanks would push right-aligned digits
      // out of line.
      pItem->setText(i, QString::fromStdString(row[i]).trimmed());
      pItem->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
      pItem->setFont(i, fixed);
    }
    items.append(pItem);
  }
  pList->addTopLevelItems(items);
}

}  // namespace

CReduceSegmentsWindow::CReduceSegmentsWindow(QWidget* pParent, const CEnvelopePoints& ep,
                                             const std::string& strBaseName, CPrompts* pPrompts)
    : CToolWindow(pParent, pPrompts, TITLE, "ReduceSegments"), mDlg(ep, strBaseName) {
  mpOriginal = NewList(this, "Original");
  mpReduced = NewList(this, "Reduced");
  mpSegments = new QLineEdit(this);
  mpSegments->setObjectName("Segments");
  mpSegments->setAlignment(Qt::AlignRight);
  mpSegments->setMaximumWidth(80);
  const uint32_t uFull = mDlg.Full().muNumSegments;
  mpSegments->setToolTip(uFull >= 2 ? QString("From 2 to %1 segments").arg(uFull)
                                    : QString("These envelope points cannot be reduced"));
  auto* pReduce = new QPushButton("Reduce Segments...", this);
  pReduce->setObjectName("ReduceSegmentsButton");
  // Enter in the segment field starts the reduction; with autoDefault off, Plot does not take over
  // that role when it has the focus.
  pReduce->setDefault(true);
  mpWrite = new QPushButton("Write Segments...", this);
  auto* pWrite = mpWrite;
  pWrite->setObjectName("WriteSegments");
  auto* pPlot = new QPushButton("Plot", this);
  pPlot->setObjectName("Plot");
  pPlot->setAutoDefault(false);
  connect(pReduce, &QPushButton::clicked, this, [this] { Run(mDlg, &CReduceSegmentsDlg::OnReduceSegments); });
  connect(pWrite, &QPushButton::clicked, this, [this] { Run(mDlg, &CReduceSegmentsDlg::OnWriteSegments); });
  connect(pPlot, &QPushButton::clicked, this, &CReduceSegmentsWindow::OnPlot);

  auto* pLists = new QGridLayout;
  pLists->addWidget(new QLabel("Original Piecewise Linear Function", this), 0, 0);
  pLists->addWidget(new QLabel("Reduced Piecewise Linear Function", this), 0, 1);
  pLists->addWidget(mpOriginal, 1, 0);
  pLists->addWidget(mpReduced, 1, 1);
  auto* pBottom = new QHBoxLayout;
  auto* pLabel = new QLabel("Segments :", this);
  pLabel->setBuddy(mpSegments);
  pBottom->addWidget(pLabel);
  pBottom->addWidget(mpSegments);
  pBottom->addStretch(1);
  pBottom->addWidget(pReduce);
  pBottom->addWidget(pWrite);
  pBottom->addWidget(pPlot);
  auto* pLayout = new QVBoxLayout(this);
  pLayout->addLayout(pLists, 1);
  pLayout->addLayout(pBottom);
  resize(sizeHint().width(), 420);

  // Must stay after the widgets are created, because ToWidgets dereferences mpSegments, mpReduced
  // and mpWrite.
  Fill(mpOriginal, mDlg.OriginalRows());
  ToWidgets();
}

CReduceSegmentsWindow::~CReduceSegmentsWindow() = default;

bool CReduceSegmentsWindow::FromWidgets() {
  CWidgetFields fields(Prompts());
  fields.Unsigned(mpSegments, "Segments :", mDlg.muSegments);
  return fields.Accepted();
}

// Overwrites the field, so typed text that FromWidgets has not taken into mDlg is lost.
void CReduceSegmentsWindow::ToWidgets() {
  mpSegments->setText(QString::number(mDlg.muSegments));
  Fill(mpReduced, mDlg.ReducedRows());
  mpWrite->setEnabled(mDlg.HasReduced());  // there is nothing to write before a reduction
}

// Does not call FromWidgets, so a newly typed count has no effect on the plot by itself.
void CReduceSegmentsWindow::OnPlot() { OpenChartWindow(this, mDlg.OnPlot()); }

// Blocks in exec() until the window closes. The input is set first because the buttons can be
// pressed only once exec() runs.
void RunReduceSegmentsWindow(QWidget* pParent, const CEnvelopePoints& ep, const std::string& strBaseName,
                             CPrompts* pPrompts, const SInputFile& input) {
  CReduceSegmentsWindow window(pParent, ep, strBaseName, pPrompts);
  window.SetInput(input);
  window.exec();
}

}  // namespace tarve
