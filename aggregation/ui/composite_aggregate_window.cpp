/*
 * Builds the composite aggregate window and carries values between its widgets and mDlg, which
 * holds the traces and computes the aggregates. FromWidgets copies the inputs into mDlg, and
 * ToWidgets shows the state of mDlg again, results and list included. Every button except Plot
 * passes a handler of mDlg to Run, inherited from CToolWindow. Plot goes straight to a chart of
 * the aggregate that mDlg already holds. The widget pointers are set only in the constructor, so
 * nothing may call ToWidgets or FromWidgets before the widgets exist.
 */
#include "aggregation/ui/composite_aggregate_window.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "aggregation/ui/aggregate_widgets.h"
#include "base/ui/chart_window.h"
#include "base/ui/fields.h"

namespace tarve {
namespace {

constexpr const char* TITLE = "Generate Traffic Aggregate";
constexpr int FIELD_WIDTH = 110;
// Shared by the dynamic and the shaped box. By this rule a factor of 4 cuts each 0.04 s sample
// into four slots of 0.01 s.
constexpr const char* OVERSAMPLING_TIP =
    "Above 1: slots per 0.04 s sample (each sample repeated); below -1: averages of that many slots; "
    "0, 1 and -1: one slot per sample";

// The list: the columns' widths are the least they get; a column grows when its cells need
// more in the fixed-pitch font they are drawn in.
QTreeWidget* NewList(QWidget* pParent) {
  auto* pList = new QTreeWidget(pParent);
  pList->setObjectName("List");
  pList->setRootIsDecorated(false);
  pList->setUniformRowHeights(true);
  pList->setAllColumnsShowFocus(true);
  // Must come before the loop: setColumnWidth does nothing for a column that does not exist yet.
  pList->setColumnCount(static_cast<int>(AGGREGATE_LIST_COLUMNS.size()));
  // The same fixed-pitch font that ShowList gives the cells right of the first column; measuring
  // another font would make the widths wrong.
  const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // The characters a cell shows once its padding is trimmed: a name, N, two times, "x", two
  // rates and a ratio.
  constexpr std::array<int, 8> CELLS = {16, 6, 8, 8, 1, 10, 10, 6};
  auto* pHeader = new QTreeWidgetItem;
  int iTotal = 0;
  for (int i = 0; i < static_cast<int>(AGGREGATE_LIST_COLUMNS.size()); ++i) {
    // One index serves the titles, the least widths and CELLS, so a new column needs an entry in
    // all three.
    const size_t u = static_cast<size_t>(i);
    pHeader->setText(i, QString::fromUtf8(AGGREGATE_LIST_COLUMNS[u]));
    pHeader->setTextAlignment(i, (i == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    const QFontMetrics headerMetrics(pList->header()->font());
    // The widest of three needs wins: the least width, the cell text plus 12 pixels, the title
    // plus 14. With digits 8 pixels wide, a 10-character rate needs 10 * 8 + 12 = 92 pixels, which
    // the column gets unless its least width or its title asks for more.
    const int iWidth = std::max({AGGREGATE_LIST_WIDTHS[u], metrics.horizontalAdvance(QString(CELLS[u], '0')) + 12,
                                 headerMetrics.horizontalAdvance(pHeader->text(i)) + 14});
    pList->setColumnWidth(i, iWidth);
    iTotal += iWidth;
  }
  // The tree takes ownership of pHeader here.
  pList->setHeaderItem(pHeader);
  // Otherwise the last column would stretch over the spare width instead of keeping the width
  // computed for it.
  pList->header()->setStretchLastSection(false);
  pList->setMinimumWidth(iTotal + 24);
  pList->setMinimumHeight(200);
  return pList;
}

// label, field in the next row of a group's grid.
void AddRow(QGridLayout* pGrid, QWidget* pParent, const char* pszLabel, QWidget* pField) {
  // An empty QGridLayout already counts one row, so the first pair lands in row 1. The row is
  // taken before anything is added, because adding the label makes the grid grow and the field
  // would land one row lower.
  const int iRow = pGrid->rowCount();
  pGrid->addWidget(new QLabel(QString::fromUtf8(pszLabel), pParent), iRow, 0);
  pGrid->addWidget(pField, iRow, 1);
}

}  // namespace

// Works group by group: fields first, then the grid, the buttons and the box layout that holds
// them. Widgets get their group as parent, which deletes them; the grids start without a parent
// and get one from addLayout. The connections and the first ToWidgets come last, when every
// pointer is set.
CCompositeAggregateWindow::CCompositeAggregateWindow(QWidget* pParent, CPrompts* pPrompts)
    : CToolWindow(pParent, pPrompts, TITLE, "CompositeAggregate") {
  mpList = NewList(this);

  // The defaults of new entries and the list's buttons.
  auto* pTraceGroup = new QGroupBox("Traces", this);
  mpN = NewField(pTraceGroup, "N", false, FIELD_WIDTH);
  mpStart = NewField(pTraceGroup, "Start", false, FIELD_WIDTH);
  mpDuration = NewField(pTraceGroup, "Duration", false, FIELD_WIDTH);
  mpExponential = NewCheck(pTraceGroup, "Exponential", "Exponential");
  mpExponential->setToolTip("Draw each flow's start and duration from exponential distributions of these means");
  auto* pTraceFields = new QGridLayout;
  AddRow(pTraceFields, pTraceGroup, "Nº", mpN);
  AddRow(pTraceFields, pTraceGroup, "Start (s)", mpStart);
  AddRow(pTraceFields, pTraceGroup, "Duration (s)", mpDuration);
  // The check box carries its own text, so it goes under the fields in column 1 without a label;
  // after three AddRow calls this is row 4.
  pTraceFields->addWidget(mpExponential, pTraceFields->rowCount(), 1);
  QPushButton* pAdd = NewButton(pTraceGroup, "Add", "Add");
  pAdd->setToolTip("Add a trace with these values");
  QPushButton* pUpdate = NewButton(pTraceGroup, "Update", "Update");
  pUpdate->setToolTip("Give the selected trace these values");
  QPushButton* pClear = NewButton(pTraceGroup, "Clear List", "ClearList");
  QPushButton* pLoad = NewButton(pTraceGroup, "Load List", "LoadList");
  QPushButton* pSave = NewButton(pTraceGroup, "Save List", "SaveList");
  QPushButton* pStatic = NewButton(pTraceGroup, "Static\nAggregate", "StaticAggregate");
  pStatic->setToolTip("N flows of every trace, each from its start for its duration");
  auto* pListButtons = new QGridLayout;
  pListButtons->addWidget(pAdd, 0, 0);
  pListButtons->addWidget(pUpdate, 0, 1);
  pListButtons->addWidget(pClear, 1, 0);
  pListButtons->addWidget(pLoad, 1, 1);
  pListButtons->addWidget(pSave, 2, 0);
  auto* pTrace = new QVBoxLayout(pTraceGroup);
  pTrace->addLayout(pTraceFields);
  pTrace->addLayout(pListButtons);
  // Spare height goes here, which keeps the aggregate button at the foot of the group; the two
  // groups beside it do the same.
  pTrace->addStretch(1);
  pTrace->addWidget(pStatic);

  // The dynamic aggregate.
  auto* pDynGroup = new QGroupBox("Dynamic aggregate", this);
  mpDynMeanDuration = NewField(pDynGroup, "DynMeanDuration", false, FIELD_WIDTH);
  mpOfferedBW = NewField(pDynGroup, "OfferedBW", false, FIELD_WIDTH);
  mpTotalDuration = NewField(pDynGroup, "TotalDuration", false, FIELD_WIDTH);
  // The negative minimum admits the averaging factors that the tool tip describes.
  mpDynOversampling = NewOversamplingBox(pDynGroup, "DynOversampling", -1000);
  mpDynOversampling->setToolTip(OVERSAMPLING_TIP);
  auto* pDynFields = new QGridLayout;
  AddRow(pDynFields, pDynGroup, "Mean Duration (s)", mpDynMeanDuration);
  AddRow(pDynFields, pDynGroup, "Offered BW (b/s)", mpOfferedBW);
  AddRow(pDynFields, pDynGroup, "Total duration (s)", mpTotalDuration);
  AddRow(pDynFields, pDynGroup, "Oversampling", mpDynOversampling);
  QPushButton* pDynamic = NewButton(pDynGroup, "Dynamic\nAggregate", "DynamicAggregate");
  pDynamic->setToolTip("Flows of randomly chosen traces arriving so that the offered bandwidth is offered on average");
  auto* pDyn = new QVBoxLayout(pDynGroup);
  pDyn->addLayout(pDynFields);
  pDyn->addStretch(1);
  pDyn->addWidget(pDynamic);

  // The shaped aggregate.
  auto* pShapeGroup = new QGroupBox("Shaped aggregate", this);
  mpShapedMeanDuration = NewField(pShapeGroup, "ShapedMeanDuration", false, FIELD_WIDTH);
  mpShapePeriod = NewField(pShapeGroup, "ShapePeriod", false, FIELD_WIDTH);
  mpShapedOversampling = NewOversamplingBox(pShapeGroup, "ShapedOversampling", -1000);
  mpShapedOversampling->setToolTip(OVERSAMPLING_TIP);
  QPushButton* pShape = NewButton(pShapeGroup, "Traffic shape", "TrafficShape");
  pShape->setToolTip("Read the offered bandwidth of each shape period from a .wsh file");
  // Output only: ToWidgets fills it from mDlg and FromWidgets does not read it.
  mpShapeFile = NewField(pShapeGroup, "ShapeFile", true, FIELD_WIDTH, false);
  auto* pShapeFields = new QGridLayout;
  AddRow(pShapeFields, pShapeGroup, "Mean Duration (s)", mpShapedMeanDuration);
  AddRow(pShapeFields, pShapeGroup, "Shape Period (s)", mpShapePeriod);
  AddRow(pShapeFields, pShapeGroup, "Oversampling", mpShapedOversampling);
  // The button stands where the label would be, so AddRow does not fit. The row is kept in a
  // variable because adding the button makes rowCount grow.
  const int iShapeRow = pShapeFields->rowCount();
  pShapeFields->addWidget(pShape, iShapeRow, 0);
  pShapeFields->addWidget(mpShapeFile, iShapeRow, 1);
  QPushButton* pShaped = NewButton(pShapeGroup, "Shaped\nAggregate", "ShapedAggregate");
  pShaped->setToolTip("As the dynamic aggregate, the offered bandwidth of each shape period from the shape");
  auto* pShapeBox = new QVBoxLayout(pShapeGroup);
  pShapeBox->addLayout(pShapeFields);
  pShapeBox->addStretch(1);
  pShapeBox->addWidget(pShaped);

  // The results of the last aggregate.
  auto* pResultGroup = new QGroupBox("Aggregate", this);
  mpPeak = NewField(pResultGroup, "Peak", true, FIELD_WIDTH);
  mpMean = NewField(pResultGroup, "Mean", true, FIELD_WIDTH);
  mpRatio = NewField(pResultGroup, "Ratio", true, FIELD_WIDTH);
  mpGenerateFile = NewButton(pResultGroup, "Generate File", "GenerateFile");
  mpGenerateFile->setToolTip("Write the last aggregate as a bandwidth trace (.wrk)");
  mpPlot = NewButton(pResultGroup, "Plot", "Plot");
  mpPlot->setToolTip("The last aggregate's rate against time with its peak and mean, over its traces");
  // This choice stays in the widget: mDlg has no copy, and OnPlot reads it at each click.
  mpPlotTraces = NewCheck(pResultGroup, "with its traces", "PlotTraces");
  mpPlotTraces->setToolTip("Draw the traces of the list with N > 0 in the chart too");
  mpPlotTraces->setChecked(true);
  auto* pResults = new QHBoxLayout(pResultGroup);
  // Only the first pair names its type; the loop deduces the element type from it and the other
  // braces convert to that.
  for (auto [pszLabel, pEdit] : {std::pair<const char*, QLineEdit*>{"Peak (b/s)", mpPeak},
                                 {"Mean (b/s)", mpMean}, {"Ratio", mpRatio}}) {
    pResults->addWidget(new QLabel(pszLabel, pResultGroup));
    pResults->addWidget(pEdit);
    pResults->addSpacing(8);
  }
  pResults->addStretch(1);
  pResults->addWidget(mpGenerateFile);
  pResults->addWidget(mpPlot);
  pResults->addWidget(mpPlotTraces);

  // Passing this as the context ties the connection to the window's lifetime, so the lambda cannot
  // run with a dangling pointer.
  connect(pAdd, &QPushButton::clicked, this, [this] { Run(mDlg, &CCompositeAggregateDlg::OnAdd); });
  connect(pUpdate, &QPushButton::clicked, this, [this] { Run(mDlg, &CCompositeAggregateDlg::OnUpdate); });
  connect(pClear, &QPushButton::clicked, this, [this] { Run(mDlg, &CCompositeAggregateDlg::OnClearList); });
  connect(pLoad, &QPushButton::clicked, this, [this] { Run(mDlg, &CCompositeAggregateDlg::OnLoadList); });
  connect(pSave, &QPushButton::clicked, this, [this] { Run(mDlg, &CCompositeAggregateDlg::OnSaveList); });
  connect(pStatic, &QPushButton::clicked, this, [this] { Run(mDlg, &CCompositeAggregateDlg::OnStaticAggregate); });
  connect(pDynamic, &QPushButton::clicked, this, [this] { Run(mDlg, &CCompositeAggregateDlg::OnDynamicAggregate); });
  connect(pShape, &QPushButton::clicked, this, [this] { Run(mDlg, &CCompositeAggregateDlg::OnTrafficShape); });
  connect(pShaped, &QPushButton::clicked, this, [this] { Run(mDlg, &CCompositeAggregateDlg::OnShapedAggregate); });
  connect(mpGenerateFile, &QPushButton::clicked, this,
          [this] { Run(mDlg, &CCompositeAggregateDlg::OnGenerateFile); });
  // Plot has a slot of its own because it must pass on the check box and open a window with the
  // result.
  connect(mpPlot, &QPushButton::clicked, this, &CCompositeAggregateWindow::OnPlot);

  auto* pGroups = new QHBoxLayout;
  pGroups->addWidget(pTraceGroup);
  pGroups->addWidget(pDynGroup);
  pGroups->addWidget(pShapeGroup);
  auto* pLayout = new QVBoxLayout(this);
  // The stretch factor gives extra window height to the list rather than to the groups.
  pLayout->addWidget(mpList, 1);
  pLayout->addLayout(pGroups);
  pLayout->addWidget(pResultGroup);
  // Shows the values mDlg starts with and sets the state of Plot; it dereferences nearly all the
  // widget pointers, so it must stay after their creation.
  ToWidgets();
}

// Nothing is deleted by hand: the widgets are children of the window and go with it.
CCompositeAggregateWindow::~CCompositeAggregateWindow() = default;

// Reads every input of all three groups, whichever button was pressed, since nothing here tells
// which command follows. The labels passed along match those on screen. The return value is the
// one verdict of fields on all the text read.
bool CCompositeAggregateWindow::FromWidgets() {
  CWidgetFields fields(Prompts());
  fields.Unsigned(mpN, "Nº", mDlg.muN);
  fields.Number(mpStart, "Start (s)", mDlg.mdStart);
  fields.Number(mpDuration, "Duration (s)", mDlg.mdDuration);
  // A check box or spin box cannot hold unreadable text, so these values are assigned directly,
  // and mDlg receives them even when a text field is not accepted.
  mDlg.mbExponential = mpExponential->isChecked();
  fields.Number(mpDynMeanDuration, "Mean Duration (s)", mDlg.mdDynMeanDuration);
  fields.Number(mpOfferedBW, "Offered BW (b/s)", mDlg.mdOfferedBW);
  fields.Number(mpTotalDuration, "Total duration (s)", mDlg.mdTotalDuration);
  mDlg.miDynOversampling = mpDynOversampling->value();
  fields.Number(mpShapedMeanDuration, "Mean Duration (s)", mDlg.mdShapedMeanDuration);
  fields.Number(mpShapePeriod, "Shape Period (s)", mDlg.mdShapePeriod);
  mDlg.miShapedOversampling = mpShapedOversampling->value();
  // Counts list rows, not traces: with three traces, 0 to 2 are traces, 3 is the total row and -1
  // means no selection.
  mDlg.miSelectedRow = SelectedRow();
  return fields.Accepted();
}

// Overwrites whatever is in the fields, so typed text that FromWidgets has not yet taken over is
// lost.
void CCompositeAggregateWindow::ToWidgets() {
  mpN->setText(QString::number(mDlg.muN));
  ShowNumberField(mpStart, mDlg.mdStart);
  ShowNumberField(mpDuration, mDlg.mdDuration);
  mpExponential->setChecked(mDlg.mbExponential);
  ShowNumberField(mpDynMeanDuration, mDlg.mdDynMeanDuration);
  ShowNumberField(mpOfferedBW, mDlg.mdOfferedBW);
  ShowNumberField(mpTotalDuration, mDlg.mdTotalDuration);
  // QSpinBox clamps to its range: a value of 2000 in mDlg would show as 1000, and the next
  // FromWidgets would store 1000.
  mpDynOversampling->setValue(mDlg.miDynOversampling);
  ShowNumberField(mpShapedMeanDuration, mDlg.mdShapedMeanDuration);
  ShowNumberField(mpShapePeriod, mDlg.mdShapePeriod);
  mpShapedOversampling->setValue(mDlg.miShapedOversampling);
  mpShapeFile->setText(QString::fromStdString(mDlg.mstrShapeFile));
  // The full path is only in the tool tip; the field itself shows mstrShapeFile.
  mpShapeFile->setToolTip(QString::fromStdString(mDlg.Shape().strPath));
  ShowAggregateResults(mpPeak, mpMean, mpRatio, mDlg.muPeak, mDlg.muMean, mDlg.mdRatio);
  // Plot is available only while there is an aggregate to draw.
  mpPlot->setEnabled(!mDlg.Aggregate().empty());
  ShowList();
}

// Rebuilds the whole list from the rows that mDlg formats, instead of patching single items. The
// selection must be carried over by hand, because the old items are destroyed.
void CCompositeAggregateWindow::ShowList() {
  // The selected row stays selected while the rows are the same ones ("Update"); a list
  // that grew, shrank or was read again starts with none.
  const int iSelected = SelectedRow();
  // Selection and count are both read before clear(), which empties the list and would leave -1
  // and 0.
  const int iRowsBefore = mpList->topLevelItemCount();
  mpList->clear();
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  const std::vector<std::array<std::string, 8>> rows = mDlg.ListRows();
  QList<QTreeWidgetItem*> items;
  for (size_t uRow = 0; uRow < rows.size(); ++uRow) {
    const bool bTotal = uRow + 1 == rows.size();  // the totals stand out from the traces
    auto* pItem = new QTreeWidgetItem;
    for (int i = 0; i < static_cast<int>(rows[uRow].size()); ++i) {
      // The cells come padded; alignment does that work here, and the widths from NewList count
      // the trimmed text.
      pItem->setText(i, QString::fromStdString(rows[uRow][static_cast<size_t>(i)]).trimmed());
      pItem->setTextAlignment(i, (i == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
      // Numbers get the fixed-pitch font so that their digits line up; the name in column 0 keeps
      // the item's own font.
      QFont font = i > 0 ? fixed : pItem->font(i);
      font.setBold(bTotal);
      pItem->setFont(i, font);
    }
    // The total row has no entry behind it, so the bound keeps the index inside Entries(). The
    // tool tip gives the name as the entry holds it.
    if (uRow < mDlg.Entries().size()) pItem->setToolTip(0, QString::fromStdString(mDlg.Entries()[uRow].strName));
    items.append(pItem);
  }
  // The tree owns the items from here on; adding them in one call avoids a layout update for each
  // row.
  mpList->addTopLevelItems(items);
  // Only the counts are compared: four rows before and after select the same index again, while
  // four before and five after leave nothing selected. Equal counts also guarantee that iSelected
  // is still a valid row.
  if (iSelected >= 0 && iRowsBefore == mpList->topLevelItemCount()) mpList->setCurrentItem(mpList->topLevelItem(iSelected));
}

// Asks for the selection and not the current item, since an item can be current without being
// selected. The list keeps the default single selection, so the first item is the only one.
int CCompositeAggregateWindow::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = mpList->selectedItems();
  return selected.isEmpty() ? -1 : mpList->indexOfTopLevelItem(selected.front());
}

// Does not call FromWidgets: edits made in the fields since the last aggregate have no effect on
// the chart. When mDlg returns no chart, no window opens.
void CCompositeAggregateWindow::OnPlot() {
  if (std::optional<SChart> chart = mDlg.AggregateChart(mpPlotTraces->isChecked()))
    OpenChartWindow(this, std::move(*chart));
}

// The window lives on the stack and exec() blocks until it closes, so the list and the last
// aggregate are gone afterwards and each command starts afresh.
void RunCompositeAggregateWindow(QWidget* pParent, CPrompts* pPrompts) {
  CCompositeAggregateWindow window(pParent, pPrompts);
  window.exec();
}

}  // namespace tarve
