// The modeless "Workload definition" window over the run's workload: created by the first
// "Workload definition..." and hidden, not destroyed, when closed, so that the workload
// lives until the program ends.
#pragma once

#include <QWidget>

#include <functional>

#include "admission/load_prepare.h"
#include "admission/workload.h"
#include "base/ui/tool_window.h"

class QLineEdit;
class QTreeWidget;

namespace tarve {

class CWorkloadWindow : public CToolWindow<QWidget> {
  Q_OBJECT
 public:
  // pPrompts: where the window speaks (tests pass a recording one); nullptr gives the Qt
  // dialogs.
  // confirm and runEnvelope serve "Prepare Load...": how a trace's load is confirmed and how
  // its empirical envelope is computed (the workbench's windows, or what a test gives).
  CWorkloadWindow(QWidget* pParent, CPrompts* pPrompts, std::function<bool(CTrafficLoadDlg&)> confirm,
                  RunEnvelopeFn runEnvelope);

  // What the evaluation and the simulation read, and where they store reservations (they
  // call Refresh afterwards).
  CWorkload& Workload() { return mWorkload; }
  const CWorkload& Workload() const { return mWorkload; }
  void Refresh() { ToWidgets(); }

  // The "Workload definition..." command after the first: show the window again.
  void ShowWorkload();

 protected:
  void closeEvent(QCloseEvent* pEvent) override;

 private:
  bool FromWidgets() override;
  void ToWidgets() override;
  void OnUpdate();
  void OnPrepareLoad();

  CWorkload mWorkload;
  QTreeWidget* mpList = nullptr;
  QLineEdit* mpN = nullptr;
  QLineEdit* mpDelay = nullptr;
  QLineEdit* mpSegments = nullptr;
  uint32_t muSegments = DEFAULT_LOAD_SEGMENTS;
  std::function<bool(CTrafficLoadDlg&)> mConfirm;
  RunEnvelopeFn mRunEnvelope;
};

}  // namespace tarve
