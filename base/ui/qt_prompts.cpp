#include "base/ui/qt_prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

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

}  // namespace

void CQtPrompts::MessageBox(const std::string& strText, EIcon eIcon) {
  QMessageBox box(ToQt(eIcon), QStringLiteral("TARVE"), QString::fromStdString(strText), QMessageBox::Ok, mpParent);
  box.exec();
}

bool CQtPrompts::AskYesNo(const std::string& strText, EIcon eIcon) {
  QMessageBox box(ToQt(eIcon), QStringLiteral("TARVE"), QString::fromStdString(strText),
                  QMessageBox::Yes | QMessageBox::No, mpParent);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

std::optional<std::string> CQtPrompts::OpenFile(const std::string& strFilter, const std::string& strTitle) {
  QString strFile = QFileDialog::getOpenFileName(mpParent, QString::fromStdString(strTitle.empty() ? "Open" : strTitle),
                                                 QString(), QString::fromStdString(ConvertFilter(strFilter)));
  if (strFile.isEmpty()) return std::nullopt;
  return strFile.toStdString();
}

std::optional<std::string> CQtPrompts::SaveFile(const std::string& strFilter, const std::string& strProposed,
                                                const std::string& strDefaultExt) {
  QFileDialog dialog(mpParent, QStringLiteral("Save As"), QString::fromStdString(strProposed),
                     QString::fromStdString(ConvertFilter(strFilter)));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  if (!strDefaultExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(strDefaultExt));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

void CQtPrompts::BeginWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
void CQtPrompts::EndWaitCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace tarve
