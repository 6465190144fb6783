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
#include "base/ui/help_launcher.h"
#include "base/ui/qt_prompts.h"
#include "envelope/tool_charts.h"

namespace tarve {

namespace {

constexpr const char* TITLE = "Sigma(rho) utilities";

}  // namespace

CSigmaRhoWindow::CSigmaRhoWindow(QWidget* pParent, TracePtr pTrace, CPrompts* pPrompts)
    : QWidget(pParent, Qt::Window), mDlg(std::move(pTrace)), mpPrompts(pPrompts) {
  setAttribute(Qt::WA_DeleteOnClose);
  if (!mpPrompts) {
    mpOwnPrompts = std::make_unique<CQtPrompts>(this);
    mpPrompts = mpOwnPrompts.get();
  }
  setWindowTitle(TITLE);
  setObjectName("SigmaRho");

  auto* pSigmaGroup = new QGroupBox("Get sigma (buffer) for a given drain rate rho", this);
  mpSigmaRho = NewField(pSigmaGroup, "SigmaRho", false);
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

  connect(pGetSigma, &QPushButton::clicked, this, &CSigmaRhoWindow::OnGetSigma);
  connect(pGetRho, &QPushButton::clicked, this, &CSigmaRhoWindow::OnGetRho);
  connect(pGenerate, &QPushButton::clicked, this, &CSigmaRhoWindow::OnGenerate);
  connect(pPlot, &QPushButton::clicked, this, &CSigmaRhoWindow::OnPlot);
  InstallHelpKey(this, TITLE);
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

bool CSigmaRhoWindow::FromWidgets() {
  CWidgetFields fields(*mpPrompts);
  fields.Number(mpSigmaRho, "rho (b/s):", mDlg.mdSigmaRho);
  fields.Number(mpRhoSigma, "sigma (bits) :", mDlg.mdRhoSigma);
  fields.Number(mpFileRho, "Rho (b/s):", mDlg.mdFileRho);
  mDlg.mbInALine = mpInALine->isChecked();
  return fields.Accepted();
}

void CSigmaRhoWindow::OnGetSigma() {
  if (!FromWidgets()) return;
  mDlg.OnGetSigma(*mpPrompts);
  ToWidgets();
}

void CSigmaRhoWindow::OnGetRho() {
  if (!FromWidgets()) return;
  mDlg.OnGetRho(*mpPrompts);
  ToWidgets();
}

void CSigmaRhoWindow::OnGenerate() {
  if (!FromWidgets()) return;
  mDlg.OnGenerate(*mpPrompts);
  ToWidgets();
}

QWidget* OpenSigmaRhoWindow(QWidget* pParent, TracePtr pTrace, CPrompts* pPrompts) {
  auto* pWindow = new CSigmaRhoWindow(pParent, std::move(pTrace), pPrompts);
  pWindow->show();
  return pWindow;
}

void CSigmaRhoWindow::OnPlot() {
  if (!FromWidgets()) return;
  const CTrace& trace = mDlg.Trace();
  // The marked point is the last "Get sigma -->" (its sigma is 0 before the first one).
  const bool bMark = mDlg.mdSigma > 0.0;
  OpenChartWindow(this, SigmaTraceCurveChart(trace.mpdSamples, trace.mdInterval, 0.0, trace.mdPeak, 200, bMark,
                                             mDlg.mdSigmaRho, mDlg.mdSigma));
}

}  // namespace tarve
