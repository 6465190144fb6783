// The log view: the text the whole workbench writes to, and the application's document.
//
// Logged lines are appended at the very end whatever the user has selected, out of the
// undo history; the user's own edits stay undoable. Every line keeps the line end it came
// with (in the block's user state), so the saved text is byte for byte what was logged,
// loaded and typed.
#pragma once

#include <QFont>
#include <QPlainTextEdit>
#include <QString>
#include <string>
#include <vector>

#include "base/log.h"

namespace tarve {

class CTARVEView : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit CTARVEView(QWidget* pParent = nullptr);

  // Appends one complete line (its bytes end with the line end) at the end of the text and
  // puts the caret after it. Must run on the view's thread.
  void AppendLogLine(const std::string& strLine);

  // The document's bytes, as they are saved.
  std::string DocumentBytes() const;
  // Replaces the whole text with the bytes (UTF-8, or Latin-1 when they are not valid UTF-8:
  // each byte is then one character, so they are saved back unchanged). Clears the undo history.
  void SetDocumentBytes(const std::string& strBytes);

  // Undo of the user's own edits.
  bool CanUndo() const { return !mUndo.empty(); }
  void Undo();

  const QFont& LogFont() const { return mLogFont; }
  // Makes the font the log font and redraws the view in it; false (nothing changed) if
  // the font cannot be used.
  bool ApplyLogFont(const QFont& font);
  // The default log font: "Courier New" (or the nearest monospaced face), 16 pixels high.
  static QFont DefaultLogFont();

 signals:
  // A file was dropped onto the view.
  void FileDropped(const QString& strPath);

 protected:
  bool event(QEvent* pEvent) override;
  void keyPressEvent(QKeyEvent* pEvent) override;
  void contextMenuEvent(QContextMenuEvent* pEvent) override;
  void showEvent(QShowEvent* pEvent) override;
  void dragEnterEvent(QDragEnterEvent* pEvent) override;
  void dragMoveEvent(QDragMoveEvent* pEvent) override;
  void dropEvent(QDropEvent* pEvent) override;

 private:
  // One user edit: at iPosition, strRemoved was replaced by strAdded.
  struct SUndoStep {
    int iPosition;
    QString strRemoved;
    QString strAdded;
  };

  void OnContentsChange(int iPosition, int iRemoved, int iAdded);
  QString Decode(const std::string& strBytes) const;
  std::string Encode(const QString& str) const;
  // The document's characters as positions count them (blocks joined by U+2029).
  QString RawText() const;
  void AppendLines(const std::string& strBytes);

  QFont mLogFont;
  bool mbLatin1 = false;
  bool mbInternalEdit = false;
  QString mShadow;  // RawText() as it was before the change being reported
  std::vector<SUndoStep> mUndo;
};

// The workbench's log sink: appends each line to the view on its thread. A call from another
// thread returns after its line is in the view (a blocking queued call); lines logged after
// the view is gone are dropped.
LogSink MakeViewLogSink(CTARVEView* pView);

}  // namespace tarve
