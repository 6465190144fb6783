/*
 * Carries a button press from the window's fields through the logic and back, stopping at the
 * first refusal, and lets a refused field hold a visible window open.
 */
#include "base/ui/tool_window.h"

#include "base/ui/help_launcher.h"
#include "base/ui/qt_prompts.h"

namespace tarve {

CToolWindowSteps::CToolWindowSteps(QWidget* pWindow, CPrompts* pPrompts, const char* pszTitle, const char* pszName,
                                   EHelpKey eHelp)
    : mpWindow(pWindow), mpPrompts(pPrompts) {
  // A passed-in pPrompts is not owned and must outlive this object; only the fallback is.
  if (!mpPrompts) {
    mpOwnPrompts = std::make_unique<CQtPrompts>(pWindow);
    mpPrompts = mpOwnPrompts.get();
  }
  pWindow->setWindowTitle(pszTitle);
  if (pszName) pWindow->setObjectName(pszName);
  if (eHelp == EHelpKey::Title) InstallHelpKey(pWindow, pszTitle);
}

CToolWindowSteps::~CToolWindowSteps() = default;

bool CToolWindowSteps::TookFields(const std::string& strRefusedLabel) {
  if (strRefusedLabel.empty()) return true;
  FocusRefusedField(strRefusedLabel, Labelled());
  return false;
}

bool CToolWindowSteps::MayClose(const std::function<bool()>& fnTake) {
  if (!mpWindow->isVisible()) return true;
  FromWidgets();
  if (fnTake()) return true;
  // Called for its side effect, the focus on the refused field; the answer is already no.
  LogicTookFields();
  return false;
}

bool CToolWindowSteps::Run(const std::function<void()>& fnMethod) {
  if (!FromWidgets()) return false;
  fnMethod();
  // fnMethod has already run here, so false does not mean the logic is unchanged.
  if (!LogicTookFields()) return false;
  ToWidgets();
  return true;
}

}  // namespace tarve
