// The number fields of the piecewise envelope windows: right-aligned line edits that read
// as 0 when their text is not a finite number.
#pragma once

#include <QLineEdit>

namespace tarve {

QLineEdit* NewNumberField(QWidget* pParent, const char* pszName);
double ReadNumberField(const QLineEdit* pEdit);
void ShowNumberField(QLineEdit* pEdit, double dValue);

}  // namespace tarve
