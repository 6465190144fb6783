/*
 * Puts the five inputs of a generated reservation file on screen and hands the work to the
 * CBackupReservationDlg it holds. The numbers exist twice, as text in the fields and as values in
 * mDlg: ToWidgets copies values to text, FromWidgets goes the other way. The button goes through
 * the base class's Run with OnGenerateFile, while RunBackupReservationWindow owns the window for
 * one modal session.
 */
#include "envelope/reservation/ui/backup_reservation_window.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/ui/fields.h"

namespace tarve {
namespace {

constexpr const char* TITLE = "Backup reservation";

}  // namespace

CBackupReservationWindow::CBackupReservationWindow(QWidget* pParent, const CEnvelopePoints& ep,
                                                   const std::string& strBaseName, const CNetworkParamsDlg& network,
                                                   CPrompts* pPrompts)
    : CToolWindow(pParent, pPrompts, TITLE, "BackupReservation"),
      mNetwork(network),
      mDlg(ep, strBaseName, network.Path()) {
  mpD0 = NewField(this, "D0");
  mpD1 = NewField(this, "D1");
  mpIncD = NewField(this, "IncD");
  mpReduction = NewField(this, "Reduction");
  mpPhi = NewField(this, "Phi");
  auto* pGroup = new QGroupBox("Generate file for optimal reservation", this);
  auto* pGenerate = new QPushButton("Generate file", pGroup);
  pGenerate->setObjectName("GenerateFile");
  pGenerate->setDefault(true);
  connect(pGenerate, &QPushButton::clicked, this, [this] { Run(mDlg, &CBackupReservationDlg::OnGenerateFile); });

  auto* pForm = new QFormLayout;
  pForm->addRow("d0 :", mpD0);
  pForm->addRow("d1 :", mpD1);
  pForm->addRow("Inc d :", mpIncD);
  pForm->addRow("Reduction (d'=R*d)", mpReduction);
  pForm->addRow("Phi", mpPhi);
  auto* pButtons = new QHBoxLayout;
  pButtons->addStretch(1);
  pButtons->addWidget(pGenerate);
  auto* pGroupLayout = new QVBoxLayout(pGroup);
  // Putting the form into the layout installed on pGroup makes the group box the parent of the
  // five fields, which were created under the window.
  pGroupLayout->addLayout(pForm);
  pGroupLayout->addLayout(pButtons);
  auto* pLayout = new QVBoxLayout(this);
  pLayout->addWidget(pGroup);
  // Comes last because it writes to all five fields; called from the constructor, it runs this
  // class's own ToWidgets.
  ToWidgets();
}

CBackupReservationWindow::~CBackupReservationWindow() = default;

bool CBackupReservationWindow::FromWidgets() {
  mDlg.mPath = mNetwork.Path();  // the path as it is now, for the button that follows
  CWidgetFields fields(Prompts());
  fields.Number(mpD0, "d0 :", mDlg.mdD0);
  fields.Number(mpD1, "d1 :", mDlg.mdD1);
  fields.Number(mpIncD, "Inc d :", mDlg.mdIncD);
  fields.Number(mpReduction, "Reduction (d'=R*d)", mDlg.mdReduction);
  fields.Number(mpPhi, "Phi", mDlg.mdPhi);
  // One answer for all five fields, asked after each has been read.
  return fields.Accepted();
}

void CBackupReservationWindow::ToWidgets() {
  ShowNumberField(mpD0, mDlg.mdD0);
  ShowNumberField(mpD1, mDlg.mdD1);
  ShowNumberField(mpIncD, mDlg.mdIncD);
  ShowNumberField(mpReduction, mDlg.mdReduction);
  ShowNumberField(mpPhi, mDlg.mdPhi);
}

void RunBackupReservationWindow(QWidget* pParent, const CEnvelopePoints& ep, const std::string& strBaseName,
                                const CNetworkParamsDlg& network, CPrompts* pPrompts, const SInputFile& input) {
  CBackupReservationWindow window(pParent, ep, strBaseName, network, pPrompts);
  // Set before exec(), which does not return until the window is closed.
  window.SetInput(input);
  window.exec();
}

}  // namespace tarve
