#include "admission/ui/sim_progress_window.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <system_error>
#include <utility>

#include "base/idle_priority.h"
#include "base/ui/fields.h"
#include "base/ui/qt_prompts.h"

namespace tarve {
namespace {

constexpr const char* TITLE = "Schedulabilty simulation";
constexpr const char* THREAD_ERROR = "ERROR: Can not  create background thread to calculate the envelope points";

// The arrivals between two refreshes of the window.
constexpr uint32_t REFRESH_EVERY = 100;

// A label of padded columns in the fixed-width font, sized for iColumns x iLines characters
// so that the window keeps its size when the texts arrive.
QLabel* NewTextBlock(QWidget* pParent, const char* pszName, int iColumns, int iLines) {
  auto* pLabel = new QLabel(pParent);
  pLabel->setObjectName(pszName);
  pLabel->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  pLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  const QFontMetrics metrics(pLabel->font());
  pLabel->setMinimumSize(metrics.horizontalAdvance(QString(iColumns, QLatin1Char('0'))),
                         metrics.lineSpacing() * iLines);
  return pLabel;
}

// The text without its last line end: a label would show it as an empty line.
QString WithoutLastLineEnd(const std::string& strText) {
  QString str = QString::fromStdString(strText);
  if (str.endsWith(QLatin1Char('\n'))) str.chop(1);
  return str;
}

}  // namespace

CSimProgressWindow::CSimProgressWindow(QWidget* pParent, CPrompts* pPrompts, const AdmissionSimParameters& sim,
                                       CAdmissionTestSet& tests, bool bAutoClose)
    : QDialog(pParent), mSim(sim), mTests(tests), mpPrompts(pPrompts), mbAutoClose(bAutoClose) {
  setWindowTitle(TITLE);
  setObjectName("SimProgress");
  setModal(true);

  // "%11s  Fails %6u  Rate %8.6f  Mean BW %10.0f" is 60 characters; the statistics' longest
  // line holds three "%6.2f" of up to 9 characters and the flows present.
  mpTests = NewTextBlock(this, "Tests", 60, static_cast<int>(tests.Count()));
  mpSimTime = NewField(this, "SimTime", true, 120, false);
  mpSimTime->setFocusPolicy(Qt::NoFocus);
  mpProgress = new QProgressBar(this);
  mpProgress->setObjectName("Progress");
  mpProgress->setRange(0, 100);
  mpProgress->setValue(0);
  mpFlows = NewTextBlock(this, "Flows", 23, 1);
  mpWallTime = NewField(this, "WallTime", true, 90, false);
  mpWallTime->setFocusPolicy(Qt::NoFocus);
  mpStatistics = NewTextBlock(this, "Statistics", 52, 4);
  mpOK = NewButton(this, "OK", "OK");
  mpOK->setEnabled(false);
  mpAbort = NewButton(this, "Abort", "Abort");
  connect(mpOK, &QPushButton::clicked, this, &CSimProgressWindow::accept);
  connect(mpAbort, &QPushButton::clicked, this, &CSimProgressWindow::reject);

  auto* pTime = new QHBoxLayout;
  pTime->addWidget(new QLabel("Simulation Time:", this));
  pTime->addWidget(mpSimTime);
  pTime->addStretch(1);
  auto* pFlows = new QHBoxLayout;
  pFlows->addWidget(mpFlows, 1);
  pFlows->addWidget(mpWallTime);
  auto* pButtons = new QHBoxLayout;
  pButtons->addStretch(1);
  pButtons->addWidget(mpOK);
  pButtons->addWidget(mpAbort);
  auto* pLayout = new QVBoxLayout(this);
  pLayout->addWidget(mpTests);
  pLayout->addSpacing(6);
  pLayout->addLayout(pTime);
  pLayout->addWidget(mpProgress);
  pLayout->addLayout(pFlows);
  pLayout->addSpacing(6);
  pLayout->addWidget(new QLabel("Statistics", this));
  pLayout->addWidget(mpStatistics);
  pLayout->addLayout(pButtons);
  pLayout->setSizeConstraint(QLayout::SetFixedSize);

  // Before the first hundred arrivals: the clock and the count at 0. The tests and the
  // statistics appear with the first refresh.
  const SSimProgressTexts texts = MakeProgressTexts(mProgress, mTests, 0, mSim.uFlows, 0);
  mpSimTime->setText(QString::fromStdString(texts.strSimTime));
  mpWallTime->setText(QString::fromStdString(texts.strWallTime));
  mpFlows->setText(QString::fromStdString(texts.strFlows));
}

CSimProgressWindow::~CSimProgressWindow() {
  mbClosed = true;
  mbAbort = true;
  StopWorker();
}

void CSimProgressWindow::showEvent(QShowEvent* pEvent) {
  QDialog::showEvent(pEvent);
  // The command's wait cursor would hide that "Abort" can be pressed.
  if (!mbArrowCursor && QApplication::overrideCursor()) {
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    mbArrowCursor = true;
  }
  if (!mbStarted) {
    mbStarted = true;
    StartWorker();
  }
}

void CSimProgressWindow::hideEvent(QHideEvent* pEvent) {
  if (mbArrowCursor) {
    QApplication::restoreOverrideCursor();
    mbArrowCursor = false;
  }
  QDialog::hideEvent(pEvent);
}

void CSimProgressWindow::StartWorker() {
  mStartTime = std::time(nullptr);
  mbAbort = false;
  auto work = [this] {
    SetIdlePriority();
    // The worker never touches a widget: each refresh and the end of the run reach the
    // window as queued calls, and the window reads the progress from its atomics.
    auto onArrival = [this](uint32_t k) {
      if (k % REFRESH_EVERY != 0 || mbRefreshPending.exchange(true)) return;
      QMetaObject::invokeMethod(
          this,
          [this, k] {
            mbRefreshPending = false;
            Refresh(k);
          },
          Qt::QueuedConnection);
    };
    std::string strError;
    const ESimRunEnd eEnd = RunAdmissionSimulation(mSim, mTests, mProgress, mbAbort, onArrival, strError);
    mstrError = std::move(strError);
    QMetaObject::invokeMethod(this, [this, eEnd] { OnRunOver(eEnd); }, Qt::QueuedConnection);
  };
  try {
    mWorker = std::jthread(std::move(work));
  } catch (const std::system_error&) {
    // The window stays open with OK disabled; "Abort" closes it.
    if (mpPrompts)
      mpPrompts->MessageBox(THREAD_ERROR, EIcon::Error);
    else
      CQtPrompts(this).MessageBox(THREAD_ERROR, EIcon::Error);
  }
}

void CSimProgressWindow::StopWorker() {
  if (mWorker.joinable()) mWorker.join();
}

void CSimProgressWindow::Refresh(uint32_t k) {
  if (mbClosed) return;
  const std::time_t now = std::time(nullptr);
  const uint64_t uWallSeconds = now > mStartTime ? static_cast<uint64_t>(now - mStartTime) : 0;
  const SSimProgressTexts texts = MakeProgressTexts(mProgress, mTests, k, mSim.uFlows, uWallSeconds);
  mpSimTime->setText(QString::fromStdString(texts.strSimTime));
  mpWallTime->setText(QString::fromStdString(texts.strWallTime));
  mpFlows->setText(QString::fromStdString(texts.strFlows));
  mpTests->setText(WithoutLastLineEnd(texts.strTests));
  mpStatistics->setText(QString::fromStdString(texts.strStatistics));
  mpProgress->setValue(std::clamp(texts.iPercent, 0, 100));
}

void CSimProgressWindow::OnRunOver(ESimRunEnd eEnd) {
  if (mbClosed) return;
  StopWorker();  // its last act was to post this call
  mbRunOver = true;
  if (eEnd == ESimRunEnd::Failed) {
    // The command reports the error; the window has nothing more to show.
    meEnd = ESimRunEnd::Failed;
    mbClosed = true;
    QDialog::done(QDialog::Rejected);
    return;
  }
  // The last partial hundred too: the window ends on the true counts.
  Refresh(mProgress.muFlow.load(std::memory_order_relaxed));
  mpOK->setEnabled(true);
  mpOK->setDefault(true);
  mpOK->setFocus();
  if (mbAutoClose) accept();
}

void CSimProgressWindow::accept() {
  if (!mbRunOver || mbClosed) return;
  meEnd = ESimRunEnd::Finished;
  mbClosed = true;
  QDialog::accept();
}

void CSimProgressWindow::reject() {
  mbAbort = true;
  StopWorker();
  if (meEnd != ESimRunEnd::Failed) meEnd = ESimRunEnd::Aborted;
  mbClosed = true;
  QDialog::reject();
}

}  // namespace tarve
