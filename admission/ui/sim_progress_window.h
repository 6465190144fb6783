// The modal "Schedulabilty simulation" window of one run of the admission-test simulation:
// each test's failures, the simulated and the wall-clock time, "Flows k/N" under a bar from
// 0 to 100 and the statistics of the flows, refreshed every 100 arrivals and once more at the
// end with the final count. The run goes on a worker thread at idle priority; OK closes the
// window once the run is over, "Abort" stops the run and waits for the worker.
#pragma once

#include <QDialog>

#include <atomic>
#include <cstdint>
#include <ctime>
#include <string>
#include <thread>

#include "admission/admission_sim.h"
#include "base/prompts.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tarve {

class CSimProgressWindow : public QDialog {
  Q_OBJECT

 public:
  // The run of sim on tests starts when the window opens; tests must outlive the window.
  // bAutoClose: the window closes itself with OK when the run is over (the points of a
  // sweep). pPrompts: where the error box goes; nullptr gives a Qt message box.
  CSimProgressWindow(QWidget* pParent, CPrompts* pPrompts, const AdmissionSimParameters& sim,
                     CAdmissionTestSet& tests, bool bAutoClose);
  ~CSimProgressWindow() override;  // a worker still running is stopped and waited for

  // How the run ended: Finished when the window was closed with OK, Failed when the run
  // failed (the window then closes itself; Error() holds the lines of the error), Aborted
  // otherwise.
  ESimRunEnd End() const { return meEnd; }
  const std::string& Error() const { return mstrError; }
  // Whether the worker thread has been started and not yet waited for.
  bool WorkerRunning() const { return mWorker.joinable(); }

  void accept() override;  // OK: only once the run is over
  void reject() override;  // "Abort", Escape and the close box

 protected:
  void showEvent(QShowEvent* pEvent) override;
  void hideEvent(QHideEvent* pEvent) override;

 private:
  void StartWorker();
  void StopWorker();
  void Refresh(uint32_t k);
  void OnRunOver(ESimRunEnd eEnd);

  AdmissionSimParameters mSim;
  CAdmissionTestSet& mTests;
  CPrompts* mpPrompts;
  bool mbAutoClose;

  // Shared with the worker: it writes the progress and reads the abort flag; the pending flag
  // keeps at most one refresh in the window's queue.
  SSimProgress mProgress;
  std::atomic<bool> mbAbort{false};
  std::atomic<bool> mbRefreshPending{false};
  std::string mstrError;  // written by the worker before it posts the end of the run

  ESimRunEnd meEnd = ESimRunEnd::Aborted;
  bool mbStarted = false;
  bool mbRunOver = false;
  bool mbClosed = false;  // refreshes still queued after the window closed are ignored
  bool mbArrowCursor = false;
  std::time_t mStartTime = 0;

  QLabel* mpTests = nullptr;
  QLineEdit* mpSimTime = nullptr;
  QProgressBar* mpProgress = nullptr;
  QLabel* mpFlows = nullptr;
  QLineEdit* mpWallTime = nullptr;
  QLabel* mpStatistics = nullptr;
  QPushButton* mpOK = nullptr;
  QPushButton* mpAbort = nullptr;

  std::jthread mWorker;
};

}  // namespace tarve
