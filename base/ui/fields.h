// The small widgets every tool window builds its fields from, so that they look and read
// alike: line edits that show numbers, read-only fields drawn on the window's colour, and
// buttons that do not take Enter for themselves.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/field_text.h"
#include "base/prompts.h"

namespace tarve {

// A line edit with an object name (tests find fields by it), a minimum width, right-aligned
// when it holds numbers; a read-only one is drawn on the window's colour.
QLineEdit* NewField(QWidget* pParent, const char* pszName, bool bReadOnly = false, int iMinWidth = 140,
                    bool bRightAligned = true);
// Makes a field editable or read-only; read-only fields are drawn on the window's colour so
// that they do not look like fields waiting for input.
void SetFieldEditable(QLineEdit* pEdit, bool bEditable);

// Reads a window's fields with the one rule of base/field_text.h, in order. A refused field
// leaves its value as it was. Accepted() then tells whether the button may go on: at the first
// refused field it shows the message (a warning) through the window's prompts and gives that
// field the focus, and the button does nothing else.
class CWidgetFields {
 public:
  explicit CWidgetFields(CPrompts& prompts) : mPrompts(prompts) {}
  void Number(QLineEdit* pEdit, const char* pszLabel, double& dValue);
  void Unsigned(QLineEdit* pEdit, const char* pszLabel, uint32_t& uValue);
  bool Accepted();

 private:
  void Note(QLineEdit* pEdit, bool bRead);
  CPrompts& mPrompts;
  CFieldReader mReader;
  QLineEdit* mpRefused = nullptr;
};

// The focus to a field whose text was refused, its text selected for retyping.
void FocusRefusedField(QLineEdit* pEdit);
// The same for the field of a window's logic that refused the label strLabel (its
// RefusedField()); nothing when the label is empty or not among the window's fields.
using LabelledFields = std::vector<std::pair<std::string, QLineEdit*>>;
void FocusRefusedField(const std::string& strLabel, const LabelledFields& fields);
// Shows a number with up to 15 significant digits, or "-" when it is not a finite number.
void ShowNumberField(QLineEdit* pEdit, double dValue);

QPushButton* NewButton(QWidget* pParent, const char* pszText, const char* pszName);
QCheckBox* NewCheck(QWidget* pParent, const char* pszText, const char* pszName);

}  // namespace tarve
