// What every tool window shares, whatever its widget class: the window's title and object
// name, the prompts its logic speaks through, F1 for the title's help topic, and the step of
// each button: copy the fields into the logic, call its method, copy the members back.
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>
#include <type_traits>

#include "base/prompts.h"
#include "base/ui/fields.h"

namespace tarve {

// Whether F1 opens the help topic of the window's title (windows without a topic of their
// own take no F1).
enum class EHelpKey { Title, None };

class CToolWindowSteps {
 public:
  virtual ~CToolWindowSteps();
  CToolWindowSteps(const CToolWindowSteps&) = delete;
  CToolWindowSteps& operator=(const CToolWindowSteps&) = delete;

 protected:
  // Messages go to pPrompts, or to Qt message boxes over pWindow when it is null. A null
  // pszName leaves the object name unset.
  CToolWindowSteps(QWidget* pWindow, CPrompts* pPrompts, const char* pszTitle, const char* pszName, EHelpKey eHelp);

  CPrompts& Prompts() const { return *mpPrompts; }

  // The fields into the logic's members; false when one is refused (its message shown, the
  // focus on it), and the button does nothing else.
  virtual bool FromWidgets() = 0;
  // The members back into the fields.
  virtual void ToWidgets() = 0;
  // After the method: whether the logic took the fields. A window whose logic reads the
  // texts itself gives a refused field the focus here and answers false: the fields then stay
  // as typed.
  virtual bool LogicTookFields() { return true; }

  // For a logic that reads the texts itself and names the label of the field it refused
  // (empty when it took them all): that field, looked up in Labelled(), takes the focus. True
  // when none was refused.
  bool TookFields(const std::string& strRefusedLabel);
  virtual LabelledFields Labelled() const { return {}; }
  // The close box of a window whose logic keeps the fields: a shown window gives the logic its
  // fields (fnTake, false when it refused one) and may close only when they were taken; a
  // hidden window asked to close (all windows closing at the end) may close at once.
  bool MayClose(const std::function<bool()>& fnTake);

  // One button: FromWidgets, the method, and ToWidgets when the fields were taken. False when
  // the method did not run or its fields were refused.
  bool Run(const std::function<void()>& fnMethod);
  // The same for a method of the logic, called with the prompts when it takes them.
  template <typename TLogic, typename TMethod>
  bool Run(TLogic& logic, TMethod pMethod) {
    return Run([&] {
      if constexpr (std::is_invocable_v<TMethod, TLogic&, CPrompts&>)
        std::invoke(pMethod, logic, Prompts());
      else
        std::invoke(pMethod, logic);
    });
  }

 private:
  QWidget* mpWindow;
  std::unique_ptr<CPrompts> mpOwnPrompts;
  CPrompts* mpPrompts = nullptr;
};

// TWidget is QDialog for a dialog window, QWidget for a top-level window of its own.
template <typename TWidget>
class CToolWindow : public TWidget, public CToolWindowSteps {
  static_assert(std::is_base_of_v<QWidget, TWidget>);

 protected:
  CToolWindow(QWidget* pParent, CPrompts* pPrompts, const char* pszTitle, const char* pszName,
              EHelpKey eHelp = EHelpKey::Title)
      : TWidget(pParent, std::is_base_of_v<QDialog, TWidget> ? Qt::WindowFlags() : Qt::WindowFlags(Qt::Window)),
        CToolWindowSteps(this, pPrompts, pszTitle, pszName, eHelp) {}
};

}  // namespace tarve
