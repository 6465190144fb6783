// The modal "Schedubality Admission Test Simulations" window: the flows offered, the tests
// to run, the sweep mode and its ranges, the link, "Generate Flows Trace", "Simulate" and,
// after a load or hop sweep, "Plot". Each run of a "Simulate" is shown in its progress
// window.
#pragma once

#include <QDialog>

#include <array>

#include "admission/admission_sim_dlg.h"
#include "base/ui/tool_window.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarve {

class CAdmissionSimWindow : public CToolWindow<QDialog> {
  Q_OBJECT
 public:
  // pWorkload: the workload of the "Workload definition" window (nullptr: none).
  // pdTracePeak: the trace peak the tests keep from one command to the next (nullptr: 0 at
  // every command). Messages go to pPrompts, or to Qt message boxes when it is null.
  CAdmissionSimWindow(QWidget* pParent, CPrompts* pPrompts, const CWorkload* pWorkload, double* pdTracePeak);

  const CAdmissionSimDlg& Logic() const { return mDlg; }

 private:
  bool FromWidgets() override;
  void ToWidgets() override;
  void OnSimulate();
  void OnPlot();

  CAdmissionSimDlg mDlg;
  QLineEdit* mpLoad = nullptr;
  QLineEdit* mpFlows = nullptr;
  QLineEdit* mpDelayLow = nullptr;
  QLineEdit* mpDelayHigh = nullptr;
  QLineEdit* mpDuration = nullptr;
  QLineEdit* mpHops = nullptr;
  QCheckBox* mpHopsDist = nullptr;
  QLineEdit* mpHopsLow = nullptr;
  QLineEdit* mpHopsHigh = nullptr;
  std::array<QCheckBox*, SIM_TEST_CHOICES> mpTests{};
  QRadioButton* mpSweepNone = nullptr;
  QRadioButton* mpSweepLoad = nullptr;
  QRadioButton* mpSweepHops = nullptr;
  QLineEdit* mpLoadFrom = nullptr;
  QLineEdit* mpLoadTo = nullptr;
  QLineEdit* mpLoadInc = nullptr;
  QLineEdit* mpHopsFrom = nullptr;
  QLineEdit* mpHopsTo = nullptr;
  QLineEdit* mpHopsInc = nullptr;
  QLineEdit* mpBW = nullptr;
  QLineEdit* mpMTU = nullptr;
  QLineEdit* mpM = nullptr;
  QCheckBox* mpFlowsTrace = nullptr;
  QPushButton* mpPlot = nullptr;
};

// Shows the window until its close box is used.
void RunAdmissionSimWindow(QWidget* pParent, CPrompts* pPrompts, const CWorkload* pWorkload, double* pdTracePeak);

}  // namespace tarve
