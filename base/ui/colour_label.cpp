/*
 * Keeps a label's two colours as members and copies both into its palette on construction and
 * after each change. The setters and the reset store first and then call ApplyColours, which reads
 * the members.
 */
#include "base/ui/colour_label.h"

#include <QPalette>

namespace tarve {

CColourLabel::CColourLabel(const QString& strText, QWidget* pParent)
    : QLabel(strText, pParent), mTextColour(DefaultTextColour()), mBackgroundColour(DefaultBackgroundColour()) {
  // Without this a child label leaves its Window colour unpainted and the parent's background
  // shows through.
  setAutoFillBackground(true);
  ApplyColours();
}

void CColourLabel::SetTextColour(const QColor& colour) {
  mTextColour = colour;
  ApplyColours();
}

void CColourLabel::SetBackgroundColour(const QColor& colour) {
  mBackgroundColour = colour;
  ApplyColours();
}

void CColourLabel::ResetColours() {
  mTextColour = DefaultTextColour();
  mBackgroundColour = DefaultBackgroundColour();
  ApplyColours();
}

void CColourLabel::ApplyColours() {
  QPalette pal = palette();
  // Setting the three groups alike keeps the colours when the window loses focus or the label is
  // disabled.
  for (auto eGroup : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    pal.setColor(eGroup, QPalette::WindowText, mTextColour);
    pal.setColor(eGroup, QPalette::Window, mBackgroundColour);
  }
  setPalette(pal);
  update();
}

}  // namespace tarve
