// The modeless "Network simulation" window of one simulation command: the stepping buttons,
// the simulated time, iteration and elapsed fields with their bars, the trace list under the
// last line, the trace level, "Clear Log", "Statistics" (the modal "Simulation Statistics")
// and "Copy to file". Its logic (CNetSimDlg) runs the worker; the window copies the logic's
// fields into its widgets and hands the worker's calls to the user-interface thread.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/ui/tool_window.h"
#include "netsim/net_sim_dlg.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace tarve {

class CColourLabel;

class CNetSimWindow : public CToolWindow<QWidget>, public CNetSimView {
  Q_OBJECT

 public:
  // pPrompts: where the messages go (nullptr: Qt message boxes over the window). uSeed seeds
  // every run; uJobs runs of a sweep may go at once.
  CNetSimWindow(QWidget* pParent, CPrompts* pPrompts, std::optional<uint32_t> uSeed = std::nullopt,
                unsigned uJobs = 0);
  // A worker still running is stopped and waited for.
  ~CNetSimWindow() override;

  // Starts the simulation of the network file (the window shows it from then on).
  bool StartNetworkSimulation(const std::string& strPath);

  CNetSimDlg& Dlg() { return mDlg; }

  // The report of "Statistics", shown in its own modal window over pParent.
  static void ShowStatistics(QWidget* pParent, const std::string& strReport, std::vector<SChart> charts = {});

  // CNetSimView
  void Post(std::function<void()> fn) override;
  void ProcessUntil(const std::function<bool()>& bDone) override;
  void ReadTraceLevel() override;
  void ShowFields() override;

 protected:
  void closeEvent(QCloseEvent* pEvent) override;

 private:
  bool FromWidgets() override;
  void ToWidgets() override;

  CNetSimDlg mDlg;
  bool mbShowQueued = false;  // the logic's fields go to the widgets at the next display tick

  QPushButton* mpStop = nullptr;
  QPushButton* mpStep = nullptr;
  QPushButton* mpRun = nullptr;
  QLineEdit* mpSimTime = nullptr;
  QProgressBar* mpSimTimeBar = nullptr;
  QLineEdit* mpIteration = nullptr;
  QProgressBar* mpIterationBar = nullptr;
  QLineEdit* mpIterationText = nullptr;
  QLineEdit* mpElapsed = nullptr;
  CColourLabel* mpTraceTitle = nullptr;
  QLineEdit* mpLastLine = nullptr;
  QListWidget* mpTrace = nullptr;
  QComboBox* mpTraceLevel = nullptr;
  QPushButton* mpClearLog = nullptr;
  QPushButton* mpStatistics = nullptr;
  QPushButton* mpCopyToFile = nullptr;
};

}  // namespace tarve
