// The workbench's prompts: Qt message boxes, file dialogs and the wait cursor.
#pragma once

#include <QPointer>
#include <QWidget>

#include "base/prompts.h"

namespace tarve {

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
