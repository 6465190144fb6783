/*
 * Builds the line edits, buttons and check boxes of a window and reads typed values back through
 * one CFieldReader. Each read also passes its outcome to Note, so that Accepted can show the
 * reader's message and then move the focus to the field that caused it.
 */
#include "base/ui/fields.h"

#include <QApplication>
#include <cmath>

namespace tarve {

QLineEdit* NewField(QWidget* pParent, const char* pszName, bool bReadOnly, int iMinWidth, bool bRightAligned) {
  auto* pEdit = new QLineEdit(pParent);
  pEdit->setObjectName(pszName);
  if (iMinWidth > 0) pEdit->setMinimumWidth(iMinWidth);
  if (bRightAligned) pEdit->setAlignment(Qt::AlignRight);
  if (bReadOnly) SetFieldEditable(pEdit, false);
  return pEdit;
}

void SetFieldEditable(QLineEdit* pEdit, bool bEditable) {
  pEdit->setReadOnly(!bEditable);
  // Starting from the application's palette, not the field's own, drops an earlier read-only
  // colour when the field becomes editable again.
  QPalette palette = QApplication::palette(pEdit);
  if (!bEditable) palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  pEdit->setPalette(palette);
}

void CWidgetFields::Note(QLineEdit* pEdit, bool bRead) {
  // The first refused field is kept; later refusals do not move the focus target.
  if (!bRead && !mpRefused) mpRefused = pEdit;
}

void CWidgetFields::Number(QLineEdit* pEdit, const char* pszLabel, double& dValue) {
  Note(pEdit, mReader.Number(pEdit->text().toStdString(), pszLabel, dValue));
}

void CWidgetFields::Unsigned(QLineEdit* pEdit, const char* pszLabel, uint32_t& uValue) {
  Note(pEdit, mReader.Unsigned(pEdit->text().toStdString(), pszLabel, uValue));
}

bool CWidgetFields::Accepted() {
  if (!mReader.Refused()) return true;
  // The message box is modal, so the focus is set after it closes.
  mPrompts.MessageBox(mReader.Message(), EIcon::Warning);
  FocusRefusedField(mpRefused);
  return false;
}

void FocusRefusedField(const std::string& strLabel, const LabelledFields& fields) {
  if (strLabel.empty()) return;
  for (const auto& [strName, pEdit] : fields)
    if (strName == strLabel) return FocusRefusedField(pEdit);
}

void FocusRefusedField(QLineEdit* pEdit) {
  if (!pEdit) return;
  pEdit->setFocus(Qt::OtherFocusReason);
  pEdit->selectAll();
}

void ShowNumberField(QLineEdit* pEdit, double dValue) {
  // 15 digits hide binary rounding: 0.1 shows as 0.1, where 17 would give 0.10000000000000001.
  // Large values take an exponent, 1e20 as 1e+20.
  pEdit->setText(std::isfinite(dValue) ? QString::number(dValue, 'g', 15) : QStringLiteral("-"));
}

QPushButton* NewButton(QWidget* pParent, const char* pszText, const char* pszName) {
  auto* pButton = new QPushButton(pszText, pParent);
  pButton->setObjectName(pszName);
  // In a QDialog a push button is auto-default and would react to Enter pressed in a field.
  pButton->setAutoDefault(false);
  return pButton;
}

QCheckBox* NewCheck(QWidget* pParent, const char* pszText, const char* pszName) {
  auto* pCheck = new QCheckBox(pszText, pParent);
  pCheck->setObjectName(pszName);
  return pCheck;
}

}  // namespace tarve
