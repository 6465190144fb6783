/*
 * Builds three dialogs that show and edit the values of a logic object each of them holds as mDlg.
 * FromWidgets copies the inputs from the fields into mDlg and takes the current network path;
 * ToWidgets copies inputs and results back to the screen. Most buttons pass a method of the logic
 * object to the base class's Run, while Plot reads the fields itself and opens chart windows. The
 * free functions at the end differ in ownership: the IntServ window lives on the heap and is
 * modeless, the other two live on the stack for one modal session.
 */
#include "envelope/reservation/ui/reservation_windows.h"

#include <cmath>

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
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

constexpr const char* INTSERV_TITLE = "IntServ Optimal Reservation";
constexpr const char* RESERVATION_TITLE = "Optimal Reservation utilities";
constexpr const char* SHAPER_TITLE = "Optimal Shaper Reservation";

// The "Generate file" group shared by the two envelope-point windows.
QGroupBox* NewFileGroup(QWidget* pParent, const char* pszTitle, QLineEdit*& pD0, QLineEdit*& pD1, QLineEdit*& pIncD,
                        QCheckBox*& pLineFormat, QPushButton*& pGenerate) {
  // The widgets go back to the caller through the reference parameters, but the group box owns
  // them as their Qt parent, so the caller's pointers must not be deleted and are good for as long
  // as the group lives.
  auto* pGroup = new QGroupBox(pszTitle, pParent);
  pD0 = NewField(pGroup, "D0", false, 120);
  pD1 = NewField(pGroup, "D1", false, 120);
  pIncD = NewField(pGroup, "IncD", false, 120);
  pLineFormat = NewCheck(pGroup, "Line format generation", "LineFormat");
  pGenerate = NewButton(pGroup, "Generate file", "GenerateFile");
  auto* pLayout = new QGridLayout(pGroup);
  pLayout->addWidget(new QLabel("d0 :", pGroup), 0, 0);
  pLayout->addWidget(pD0, 0, 1);
  pLayout->addWidget(new QLabel("d1 :", pGroup), 0, 2);
  pLayout->addWidget(pD1, 0, 3);
  pLayout->addWidget(new QLabel("Inc d :", pGroup), 0, 4);
  pLayout->addWidget(pIncD, 0, 5);
  // The check box spans columns 0 to 3 and the button sits in column 5, under the Inc d field.
  // Column 6 of this row stays free, and COptimalReservationWindow puts its Plot button there.
  pLayout->addWidget(pLineFormat, 1, 0, 1, 4);
  pLayout->addWidget(pGenerate, 1, 5);
  return pGroup;
}

}  // namespace

// "IntServ Optimal Reservation"

CIntServReservationWindow::CIntServReservationWindow(QWidget* pParent, TracePtr pTrace,
                                                     const CNetworkParamsDlg& network, CPrompts* pPrompts)
    : CToolWindow(pParent, pPrompts, INTSERV_TITLE, "IntServReservation"),
      mNetwork(network),
      mDlg(std::move(pTrace), network.Path()) {
  // The trace has already been moved into mDlg, so this body must not use pTrace.
  auto* pGroup = new QGroupBox("Calculate the optimal R for a given delay (by iterating)", this);
  mpD = NewField(pGroup, "D", false, 120);
  // The three fields created with true show results: ToWidgets writes them and FromWidgets does
  // not read them, unlike D, which is created with false.
  mpSigma = NewField(pGroup, "Sigma", true, 120);
  mpR = NewField(pGroup, "R", true, 120);
  mpIterations = NewField(pGroup, "Iterations", true, 120);
  auto* pFind = NewButton(pGroup, "Find -->", "Find");
  // As the dialog's default button it also answers Enter, so a delay can be typed and searched
  // without the mouse.
  pFind->setDefault(true);
  auto* pInput = new QFormLayout;
  pInput->addRow(new QLabel("D (s) :", pGroup), mpD);
  auto* pOutput = new QFormLayout;
  pOutput->addRow(new QLabel("sigma (bits) :", pGroup), mpSigma);
  pOutput->addRow(new QLabel("R = rho = (b/s):", pGroup), mpR);
  pOutput->addRow(new QLabel("I :", pGroup), mpIterations);
  auto* pFindColumn = new QVBoxLayout;
  pFindColumn->addWidget(pFind);
  pFindColumn->addStretch();
  auto* pGroupLayout = new QHBoxLayout(pGroup);
  pGroupLayout->addLayout(pInput);
  pGroupLayout->addLayout(pFindColumn);
  pGroupLayout->addLayout(pOutput);
  auto* pLayout = new QVBoxLayout(this);
  pLayout->addWidget(pGroup);
  // With this window as the context object, Qt drops the connection when the window is destroyed,
  // so the captured pointer is not used after that.
  connect(pFind, &QPushButton::clicked, this, [this] { Run(mDlg, &CIntServOptimalDlg::OnFind); });
  // Has to follow the creation of the fields, whose pointers are null until then; it shows the
  // starting values of mDlg.
  ToWidgets();
}

