/*
 * Creates number fields and converts between their text and a double; showing a value rounds it to
 * 15 significant digits.
 */
#include "envelope/ui/number_field.h"

#include <cmath>

namespace tarve {

QLineEdit* NewNumberField(QWidget* pParent, const char* pszName) {
  auto* pEdit = new QLineEdit(pParent);
  pEdit->setObjectName(pszName);
  pEdit->setMinimumWidth(140);
  pEdit->setAlignment(Qt::AlignRight);
  return pEdit;
}

double ReadNumberField(const QLineEdit* pEdit) {
  bool bOk = false;
  const double dValue = pEdit->text().trimmed().toDouble(&bOk);
  return bOk && std::isfinite(dValue) ? dValue : 0.0;
}

void ShowNumberField(QLineEdit* pEdit, double dValue) { pEdit->setText(QString::number(dValue, 'g', 15)); }

}  // namespace tarve
