// The modal progress window of the empirical envelope: "Frames k/N", a bar from 0 to 100 and
// "Cancel". The computation runs on a worker thread at idle priority.
#pragma once

#include <QDialog>

#include <memory>
#include <span>

#include "envelope/points/fast_envelope_points.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tarve {

struct SEnvelopeJob;

// Runs ComputeEmpiricalEnvelope behind the progress window. True when every step was done
// (envelope then holds E(0 .. N-1)); false when cancelled, in which case envelope is left
// as it was. The worker computes into storage of its own, so it never touches the caller's
// data or the window once the window is gone; after a cancel it ends on its own within a
// block of steps.
bool RunEmpiricalEnvelope(QWidget* pParent, std::span<const double> samples, double dInterval,
                          std::span<double> envelope);

// Runs FastEnvelopePoints behind a modal window titled "Working out Envelope Points":
// "Searches %8u" counts the window searches done, the bar runs while they go on, and
// "Cancel" stops them between searches (the result is then Cancelled and ep is left as it
// was). The worker works on copies of its own, as RunEmpiricalEnvelope's does.
SFastPointsResult RunFastEnvelopePoints(QWidget* pParent, std::span<const double> samples, double dInterval,
                                        CEnvelopePoints& ep);

class CEnvelopeProgressWindow : public QDialog {
  Q_OBJECT

 public:
  CEnvelopeProgressWindow(QWidget* pParent, std::span<const double> samples, double dInterval,
                          std::span<double> envelope);
  ~CEnvelopeProgressWindow() override;

  // The worker's shared state; it expires when the worker has ended and the window is gone.
  std::weak_ptr<const void> Job() const;

  void reject() override;  // "Cancel", Escape and the close button

 protected:
  void showEvent(QShowEvent* pEvent) override;

 private:
  void StartWorker();
  void OnProgress(uint32_t uStepsDone);
  void OnFinished();
  void Detach();

  std::span<double> mEnvelope;
  std::shared_ptr<SEnvelopeJob> mpJob;
  bool mbStarted = false;
  bool mbDetached = false;  // cancelled or finished: later calls from the worker are ignored
  QLabel* mpStatus = nullptr;
  QProgressBar* mpProgress = nullptr;
  QPushButton* mpCancel = nullptr;
};

}  // namespace tarve
