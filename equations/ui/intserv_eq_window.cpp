/*
 * Shows a modal window with a flow description, a delay and a reservation, and four buttons that
 * each compute one result by one of two methods: a rate from the delay, or a delay from the rate.
 * A button goes through Run with the matching CIntServEqDlg method. FromWidgets hands over the
 * five typed texts and the current network path, and ToWidgets shows all nine texts, results
 * included. The constructor loads the texts from the settings, and the close event passes the
 * settings to OnCloseBox.
 */
#include "equations/ui/intserv_eq_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/settings.h"
#include "base/ui/fields.h"

namespace tarve {
namespace {

constexpr const char* TITLE = "IntServ Reservation equations";

// Two overloads for the two directions: stored text to the screen, and a field's text to storage.
QString Text(const std::string& strText) { return QString::fromStdString(strText); }
std::string Text(const QLineEdit* pEdit) { return pEdit->text().toStdString(); }

}  // namespace

CIntServEqWindow::CIntServEqWindow(QWidget* pParent, const CNetworkParamsDlg& params, CPrompts* pPrompts)
    : CToolWindow(pParent, pPrompts, TITLE, "IntServEq"), mNetwork(params), mDlg(params.Path()) {
  setModal(true);

  mpSigma = NewField(this, "Sigma", false, 140, false);
  mpRho = NewField(this, "Rho", false, 140, false);
  mpPeak = NewField(this, "Peak", false, 140, false);
  mpD = NewField(this, "Delay", false, 140, false);
  // The four result fields are made with true where the typed ones have false, and FromWidgets
  // does not read them back.
  mpIetfRate = NewField(this, "IetfRate", true, 140, false);
  mpPgRate = NewField(this, "PgRate", true, 140, false);
  mpR = NewField(this, "Reservation", false, 140, false);
  mpIetfDelay = NewField(this, "IetfDelay", true, 140, false);
  mpPgDelay = NewField(this, "PgDelay", true, 140, false);

  auto* pFlow = new QGroupBox("Flow Spec", this);
  auto* pFlowGrid = new QGridLayout(pFlow);
  pFlowGrid->addWidget(new QLabel("Sigma (bits):", pFlow), 0, 0);
  pFlowGrid->addWidget(mpSigma, 0, 1);
  pFlowGrid->addWidget(new QLabel("Rho (b/s):", pFlow), 1, 0);
  pFlowGrid->addWidget(mpRho, 1, 1);
  pFlowGrid->addWidget(new QLabel("Peak (b/s):", pFlow), 2, 0);
  pFlowGrid->addWidget(mpPeak, 2, 1);

  auto* pDelayGroup = new QGroupBox("Get reservation for a given delay", this);
  auto* pDelayGrid = new QGridLayout(pDelayGroup);
  // The button's object name ends in Button, because "IetfRate" is already the name of the result
  // field.
  auto* pIetfRate = NewButton(pDelayGroup, "IETF Guaranteed Service -->", "IetfRateButton");
  auto* pPgRate = NewButton(pDelayGroup, "Parekh/Gallaguer  Equation -->", "PgRateButton");
  pDelayGrid->addWidget(new QLabel("Delay (s) :", pDelayGroup), 0, 0);
  pDelayGrid->addWidget(mpD, 0, 1);
  pDelayGrid->addWidget(pIetfRate, 1, 0);
  pDelayGrid->addWidget(new QLabel("R(b/s) = ", pDelayGroup), 1, 1);
  pDelayGrid->addWidget(mpIetfRate, 1, 2);
  pDelayGrid->addWidget(pPgRate, 2, 0);
  pDelayGrid->addWidget(new QLabel("R(b/s) = ", pDelayGroup), 2, 1);
  pDelayGrid->addWidget(mpPgRate, 2, 2);

  auto* pRateGroup = new QGroupBox("Get reservation for a given bandwidth reservation", this);
  auto* pRateGrid = new QGridLayout(pRateGroup);
  auto* pIetfDelay = NewButton(pRateGroup, "IETF Guaranteed Service -->", "IetfDelayButton");
  auto* pPgDelay = NewButton(pRateGroup, "Parekh/Gallaguer  Equation -->", "PgDelayButton");
  pRateGrid->addWidget(new QLabel("R (b/s) :", pRateGroup), 0, 0);
  pRateGrid->addWidget(mpR, 0, 1);
  pRateGrid->addWidget(pIetfDelay, 1, 0);
  pRateGrid->addWidget(new QLabel("Delay(s) = ", pRateGroup), 1, 1);
  pRateGrid->addWidget(mpIetfDelay, 1, 2);
  pRateGrid->addWidget(pPgDelay, 2, 0);
  pRateGrid->addWidget(new QLabel("Delay(s) = ", pRateGroup), 2, 1);
  pRateGrid->addWidget(mpPgDelay, 2, 2);

  auto* pLayout = new QVBoxLayout(this);
  pLayout->addWidget(pFlow);
  pLayout->addWidget(pDelayGroup);
  pLayout->addWidget(pRateGroup);

  connect(pIetfRate, &QPushButton::clicked, this, [this] { Run(mDlg, &CIntServEqDlg::OnIetfRate); });
  connect(pPgRate, &QPushButton::clicked, this, [this] { Run(mDlg, &CIntServEqDlg::OnPgRate); });
  connect(pIetfDelay, &QPushButton::clicked, this, [this] { Run(mDlg, &CIntServEqDlg::OnIetfDelay); });
  connect(pPgDelay, &QPushButton::clicked, this, [this] { Run(mDlg, &CIntServEqDlg::OnPgDelay); });

  // Needs the nine fields to exist, because ToWidgets writes to each of them.
  mDlg.LoadSettings(AppSettings());
  ToWidgets();
}

CIntServEqWindow::~CIntServEqWindow() = default;

void CIntServEqWindow::ToWidgets() {
  const CIntServEqDlg::SFields& f = mDlg.mFields;
  mpSigma->setText(Text(f.strSigma));
  mpRho->setText(Text(f.strRho));
  mpPeak->setText(Text(f.strPeak));
  mpD->setText(Text(f.strD));
  mpIetfRate->setText(Text(f.strIetfRate));
  mpPgRate->setText(Text(f.strPgRate));
  mpR->setText(Text(f.strR));
  mpIetfDelay->setText(Text(f.strIetfDelay));
  mpPgDelay->setText(Text(f.strPgDelay));
}

bool CIntServEqWindow::FromWidgets() {
  mDlg.mPath = mNetwork.Path();  // the path as it is now, for the button that follows
  CIntServEqDlg::SFields& f = mDlg.mFields;
  // Only the typed fields are copied. The result texts in mFields stay as the logic last set them,
  // so ToWidgets shows them again unless a button replaces them.
  f.strSigma = Text(mpSigma);
  f.strRho = Text(mpRho);
  f.strPeak = Text(mpPeak);
  f.strD = Text(mpD);
  f.strR = Text(mpR);
  return true;
}

LabelledFields CIntServEqWindow::Labelled() const {
  // The labels repeat the texts on the screen, spaces included; result fields are not listed, as
  // nothing is typed in them.
  return {{"Sigma (bits):", mpSigma}, {"Rho (b/s):", mpRho}, {"Peak (b/s):", mpPeak}, {"Delay (s) :", mpD},
          {"R (b/s) :", mpR}};
}

void CIntServEqWindow::closeEvent(QCloseEvent* pEvent) {
  // The settings object is made inside the callback, so it exists only if MayClose calls it.
  if (!MayClose([this] {
        CSettings settings = AppSettings();
        return mDlg.OnCloseBox(settings, Prompts());
      }))
    return pEvent->ignore();
  QDialog::closeEvent(pEvent);
}

void CIntServEqWindow::keyPressEvent(QKeyEvent* pEvent) {
  // QDialog would answer Enter by clicking its default button; accepting the event here stops
  // that. Other keys go on to QDialog, which turns Escape into reject.
  if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) {
    pEvent->accept();
    return;
  }
  QDialog::keyPressEvent(pEvent);
}

void RunIntServEqWindow(QWidget* pParent, const CNetworkParamsDlg& params, CPrompts* pPrompts) {
  // A new window for each call: its texts come from the settings file, not from an earlier window.
  CIntServEqWindow window(pParent, params, pPrompts);
  window.exec();
}

}  // namespace tarve
