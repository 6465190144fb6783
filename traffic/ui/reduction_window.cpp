/*
 * Lets the user enter a reduction percentage, apply it, and then write or plot the result. mDlg
 * works on the traffic bar it was given and keeps both the entries and the reduced statistics;
 * this window only moves values to and from it. FromWidgets reads the percentage and the check
 * box, and ToWidgets shows everything, leaving four of the statistics blank until a reduction
 * exists. Reducing and writing go through the inherited Run, plotting through OnPlot.
 */
#include "traffic/ui/reduction_window.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/ui/chart_window.h"
#include "base/ui/fields.h"

namespace tarve {
namespace {

constexpr const char* TITLE = "Traffic reduction";

}  // namespace

CTrafficReductionWindow::CTrafficReductionWindow(QWidget* pParent, const CTrafficBar& bar, CPrompts* pPrompts)
    : CToolWindow(pParent, pPrompts, TITLE, "TrafficReduction"), mDlg(bar) {
  mpReduction = new QLineEdit(this);
  mpReduction->setObjectName("Reduction");
  // These five fields are results: ToWidgets fills them and FromWidgets ignores them.
  mpMaxFrame = NewField(this, "MaxFrame", true, 200, false);
  mpMeanFrame = NewField(this, "MeanFrame", true, 200, false);
  mpPeakRate = NewField(this, "PeakRate", true, 200, false);
  mpMeanRate = NewField(this, "MeanRate", true, 200, false);
  mpBurstRate = NewField(this, "BurstRate", true, 200, false);
  mpInALine = new QCheckBox("In a line", this);
  mpInALine->setObjectName("InALine");
  mpReduce = new QPushButton("&Reduce", this);
  mpReduce->setObjectName("Reduce");
  mpReduce->setDefault(true);
  mpWriteToFile = new QPushButton("&Write to file", this);
  mpWriteToFile->setObjectName("WriteToFile");
  mpWriteToFile->setAutoDefault(false);
  mpPlot = new QPushButton("Plot", this);
  mpPlot->setObjectName("Plot");
  mpPlot->setAutoDefault(false);

  auto* pReductionRow = new QHBoxLayout;
  pReductionRow->addWidget(new QLabel("Reduction =", this));
  pReductionRow->addWidget(mpReduction);
  pReductionRow->addWidget(new QLabel("%", this));
  pReductionRow->addStretch();

  auto* pGroup = new QGroupBox("Reduced Traffic Info", this);
  // Constructing the form with pGroup installs it inside the group box, so the outer layout below
  // adds the group and not the form.
  auto* pForm = new QFormLayout(pGroup);
  pForm->addRow("Max. frame (bits)  =", mpMaxFrame);
  pForm->addRow("Mean frame (bits) =", mpMeanFrame);
  pForm->addRow("Peak rate (b/s) =", mpPeakRate);
  pForm->addRow("Mean Rate (b/s) =", mpMeanRate);
  pForm->addRow("Burst rate =", mpBurstRate);

  auto* pButtons = new QHBoxLayout;
  pButtons->addWidget(mpInALine);
  pButtons->addStretch();
  pButtons->addWidget(mpReduce);
  pButtons->addWidget(mpWriteToFile);
  pButtons->addWidget(mpPlot);

  auto* pLayout = new QVBoxLayout(this);
  pLayout->addLayout(pReductionRow);
  pLayout->addWidget(pGroup);
  pLayout->addLayout(pButtons);

  connect(mpReduce, &QPushButton::clicked, this, [this] { Run(mDlg, &CTrafficReductionDlg::OnReduce); });
  connect(mpWriteToFile, &QPushButton::clicked, this, [this] { Run(mDlg, &CTrafficReductionDlg::OnWriteToFile); });
  connect(mpPlot, &QPushButton::clicked, this, &CTrafficReductionWindow::OnPlot);
  // Needs every widget to exist, and brings the window to its first state: blank frame and rate
  // fields and a disabled plot button.
  ToWidgets();
}

CTrafficReductionWindow::~CTrafficReductionWindow() = default;

void CTrafficReductionWindow::ToWidgets() {
  // FromWidgets parses this text again, so digits dropped here would be lost from mdReduction:
  // with the default six, 33.3333333 would come back as 33.3333.
  mpReduction->setText(QString::number(mDlg.mdReduction, 'g', 15));
  // Before a reduction the numbers in mDlg are no result, and showing them could be mistaken for
  // one, so the fields get empty strings instead.
  const bool bShown = mDlg.HasReduced();
  mpMaxFrame->setText(bShown ? QString::number(mDlg.muMaxFrame) : QString());
  mpMeanFrame->setText(bShown ? QString::number(mDlg.muMeanFrame) : QString());
  mpPeakRate->setText(bShown ? QString::number(mDlg.muPeakRate) : QString());
  mpMeanRate->setText(bShown ? QString::number(mDlg.muMeanRate) : QString());
  // Not guarded by bShown: the text is whatever mDlg gives for its present state.
  mpBurstRate->setText(QString::fromStdString(mDlg.BurstRateText()));
  mpInALine->setChecked(mDlg.mbInALine);
  mpPlot->setEnabled(bShown);  // nothing to compare before the first "&Reduce"
}

bool CTrafficReductionWindow::FromWidgets() {
  CWidgetFields fields(Prompts());
  fields.Number(mpReduction, "Reduction =", mDlg.mdReduction);
  mDlg.mbInALine = mpInALine->isChecked();
  return fields.Accepted();
}

// Draws from the state of mDlg without reading the widgets, so a percentage typed but not yet
// applied does not change mDlg here.
void CTrafficReductionWindow::OnPlot() {
  if (std::optional<SChart> chart = mDlg.OnPlot()) OpenChartWindow(this, std::move(*chart));
}

QWidget* OpenReductionWindow(QWidget* pParent, const CTrafficBar& bar, CPrompts* pPrompts) {
  auto* pWindow = new CTrafficReductionWindow(pParent, bar, pPrompts);
  pWindow->setAttribute(Qt::WA_DeleteOnClose);
  pWindow->show();
  return pWindow;
}

}  // namespace tarve
