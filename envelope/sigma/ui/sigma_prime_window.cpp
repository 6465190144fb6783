/*
 * Builds a form of two groups over mDlg, the CSigmaPrimeDlg that holds the numbers and does the
 * computing. ToWidgets copies the members of mDlg into the fields and FromWidgets reads them back,
 * so the two have to cover the same members. The Get and Generate buttons pass a handler of mDlg
 * to Run, while Plot reads the fields itself and hands the result to a chart window.
 * RunSigmaPrimeWindow sets the input file before it starts the modal loop.
 */
#include "envelope/sigma/ui/sigma_prime_window.h"

#include <cmath>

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

constexpr const char* TITLE = "Sigma'(rho) utilities";

}  // namespace

CSigmaPrimeWindow::CSigmaPrimeWindow(QWidget* pParent, const CEnvelopePoints& ep, const std::string& strBaseName,
                                     CPrompts* pPrompts)
    : CToolWindow(pParent, pPrompts, TITLE, "SigmaPrime"), mDlg(ep, strBaseName) {
  auto* pFunction = new QGroupBox("Function Sigma'(rho): Calculus of Sigma (bucket) given rho", this);
  // Rho and Sigma are both created with false and both read by FromWidgets, because each is the
  // input of one button and the result of the other.
  mpRho = NewField(pFunction, "Rho", false);
  mpSigma = NewField(pFunction, "Sigma", false);
  auto* pGetSigma = new QPushButton("Get sigma -->", pFunction);
  // The object names are what the tests look the buttons up by, so a renamed one breaks them even
  // though the visible text is unchanged.
  pGetSigma->setObjectName("GetSigma");
  auto* pGetRho = new QPushButton("<- Get Rho", pFunction);
  pGetRho->setObjectName("GetRho");
  auto* pFunctionLayout = new QHBoxLayout(pFunction);
  auto* pRhoForm = new QFormLayout;
  pRhoForm->addRow(new QLabel("Rho (b/s):", pFunction), mpRho);
  auto* pButtons = new QVBoxLayout;
  pButtons->addWidget(pGetSigma);
  pButtons->addWidget(pGetRho);
  auto* pSigmaForm = new QFormLayout;
  pSigmaForm->addRow(new QLabel("Sigma (bits):", pFunction), mpSigma);
  pFunctionLayout->addLayout(pRhoForm);
  pFunctionLayout->addLayout(pButtons);
  pFunctionLayout->addLayout(pSigmaForm);

  auto* pFile = new QGroupBox("Generate file for function Sigma(rho)", this);
  mpRho0 = NewField(pFile, "Rho0", false);
  mpRho1 = NewField(pFile, "Rho1", false);
  mpIncRho = NewField(pFile, "IncRho", false);
  auto* pGenerate = new QPushButton("Generate...", pFile);
  pGenerate->setObjectName("Generate");
  auto* pPlot = new QPushButton("Plot", pFile);
  pPlot->setObjectName("Plot");
  mpLineFormat = new QCheckBox("Line format generation", pFile);
  mpLineFormat->setObjectName("LineFormat");
  auto* pFileForm = new QFormLayout;
  pFileForm->addRow(new QLabel("Rho0 :", pFile), mpRho0);
  pFileForm->addRow(new QLabel("Rho1 :", pFile), mpRho1);
  pFileForm->addRow(new QLabel("Inc Rho :", pFile), mpIncRho);
  auto* pFileButtons = new QVBoxLayout;
  pFileButtons->addWidget(pGenerate);
  pFileButtons->addWidget(mpLineFormat);
  pFileButtons->addWidget(pPlot);
  pFileButtons->addStretch();
  auto* pFileLayout = new QHBoxLayout(pFile);
  pFileLayout->addLayout(pFileForm);
  pFileLayout->addLayout(pFileButtons);

  auto* pLayout = new QVBoxLayout(this);
  pLayout->addWidget(pFunction);
  pLayout->addWidget(pFile);

  connect(pGetSigma, &QPushButton::clicked, this, [this] { Run(mDlg, &CSigmaPrimeDlg::OnGetSigma); });
  connect(pGetRho, &QPushButton::clicked, this, [this] { Run(mDlg, &CSigmaPrimeDlg::OnGetRho); });
  connect(pGenerate, &QPushButton::clicked, this, [this] { Run(mDlg, &CSigmaPrimeDlg::OnGenerate); });
  connect(pPlot, &QPushButton::clicked, this, &CSigmaPrimeWindow::OnPlot);
  // Has to come after the fields and the check box are created, since their pointers are null
  // until then.
  ToWidgets();
}

CSigmaPrimeWindow::~CSigmaPrimeWindow() = default;

void CSigmaPrimeWindow::ToWidgets() {
  ShowNumberField(mpRho, mDlg.mdRho);
  ShowNumberField(mpSigma, mDlg.mdSigma);
  ShowNumberField(mpRho0, mDlg.mdRho0);
  ShowNumberField(mpRho1, mDlg.mdRho1);
  ShowNumberField(mpIncRho, mDlg.mdIncRho);
  mpLineFormat->setChecked(mDlg.mbLineFormat);
}

bool CSigmaPrimeWindow::FromWidgets() {
  // The texts repeat the form labels set in the constructor, so a changed label has to be changed
  // here too. Accepted() is asked once, after the last read, and the check box is copied even when
  // a number was not accepted.
  CWidgetFields fields(Prompts());
  fields.Number(mpRho, "Rho (b/s):", mDlg.mdRho);
  fields.Number(mpSigma, "Sigma (bits):", mDlg.mdSigma);
  fields.Number(mpRho0, "Rho0 :", mDlg.mdRho0);
  fields.Number(mpRho1, "Rho1 :", mDlg.mdRho1);
  fields.Number(mpIncRho, "Inc Rho :", mDlg.mdIncRho);
  mDlg.mbLineFormat = mpLineFormat->isChecked();
  return fields.Accepted();
}

void CSigmaPrimeWindow::OnPlot() {
  if (FromWidgets()) OpenChartWindow(this, mDlg.OnPlot());
}

void RunSigmaPrimeWindow(QWidget* pParent, const CEnvelopePoints& ep, const std::string& strBaseName,
                         CPrompts* pPrompts, const SInputFile& input) {
  CSigmaPrimeWindow window(pParent, ep, strBaseName, pPrompts);
  // exec() returns only when the window is closed, so an input file set after it would come too
  // late for Generate.
  window.SetInput(input);
  window.exec();
}

}  // namespace tarve
