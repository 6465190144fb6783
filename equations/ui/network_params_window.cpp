/*
 * Shows and edits mParams, an object owned outside the window, in a non-modal window that is
 * hidden rather than destroyed when the user leaves it. Typed text goes from the widgets to
 * mParams.mFields in FromWidgets, and from there into the members when TakeFields or a button's
 * method accepts it; ToWidgets goes the other way. Close and Escape skip that path, while Enter
 * and the close box of the shown window follow it. The constructor reads the settings into
 * mParams, and the destructor writes them back.
 */
#include "equations/ui/network_params_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/settings.h"
#include "base/ui/fields.h"

namespace tarve {
namespace {

constexpr const char* TITLE = "Network Parameters";

// Wide enough for any value "%.10g" shows ("-1.234567891e-100" is the longest).
QLineEdit* NewField(const QString& strName, QWidget* pParent) {
  auto* pEdit = new QLineEdit(pParent);
  // The object name matches the key in the settings file (BW1, CTOT), and the tests find the field
  // by it.
  pEdit->setObjectName(strName);
  const QMargins margins = pEdit->textMargins();
  pEdit->setMinimumWidth(pEdit->fontMetrics().horizontalAdvance(QStringLiteral("-1.234567891e-100")) +
                         margins.left() + margins.right() + 16);
  return pEdit;
}

QString ToQ(const std::string& str) { return QString::fromStdString(str); }

}  // namespace

CNetworkParamsWindow::CNetworkParamsWindow(CNetworkParamsDlg& params, QWidget* pParent)
    : CNetworkParamsWindow(params, pParent, nullptr) {}

CNetworkParamsWindow::CNetworkParamsWindow(CNetworkParamsDlg& params, QWidget* pParent, CPrompts* pPrompts)
    : CToolWindow(pParent, pPrompts, TITLE, nullptr), mParams(params) {
  setModal(false);

  auto* pLinks = new QGroupBox("Link parameters", this);
  auto* pLinkGrid = new QGridLayout(pLinks);
  pLinkGrid->addWidget(new QLabel("BW (b/s)", pLinks), 0, 1);
  pLinkGrid->addWidget(new QLabel("MTU (bits) :", pLinks), 0, 2);
  for (int i = 0; i < NETWORK_ROWS; ++i) {
    // Grid row 0 holds the headings, so index i sits in grid row i + 1 and is numbered from 1: i =
    // 0 gives BW1 and MTU1.
    pLinkGrid->addWidget(new QLabel(QString::number(i + 1), pLinks), i + 1, 0, Qt::AlignRight);
    mpBW[i] = NewField(QString("BW%1").arg(i + 1), pLinks);
    mpMTU[i] = NewField(QString("MTU%1").arg(i + 1), pLinks);
    pLinkGrid->addWidget(mpBW[i], i + 1, 1);
    pLinkGrid->addWidget(mpMTU[i], i + 1, 2);
  }
  mpM = NewField("M", pLinks);
  pLinkGrid->addWidget(new QLabel("M(bits) :", pLinks), NETWORK_ROWS + 1, 1, Qt::AlignRight);
  pLinkGrid->addWidget(mpM, NETWORK_ROWS + 1, 2);

  auto* pTotals = new QGroupBox("IETF Ctot,Dtot, Etot parameters", this);
  auto* pTotalGrid = new QGridLayout(pTotals);
  mpCtot = NewField("CTOT", pTotals);
  mpDtot = NewField("DTOT", pTotals);
  mpEtot = NewField("ETOT", pTotals);
  mpHops = NewField("HOPS", pTotals);
  const std::array<std::pair<const char*, QLineEdit*>, 4> totals = {
      {{"Ctot (bits):", mpCtot}, {"Dtot (s):", mpDtot}, {"Etot (s):", mpEtot}, {"Hops:", mpHops}}};
  for (int i = 0; i < static_cast<int>(totals.size()); ++i) {
    pTotalGrid->addWidget(new QLabel(totals[i].first, pTotals), i, 0);
    pTotalGrid->addWidget(totals[i].second, i, 1);
  }

  auto* pUpdate = new QPushButton("Update Parameters", this);
  pUpdate->setObjectName("UpdateParameters");
  auto* pNetwork = new QPushButton("&Network update", this);
  pNetwork->setObjectName("NetworkUpdate");
  auto* pClose = new QPushButton("&Close", this);
  pClose->setObjectName("Close");
  connect(pUpdate, &QPushButton::clicked, this, [this] { Run(mParams, &CNetworkParamsDlg::UpdateParameters); });
  connect(pNetwork, &QPushButton::clicked, this, &CNetworkParamsWindow::OnNetworkUpdate);
  connect(pClose, &QPushButton::clicked, this, &CNetworkParamsWindow::reject);

  auto* pRight = new QVBoxLayout;
  pRight->addWidget(pTotals);
  pRight->addStretch(1);
  pRight->addWidget(pUpdate);
  pRight->addWidget(pNetwork);
  pRight->addWidget(pClose);
  auto* pMain = new QHBoxLayout(this);
  pMain->addWidget(pLinks);
  pMain->addLayout(pRight);

  // Create fills mFields before ToWidgets copies them to the screen, so the order matters, and the
  // widgets must exist by now.
  mParams.Create(AppSettings());
  ToWidgets();
  hide();
}

CNetworkParamsWindow::~CNetworkParamsWindow() {
  // Saves the members of mParams, not the texts on the screen, so edits that were not taken are
  // lost. mParams must outlive the window for this.
  CSettings settings = AppSettings();
  mParams.SaveNetworkSettings(settings);
}

void CNetworkParamsWindow::ShowParameters() {
  // showNormal also restores a minimised window; raise and activateWindow bring forward one that
  // is already open.
  showNormal();
  raise();
  activateWindow();
}

// Close and Escape both arrive here. As FromWidgets is not called, the typed text stays in the
// widgets and is seen again at the next show.
void CNetworkParamsWindow::reject() { hide(); }

void CNetworkParamsWindow::accept() {
  // TakeFields reads mFields, so the widgets are copied first; when a text is refused the window
  // stays open.
  FromWidgets();
  if (mParams.TakeFields(Prompts()))
    hide();
  else
    TookFields(mParams.RefusedField());  // the refused field takes the focus
}

void CNetworkParamsWindow::closeEvent(QCloseEvent* pEvent) {
  // Only the user's close box of the shown window takes the fields: a hidden window asked to
  // close (all windows closing at the end) keeps edits left with "&Close" out of the members.
  if (!MayClose([this] { return mParams.TakeFields(Prompts()); })) return pEvent->ignore();
  // Accepting is enough for Qt to hide the window; QDialog::closeEvent, which would go through
  // reject, is not called.
  pEvent->accept();
}

LabelledFields CNetworkParamsWindow::Labelled() const {
  // The rows come first, BW and MTU in turn, then the single fields; RowLabel gets the index
  // counted from 0.
  LabelledFields fields;
  for (int i = 0; i < NETWORK_ROWS; ++i) {
    fields.emplace_back(CNetworkParamsDlg::RowLabel("BW (b/s)", i), mpBW[i]);
    fields.emplace_back(CNetworkParamsDlg::RowLabel("MTU (bits)", i), mpMTU[i]);
  }
  fields.insert(fields.end(), {{"M(bits) :", mpM},
                               {"Ctot (bits):", mpCtot},
                               {"Dtot (s):", mpDtot},
                               {"Etot (s):", mpEtot},
                               {"Hops:", mpHops}});
  return fields;
}

void CNetworkParamsWindow::keyPressEvent(QKeyEvent* pEvent) {
  // A focused button takes Enter itself; Enter that reaches the window comes from a field.
  bool bPlain = pEvent->modifiers() == Qt::NoModifier ||
                (pEvent->modifiers() == Qt::KeypadModifier && pEvent->key() == Qt::Key_Enter);
  // Takes plain Return, or Enter from the keypad, which carries KeypadModifier; with Ctrl or Shift
  // held the key goes to QDialog instead.
  if (bPlain && (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter)) {
    accept();
    return;
  }
  QDialog::keyPressEvent(pEvent);
}

void CNetworkParamsWindow::OnNetworkUpdate() {
  FromWidgets();
  // The widgets are not rewritten after success, and the window stays open for further edits.
  if (!mParams.OnNetworkUpdate(Prompts())) TookFields(mParams.RefusedField());
}

bool CNetworkParamsWindow::FromWidgets() {
  auto& fields = mParams.mFields;
  for (int i = 0; i < NETWORK_ROWS; ++i) {
    fields.strBW[i] = mpBW[i]->text().toStdString();
    fields.strMTU[i] = mpMTU[i]->text().toStdString();
  }
  fields.strM = mpM->text().toStdString();
  fields.strCtot = mpCtot->text().toStdString();
  fields.strDtot = mpDtot->text().toStdString();
  fields.strEtot = mpEtot->text().toStdString();
  fields.strHops = mpHops->text().toStdString();
  return true;
}

void CNetworkParamsWindow::ToWidgets() {
  const auto& fields = mParams.mFields;
  // Replaces whatever is typed, so mFields must already hold what should be seen: after Update
  // Parameters with two rows of 12000 bits, CTOT goes from 12000 to 24000.
  for (int i = 0; i < NETWORK_ROWS; ++i) {
    mpBW[i]->setText(ToQ(fields.strBW[i]));
    mpMTU[i]->setText(ToQ(fields.strMTU[i]));
  }
  mpM->setText(ToQ(fields.strM));
  mpCtot->setText(ToQ(fields.strCtot));
  mpDtot->setText(ToQ(fields.strDtot));
  mpEtot->setText(ToQ(fields.strEtot));
  mpHops->setText(ToQ(fields.strHops));
}

}  // namespace tarve