CIntServReservationWindow::~CIntServReservationWindow() = default;

void CIntServReservationWindow::ToWidgets() {
  ShowNumberField(mpD, mDlg.mdD);
  ShowNumberField(mpSigma, mDlg.mdSigma);
  ShowNumberField(mpR, mDlg.mdR);
  // The iteration count goes through QString::number as a plain count, not through ShowNumberField
  // like the three quantities above.
  mpIterations->setText(QString::number(mDlg.muIterations));
}

// D is the one input here. Sigma, R and the iteration count travel from mDlg to the screen and
// never back, so text in those fields cannot alter a result.
bool CIntServReservationWindow::FromWidgets() {
  mDlg.mPath = mNetwork.Path();  // the path as it is now, for the button that follows
  CWidgetFields fields(Prompts());
  fields.Number(mpD, "D (s) :", mDlg.mdD);
  return fields.Accepted();
}

// "Optimal Reservation utilities"

COptimalReservationWindow::COptimalReservationWindow(QWidget* pParent, const CEnvelopePoints& ep,
                                                     const std::string& strBaseName,
                                                     const CNetworkParamsDlg& network, CPrompts* pPrompts)
    : CToolWindow(pParent, pPrompts, RESERVATION_TITLE, "OptimalReservation"),
      mNetwork(network),
      mDlg(ep, strBaseName, network.Path()) {
  auto* pCalculus = new QGroupBox("Calculus of the Optimal reservation (R) given D ", this);
  mpD = NewField(pCalculus, "D", false, 120);
  mpR = NewField(pCalculus, "R", true, 120);
  mpSigma = NewField(pCalculus, "Sigma", true, 120);
  mpIterations = NewField(pCalculus, "Iterations", true, 120);
  auto* pIterative = NewButton(pCalculus, "Iterative", "Iterative");
  auto* pEP = NewButton(pCalculus, "EP Method", "EPMethod");
  // One check box serves both methods: its state reaches mDlg.mbPg in FromWidgets, so a change
  // takes effect when the fields are next read, not at the click.
  mpPg = NewCheck(pCalculus, "Use Parekh and Gallaguer Equation", "UsePG");
  pIterative->setToolTip("Interpolation method: bisection on the rate with sigma'(rho) of the envelope points");
  pEP->setToolTip("EP method: bisection over the envelope points, then the exact rate on the segment found");
  mpPg->setToolTip("Unchecked: the IETF Guaranteed Service equation");
  auto* pInput = new QVBoxLayout;
  auto* pDForm = new QFormLayout;
  pDForm->addRow(new QLabel("D(s) :", pCalculus), mpD);
  pInput->addLayout(pDForm);
  auto* pMethods = new QHBoxLayout;
  pMethods->addWidget(pIterative);
  pMethods->addWidget(pEP);
  pInput->addLayout(pMethods);
  pInput->addWidget(mpPg);
  pInput->addStretch();
  auto* pOutput = new QFormLayout;
  pOutput->addRow(new QLabel("R = rho(b/s):", pCalculus), mpR);
  pOutput->addRow(new QLabel("sigma(bits):", pCalculus), mpSigma);
  pOutput->addRow(new QLabel("Iterations:", pCalculus), mpIterations);
  auto* pCalculusLayout = new QHBoxLayout(pCalculus);
  pCalculusLayout->addLayout(pInput);
  pCalculusLayout->addSpacing(16);
  pCalculusLayout->addLayout(pOutput);

  // Filled in by NewFileGroup through its last parameter, so the connection to pGenerate below has
  // to come after that call. The window keeps no pointer to the button, since nothing needs it
  // after the constructor.
  QPushButton* pGenerate = nullptr;
  auto* pFile = NewFileGroup(this, "Generate file for optimal reservation", mpD0, mpD1, mpIncD, mpLineFormat,
                             pGenerate);
  auto* pLayout = new QVBoxLayout(this);
  pLayout->addWidget(pCalculus);
  pLayout->addWidget(pFile);

  connect(pIterative, &QPushButton::clicked, this, [this] { Run(mDlg, &COptimalReservationDlg::OnIterative); });
  connect(pEP, &QPushButton::clicked, this, [this] { Run(mDlg, &COptimalReservationDlg::OnEPMethod); });
  connect(pGenerate, &QPushButton::clicked, this, [this] { Run(mDlg, &COptimalReservationDlg::OnGenerateFile); });
  auto* pPlot = NewButton(pFile, "Plot", "Plot");
  // The cast is unchecked and relies on NewFileGroup giving the group a QGridLayout. Another kind
  // of layout there would make this line undefined, and a widget placed at row 1, column 6 there
  // would share the cell with Plot.
  static_cast<QGridLayout*>(pFile->layout())->addWidget(pPlot, 1, 6);
  // Plot does not go through Run, because its charts have to be handed on to windows; OnPlot
  // therefore calls FromWidgets itself.
  connect(pPlot, &QPushButton::clicked, this, &COptimalReservationWindow::OnPlot);
  ToWidgets();
}

