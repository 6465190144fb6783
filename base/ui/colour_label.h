// A label whose text and background colours its owner sets (credits blocks, headings).
#pragma once

#include <QColor>
#include <QLabel>

namespace tarve {

class CColourLabel : public QLabel {
  Q_OBJECT
 public:
  explicit CColourLabel(const QString& strText = {}, QWidget* pParent = nullptr);

  void SetTextColour(const QColor& colour);
  void SetBackgroundColour(const QColor& colour);
  // Back to black on light grey (192, 192, 192).
  void ResetColours();

  QColor TextColour() const { return mTextColour; }
  QColor BackgroundColour() const { return mBackgroundColour; }

  static QColor DefaultTextColour() { return QColor(0, 0, 0); }
  static QColor DefaultBackgroundColour() { return QColor(192, 192, 192); }

 private:
  void ApplyColours();
  QColor mTextColour;
  QColor mBackgroundColour;
};

}  // namespace tarve
