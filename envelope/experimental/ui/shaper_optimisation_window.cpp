/*
 * Shows the shaper optimisation as a modal form: a delay and a shaper rate go in, and three
 * columns compare the shaper, the unshaped trace and the network behind the shaper. FromWidgets
 * copies the inputs and the current network path into mDlg, OnFind lets mDlg compute, and
 * ToWidgets copies its values back to the fields. mDlg holds the state, and the widgets are just a
 * view of it. RunShaperOptWindow creates the window, blocks until it is closed and then destroys
 * it.
 */
#include "envelope/experimental/ui/shaper_optimisation_window.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "base/ui/fields.h"

namespace tarve {

namespace {

constexpr const char* TITLE = "Bandwidth optimisation using traffic shaper";

// The fields arrive as children of the window and are reparented to the box when they enter its
// layout, so the box then owns them. Rows appear in the order of the list, which is needed just
// for the length of the call.
QGroupBox* Column(QWidget* pParent, const char* pszTitle,
                  std::initializer_list<std::pair<const char*, QLineEdit*>> rows) {
  auto* pBox = new QGroupBox(pszTitle, pParent);
  auto* pForm = new QFormLayout(pBox);
  for (const auto& [pszLabel, pField] : rows) pForm->addRow(new QLabel(pszLabel, pBox), pField);
  return pBox;
}

}  // namespace

CShaperOptWindow::CShaperOptWindow(QWidget* pParent, TracePtr pTrace, const CNetworkParamsDlg& network,
                                   CPrompts* pPrompts)
    : CToolWindow(pParent, pPrompts, TITLE, "ShaperOpt", EHelpKey::None),
      mNetwork(network),
      mDlg(std::move(pTrace), network.Path()) {
  mpD = NewField(this, "D", false, 110);
  mpSRho = NewField(this, "SRho", false, 110);
  mpShaperSigma = NewField(this, "ShaperSigma", true, 150);
  mpShaperDelay = NewField(this, "ShaperDelay", true, 150);
  mpRawB = NewField(this, "RawB", true, 150);
  mpRawR = NewField(this, "RawR", true, 150);
  mpRawDelay = NewField(this, "RawDelay", true, 150);
  mpTotalDelay = NewField(this, "TotalDelay", true, 150);
  mpNetB = NewField(this, "NetB", true, 150);
  mpNetR = NewField(this, "NetR", true, 150);
  mpRPrime = NewField(this, "RPrime", true, 150);
  mpDRho = NewField(this, "DRho", true, 150);
  mpFind = NewButton(this, "Find -->", "Find");
  // Enter in an input field starts the search instead of pressing OK.
  mpFind->setDefault(true);
  auto* pOk = NewButton(this, "OK", "OK");
  auto* pCancel = NewButton(this, "Cancel", "Cancel");
  mpWrite = NewButton(this, "Write", "Write");
  mpInOneFile = NewCheck(this, "In one file", "InOneFile");
  // The window offers no file of its own yet.
  mpWrite->setEnabled(false);
  mpInOneFile->setEnabled(false);

  auto* pInputs = new QFormLayout;
  pInputs->addRow(new QLabel("Delay (s):", this), mpD);
  pInputs->addRow(new QLabel("SRho (b/s):", this), mpSRho);
  auto* pInputRow = new QHBoxLayout;
  pInputRow->addLayout(pInputs);
  pInputRow->addWidget(mpFind, 0, Qt::AlignBottom);
  pInputRow->addStretch();

  auto* pColumns = new QHBoxLayout;
  pColumns->addWidget(Column(this, "Shaper", {{"Sigma (b):", mpShaperSigma}, {"Delay  (s):", mpShaperDelay}}),
                      0, Qt::AlignTop);
  pColumns->addWidget(Column(this, "No shape",
                             {{"b (bits) :", mpRawB},
                              {"R (b/s):", mpRawR},
                              {"Delay(s):", mpRawDelay},
                              {"Total Delay(s):", mpTotalDelay}}),
                      0, Qt::AlignTop);
  pColumns->addWidget(
      Column(this, "Network", {{"b (bits) :", mpNetB}, {"R (b/s):", mpNetR}, {"R' (b/s):", mpRPrime}}), 0,
      Qt::AlignTop);

  auto* pDRho = new QFormLayout;
  pDRho->addRow(new QLabel("D(Rho):", this), mpDRho);
  auto* pButtons = new QHBoxLayout;
  pButtons->addLayout(pDRho);
  pButtons->addStretch();
  pButtons->addWidget(mpInOneFile);
  pButtons->addWidget(mpWrite);
  pButtons->addWidget(pOk);
  pButtons->addWidget(pCancel);

  auto* pLayout = new QVBoxLayout(this);
  pLayout->addLayout(pInputRow);
  pLayout->addLayout(pColumns);
  pLayout->addLayout(pButtons);

  connect(mpFind, &QPushButton::clicked, this, &CShaperOptWindow::OnFind);
  // OK and Cancel differ in exec's result alone, and RunShaperOptWindow drops that, so its caller
  // sees no difference.
  connect(pOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last because ToWidgets writes through the pointers set above.
  ToWidgets();
}

CShaperOptWindow::~CShaperOptWindow() = default;

// Rates and buckets are whole numbers and are printed in full, while delays, R' and D(Rho) go
// through ShowNumberField. A reservation of -1, left by a search without solution, is printed as
// it stands. The casts pick one 64-bit overload of QString::number whatever type the platform uses
// for its 64-bit integers.
void CShaperOptWindow::ToWidgets() {
  ShowNumberField(mpD, mDlg.mdD);
  mpSRho->setText(QString::number(mDlg.muSRho));
  mpShaperSigma->setText(QString::number(static_cast<qulonglong>(mDlg.muShaperSigma)));
  ShowNumberField(mpShaperDelay, mDlg.mdShaperDelay);
  mpRawB->setText(QString::number(mDlg.muRawB));
  mpRawR->setText(QString::number(static_cast<qlonglong>(mDlg.miRawR)));
  ShowNumberField(mpRawDelay, mDlg.mdRawDelay);
  ShowNumberField(mpTotalDelay, mDlg.mdTotalDelay);
  mpNetB->setText(QString::number(mDlg.muNetB));
  mpNetR->setText(QString::number(static_cast<qlonglong>(mDlg.miNetR)));
  ShowNumberField(mpRPrime, mDlg.mdRPrime);
  ShowNumberField(mpDRho, mDlg.mdDRho);
  mpInOneFile->setChecked(mDlg.mbInOneFile);
}

// The delay and the rate are both read before the verdict. The path and the check box are copied
// even if a field is refused.
bool CShaperOptWindow::FromWidgets() {
  mDlg.mPath = mNetwork.Path();  // the path as it is now, for the button that follows
  CWidgetFields fields(Prompts());
  fields.Number(mpD, "Delay (s):", mDlg.mdD);
  fields.Unsigned(mpSRho, "SRho (b/s):", mDlg.muSRho);
  mDlg.mbInOneFile = mpInOneFile->isChecked();
  return fields.Accepted();
}

void CShaperOptWindow::OnFind() {
  Run([this] {
    CWaitCursor wait(Prompts());
    // The returned bool is dropped: OnFind is handed Prompts() and reports its refusals there. The
    // wait cursor lasts until the lambda ends.
    mDlg.OnFind(Prompts());
  });
}

void RunShaperOptWindow(QWidget* pParent, TracePtr pTrace, const CNetworkParamsDlg& network, CPrompts* pPrompts) {
  // A stack object is enough, since exec returns after the window has closed. Its destructor also
  // takes it off pParent's list of children, so it is not deleted twice.
  CShaperOptWindow window(pParent, std::move(pTrace), network, pPrompts);
  window.exec();
}

}  // namespace tarve
