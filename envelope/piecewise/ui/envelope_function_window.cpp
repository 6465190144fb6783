/*
 * Shows the range of an envelope function table in three number fields and has the dialog logic
 * write the file. The logic member owns the values: ToWidgets copies them into the fields and
 * FromWidgets reads them back when the button is pressed. The window runs modally for one set of
 * points.
 */
#include "envelope/piecewise/ui/envelope_function_window.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/ui/fields.h"

namespace tarve {
namespace {

constexpr const char* TITLE = "Generate Envelope Function";

}  // namespace

CEnvelopeFunctionWindow::CEnvelopeFunctionWindow(QWidget* pParent, const CEnvelopePoints& ep,
                                                 const std::string& strBaseName, CPrompts* pPrompts)
    : CToolWindow(pParent, pPrompts, TITLE, "EnvelopeFunction"), mDlg(ep, strBaseName) {
  mpT0 = NewField(this, "T0");
  mpT1 = NewField(this, "T1");
  mpIncT = NewField(this, "IncT");
  auto* pGenerate = new QPushButton("Generate file...", this);
  pGenerate->setObjectName("GenerateFile");
  // As the default button it also answers the Enter key.
  pGenerate->setDefault(true);
  connect(pGenerate, &QPushButton::clicked, this, [this] { Run(mDlg, &CEnvelopeFunctionDlg::OnGenerateFile); });

  auto* pForm = new QFormLayout;
  pForm->addRow("t0(s) :", mpT0);
  pForm->addRow("t1(s) :", mpT1);
  pForm->addRow("Inc t (s):", mpIncT);
  auto* pButtons = new QHBoxLayout;
  pButtons->addStretch(1);
  pButtons->addWidget(pGenerate);
  auto* pLayout = new QVBoxLayout(this);
  // The inner layouts are created without a parent; adding them here hands them to the window's
  // layout, which deletes them.
  pLayout->addLayout(pForm);
  pLayout->addLayout(pButtons);
  // Comes last because it writes through the three field pointers set above.
  ToWidgets();
}

CEnvelopeFunctionWindow::~CEnvelopeFunctionWindow() = default;

bool CEnvelopeFunctionWindow::FromWidgets() {
  CWidgetFields fields(Prompts());
  // The labels repeat the form's row texts, so a renamed row has to be changed in both places.
  fields.Number(mpT0, "t0(s) :", mDlg.mdT0);
  fields.Number(mpT1, "t1(s) :", mDlg.mdT1);
  fields.Number(mpIncT, "Inc t (s):", mDlg.mdIncT);
  return fields.Accepted();
}

void CEnvelopeFunctionWindow::ToWidgets() {
  ShowNumberField(mpT0, mDlg.mdT0);
  ShowNumberField(mpT1, mDlg.mdT1);
  ShowNumberField(mpIncT, mDlg.mdIncT);
}

void RunEnvelopeFunctionWindow(QWidget* pParent, const CEnvelopePoints& ep, const std::string& strBaseName,
                               CPrompts* pPrompts, const SInputFile& input) {
  CEnvelopeFunctionWindow window(pParent, ep, strBaseName, pPrompts);
  // The input has to be set first, since exec returns only once the window is closed. The window
  // and its values end with this call.
  window.SetInput(input);
  window.exec();
}

}  // namespace tarve
