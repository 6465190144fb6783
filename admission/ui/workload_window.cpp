/*
 * Builds the workload window and moves data between its widgets and the CWorkload it owns. The
 * buttons pass Run a CWorkload method or a lambda that works on that object. FromWidgets carries
 * the entry fields into the model, and ToWidgets rewrites the fields and rebuilds the whole list
 * from Rows(). List rows stand in the same order as the model's loads, with the total last, so a
 * row number taken from the list serves directly as a load index.
 */
#include "admission/ui/workload_window.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/ui/colour_label.h"
#include "base/ui/fields.h"

namespace tarve {
namespace {

constexpr const char* TITLE = "Workload definition";

// Builds the empty list with its header; ToWidgets supplies the rows later. The column count,
// titles and widths come from the WORKLOAD_* arrays, so a new column needs an entry in both of
// them and in CWorkload::Row.
QTreeWidget* NewList(QWidget* pParent) {
  auto* pList = new QTreeWidget(pParent);
  pList->setObjectName("Loads");
  pList->setRootIsDecorated(false);
  pList->setUniformRowHeights(true);
  pList->setColumnCount(static_cast<int>(WORKLOAD_COLUMNS.size()));
  // The digits line up in a fixed-pitch font; a column grows when its ten characters need it.
  const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* pHeader = new QTreeWidgetItem;
  int iTotal = 0;
  for (int i = 0; i < static_cast<int>(WORKLOAD_COLUMNS.size()); ++i) {
    // The titles are UTF-8 because "Nº" is not plain ASCII.
    pHeader->setText(i, QString::fromUtf8(WORKLOAD_COLUMNS[static_cast<size_t>(i)]));
    const Qt::Alignment align = (i == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
    pHeader->setTextAlignment(i, align);
    const int iCells = i == 0 ? 12 : 10;
    // The table's width is a lower bound. With digits 8 pixels wide, the first column needs 12 x 8
    // + 12 = 108 and exceeds its 100, and the others need 10 x 8 + 12 = 92 and exceed their 70 or
    // 50. With digits 5 pixels wide, the first needs 72 and keeps its 100.
    const int iWidth =
        std::max(WORKLOAD_COLUMN_WIDTHS[static_cast<size_t>(i)], metrics.horizontalAdvance(QString(iCells, '0')) + 12);
    pList->setColumnWidth(i, iWidth);
    iTotal += iWidth;
  }
  pList->setHeaderItem(pHeader);
  // The minimum follows the summed widths, so a larger system font also widens the list.
  pList->setMinimumWidth(iTotal + 24);
  pList->setMinimumHeight(240);
  return pList;
}

}  // namespace

CWorkloadWindow::CWorkloadWindow(QWidget* pParent, CPrompts* pPrompts, std::function<bool(CTrafficLoadDlg&)> confirm,
                                 RunEnvelopeFn runEnvelope)
    : CToolWindow(pParent, pPrompts, TITLE, "WorkloadDefinition"),
      mConfirm(std::move(confirm)),
      mRunEnvelope(std::move(runEnvelope)) {
  auto* pTitle = new CColourLabel("WORKLOAD", this);
  pTitle->setObjectName("ListTitle");
  pTitle->SetTextColour(QColor(255, 255, 255));
  pTitle->SetBackgroundColour(QColor(0, 64, 128));
  pTitle->setAlignment(Qt::AlignCenter);
  mpList = NewList(this);

  mpN = NewField(this, "N", false, 80);
  mpDelay = NewField(this, "Delay", false, 80);
  auto* pFields = new QGridLayout;
  pFields->addWidget(new QLabel(QString::fromUtf8("Nº"), this), 0, 0);
  pFields->addWidget(mpN, 0, 1);
  pFields->addWidget(new QLabel("Delay (s)", this), 1, 0);
  pFields->addWidget(mpDelay, 1, 1);

  QPushButton* pAdd = NewButton(this, "Add", "Add");
  QPushButton* pUpdate = NewButton(this, "Update", "Update");
  QPushButton* pClear = NewButton(this, "Clear List", "ClearList");
  QPushButton* pLoad = NewButton(this, "Load List", "LoadList");
  QPushButton* pSave = NewButton(this, "Save List", "SaveList");
  // The Add, Clear, Load and Save handlers live in CWorkload. Update goes through a method of the
  // window because it also needs the selected row.
  connect(pAdd, &QPushButton::clicked, this, [this] { Run(mWorkload, &CWorkload::OnAdd); });
  connect(pUpdate, &QPushButton::clicked, this, &CWorkloadWindow::OnUpdate);
  connect(pClear, &QPushButton::clicked, this, [this] { Run(mWorkload, &CWorkload::OnClearList); });
  connect(pLoad, &QPushButton::clicked, this, [this] { Run(mWorkload, &CWorkload::OnLoadList); });
  connect(pSave, &QPushButton::clicked, this, [this] { Run(mWorkload, &CWorkload::OnSaveList); });

  // Making a load from a trace: its three files written next to it, then the load added.
  mpSegments = NewField(this, "Segments", false, 60);
  mpSegments->setToolTip("Segments of the piecewise linear envelope (.tse) of a prepared load");
  QPushButton* pPrepare = NewButton(this, "Prepare Load from Trace...", "PrepareLoad");
  pPrepare->setToolTip("Write the .VPD, .env and .tse files of a trace next to it and add it as a load");
  connect(pPrepare, &QPushButton::clicked, this, &CWorkloadWindow::OnPrepareLoad);
  auto* pSegments = new QHBoxLayout;
  pSegments->addWidget(new QLabel("Segments :", this));
  pSegments->addWidget(mpSegments);

  auto* pButtons = new QVBoxLayout;
  pButtons->addLayout(pFields);
  for (QPushButton* pButton : {pAdd, pUpdate, pClear, pLoad, pSave}) pButtons->addWidget(pButton);
  pButtons->addSpacing(16);
  pButtons->addLayout(pSegments);
  pButtons->addWidget(pPrepare);
  pButtons->addStretch(1);

  auto* pLeft = new QVBoxLayout;
  pLeft->addWidget(pTitle);
  pLeft->addWidget(mpList, 1);
  // Passing the window as parent installs this layout on it; the nested layouts and their widgets
  // then belong to the window.
  auto* pMain = new QHBoxLayout(this);
  pMain->addLayout(pLeft, 1);
  pMain->addLayout(pButtons);
  // Must come last: ToWidgets writes to the list and to all three fields, which have to exist by
  // now.
  ToWidgets();
}

void CWorkloadWindow::ShowWorkload() {
  showNormal();
  raise();
  activateWindow();
}

// Ignoring the event stops Qt from going on with the close, so the window has to be hidden
// explicitly. ShowWorkload brings the same object back with its loads.
void CWorkloadWindow::closeEvent(QCloseEvent* pEvent) {
  // Closing only hides the window: the workload lives until the program ends.
  pEvent->ignore();
  hide();
}

// Copies the three fields into the model and into muSegments, giving each field's label to the
// reader along with it. The result is false when fields does not accept what was typed.
bool CWorkloadWindow::FromWidgets() {
  CWidgetFields fields(Prompts());
  fields.Unsigned(mpN, "Nº", mWorkload.muDefaultN);
  fields.Number(mpDelay, "Delay (s)", mWorkload.mdDefaultDelay);
  fields.Unsigned(mpSegments, "Segments :", muSegments);
  return fields.Accepted();
}

// Rebuilds the list from scratch instead of patching rows, so it suits any change in the model. An
// empty workload gives no rows, not even a total.
void CWorkloadWindow::ToWidgets() {
  mpN->setText(QString::number(mWorkload.muDefaultN));
  ShowNumberField(mpDelay, mWorkload.mdDefaultDelay);
  mpSegments->setText(QString::number(muSegments));
  // Taken before clear(), which deletes the items and with them the current one. The index is -1
  // when nothing is selected.
  const int iSelected = mpList->indexOfTopLevelItem(mpList->currentItem());
  mpList->clear();
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  QList<QTreeWidgetItem*> items;
  const std::vector<CWorkload::Row> rows = mWorkload.Rows();
  for (size_t uRow = 0; uRow < rows.size(); ++uRow) {
    const CWorkload::Row& row = rows[uRow];
    // The totals stand out from the loads.
    const bool bTotal = uRow + 1 == rows.size();
    auto* pItem = new QTreeWidgetItem;
    for (int i = 0; i < static_cast<int>(row.size()); ++i) {
      // Rows() pads its numbers to ten characters; the padding is dropped here because the cell's
      // alignment does that work.
      pItem->setText(i, QString::fromStdString(row[static_cast<size_t>(i)]).trimmed());
      pItem->setTextAlignment(i, (i == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
      QFont font = i > 0 ? fixed : pItem->font(i);
      font.setBold(bTotal);
      pItem->setFont(i, font);
    }
    items.append(pItem);
  }
  mpList->addTopLevelItems(items);
  // The selection returns by position, not by load. With two loads and the total selected (row 2),
  // adding a third load makes row 2 that new load. A position past the end of a shorter list is
  // dropped.
  if (iSelected >= 0 && iSelected < mpList->topLevelItemCount()) mpList->setCurrentItem(mpList->topLevelItem(iSelected));
}

// The row is read before Run and captured by value, so the update does not depend on the list's
// state while Run works. CWorkload::OnUpdate rejects -1 and the total row.
void CWorkloadWindow::OnUpdate() {
  const int iRow = mpList->indexOfTopLevelItem(mpList->currentItem());
  Run([this, iRow] { mWorkload.OnUpdate(iRow); });
}

void CWorkloadWindow::OnPrepareLoad() {
  Run([this] {
    // An envelope needs at least one segment, so zero stops here with a warning, before any file
    // is prepared or load added.
    if (muSegments == 0) {
      Prompts().MessageBox("Please, introduce the number of segments (1 or more)", EIcon::Warning);
      return;
    }
    PrepareAndAddLoad(Prompts(), mWorkload, mConfirm, muSegments, mRunEnvelope);
  });
}

}  // namespace tarve
