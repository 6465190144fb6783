#include "envelope/points/ui/envelope_progress_window.h"

#include <QFontDatabase>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "base/idle_priority.h"
#include "base/ui/qt_prompts.h"
#include "envelope/points/empirical_envelope.h"
#include "envelope/points/progress_bar.h"

namespace tarve {

// What the worker and the window share. The worker holds its own reference, so the samples
// and the result outlive the window; the window pointer is cleared (under the mutex) when
// the window lets go, and the worker posts to the window only while holding the mutex.
struct SEnvelopeJob {
  std::vector<double> samples;
  double dInterval = 0.0;
  std::vector<double> envelope;
  std::atomic<bool> bCancel{false};
  std::mutex mutex;
  CEnvelopeProgressWindow* pWindow = nullptr;
};

CEnvelopeProgressWindow::CEnvelopeProgressWindow(QWidget* pParent, std::span<const double> samples,
                                                 double dInterval, std::span<double> envelope)
    : QDialog(pParent), mEnvelope(envelope), mpJob(std::make_shared<SEnvelopeJob>()) {
  setWindowTitle("Working out Empirical Envelope");
  setModal(true);
  mpJob->samples.assign(samples.begin(), samples.end());
  mpJob->dInterval = dInterval;
  mpJob->pWindow = this;

  const uint32_t uN = static_cast<uint32_t>(samples.size());
  mpStatus = new QLabel(QString::fromStdString(EnvelopeProgressText(0, uN)), this);
  mpStatus->setObjectName("status");
  // "Frames %8u/%8u" pads its numbers for a fixed-width font: they then stay in place.
  mpStatus->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  mpProgress = new QProgressBar(this);
  mpProgress->setObjectName("progress");
  mpProgress->setRange(0, 100);
  mpProgress->setValue(0);
  mpCancel = new QPushButton("Cancel", this);
  mpCancel->setObjectName("cancel");
  connect(mpCancel, &QPushButton::clicked, this, &CEnvelopeProgressWindow::reject);

  auto* pLayout = new QVBoxLayout(this);
  pLayout->addWidget(mpStatus);
  pLayout->addWidget(mpProgress);
  pLayout->addWidget(mpCancel, 0, Qt::AlignHCenter);
  setMinimumWidth(360);
}

CEnvelopeProgressWindow::~CEnvelopeProgressWindow() {
  mpJob->bCancel = true;
  Detach();
}

std::weak_ptr<const void> CEnvelopeProgressWindow::Job() const { return mpJob; }

void CEnvelopeProgressWindow::Detach() {
  mbDetached = true;
  std::lock_guard<std::mutex> lock(mpJob->mutex);
  mpJob->pWindow = nullptr;
}

void CEnvelopeProgressWindow::showEvent(QShowEvent* pEvent) {
  QDialog::showEvent(pEvent);
  if (!mbStarted) {
    mbStarted = true;
    StartWorker();
  }
}

void CEnvelopeProgressWindow::StartWorker() {
  mpJob->bCancel = false;
  std::shared_ptr<SEnvelopeJob> pJob = mpJob;
  auto worker = [pJob] {
    SetIdlePriority();
    pJob->envelope.assign(pJob->samples.size() + 1, 0.0);
    // Progress and the end reach the window only as queued calls.
    auto post = [&pJob](auto call) {
      std::lock_guard<std::mutex> lock(pJob->mutex);
      CEnvelopeProgressWindow* pWindow = pJob->pWindow;
      if (pWindow) QMetaObject::invokeMethod(pWindow, [pWindow, call] { call(*pWindow); }, Qt::QueuedConnection);
    };
    const bool bDone = ComputeEmpiricalEnvelope(
        pJob->samples, pJob->dInterval, pJob->envelope, &pJob->bCancel, [&post](uint32_t uStepsDone) {
          post([uStepsDone](CEnvelopeProgressWindow& window) { window.OnProgress(uStepsDone); });
        });
    if (bDone) post([](CEnvelopeProgressWindow& window) { window.OnFinished(); });
  };
  try {
    std::thread(std::move(worker)).detach();
  } catch (const std::exception&) {
    CQtPrompts(this).MessageBox("ERROR: Can not  create background thread to calculate the envelope points",
                                EIcon::Error);
  }
}

void CEnvelopeProgressWindow::OnProgress(uint32_t uStepsDone) {
  if (mbDetached) return;
  const uint32_t uN = static_cast<uint32_t>(mpJob->samples.size());
  mpStatus->setText(QString::fromStdString(EnvelopeProgressText(uStepsDone, uN)));
  mpProgress->setValue(static_cast<int>(EnvelopeProgressPercent(uStepsDone, uN)));
}

void CEnvelopeProgressWindow::OnFinished() {
  if (mbDetached) return;  // cancelled: the caller's envelope stays as it was
  // The worker has returned: the result is complete and no longer written.
  const size_t uCount = std::min(mEnvelope.size(), mpJob->samples.size());
  std::copy_n(mpJob->envelope.begin(), uCount, mEnvelope.begin());
  Detach();
  accept();
}

void CEnvelopeProgressWindow::reject() {
  mpJob->bCancel = true;
  Detach();
  QDialog::reject();
}

namespace {

// What the worker of the window searches and the window share, as SEnvelopeJob.
struct SFastJob {
  std::vector<double> samples;
  double dInterval = 0.0;
  CEnvelopePoints points;
  SFastPointsResult result;
  std::atomic<bool> bCancel{false};
  std::mutex mutex;
  QDialog* pWindow = nullptr;
};

}  // namespace

SFastPointsResult RunFastEnvelopePoints(QWidget* pParent, std::span<const double> samples, double dInterval,
                                        CEnvelopePoints& ep) {
  QDialog window(pParent);
  window.setWindowTitle("Working out Envelope Points");
  window.setModal(true);
  auto pJob = std::make_shared<SFastJob>();
  pJob->samples.assign(samples.begin(), samples.end());
  pJob->dInterval = dInterval;
  pJob->pWindow = &window;

  auto* pStatus = new QLabel(QString::fromStdString(SearchesText(0)), &window);
  pStatus->setObjectName("status");
  pStatus->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* pProgress = new QProgressBar(&window);
  pProgress->setObjectName("progress");
  pProgress->setRange(0, 0);  // how many searches a trace needs is not known beforehand
  auto* pCancel = new QPushButton("Cancel", &window);
  pCancel->setObjectName("cancel");
  QObject::connect(pCancel, &QPushButton::clicked, &window, &QDialog::reject);
  auto* pLayout = new QVBoxLayout(&window);
  pLayout->addWidget(pStatus);
  pLayout->addWidget(pProgress);
  pLayout->addWidget(pCancel, 0, Qt::AlignHCenter);
  window.setMinimumWidth(360);

  // The worker posts to the window only while it holds the mutex and the window is there.
  auto post = [pJob](auto call) {
    std::lock_guard<std::mutex> lock(pJob->mutex);
    QDialog* pWindow = pJob->pWindow;
    if (pWindow) QMetaObject::invokeMethod(pWindow, [pWindow, call] { call(*pWindow); }, Qt::QueuedConnection);
  };
  auto worker = [pJob, post] {
    SetIdlePriority();
    pJob->result = FastEnvelopePoints(
        pJob->samples, pJob->dInterval, pJob->points, &pJob->bCancel, [&post](uint32_t uPasses) {
          post([uPasses](QDialog& window) {
            if (auto* pLabel = window.findChild<QLabel*>("status")) pLabel->setText(QString::fromStdString(SearchesText(uPasses)));
          });
        });
    post([](QDialog& window) { window.accept(); });
  };
  bool bStarted = false;
  QTimer::singleShot(0, &window, [&] {
    try {
      std::thread(worker).detach();
      bStarted = true;
    } catch (const std::exception&) {
      CQtPrompts(&window).MessageBox("ERROR: Can not  create background thread to calculate the envelope points",
                                     EIcon::Error);
    }
  });
  const bool bAccepted = window.exec() == QDialog::Accepted;
  {
    std::lock_guard<std::mutex> lock(pJob->mutex);
    pJob->pWindow = nullptr;
  }
  SFastPointsResult result;
  result.eResult = EFastPoints::Cancelled;
  if (!bAccepted || !bStarted) {
    pJob->bCancel = true;  // the worker ends on its own at its next search
    return result;
  }
  // Accepted only by the worker's last post: its result is complete and no longer written.
  if (pJob->result.eResult == EFastPoints::Ok) ep = pJob->points;
  return pJob->result;
}

bool RunEmpiricalEnvelope(QWidget* pParent, std::span<const double> samples, double dInterval,
                          std::span<double> envelope) {
  CEnvelopeProgressWindow window(pParent, samples, dInterval, envelope);
  return window.exec() == QDialog::Accepted;
}

}  // namespace tarve
