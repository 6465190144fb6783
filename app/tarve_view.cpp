/*
 * Turns bytes into text blocks and back while telling the user's edits apart from the program's
 * own. AppendLines is the one way bytes enter the document; its callers raise mbInternalEdit, so
 * OnContentsChange records only what happens outside those calls. mShadow has to equal the
 * document text between changes, because Qt reports how much was removed but not what, and Undo
 * needs the lost characters. Logged lines go in at the end, so positions held in mUndo stay valid.
 * Keys, menu and drops are redirected to this private history and to the FileDropped signal.
 */
#include "app/tarve_view.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QUrl>

#include "app/document_text.h"

namespace tarve {
namespace {

// The line end of a block is kept in its user state; the default (-1, and every block the
// user makes with Enter) ends in CR LF, the log's own line end.
constexpr int STATE_LF = 1;
constexpr int STATE_CR = 2;

// Crlf and None both give -1, Qt's own default state, so a block that was never marked reads back
// as CR LF.
int StateOf(ELineEnd eEnd) {
  switch (eEnd) {
    case ELineEnd::Lf: return STATE_LF;
    case ELineEnd::Cr: return STATE_CR;
    default: return -1;
  }
}

ELineEnd LineEndOfState(int iState) {
  if (iState == STATE_LF) return ELineEnd::Lf;
  if (iState == STATE_CR) return ELineEnd::Cr;
  return ELineEnd::CrLf;
}

constexpr QChar BLOCK_BREAK = QChar::ParagraphSeparator;

// The local file of a drop, or an empty text.
QString DroppedFile(const QMimeData* pMime) {
  if (!pMime || !pMime->hasUrls()) return {};
  // The first local file wins: web addresses before it are passed over and further files are
  // ignored.
  for (const QUrl& url : pMime->urls())
    if (url.isLocalFile()) return url.toLocalFile();
  return {};
}

}  // namespace

CTARVEView::CTARVEView(QWidget* pParent) : QPlainTextEdit(pParent), mLogFont(DefaultLogFont()) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  // The undo history holds the user's edits only (see OnContentsChange); the document's own
  // history would also record every logged line.
  document()->setUndoRedoEnabled(false);
  setFont(mLogFont);
  connect(document(), &QTextDocument::contentsChange, this, &CTARVEView::OnContentsChange);
}

QFont CTARVEView::DefaultLogFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                    QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPixelSize(16);
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  return font;
}

bool CTARVEView::ApplyLogFont(const QFont& font) {
  // QFontInfo describes the font actually matched, not the one asked for, so a request that
  // resolves to nothing is refused before mLogFont changes.
  QFontInfo info(font);
  if (info.family().isEmpty() || QFontMetrics(font).height() <= 0) return false;
  mLogFont = font;
  setFont(mLogFont);
  viewport()->update();
  return true;
}

QString CTARVEView::Decode(const std::string& strBytes) const {
  return mbLatin1 ? QString::fromLatin1(strBytes.data(), qsizetype(strBytes.size()))
                  : QString::fromUtf8(strBytes.data(), qsizetype(strBytes.size()));
}

std::string CTARVEView::Encode(const QString& str) const {
  return mbLatin1 ? str.toLatin1().toStdString() : str.toUtf8().toStdString();
}

// Must join blocks exactly as cursor positions count them, one character per break, or offsets
// into mShadow would drift from the document.
QString CTARVEView::RawText() const {
  QString str;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    if (block != document()->begin()) str += BLOCK_BREAK;
    str += block.text();
  }
  return str;
}

// Expects mbInternalEdit to be set, since it keeps mShadow in step itself. For "a\nb" it inserts
// "a", opens a block, marks the block of "a" as LF, then inserts "b" and stops, as the last piece
// has no line end.
void CTARVEView::AppendLines(const std::string& strBytes) {
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.beginEditBlock();
  for (const SDocumentLine& line : SplitDocumentLines(strBytes)) {
    QString strText = Decode(line.strText);
    cursor.insertText(strText);
    mShadow += strText;
    if (line.eEnd == ELineEnd::None) continue;
    cursor.insertBlock();
    mShadow += BLOCK_BREAK;
    cursor.block().previous().setUserState(StateOf(line.eEnd));
    // The new last block starts at the default, so it cannot carry over the state of the line
    // before it.
    cursor.block().setUserState(-1);
  }
  // The change is reported when the edit block closes, which is why callers lower mbInternalEdit
  // only after this method returns.
  cursor.endEditBlock();
}