COptimalReservationWindow::~COptimalReservationWindow() = default;

// Writes inputs as well as results, so whatever the logic object changed in an input shows up too.
// A field added to the window needs a line here and, if it is an input, one in FromWidgets.
void COptimalReservationWindow::ToWidgets() {
  ShowNumberField(mpD, mDlg.mdD);
  ShowNumberField(mpR, mDlg.mdR);
  ShowNumberField(mpSigma, mDlg.mdSigma);
  mpIterations->setText(QString::number(mDlg.muIterations));
  mpPg->setChecked(mDlg.mbPg);
  ShowNumberField(mpD0, mDlg.mdD0);
  ShowNumberField(mpD1, mDlg.mdD1);
  ShowNumberField(mpIncD, mDlg.mdIncD);
  mpLineFormat->setChecked(mDlg.mbLineFormat);
}

bool COptimalReservationWindow::FromWidgets() {
  mDlg.mPath = mNetwork.Path();  // the path as it is now, for the button that follows
  CWidgetFields fields(Prompts());
  fields.Number(mpD, "D(s) :", mDlg.mdD);
  // Both check boxes are copied whether or not the numbers around them are accepted, so a false
  // return can still leave mDlg partly updated.
  mDlg.mbPg = mpPg->isChecked();
  fields.Number(mpD0, "d0 :", mDlg.mdD0);
  fields.Number(mpD1, "d1 :", mDlg.mdD1);
  fields.Number(mpIncD, "Inc d :", mDlg.mdIncD);
  mDlg.mbLineFormat = mpLineFormat->isChecked();
  return fields.Accepted();
}

