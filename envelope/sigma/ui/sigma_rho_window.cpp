/*
 * Lays out three independent groups over mDlg: sigma for a rate, the rate for a sigma, and a
 * buffer file or plot. The groups share no field, so the rate typed in one does not change the
 * rate of another. Get and Generate pass a handler of mDlg to Run, and Plot goes through OnPlot.
 * OpenSigmaRhoWindow creates the window on the heap and shows it without blocking, after which the
 * window owns its own lifetime.
 */
#include "envelope/sigma/ui/sigma_rho_window.h"

#include <cmath>
#include <utility>

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/ui/chart_window.h"
#include "base/ui/fields.h"

namespace tarve {

namespace {

constexpr const char* TITLE = "Sigma(rho) utilities";

}  // namespace

CSigmaRhoWindow::CSigmaRhoWindow(QWidget* pParent, TracePtr pTrace, CPrompts* pPrompts)
    : CToolWindow(pParent, pPrompts, TITLE, "SigmaRho"), mDlg(std::move(pTrace)) {
  // Closing the window deletes it, so an instance that gets closed has to come from new, as in
  // OpenSigmaRhoWindow. One on the stack would be destroyed twice.
  setAttribute(Qt::WA_DeleteOnClose);

  auto* pSigmaGroup = new QGroupBox("Get sigma (buffer) for a given drain rate rho", this);
  mpSigmaRho = NewField(pSigmaGroup, "SigmaRho", false);
  // The two result fields, Sigma here and Rho below, are created with true. The fields created
  // with false are the ones FromWidgets reads.
  mpSigma = NewField(pSigmaGroup, "Sigma", true);
  auto* pGetSigma = new QPushButton("Get sigma -->", pSigmaGroup);
  pGetSigma->setObjectName("GetSigma");
  auto* pSigmaLayout = new QHBoxLayout(pSigmaGroup);
  auto* pSigmaIn = new QFormLayout;
  pSigmaIn->addRow(new QLabel("rho (b/s):", pSigmaGroup), mpSigmaRho);
  auto* pSigmaOut = new QFormLayout;
  pSigmaOut->addRow(new QLabel("sigma (bits) :", pSigmaGroup), mpSigma);
  pSigmaLayout->addLayout(pSigmaIn);
  pSigmaLayout->addWidget(pGetSigma);
  pSigmaLayout->addLayout(pSigmaOut);

  auto* pRhoGroup = new QGroupBox("Get r (drain rate) for a given b (iteratively)", this);
  mpRhoSigma = NewField(pRhoGroup, "RhoSigma", false);
  mpRho = NewField(pRhoGroup, "Rho", true);
  auto* pGetRho = new QPushButton("Get Rho -->", pRhoGroup);
  pGetRho->setObjectName("GetRho");
  auto* pRhoLayout = new QHBoxLayout(pRhoGroup);
  auto* pRhoIn = new QFormLayout;
  pRhoIn->addRow(new QLabel("sigma (bits) :", pRhoGroup), mpRhoSigma);
  auto* pRhoOut = new QFormLayout;
  pRhoOut->addRow(new QLabel("rho (b/s):", pRhoGroup), mpRho);
  pRhoLayout->addLayout(pRhoIn);
  pRhoLayout->addWidget(pGetRho);
  pRhoLayout->addLayout(pRhoOut);

  auto* pFileGroup = new QGroupBox("Generate a file with the buffer size depending on time.", this);
  mpFileRho = NewField(pFileGroup, "FileRho", false);
  auto* pGenerate = new QPushButton("Generate", pFileGroup);
  pGenerate->setObjectName("Generate");
  mpInALine = new QCheckBox("In a line", pFileGroup);
  mpInALine->setObjectName("InALine");
  auto* pFileLayout = new QHBoxLayout(pFileGroup);
  auto* pFileForm = new QFormLayout;
  pFileForm->addRow(new QLabel("Rho (b/s):", pFileGroup), mpFileRho);
  pFileLayout->addLayout(pFileForm);
  pFileLayout->addWidget(pGenerate);
  pFileLayout->addWidget(mpInALine);
  auto* pPlot = new QPushButton("Plot", pFileGroup);
  pPlot->setObjectName("Plot");
  pPlot->setToolTip("sigma(rho) of the trace from 0 to its peak rate, with the last \"Get sigma -->\" marked");
  pFileLayout->addWidget(pPlot);

  auto* pLayout = new QVBoxLayout(this);
  pLayout->addWidget(pSigmaGroup);
  pLayout->addWidget(pRhoGroup);
  pLayout->addWidget(pFileGroup);

  connect(pGetSigma, &QPushButton::clicked, this, [this] { Run(mDlg, &CSigmaRhoDlg::OnGetSigma); });
  connect(pGetRho, &QPushButton::clicked, this, [this] { Run(mDlg, &CSigmaRhoDlg::OnGetRho); });
  connect(pGenerate, &QPushButton::clicked, this, [this] { Run(mDlg, &CSigmaRhoDlg::OnGenerate); });
  connect(pPlot, &QPushButton::clicked, this, &CSigmaRhoWindow::OnPlot);
  // Shows the starting values of mDlg. It comes last because ToWidgets uses the five fields and
  // the check box, which are null before they are created above.
  ToWidgets();
}

CSigmaRhoWindow::~CSigmaRhoWindow() = default;

void CSigmaRhoWindow::ToWidgets() {
  ShowNumberField(mpSigmaRho, mDlg.mdSigmaRho);
  ShowNumberField(mpSigma, mDlg.mdSigma);
  ShowNumberField(mpRhoSigma, mDlg.mdRhoSigma);
  ShowNumberField(mpRho, mDlg.mdRho);
  ShowNumberField(mpFileRho, mDlg.mdFileRho);
  mpInALine->setChecked(mDlg.mbInALine);
}

// Reads the three inputs and the check box but not mdSigma and mdRho, which are results that the
// handlers of mDlg set. Reading them back would replace the computed value by its displayed text.
bool CSigmaRhoWindow::FromWidgets() {
  CWidgetFields fields(Prompts());
  fields.Number(mpSigmaRho, "rho (b/s):", mDlg.mdSigmaRho);
  fields.Number(mpRhoSigma, "sigma (bits) :", mDlg.mdRhoSigma);
  fields.Number(mpFileRho, "Rho (b/s):", mDlg.mdFileRho);
  mDlg.mbInALine = mpInALine->isChecked();
  return fields.Accepted();
}

// The returned pointer dangles once the window has been closed, so a caller that keeps it has to
// track the deletion, for instance with a QPointer.
QWidget* OpenSigmaRhoWindow(QWidget* pParent, TracePtr pTrace, CPrompts* pPrompts) {
  auto* pWindow = new CSigmaRhoWindow(pParent, std::move(pTrace), pPrompts);
  pWindow->show();
  return pWindow;
}

// Reads all the inputs first, so a number that is not accepted in one group also keeps the chart
// from opening. Results are not written back to the fields here, as plotting computes none that
// they show.
void CSigmaRhoWindow::OnPlot() {
  if (FromWidgets()) OpenChartWindow(this, mDlg.OnPlot());
}

}  // namespace tarve
