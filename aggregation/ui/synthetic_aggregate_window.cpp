/*
 * Builds the synthetic aggregate window and exchanges its values with mDlg, which generates the
 * samples from a sinusoid or from a shape read from a file. FromWidgets takes the inputs of both
 * groups together, and ToWidgets writes them back with the results. The buttons hand mDlg's
 * handlers to the inherited Run, except Plot, which charts the aggregate already held. Both
 * generators share one set of result fields, so these show whichever mDlg reports last.
 */
#include "aggregation/ui/synthetic_aggregate_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "aggregation/ui/aggregate_widgets.h"
#include "base/ui/chart_window.h"
#include "base/ui/fields.h"

namespace tarve {
namespace {

constexpr const char* TITLE = "Synthetic aggregate generation";
constexpr int FIELD_WIDTH = 110;

// label, field in the next row of a group's grid; a second pair goes to its right.
void AddRow(QGridLayout* pGrid, QWidget* pParent, const char* pszLabel, QWidget* pField,
            const char* pszLabel2 = nullptr, QWidget* pField2 = nullptr) {
  // Fixed before the first addWidget, which makes rowCount grow, so that all four cells share one
  // row.
  const int iRow = pGrid->rowCount();
  pGrid->addWidget(new QLabel(pszLabel, pParent), iRow, 0);
  pGrid->addWidget(pField, iRow, 1);
  // pszLabel2 counts only together with pField2; without a second field, columns 2 and 3 of the
  // row stay empty.
  if (!pField2) return;
  // Right-aligned so that the short second label sits next to its own field.
  pGrid->addWidget(new QLabel(pszLabel2, pParent), iRow, 2, Qt::AlignRight);
  pGrid->addWidget(pField2, iRow, 3);
}

}  // namespace

// Creates the widgets with their group as parent, arranges them, connects the buttons and only
// then calls ToWidgets, which needs the pointers to be set.
CSyntheticAggregateWindow::CSyntheticAggregateWindow(QWidget* pParent, CPrompts* pPrompts)
    : CToolWindow(pParent, pPrompts, TITLE, "SyntheticAggregate") {
  // The sinusoid.
  auto* pSinGroup = new QGroupBox("Sinusoid aggregate", this);
  mpMean = NewField(pSinGroup, "Mean", false, FIELD_WIDTH);
  mpAmplitude = NewField(pSinGroup, "Amplitude", false, FIELD_WIDTH);
  mpPeriod = NewField(pSinGroup, "Period", false, FIELD_WIDTH);
  mpPhase = NewField(pSinGroup, "Phase", false, FIELD_WIDTH);
  mpNoiseU0 = NewField(pSinGroup, "NoiseU0", false, FIELD_WIDTH);
  mpNoiseU1 = NewField(pSinGroup, "NoiseU1", false, FIELD_WIDTH);
  mpDuration = NewField(pSinGroup, "Duration", false, FIELD_WIDTH);
  // With a duration of 10 s, a period of 0.04 s between samples makes about 250 of them.
  mpTrafficPeriod = NewField(pSinGroup, "TrafficPeriod", false, FIELD_WIDTH);
  mpTrafficPeriod->setToolTip("Time between two generated samples");
  auto* pSinFields = new QGridLayout;
  AddRow(pSinFields, pSinGroup, "Mean (b/s) :", mpMean);
  AddRow(pSinFields, pSinGroup, "Amplitude (b/s) :", mpAmplitude);
  AddRow(pSinFields, pSinGroup, "Period (s) :", mpPeriod);
  AddRow(pSinFields, pSinGroup, "Phase [0-2pi] :", mpPhase);
  AddRow(pSinFields, pSinGroup, "White Noise bounds (b/s) U0:", mpNoiseU0, "U1:", mpNoiseU1);
  AddRow(pSinFields, pSinGroup, "Duration (s) :", mpDuration);
  AddRow(pSinFields, pSinGroup, "Traffic period (s) :", mpTrafficPeriod);
  QPushButton* pSinGenerate = NewButton(pSinGroup, "Generate", "GenerateSinusoid");
  // For example, mean 1000000, amplitude 200000, phase 0 and both noise bounds 0 give 1200000 b/s
  // at t = 0 and 800000 b/s half a period later.
  pSinGenerate->setToolTip("amplitude x cos(2 pi t / period + phase) + mean, plus uniform noise in [U0, U1]");
  auto* pSinButtons = new QHBoxLayout;
  pSinButtons->addStretch(1);
  pSinButtons->addWidget(pSinGenerate);
  auto* pSin = new QVBoxLayout(pSinGroup);
  pSin->addLayout(pSinFields);
  // The spare height goes between the fields and the button, so Generate stays at the foot of the
  // group.
  pSin->addStretch(1);
  pSin->addLayout(pSinButtons);

  // The shape.
  auto* pShapeGroup = new QGroupBox("Shape aggregate", this);
  QPushButton* pShape = NewButton(pShapeGroup, "Traffic shape", "TrafficShape");
  pShape->setToolTip("Read the bandwidth of each shape period from a .wsh file");
  mpShapeFile = NewField(pShapeGroup, "ShapeFile", true, FIELD_WIDTH, false);
  mpShapePeriod = NewField(pShapeGroup, "ShapePeriod", false, FIELD_WIDTH);
  // A plain field instead of the shared oversampling box: here the factor is a count of repeats,
  // read as unsigned, so the negative averaging factors of the composite window do not apply.
  mpOversampling = NewField(pShapeGroup, "Oversampling", false, FIELD_WIDTH);
  mpOversampling->setToolTip("Samples generated for each shape value");
  mpShapeNoiseU0 = NewField(pShapeGroup, "ShapeNoiseU0", false, FIELD_WIDTH);
  mpShapeNoiseU1 = NewField(pShapeGroup, "ShapeNoiseU1", false, FIELD_WIDTH);
  auto* pShapeFields = new QGridLayout;
  // The file row comes first in this group and is placed by hand, because a button takes the place
  // of the label.
  const int iShapeRow = pShapeFields->rowCount();
  pShapeFields->addWidget(pShape, iShapeRow, 0);
  // Spans columns 1 to 3, so the file name gets the width that the U0 and U1 fields need further
  // down.
  pShapeFields->addWidget(mpShapeFile, iShapeRow, 1, 1, 3);
  AddRow(pShapeFields, pShapeGroup, "Shape Period (s)", mpShapePeriod);
  AddRow(pShapeFields, pShapeGroup, "Oversampling  :", mpOversampling);
  AddRow(pShapeFields, pShapeGroup, "White Noise bounds (b/s) U0:", mpShapeNoiseU0, "U1:", mpShapeNoiseU1);
  QPushButton* pShapeGenerate = NewButton(pShapeGroup, "Generate", "GenerateShaped");
  // Shape values 100 and 200 with a factor of 3 give 100, 100, 100, 200, 200, 200 before the noise
  // is added.
  pShapeGenerate->setToolTip("Each shape value repeated Oversampling times, plus uniform noise in [U0, U1]");
  auto* pShapeButtons = new QHBoxLayout;
  pShapeButtons->addStretch(1);
  pShapeButtons->addWidget(pShapeGenerate);
  auto* pShapeBox = new QVBoxLayout(pShapeGroup);
  pShapeBox->addLayout(pShapeFields);
  pShapeBox->addStretch(1);
  pShapeBox->addLayout(pShapeButtons);

  // The results of the last aggregate.
  auto* pResultGroup = new QGroupBox("Aggregate", this);
  mpPeak = NewField(pResultGroup, "Peak", true, FIELD_WIDTH);
  // Kept apart from mpMean, which is the requested mean of the sinusoid; this one shows the mean
  // of the aggregate and is not read back.
  mpMeanResult = NewField(pResultGroup, "MeanResult", true, FIELD_WIDTH);
  mpRatio = NewField(pResultGroup, "Ratio", true, FIELD_WIDTH);
  QPushButton* pFile = NewButton(pResultGroup, "Generate File", "GenerateFile");
  pFile->setToolTip("Write the last aggregate as a bandwidth trace (.wrk)");
  mpPlot = NewButton(pResultGroup, "Plot", "Plot");
  mpPlot->setToolTip("The last aggregate's rate against time with its peak and mean");
  auto* pResults = new QHBoxLayout(pResultGroup);
  // The element type comes from the first, fully typed pair; the others could not be deduced
  // alone.
  for (auto [pszLabel, pEdit] : {std::pair<const char*, QLineEdit*>{"Peak (b/s)", mpPeak},
                                 {"Mean (b/s)", mpMeanResult}, {"Ratio", mpRatio}}) {
    pResults->addWidget(new QLabel(pszLabel, pResultGroup));
    pResults->addWidget(pEdit);
    pResults->addSpacing(8);
  }
  pResults->addStretch(1);
  pResults->addWidget(pFile);
  pResults->addWidget(mpPlot);

  // The lambda names the handler that Run is to call on mDlg; with this as context, the connection
  // ends with the window.
  connect(pSinGenerate, &QPushButton::clicked, this,
          [this] { Run(mDlg, &CSyntheticAggregateDlg::OnGenerateSinusoid); });
  connect(pShape, &QPushButton::clicked, this, [this] { Run(mDlg, &CSyntheticAggregateDlg::OnTrafficShape); });
  connect(pShapeGenerate, &QPushButton::clicked, this,
          [this] { Run(mDlg, &CSyntheticAggregateDlg::OnGenerateShaped); });
  connect(pFile, &QPushButton::clicked, this, [this] { Run(mDlg, &CSyntheticAggregateDlg::OnGenerateFile); });
  connect(mpPlot, &QPushButton::clicked, this, &CSyntheticAggregateWindow::OnPlot);

  auto* pGroups = new QHBoxLayout;
  pGroups->addWidget(pSinGroup);
  pGroups->addWidget(pShapeGroup);
  auto* pLayout = new QVBoxLayout(this);
  // The input groups take the extra height and the results row keeps its own.
  pLayout->addLayout(pGroups, 1);
  pLayout->addWidget(pResultGroup);
  // Last, because it fills the widgets created above; it also sets Plot according to whether mDlg
  // holds an aggregate.
  ToWidgets();
}

// The child widgets are deleted by their parents, so no cleanup is written here.
CSyntheticAggregateWindow::~CSyntheticAggregateWindow() = default;

// Reads the sinusoid and the shape inputs alike, whichever Generate was pressed, and returns a
// single verdict for all of them. A field added to the window needs a line here and one in
// ToWidgets, or its edits are not carried through.
bool CSyntheticAggregateWindow::FromWidgets() {
  CWidgetFields fields(Prompts());
  fields.Number(mpMean, "Mean (b/s) :", mDlg.mdMean);
  fields.Number(mpAmplitude, "Amplitude (b/s) :", mDlg.mdAmplitude);
  fields.Number(mpPeriod, "Period (s) :", mDlg.mdPeriod);
  fields.Number(mpPhase, "Phase [0-2pi] :", mDlg.mdPhase);
  // Both noise rows use the same label texts, so the member passed as the last argument is what
  // tells the sinusoid's bounds from the shape's.
  fields.Number(mpNoiseU0, "White Noise bounds (b/s) U0:", mDlg.mdNoiseU0);
  fields.Number(mpNoiseU1, "U1:", mDlg.mdNoiseU1);
  fields.Number(mpDuration, "Duration (s) :", mDlg.mdDuration);
  fields.Number(mpTrafficPeriod, "Traffic period (s) :", mDlg.mdTrafficPeriod);
  fields.Number(mpShapePeriod, "Shape Period (s)", mDlg.mdShapePeriod);
  fields.Unsigned(mpOversampling, "Oversampling  :", mDlg.muOversampling);
  fields.Number(mpShapeNoiseU0, "White Noise bounds (b/s) U0:", mDlg.mdShapeNoiseU0);
  fields.Number(mpShapeNoiseU1, "U1:", mDlg.mdShapeNoiseU1);
  return fields.Accepted();
}

// The reverse of FromWidgets, plus what is only shown: the shape file, the results and the state
// of Plot. It replaces any text not yet taken over into mDlg.
void CSyntheticAggregateWindow::ToWidgets() {
  ShowNumberField(mpMean, mDlg.mdMean);
  ShowNumberField(mpAmplitude, mDlg.mdAmplitude);
  ShowNumberField(mpPeriod, mDlg.mdPeriod);
  ShowNumberField(mpPhase, mDlg.mdPhase);
  ShowNumberField(mpNoiseU0, mDlg.mdNoiseU0);
  ShowNumberField(mpNoiseU1, mDlg.mdNoiseU1);
  ShowNumberField(mpDuration, mDlg.mdDuration);
  ShowNumberField(mpTrafficPeriod, mDlg.mdTrafficPeriod);
  ShowNumberField(mpShapePeriod, mDlg.mdShapePeriod);
  mpOversampling->setText(QString::number(mDlg.muOversampling));
  ShowNumberField(mpShapeNoiseU0, mDlg.mdShapeNoiseU0);
  ShowNumberField(mpShapeNoiseU1, mDlg.mdShapeNoiseU1);
  mpShapeFile->setText(QString::fromStdString(mDlg.mstrShapeFile));
  // The field shows mstrShapeFile; hovering over it gives the whole path.
  mpShapeFile->setToolTip(QString::fromStdString(mDlg.Shape().strPath));
  ShowAggregateResults(mpPeak, mpMeanResult, mpRatio, mDlg.muPeak, mDlg.muMean, mDlg.mdRatio);
  mpPlot->setEnabled(!mDlg.Aggregate().empty());
}

// Draws from mDlg as it stands, without reading the fields first; an empty optional means there is
// nothing to open.
void CSyntheticAggregateWindow::OnPlot() {
  if (std::optional<SChart> chart = mDlg.AggregateChart()) OpenChartWindow(this, std::move(*chart));
}

// exec() returns when the window closes, and the inputs and the aggregate in mDlg end with the
// stack object.
void RunSyntheticAggregateWindow(QWidget* pParent, CPrompts* pPrompts) {
  CSyntheticAggregateWindow window(pParent, pPrompts);
  window.exec();
}

}  // namespace tarve
