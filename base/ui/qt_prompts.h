// The workbench's prompts: Qt message boxes, file dialogs and the wait cursor.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

#include "base/prompts.h"

namespace tarve {

// The folder in which the run's file choosers open: the folder of the loaded trace or of the
// last file chosen, whichever came last (the working folder before either). Every window's
// prompts share it, so a chooser opened anywhere starts where the user last was.
void SetChooserFolder(const std::string& strFolder);
std::string ChooserFolder();
// The folder of a file path (for SetChooserFolder).
std::string FolderOf(const std::string& strPath);

class CQtPrompts : public CPrompts {
 public:
  explicit CQtPrompts(QWidget* pParent) : mpParent(pParent) {}

  void MessageBox(const std::string& strText, EIcon eIcon) override;
  bool AskYesNo(const std::string& strText, EIcon eIcon) override;
  std::optional<std::string> OpenFile(const std::string& strFilter, const std::string& strTitle = {}) override;
  std::optional<std::string> SaveFile(const std::string& strFilter, const std::string& strProposed = {},
                                      const std::string& strDefaultExt = {}) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;

 private:
  QPointer<QWidget> mpParent;
};

}  // namespace tarve