// Each chart in a window of its own.
void COptimalReservationWindow::OnPlot() {
  // Stops before any chart is computed when a field is not accepted, so no curve is drawn from a
  // half-read form.
  if (!FromWidgets()) return;
  // The charts are moved out one by one, which the non-const reference allows; a chart must not be
  // read again after its window has opened. With no charts the loop opens nothing.
  for (SChart& chart : mDlg.OnPlot(Prompts())) OpenChartWindow(this, std::move(chart));
}

// "Optimal Shaper Reservation"

COptimalShaperWindow::COptimalShaperWindow(QWidget* pParent, const CEnvelopePoints& ep,
                                           const std::string& strBaseName, const CNetworkParamsDlg& network,
                                           CPrompts* pPrompts)
    : CToolWindow(pParent, pPrompts, SHAPER_TITLE, "OptimalShaper"),
      mNetwork(network),
      mDlg(ep, strBaseName, network.Path()) {
  // A plain widget that lets D and SigmaN share one form above the two columns; it has no frame or
  // title of its own.
  auto* pTop = new QWidget(this);
  mpD = NewField(pTop, "D", false, 120);
  mpSigmaN = NewField(pTop, "SigmaN", true, 120);
  auto* pShaper = new QGroupBox("SHAPER", this);
  mpShaperRho = NewField(pShaper, "ShaperRho", true, 120);
  mpShaperSigma = NewField(pShaper, "ShaperSigma", true, 120);
  auto* pShaperForm = new QFormLayout(pShaper);
  pShaperForm->addRow(new QLabel("rho(b/s):", pShaper), mpShaperRho);
  pShaperForm->addRow(new QLabel("sigma(bits):", pShaper), mpShaperSigma);
  auto* pNetwork = new QGroupBox("NETWORK", this);
  mpNetworkRho = NewField(pNetwork, "NetworkRho", true, 120);
  mpNetworkSigma = NewField(pNetwork, "NetworkSigma", true, 120);
  auto* pNetworkForm = new QFormLayout(pNetwork);
  pNetworkForm->addRow(new QLabel("R(b/s):", pNetwork), mpNetworkRho);
  pNetworkForm->addRow(new QLabel("sigma(bits):", pNetwork), mpNetworkSigma);
  // Belongs to the window and not to a group box, because the count concerns the shaper and the
  // network results together.
  mpIterations = NewField(this, "Iterations", true, 120);
  auto* pOptimal = NewButton(this, "Optimal Shaper", "OptimalShaper");

  auto* pTopForm = new QFormLayout(pTop);
  // Without this the nested form would add its own margins to those of the window's layout and sit
  // further in than the group boxes below.
  pTopForm->setContentsMargins(0, 0, 0, 0);
  pTopForm->addRow(new QLabel("D(s) :", pTop), mpD);
  pTopForm->addRow(new QLabel("SigmaN(bits):", pTop), mpSigmaN);
  auto* pColumns = new QHBoxLayout;
  pColumns->addWidget(pShaper);
  pColumns->addWidget(pNetwork);
  auto* pBottom = new QHBoxLayout;
  pBottom->addWidget(new QLabel("Iterations:", this));
  pBottom->addWidget(mpIterations);
  pBottom->addStretch();
  pBottom->addWidget(pOptimal);

  // Null until NewFileGroup sets it, so the connection below must stay after that call.
  QPushButton* pGenerate = nullptr;
  auto* pFile = NewFileGroup(this, "Generate file for optimal shaper reservation", mpD0, mpD1, mpIncD, mpLineFormat,
                             pGenerate);
  auto* pLayout = new QVBoxLayout(this);
  pLayout->addWidget(pTop);
  pLayout->addLayout(pColumns);
  pLayout->addLayout(pBottom);
  pLayout->addWidget(pFile);

  connect(pOptimal, &QPushButton::clicked, this, [this] { Run(mDlg, &COptimalShaperDlg::OnOptimalShaper); });
  connect(pGenerate, &QPushButton::clicked, this, [this] { Run(mDlg, &COptimalShaperDlg::OnGenerateFile); });
  // Needs the fields of both groups, the file group and the top form, so it stays at the end of
  // the constructor.
  ToWidgets();
}