void CTARVEView::AppendLogLine(const std::string& strLine) {
  mbInternalEdit = true;
  AppendLines(strLine);
  mbInternalEdit = false;
  // The inserting cursor above moved nothing on screen; now the caret goes to the end (the
  // selection, if any, is gone) and the view follows it.
  QTextCursor end(document());
  end.movePosition(QTextCursor::End);
  setTextCursor(end);
  ensureCursorVisible();
}

std::string CTARVEView::DocumentBytes() const {
  std::string strOut;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    strOut += Encode(block.text());
    // The last block gets no line end; text that ended in one has an empty last block instead.
    if (block.next().isValid()) strOut += LineEndBytes(LineEndOfState(block.userState()));
  }
  return strOut;
}

void CTARVEView::SetDocumentBytes(const std::string& strBytes) {
  mbInternalEdit = true;
  clear();
  // Must come after the flag is raised and before AppendLines, because Decode chooses the encoding
  // by mbLatin1. Encode uses the same choice until the next load.
  mbLatin1 = !IsValidUtf8(strBytes);
  mShadow.clear();
  AppendLines(strBytes);
  mbInternalEdit = false;
  mUndo.clear();
  moveCursor(QTextCursor::Start);
}

void CTARVEView::OnContentsChange(int iPosition, int iRemoved, int iAdded) {
  if (mbInternalEdit) return;
  const int iOldLength = int(mShadow.size());
  // characterCount includes the final block separator, which mShadow does not hold.
  const int iNewLength = document()->characterCount() - 1;
  // Some changes are reported with the final block separator counted in both numbers.
  int iExcess = iPosition + iRemoved - iOldLength;
  // Example: deleting all of a 10-character text may be reported as 11 removed and 1 added at 0.
  // The excess is 1, which leaves 10 removed and 0 added.
  if (iExcess > 0 && iExcess <= iRemoved && iExcess <= iAdded) {
    iRemoved -= iExcess;
    iAdded -= iExcess;
  }
  if (iPosition < 0 || iPosition + iRemoved > iOldLength || iAdded - iRemoved != iNewLength - iOldLength) {
    // A report that does not fit: start the history afresh rather than undo wrongly.
    mShadow = RawText();
    mUndo.clear();
    return;
  }
  QTextCursor cursor(document());
  cursor.setPosition(iPosition);
  cursor.setPosition(iPosition + iAdded, QTextCursor::KeepAnchor);
  QString strAdded = cursor.selectedText();
  // The removed characters exist only in mShadow by now, so they are read before it is updated.
  QString strRemoved = mShadow.mid(iPosition, iRemoved);
  if (strAdded == strRemoved) return;  // a change of format only
  mShadow.replace(iPosition, iRemoved, strAdded);
  // Typing one character after another is undone as one step, up to the next line break.
  if (!mUndo.empty() && strRemoved.isEmpty() && strAdded.size() == 1 && strAdded[0] != BLOCK_BREAK) {
    SUndoStep& last = mUndo.back();
    if (last.strRemoved.isEmpty() && !last.strAdded.contains(BLOCK_BREAK) &&
        last.iPosition + last.strAdded.size() == iPosition) {
      last.strAdded += strAdded;
      return;
    }
  }
  mUndo.push_back({iPosition, strRemoved, strAdded});
}

void CTARVEView::Undo() {
  if (mUndo.empty()) return;
  SUndoStep step = std::move(mUndo.back());
  mUndo.pop_back();
  mbInternalEdit = true;
  QTextCursor cursor(document());
  cursor.setPosition(step.iPosition);
  cursor.setPosition(step.iPosition + int(step.strAdded.size()), QTextCursor::KeepAnchor);
  cursor.insertText(step.strRemoved);
  mbInternalEdit = false;
  mShadow.replace(step.iPosition, step.strAdded.size(), step.strRemoved);
  // If the lengths disagree after the step, the older steps no longer have reliable positions, so
  // they are dropped.
  if (mShadow.size() != document()->characterCount() - 1) {
    mShadow = RawText();
    mUndo.clear();
  }
  setTextCursor(cursor);
}

