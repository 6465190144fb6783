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
  QPalette palette = QApplication::palette(pEdit);
  if (!bEditable) palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  pEdit->setPalette(palette);
}

double ReadNumberField(const QLineEdit* pEdit) {
  bool bOk = false;
  const double dValue = pEdit->text().trimmed().toDouble(&bOk);
  return bOk && std::isfinite(dValue) ? dValue : 0.0;
}

void ShowNumberField(QLineEdit* pEdit, double dValue) {
  pEdit->setText(std::isfinite(dValue) ? QString::number(dValue, 'g', 15) : QStringLiteral("-"));
}

QPushButton* NewButton(QWidget* pParent, const char* pszText, const char* pszName) {
  auto* pButton = new QPushButton(pszText, pParent);
  pButton->setObjectName(pszName);
  pButton->setAutoDefault(false);
  return pButton;
}

QCheckBox* NewCheck(QWidget* pParent, const char* pszText, const char* pszName) {
  auto* pCheck = new QCheckBox(pszText, pParent);
  pCheck->setObjectName(pszName);
  return pCheck;
}

}  // namespace tarve
