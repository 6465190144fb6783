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
#include "base/ui/help_launcher.h"
#include "base/ui/qt_prompts.h"

namespace tarve {
namespace {

constexpr const char* TITLE = "DiffServ Delay Equation";

}  // namespace

CDiffServEqWindow::CDiffServEqWindow(QWidget* pParent, const CNetworkParamsDlg& params, CPrompts* pPrompts)
    : QDialog(pParent), mNetwork(params), mDlg(params.Path()), mpPrompts(pPrompts) {
  if (!mpPrompts) {
    mpOwnPrompts = std::make_unique<CQtPrompts>(this);
    mpPrompts = mpOwnPrompts.get();
  }
  setWindowTitle(TITLE);
  setObjectName("DiffServEq");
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

  connect(mpRecalculate, &QPushButton::clicked, this, &CDiffServEqWindow::OnRecalculate);
  InstallHelpKey(this, TITLE);

  mDlg.LoadSettings(AppSettings());
  ToWidgets();
}

CDiffServEqWindow::~CDiffServEqWindow() = default;

void CDiffServEqWindow::ToWidgets() {
  mpB->setText(QString::fromStdString(mDlg.mFields.strB));
  mpR->setText(QString::fromStdString(mDlg.mFields.strR));
  mpD->setText(QString::fromStdString(mDlg.mFields.strD));
}

void CDiffServEqWindow::FromWidgets() {
  mDlg.mPath = mNetwork.Path();  // the path as it is now, for the button that follows
  mDlg.mFields.strB = mpB->text().toStdString();
  mDlg.mFields.strR = mpR->text().toStdString();
  mDlg.mFields.strD = mpD->text().toStdString();
}

void CDiffServEqWindow::FocusRefused() {
  FocusRefusedField(mDlg.RefusedField(), {{"B (bits):", mpB}, {"R (b/s):", mpR}, {"Delay (s) :", mpD}});
}

void CDiffServEqWindow::OnRecalculate() {
  FromWidgets();
  mDlg.OnRecalculate(*mpPrompts);
  if (!mDlg.RefusedField().empty()) return FocusRefused();  // the fields stay as typed
  ToWidgets();
}

void CDiffServEqWindow::closeEvent(QCloseEvent* pEvent) {
  if (isVisible()) {
    FromWidgets();
    CSettings settings = AppSettings();
    if (!mDlg.OnCloseBox(settings, *mpPrompts)) {
      FocusRefused();
      pEvent->ignore();
      return;
    }
  }
  QDialog::closeEvent(pEvent);
}

void RunDiffServEqWindow(QWidget* pParent, const CNetworkParamsDlg& params, CPrompts* pPrompts) {
  CDiffServEqWindow window(pParent, params, pPrompts);
  window.exec();
}

}  // namespace tarve
