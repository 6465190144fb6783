// The small widgets every tool window builds its fields from, so that they look and read
// alike: line edits that show numbers, read-only fields drawn on the window's colour, and
// buttons that do not take Enter for themselves.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace tarve {

// A line edit with an object name (tests find fields by it), a minimum width, right-aligned
// when it holds numbers; a read-only one is drawn on the window's colour.
QLineEdit* NewField(QWidget* pParent, const char* pszName, bool bReadOnly = false, int iMinWidth = 140,
                    bool bRightAligned = true);
// Makes a field editable or read-only; read-only fields are drawn on the window's colour so
// that they do not look like fields waiting for input.
void SetFieldEditable(QLineEdit* pEdit, bool bEditable);

// The number a field holds; a text that is not a finite number reads as 0.
double ReadNumberField(const QLineEdit* pEdit);
// Shows a number with up to 15 significant digits, or "-" when it is not a finite number.
void ShowNumberField(QLineEdit* pEdit, double dValue);

QPushButton* NewButton(QWidget* pParent, const char* pszText, const char* pszName);
QCheckBox* NewCheck(QWidget* pParent, const char* pszText, const char* pszName);

}  // namespace tarve