bool CTARVEView::event(QEvent* pEvent) {
  if (pEvent->type() == QEvent::ShortcutOverride) {
    auto* pKey = static_cast<QKeyEvent*>(pEvent);
    // Ctrl+A belongs to the main window (load a file into the log), not to "select all".
    if (pKey->key() == Qt::Key_A && (pKey->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
      // Ignoring the override while reporting it handled leaves the key free to act as a shortcut;
      // the base class would claim it for the editor.
      pEvent->ignore();
      return true;
    }
  }
  return QPlainTextEdit::event(pEvent);
}

void CTARVEView::keyPressEvent(QKeyEvent* pEvent) {
  bool bAltBackspace = pEvent->key() == Qt::Key_Backspace && pEvent->modifiers() == Qt::AltModifier;
  if (pEvent->matches(QKeySequence::Undo) || bAltBackspace) {
    // The document's own undo is disabled, so the base class would have nothing to take back.
    Undo();
    pEvent->accept();
    return;
  }
  if (pEvent->matches(QKeySequence::Redo)) {  // the log keeps no redo history
    pEvent->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(pEvent);
}

void CTARVEView::contextMenuEvent(QContextMenuEvent* pEvent) {
  QMenu* pMenu = createStandardContextMenu(pEvent->pos());
  for (QAction* pAction : pMenu->actions()) {
    if (pAction->objectName() == QLatin1String("edit-undo")) {
      // Cuts the standard undo slot off first, so that a click runs only this view's Undo.
      pAction->disconnect();
      pAction->setEnabled(CanUndo());
      connect(pAction, &QAction::triggered, this, &CTARVEView::Undo);
    } else if (pAction->objectName() == QLatin1String("edit-redo")) {
      pAction->setVisible(false);
    }
  }
  pMenu->exec(pEvent->globalPos());
  delete pMenu;
}

void CTARVEView::showEvent(QShowEvent* pEvent) {
  setFont(mLogFont);
  QPlainTextEdit::showEvent(pEvent);
}

void CTARVEView::dragEnterEvent(QDragEnterEvent* pEvent) {
  if (!DroppedFile(pEvent->mimeData()).isEmpty()) {
    pEvent->acceptProposedAction();
    return;
  }
  QPlainTextEdit::dragEnterEvent(pEvent);
}

void CTARVEView::dragMoveEvent(QDragMoveEvent* pEvent) {
  // Moves are accepted like the entry; the base class would judge them as a text drop.
  if (!DroppedFile(pEvent->mimeData()).isEmpty()) {
    pEvent->acceptProposedAction();
    return;
  }
  QPlainTextEdit::dragMoveEvent(pEvent);
}

void CTARVEView::dropEvent(QDropEvent* pEvent) {
  QString strFile = DroppedFile(pEvent->mimeData());
  if (!strFile.isEmpty()) {
    pEvent->acceptProposedAction();
    // The base class is not called, so the file's address is not inserted as text.
    emit FileDropped(strFile);
    return;
  }
  QPlainTextEdit::dropEvent(pEvent);
}

LogSink MakeViewLogSink(CTARVEView* pView) {
  QPointer<CTARVEView> pGuard(pView);
  return [pGuard](const SLogEntry& entry) {
    std::string strLine = entry.Line();
    CTARVEView* pTarget = pGuard.data();
    if (!pTarget) return;
    // A blocking queued call to the own thread would deadlock, so that case appends directly.
    if (QThread::currentThread() == pTarget->thread()) {
      pTarget->AppendLogLine(strLine);
      return;
    }
    QMetaObject::invokeMethod(
        pTarget, [pGuard, strLine] {
          if (pGuard) pGuard->AppendLogLine(strLine);
        },
        Qt::BlockingQueuedConnection);
  };
}

}  // namespace tarve
