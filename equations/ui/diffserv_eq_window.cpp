/*
 * Shows a modal window with three text fields and a Recalculate button over mDlg, which holds the
 * texts and does the calculation. FromWidgets copies the typed texts and the current network path
 * into mDlg, and ToWidgets copies its texts back to the screen. The constructor fills the fields
 * from the settings, and the close event hands the settings to mDlg again for saving.
 */
#include "equations/ui/diffserv_eq_window.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/settings.h"
#include "base/ui/fields.h"

namespace tarve {
namespace {

constexpr const char* TITLE = "DiffServ Delay Equation";

}  // namespace

CDiffServEqWindow::CDiffServEqWindow(QWidget* pParent, const CNetworkParamsDlg& params, CPrompts* pPrompts)
    : CToolWindow(pParent, pPrompts, TITLE, "DiffServEq"), mNetwork(params), mDlg(params.Path()) {
  setModal(true);

  mpB = NewField(this, "B", false, 140, false);
  mpR = NewField(this, "R", false, 140, false);
  mpD = NewField(this, "Delay", false, 140, false);
  mpRecalculate = new QPushButton("Recalculate", this);
  mpRecalculate->setObjectName("Recalculate");
  // The default button: Enter in a field recalculates.
  mpRecalculate->setDefault(true);

  auto* pForm = new QFormLayout;
  pForm->addRow(new QLabel("B (bits):", this), mpB);
  pForm->addRow(new QLabel("R (b/s):", this), mpR);
  pForm->addRow(new QLabel("Delay (s) :", this), mpD);
  auto* pButtons = new QHBoxLayout;
  pButtons->addStretch();
  pButtons->addWidget(mpRecalculate);
  auto* pLayout = new QVBoxLayout(this);
  pLayout->addLayout(pForm);
  pLayout->addLayout(pButtons);

  connect(mpRecalculate, &QPushButton::clicked, this, [this] { Run(mDlg, &CDiffServEqDlg::OnRecalculate); });

  // Comes after the fields are created, since ToWidgets writes to them.
  mDlg.LoadSettings(AppSettings());
  ToWidgets();
}

CDiffServEqWindow::~CDiffServEqWindow() = default;

void CDiffServEqWindow::ToWidgets() {
  mpB->setText(QString::fromStdString(mDlg.mFields.strB));
  mpR->setText(QString::fromStdString(mDlg.mFields.strR));
  mpD->setText(QString::fromStdString(mDlg.mFields.strD));
}

bool CDiffServEqWindow::FromWidgets() {
  mDlg.mPath = mNetwork.Path();  // the path as it is now, for the button that follows
  mDlg.mFields.strB = mpB->text().toStdString();
  mDlg.mFields.strR = mpR->text().toStdString();
  mDlg.mFields.strD = mpD->text().toStdString();
  // Copying texts refuses nothing; a text the logic cannot use is reported afterwards through
  // LogicTookFields.
  return true;
}

LabelledFields CDiffServEqWindow::Labelled() const {
  return {{"B (bits):", mpB}, {"R (b/s):", mpR}, {"Delay (s) :", mpD}};
}

void CDiffServEqWindow::closeEvent(QCloseEvent* pEvent) {
  // When MayClose says no, the event is ignored and the window stays open with its texts.
  if (!MayClose([this] {
        CSettings settings = AppSettings();
        return mDlg.OnCloseBox(settings, Prompts());
      }))
    return pEvent->ignore();
  QDialog::closeEvent(pEvent);
}

void RunDiffServEqWindow(QWidget* pParent, const CNetworkParamsDlg& params, CPrompts* pPrompts) {
  // The window lives on the stack while exec runs, so params has to stay valid only until this
  // call returns.
  CDiffServEqWindow window(pParent, params, pPrompts);
  window.exec();
}

}  // namespace tarve
