// The modeless "Evaluate Tests" window over the workload of the "Workload definition" window:
// the link's fields, a button and a read-only "OK?" box per test, and "Test ALL". Each
// "Evaluate Admission Tests" opens a new one; several can be open at once.
#pragma once

#include <QWidget>

#include <array>
#include <functional>

#include "admission/evaluate_tests_dlg.h"
#include "base/ui/tool_window.h"

class QCheckBox;
class QLineEdit;

namespace tarve {

class CEvaluateTestsWindow : public CToolWindow<QWidget> {
  Q_OBJECT
 public:
  // pWorkload: the workload the tests read and store reservations in (nullptr: none);
  // refreshWorkload is called after each button so that its window shows them.
  CEvaluateTestsWindow(QWidget* pParent, CPrompts* pPrompts, CWorkload* pWorkload,
                       std::function<void()> refreshWorkload);

  const CEvaluateTestsDlg& Logic() const { return mDlg; }

 private:
  bool FromWidgets() override;
  void ToWidgets() override;
  void OnButton(const std::function<void()>& fnMethod);

  CEvaluateTestsDlg mDlg;
  std::function<void()> mRefreshWorkload;
  QLineEdit* mpBW = nullptr;
  QLineEdit* mpMTU = nullptr;
  QLineEdit* mpM = nullptr;
  QLineEdit* mpHops = nullptr;
  QLineEdit* mpCtot = nullptr;
  QLineEdit* mpDtot = nullptr;
  QLineEdit* mpSegments = nullptr;
  std::array<QCheckBox*, EVALUATE_TEST_COUNT> mpOK{};
};

}  // namespace tarve
