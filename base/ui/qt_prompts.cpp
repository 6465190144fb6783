/*
 * Implements the prompts with modal Qt dialogs over the parent window and remembers one chooser
 * folder for the whole process. OpenFile and SaveFile start from that folder and store the folder
 * of the chosen file back, while a cancelled dialog leaves it unchanged. The parent is held in a
 * QPointer, so once it is destroyed the dialogs open without one.
 */
#include "base/ui/qt_prompts.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <mutex>

namespace tarve {
namespace {

QMessageBox::Icon ToQt(EIcon eIcon) {
  switch (eIcon) {
    case EIcon::Error: return QMessageBox::Critical;
    case EIcon::Warning: return QMessageBox::Warning;
    case EIcon::Information: return QMessageBox::Information;
    case EIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

// Guards gChooserFolder. The setter and the getter lock it themselves and std::mutex is not
// recursive, so neither may be called with it held.
std::mutex gChooserMutex;
std::string gChooserFolder;  // empty: the working folder

}  // namespace

void SetChooserFolder(const std::string& strFolder) {
  std::lock_guard lock(gChooserMutex);
  gChooserFolder = strFolder;
}

// Returns a copy made under the lock, so the caller's string is unaffected by a later change.
std::string ChooserFolder() {
  std::lock_guard lock(gChooserMutex);
  return gChooserFolder;
}

// Works on the text of the path, so the file need not exist: /data/run/a.csv gives /data/run. A
// relative path is resolved against the working folder.
std::string FolderOf(const std::string& strPath) {
  return QFileInfo(QString::fromStdString(strPath)).absolutePath().toStdString();
}

void CQtPrompts::MessageBox(const std::string& strText, EIcon eIcon) {
  QMessageBox box(ToQt(eIcon), QStringLiteral("TARVE"), QString::fromStdString(strText), QMessageBox::Ok, mpParent);
  box.exec();
}

bool CQtPrompts::AskYesNo(const std::string& strText, EIcon eIcon) {
  QMessageBox box(ToQt(eIcon), QStringLiteral("TARVE"), QString::fromStdString(strText),
                  QMessageBox::Yes | QMessageBox::No, mpParent);
  // Enter on the untouched box answers No, and closing it without choosing Yes also returns false.
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

std::optional<std::string> CQtPrompts::OpenFile(const std::string& strFilter, const std::string& strTitle) {
  QString strFile = QFileDialog::getOpenFileName(mpParent, QString::fromStdString(strTitle.empty() ? "Open" : strTitle),
                                                 QString::fromStdString(ChooserFolder()),
                                                 QString::fromStdString(ConvertFilter(strFilter)));
  if (strFile.isEmpty()) return std::nullopt;
  SetChooserFolder(FolderOf(strFile.toStdString()));
  return strFile.toStdString();
}

std::optional<std::string> CQtPrompts::SaveFile(const std::string& strFilter, const std::string& strProposed,
                                                const std::string& strDefaultExt) {
  // A proposed name without a folder is proposed in the chooser's folder.
  QString strStart = QString::fromStdString(strProposed);
  const std::string strFolder = ChooserFolder();
  // With the folder /data, out.csv becomes /data/out.csv and an empty proposal opens /data itself;
  // an absolute proposal keeps its own folder.
  if (!strFolder.empty() && (strStart.isEmpty() || QFileInfo(strStart).isRelative()))
    strStart = QDir(QString::fromStdString(strFolder)).filePath(strStart);
  QFileDialog dialog(mpParent, QStringLiteral("Save As"), strStart, QString::fromStdString(ConvertFilter(strFilter)));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // The suffix is added to a typed name that has none: out with csv gives out.csv.
  if (!strDefaultExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(strDefaultExt));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const std::string strFile = dialog.selectedFiles().front().toStdString();
  SetChooserFolder(FolderOf(strFile));
  return strFile;
}

// Qt stacks override cursors, so each BeginWaitCursor needs its own EndWaitCursor before the
// normal cursor returns.
void CQtPrompts::BeginWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
void CQtPrompts::EndWaitCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace tarve
