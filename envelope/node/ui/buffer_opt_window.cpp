/*
 * Builds the tool window around mDlg, which does the calculations, and moves values between its
 * members and the widgets. A button click goes through RunOnce, which hands the chosen mDlg method
 * to the inherited Run and drops the click if another run is still busy. FromWidgets copies the
 * editable fields into mDlg, and ToWidgets shows inputs and results again. During long work mDlg
 * reports through mfnProgress, which ends in ShowProgress and lets the window repaint.
 */
#include "envelope/node/ui/buffer_opt_window.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "base/numbers.h"
#include "base/ui/colour_label.h"
#include "base/ui/fields.h"

namespace tarve {
namespace {

constexpr const char* TITLE = "Buffer optimisation in the nodes";

// Makes one white-on-blue section heading. The label belongs to pParent, so the caller only has to
// place it in a layout.
CColourLabel* NewHeading(QWidget* pParent, const char* pszText) {
  auto* pLabel = new CColourLabel(pszText, pParent);
  pLabel->SetTextColour(QColor(255, 255, 255));
  pLabel->SetBackgroundColour(QColor(0, 64, 128));
  pLabel->setAlignment(Qt::AlignCenter);
  pLabel->setMargin(3);
  // The label's font cannot be changed in place, so a copy is made bold and set back.
  QFont font = pLabel->font();
  font.setBold(true);
  pLabel->setFont(font);
  return pLabel;
}

// Lets the table rows pass a composed name such as "Sigma3". The temporary string lives until the
// call has returned, so its c_str() stays valid throughout.
QLineEdit* NewNamedField(QWidget* pParent, const std::string& strName, bool bReadOnly, int iWidth) {
  return NewField(pParent, strName.c_str(), bReadOnly, iWidth);
}

}  // namespace

// Creates the panels first, then places them under their headings, and only then fills them from
// mDlg. With bReadTypes false the traffic files are not read, and the window shows the values mDlg
// already holds.
CBufferOptWindow::CBufferOptWindow(QWidget* pParent, CPrompts* pPrompts, bool bReadTypes)
    : CToolWindow(pParent, pPrompts, TITLE, "BufferOpt") {

  // Traffic information.
  auto* pTraffic = new QWidget(this);
  auto* pGrid = new QGridLayout(pTraffic);
  pGrid->setContentsMargins(0, 0, 0, 0);
  // One text for each of the eight grid columns; the first two are empty because they stand over
  // the row number and the Load button.
  const char* const HEADERS[] = {"", "", "Traffic Name", "N\u00ba", "sigma (bits)", "R (b/s)", "Peak (b/s)", "Ton (s)"};
  for (int c = 0; c < 8; ++c) pGrid->addWidget(new QLabel(HEADERS[c], pTraffic), 0, c, Qt::AlignCenter);
  for (size_t j = 0; j < BUFFER_TYPES; ++j) {
    // Row 0 holds the headers, so type j sits in row j + 1, and its widgets carry the same
    // one-based number: j = 2 gives row 3 and "Load3".
    const int r = static_cast<int>(j) + 1;
    const std::string strRow = std::to_string(j + 1);
    pGrid->addWidget(new QLabel(QString::fromStdString(strRow), pTraffic), r, 0);
    auto* pLoad = NewButton(pTraffic, "Load", ("Load" + strRow).c_str());
    // j is captured by value because the loop variable is gone by the time the button is clicked.
    // "Load3" therefore calls OnLoad with the zero-based index 2.
    connect(pLoad, &QPushButton::clicked, this, [this, j] { RunOnce([this, j] { mDlg.OnLoad(j, Prompts()); }); });
    pGrid->addWidget(pLoad, r, 1);
    mpName[j] = NewNamedField(pTraffic, "Name" + strRow, true, 130);
    mpName[j]->setAlignment(Qt::AlignLeft);
    mpN[j] = NewNamedField(pTraffic, "N" + strRow, false, 50);
    mpSigma[j] = NewNamedField(pTraffic, "Sigma" + strRow, true, 100);
    mpR[j] = NewNamedField(pTraffic, "R" + strRow, true, 100);
    mpPeak[j] = NewNamedField(pTraffic, "Peak" + strRow, true, 100);
    mpTon[j] = NewNamedField(pTraffic, "Ton" + strRow, true, 100);
    // The order must follow HEADERS from its third entry on: the name goes to column 2 and Ton,
    // the sixth, to column 7.
    QLineEdit* const fields[] = {mpName[j], mpN[j], mpSigma[j], mpR[j], mpPeak[j], mpTon[j]};
    for (int c = 0; c < 6; ++c) pGrid->addWidget(fields[c], r, c + 2);
  }
  // The row number is fixed: the types fill rows 1 to 5, the totals row 6 and the button row 7. A
  // larger BUFFER_TYPES would run into these rows unless they move too.
  pGrid->addWidget(new QLabel("Total :", pTraffic), 6, 2, Qt::AlignRight);
  mpTotalSigma = NewField(pTraffic, "TotalSigma", true, 100);
  mpTotalR = NewField(pTraffic, "TotalR", true, 100);
  mpTotalPeak = NewField(pTraffic, "TotalPeak", true, 100);
  // Columns 4 to 6 put the totals under sigma, R and Peak; Ton gets no total.
  pGrid->addWidget(mpTotalSigma, 6, 4);
  pGrid->addWidget(mpTotalR, 6, 5);
  pGrid->addWidget(mpTotalPeak, 6, 6);
  auto* pCalculate = NewButton(pTraffic, "Calculate b,r,Ton", "CalculateBRTon");
  connect(pCalculate, &QPushButton::clicked, this, [this] { RunOnce([this] { mDlg.OnCalculate(Prompts()); }); });
  pGrid->addWidget(pCalculate, 7, 5, 1, 3);

  // Node parameters.
  auto* pNode = new QWidget(this);
  auto* pNodeForm = new QFormLayout(pNode);
  mpBandwidth = NewField(pNode, "LinkBandwidth");
  mpMTU = NewField(pNode, "MTU");
  mpM = NewField(pNode, "M");
  mpNodes = NewField(pNode, "Nodes");
  // Ctot and Dtot are results: they are read-only here and FromWidgets does not read them back.
  mpCtot = NewField(pNode, "Ctot", true);
  mpDtot = NewField(pNode, "Dtot", true);
  auto* pCtotDtot = NewButton(pNode, "Calculate Ctot and Dtot -->", "CalculateCtotDtot");
  connect(pCtotDtot, &QPushButton::clicked, this, [this] { RunOnce([this] { mDlg.OnCalculateCtotDtot(Prompts()); }); });
  pNodeForm->addRow("Link Bandwidth (bps):", mpBandwidth);
  pNodeForm->addRow("MTU (bits):", mpMTU);
  pNodeForm->addRow("M (bits):", mpM);
  pNodeForm->addRow("Nodes :", mpNodes);
  pNodeForm->addRow(pCtotDtot);
  pNodeForm->addRow("Ctot :", mpCtot);
  pNodeForm->addRow("Dtot :", mpDtot);

  // Optimisation.
  auto* pOpt = new QWidget(this);
  auto* pOptLayout = new QVBoxLayout(pOpt);
  // Created without a parent; addLayout further down hands it over to pOptLayout.
  auto* pOptForm = new QFormLayout;
  mpD = NewField(pOpt, "D");
  mpC = NewField(pOpt, "C");
  mpEP = NewField(pOpt, "EP", true);
  mpPresti = NewField(pOpt, "Presti", true);
  auto* pOptimise = NewButton(pOpt, "Optimise ->", "Optimise");
  connect(pOptimise, &QPushButton::clicked, this, [this] { RunOnce([this] { mDlg.OnOptimise(Prompts()); }); });
  pOptForm->addRow("D (s) :", mpD);
  pOptForm->addRow("C (bps) :", mpC);
  pOptForm->addRow(pOptimise);
  pOptForm->addRow("EP :", mpEP);
  pOptForm->addRow("Le Presti :", mpPresti);
  pOptLayout->addLayout(pOptForm);
  auto* pFileGroup = new QGroupBox("Calculate file for : B = f(C)", pOpt);
  auto* pFileForm = new QFormLayout(pFileGroup);
  // Editable, but the logic writes it as well: after an optimisation it can show the total R,
  // replacing what the user typed.
  mpC0 = NewField(pFileGroup, "C0");
  mpC1 = NewField(pFileGroup, "C1");
  mpIncC = NewField(pFileGroup, "IncC");
  mpLineFormat = NewCheck(pFileGroup, "In line format", "LineFormat");
  mpRecalculate = NewCheck(pFileGroup, "Recalcute Ctot,Dtot", "Recalculate");
  mpIncludeSimulation = NewCheck(pFileGroup, "Include simulation", "IncludeSimulation");
  auto* pGenerate = NewButton(pFileGroup, "Generate file...", "GenerateFile");
  connect(pGenerate, &QPushButton::clicked, this, [this] { RunOnce([this] { mDlg.OnGenerateFile(Prompts()); }); });
  pFileForm->addRow("C0 :", mpC0);
  pFileForm->addRow("C1 :", mpC1);
  pFileForm->addRow("C increment:", mpIncC);
  pFileForm->addRow(mpLineFormat);
  pFileForm->addRow(mpRecalculate);
  pFileForm->addRow(mpIncludeSimulation);
  pFileForm->addRow(pGenerate);
  pOptLayout->addWidget(pFileGroup);

  // Simulation.
  auto* pSim = new QWidget(this);
  auto* pSimForm = new QFormLayout(pSim);
  mpIterations = NewField(pSim, "Iterations");
  mpMax = NewField(pSim, "Max", true);
  mpMean = NewField(pSim, "Mean", true);
  auto* pSimulate = NewButton(pSim, "Buffer Simulation ->", "BufferSimulation");
  connect(pSimulate, &QPushButton::clicked, this, [this] { RunOnce([this] { mDlg.OnSimulate(Prompts()); }); });
  pSimForm->addRow("Iterations :", mpIterations);
  pSimForm->addRow(pSimulate);
  pSimForm->addRow("Max(bps):", mpMax);
  pSimForm->addRow("Mean(bps):", mpMean);
  // Empty until ShowProgress writes to it; RunOnce clears it again when a run ends.
  mpProgress = new QLabel(pSim);
  mpProgress->setObjectName("Progress");
  pSimForm->addRow(mpProgress);

  auto* pLayout = new QGridLayout(this);
  pLayout->addWidget(NewHeading(this, "TRAFFIC INFORMATION"), 0, 0, 1, 3);
  pLayout->addWidget(pTraffic, 1, 0, 1, 3);
  pLayout->addWidget(NewHeading(this, "NETWORK NODE PARAMETERS"), 2, 0);
  pLayout->addWidget(NewHeading(this, "OPTIMISATION"), 2, 1);
  pLayout->addWidget(NewHeading(this, "SIMULATION"), 2, 2);
  // The top alignment keeps a short panel directly under its heading instead of stretching it to
  // the height of the tallest one.
  pLayout->addWidget(pNode, 3, 0, Qt::AlignTop);
  pLayout->addWidget(pOpt, 3, 1, Qt::AlignTop);
  pLayout->addWidget(pSim, 3, 2, Qt::AlignTop);

  // Set only now because ShowProgress writes to mpProgress, which has to exist before the logic
  // can report anything.
  mDlg.mfnProgress = [this](const std::string& strText) { ShowProgress(strText); };
  // Shows the initial values even when no files are read. The second call below is needed because
  // ReadAllTypes runs here without RunOnce, so nothing else would refresh the fields.
  ToWidgets();
  if (bReadTypes) {
    mDlg.ReadAllTypes(Prompts());
    ToWidgets();
  }
}

CBufferOptWindow::~CBufferOptWindow() = default;

void CBufferOptWindow::ShowProgress(const std::string& strText) {
  // Long work runs under the wait cursor; the window repaints and says how far it is. User
  // input waits until the work is done, so no button can start a second run meanwhile.
  mpProgress->setText(QString::fromStdString(strText));
  // Paint and timer events are still handled here, in the middle of a calculation, so code they
  // reach can find mDlg half updated.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Wraps a button's work so that it cannot be entered again from the events that ShowProgress
// processes. A call that arrives while mbBusy is set is dropped, not queued. The flag is raised
// inside the function given to Run, so it stays false if Run does not call that function.
void CBufferOptWindow::RunOnce(const std::function<void()>& fnMethod) {
  if (mbBusy) return;
  Run([&] {
    mbBusy = true;
    fnMethod();
    // Removes the last progress text, which would otherwise remain after the work is done.
    mpProgress->clear();
    mbBusy = false;
  });
}

// Copies the inputs into mDlg and returns whether the fields were accepted. The answer comes only
// at the end, and the check boxes are stored in either case, so a false result does not mean that
// mDlg is unchanged. Results such as R or Ton are not read back, so the rounding of their display
// never reaches the logic.
bool CBufferOptWindow::FromWidgets() {
  CWidgetFields fields(Prompts());
  for (size_t j = 0; j < BUFFER_TYPES; ++j) {
    const std::string strLabel = "N\u00ba " + std::to_string(j + 1);
    fields.Unsigned(mpN[j], strLabel.c_str(), mDlg.muN[j]);
  }
  fields.Unsigned(mpBandwidth, "Link Bandwidth (bps):", mDlg.muLinkBandwidth);
  fields.Unsigned(mpMTU, "MTU (bits):", mDlg.muMTU);
  fields.Unsigned(mpM, "M (bits):", mDlg.muM);
  fields.Unsigned(mpNodes, "Nodes :", mDlg.muNodes);
  fields.Number(mpD, "D (s) :", mDlg.mdD);
  fields.Unsigned(mpC, "C (bps) :", mDlg.muC);
  fields.Unsigned(mpC0, "C0 :", mDlg.muC0);
  fields.Unsigned(mpC1, "C1 :", mDlg.muC1);
  fields.Unsigned(mpIncC, "C increment:", mDlg.muIncC);
  mDlg.mbLineFormat = mpLineFormat->isChecked();
  mDlg.mbRecalculate = mpRecalculate->isChecked();
  mDlg.mbIncludeSimulation = mpIncludeSimulation->isChecked();
  fields.Unsigned(mpIterations, "Iterations :", mDlg.muIterations);
  return fields.Accepted();
}

// Overwrites every field from mDlg, inputs included, so text that FromWidgets has not yet taken
// over is lost.
void CBufferOptWindow::ToWidgets() {
  for (size_t j = 0; j < BUFFER_TYPES; ++j) {
    mpName[j]->setText(QString::fromStdString(mDlg.DisplayName(j)));
    // The field shows only the short name, such as "soccer.vpd" for "data/soccer.vpd"; the tooltip
    // gives the full path.
    mpName[j]->setToolTip(QString::fromStdString(mDlg.mstrPath[j]));
    ShowNumberField(mpN[j], mDlg.muN[j]);
    ShowNumberField(mpSigma[j], mDlg.muSigma[j]);
    ShowNumberField(mpR[j], mDlg.muR[j]);
    ShowNumberField(mpPeak[j], mDlg.muPeak[j]);
    // Ton to the microsecond: the log and the file carry its ten decimals.
    mpTon[j]->setText(QString::number(mDlg.mdTon[j], 'f', 6));
  }
  ShowNumberField(mpTotalSigma, mDlg.muTotalSigma);
  ShowNumberField(mpTotalR, mDlg.muTotalR);
  ShowNumberField(mpTotalPeak, mDlg.muTotalPeak);
  ShowNumberField(mpBandwidth, mDlg.muLinkBandwidth);
  ShowNumberField(mpMTU, mDlg.muMTU);
  ShowNumberField(mpM, mDlg.muM);
  ShowNumberField(mpNodes, mDlg.muNodes);
  ShowNumberField(mpCtot, mDlg.mdCtot);
  ShowNumberField(mpDtot, mDlg.mdDtot);
  ShowNumberField(mpD, mDlg.mdD);
  ShowNumberField(mpC, mDlg.muC);
  ShowNumberField(mpEP, mDlg.muEP);
  ShowNumberField(mpPresti, mDlg.muPresti);
  ShowNumberField(mpC0, mDlg.muC0);
  ShowNumberField(mpC1, mDlg.muC1);
  ShowNumberField(mpIncC, mDlg.muIncC);
  // No signal of these check boxes is connected in this window's code, so setting them here starts
  // no work.
  mpLineFormat->setChecked(mDlg.mbLineFormat);
  mpRecalculate->setChecked(mDlg.mbRecalculate);
  mpIncludeSimulation->setChecked(mDlg.mbIncludeSimulation);
  ShowNumberField(mpIterations, mDlg.muIterations);
  ShowNumberField(mpMax, mDlg.mdMax);
  ShowNumberField(mpMean, mDlg.mdMean);
}

// Opens the window without blocking the caller. The default files are read in the constructor, so
// messages about unreadable ones come before the window is shown.
QWidget* OpenBufferOptWindow(QWidget* pParent, CPrompts* pPrompts) {
  auto* pWindow = new CBufferOptWindow(pParent, pPrompts);
  // The window deletes itself when it is closed, so the returned pointer must not be used after
  // that.
  pWindow->setAttribute(Qt::WA_DeleteOnClose);
  pWindow->setModal(false);
  pWindow->show();
  return pWindow;
}

}  // namespace tarve