COptimalShaperWindow::~COptimalShaperWindow() = default;

void COptimalShaperWindow::ToWidgets() {
  ShowNumberField(mpD, mDlg.mdD);
  ShowNumberField(mpSigmaN, mDlg.mdSigmaN);
  ShowNumberField(mpShaperRho, mDlg.mdShaperRho);
  ShowNumberField(mpShaperSigma, mDlg.mdShaperSigma);
  ShowNumberField(mpNetworkRho, mDlg.mdNetworkRho);
  ShowNumberField(mpNetworkSigma, mDlg.mdNetworkSigma);
  mpIterations->setText(QString::number(mDlg.muIterations));
  ShowNumberField(mpD0, mDlg.mdD0);
  ShowNumberField(mpD1, mDlg.mdD1);
  ShowNumberField(mpIncD, mDlg.mdIncD);
  mpLineFormat->setChecked(mDlg.mbLineFormat);
}

// Reads D, the range d0, d1 and Inc d, and the line format. SigmaN, the rho and sigma pairs and
// the iteration count are results and are left out, so they keep the values the logic object gave
// them.
bool COptimalShaperWindow::FromWidgets() {
  mDlg.mPath = mNetwork.Path();  // the path as it is now, for the button that follows
  CWidgetFields fields(Prompts());
  fields.Number(mpD, "D(s) :", mDlg.mdD);
  fields.Number(mpD0, "d0 :", mDlg.mdD0);
  fields.Number(mpD1, "d1 :", mDlg.mdD1);
  fields.Number(mpIncD, "Inc d :", mDlg.mdIncD);
  mDlg.mbLineFormat = mpLineFormat->isChecked();
  return fields.Accepted();
}

QWidget* OpenIntServReservationWindow(QWidget* pParent, TracePtr pTrace, const CNetworkParamsDlg& network,
                                      CPrompts* pPrompts) {
  // On the heap because show() returns at once and the window has to outlast this call.
  auto* pWindow = new CIntServReservationWindow(pParent, std::move(pTrace), network, pPrompts);
  // Closing the window destroys it, so the returned pointer dangles from then on; a caller that
  // keeps it should hold a QPointer, which turns null by itself.
  pWindow->setAttribute(Qt::WA_DeleteOnClose);
  pWindow->setModal(false);
  pWindow->show();
  return pWindow;
}

void RunOptimalReservationWindow(QWidget* pParent, const CEnvelopePoints& ep, const std::string& strBaseName,
                                 const CNetworkParamsDlg& network, CPrompts* pPrompts, const SInputFile& input) {
  // A local object is enough here: exec() blocks until the window closes, and the window with its
  // logic object is destroyed on return. The network parameters are held by reference and so have
  // to last for the whole call.
  COptimalReservationWindow window(pParent, ep, strBaseName, network, pPrompts);
  // Has to precede exec(), or the buttons would work without knowing which file the points came
  // from.
  window.SetInput(input);
  window.exec();
}

void RunOptimalShaperWindow(QWidget* pParent, const CEnvelopePoints& ep, const std::string& strBaseName,
                            const CNetworkParamsDlg& network, CPrompts* pPrompts, const SInputFile& input) {
  // Same lifetime as in RunOptimalReservationWindow: results that were not written to a file are
  // gone when this returns, as nothing is handed back to the caller.
  COptimalShaperWindow window(pParent, ep, strBaseName, network, pPrompts);
  window.SetInput(input);
  window.exec();
}

}  // namespace tarve
