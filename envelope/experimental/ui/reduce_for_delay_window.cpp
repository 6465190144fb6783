/*
 * Takes an initial and a required delay and runs the traffic reduction on a trace while the window
 * keeps answering. OnReduce does the work on the GUI thread and passes OnPass to it as a callback,
 * which shows the pass number and processes pending events. Those events can re-enter the window,
 * so mbRunning blocks a second start, and closeEvent and reject then merely set mbCloseRequested.
 * OnPass answers false from then on, and OnReduce closes the window after the work has returned.
 */
#include "envelope/experimental/ui/reduce_for_delay_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "base/ui/colour_label.h"
#include "base/ui/fields.h"

namespace tarve {

namespace {

constexpr const char* TITLE = "Reduce traffic for delay *** IN BETA TEST ***";

}  // namespace

CReduceForDelayWindow::CReduceForDelayWindow(QWidget* pParent, TracePtr pTrace, const CNetworkParamsDlg& network,
                                             CPrompts* pPrompts)
    : CToolWindow(pParent, pPrompts, TITLE, "ReduceForDelay", EHelpKey::None),
      mNetwork(network),
      mDlg(std::move(pTrace), network.Path()) {
  mpD0 = NewField(this, "D0");
  mpD1 = NewField(this, "D1");
  mpReduction = NewField(this, "Reduction", true);
  mpR0 = NewField(this, "R0", true);
  mpIterations = NewField(this, "Iterations", true);
  mpObtainedDelay = NewField(this, "ObtainedDelay", true);
  mpPg = NewCheck(this, "Use Parekh eq.", "Pg");
  mpReduce = NewButton(this, "Reduce", "Reduce");
  mpReduce->setDefault(true);
  mpHelp = new CColourLabel(REDUCE_HELP_TEXT, this);
  mpHelp->setObjectName("Help");
  mpHelp->SetTextColour(QColor(0, 0, 0));
  mpHelp->SetBackgroundColour(QColor(255, 255, 220));
  mpHelp->setWordWrap(true);
  mpHelp->setMargin(6);
  mpHelp->setFixedWidth(170);
  mpHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto* pForm = new QFormLayout;
  pForm->addRow(new QLabel("Initial delay (s):", this), mpD0);
  pForm->addRow(new QLabel("Required delay (s):", this), mpD1);
  pForm->addRow(new QLabel("Reduction % :", this), mpReduction);
  pForm->addRow(new QLabel("Optimal reservation :", this), mpR0);
  pForm->addRow(new QLabel("I :", this), mpIterations);
  pForm->addRow(new QLabel("Obtained delay :", this), mpObtainedDelay);
  auto* pTop = new QHBoxLayout;
  pTop->addLayout(pForm);
  pTop->addWidget(mpHelp);
  auto* pButtons = new QHBoxLayout;
  pButtons->addWidget(mpPg);
  pButtons->addStretch();
  pButtons->addWidget(mpReduce);
  auto* pLayout = new QVBoxLayout(this);
  pLayout->addLayout(pTop);
  pLayout->addLayout(pButtons);

  connect(mpReduce, &QPushButton::clicked, this, &CReduceForDelayWindow::OnReduce);
  // Must stay after the widgets are created, as ToWidgets uses their pointers unchecked.
  ToWidgets();
}

CReduceForDelayWindow::~CReduceForDelayWindow() = default;

void CReduceForDelayWindow::ToWidgets() {
  ShowNumberField(mpD0, mDlg.mdD0);
  ShowNumberField(mpD1, mDlg.mdD1);
  ShowNumberField(mpReduction, mDlg.mdReduction);
  ShowNumberField(mpR0, mDlg.mdR0);
  mpIterations->setText(QString::number(mDlg.muIterations));
  ShowNumberField(mpObtainedDelay, mDlg.mdObtainedDelay);
  mpPg->setChecked(mDlg.mbPg);
}

// Both numbers are read before the verdict, so one refused field does not keep the other from
// being looked at. The result fields are not read back.
bool CReduceForDelayWindow::FromWidgets() {
  mDlg.mPath = mNetwork.Path();  // the path as it is now, for the button that follows
  CWidgetFields fields(Prompts());
  fields.Number(mpD0, "Initial delay (s):", mDlg.mdD0);
  fields.Number(mpD1, "Required delay (s):", mDlg.mdD1);
  mDlg.mbPg = mpPg->isChecked();
  return fields.Accepted();
}

bool CReduceForDelayWindow::OnPass(uint32_t uIteration) {
  mpIterations->setText(QString::number(uIteration));
  QCoreApplication::processEvents();
  // Read after processEvents, so that a close requested during this pass is reported by this pass
  // and not by the next one.
  return !mbCloseRequested;
}

void CReduceForDelayWindow::OnReduce() {
  if (mbRunning) return;
  const bool bRan = Run([this] {
    mbRunning = true;
    mpReduce->setEnabled(false);
    {
      // The inner block ends the wait cursor before the button is enabled again.
      CWaitCursor wait(Prompts());
      mDlg.OnReduce(Prompts(), [this](uint32_t uIteration) { return OnPass(uIteration); });
    }
    mpReduce->setEnabled(true);
    mbRunning = false;
  });
  // mbRunning is false again here, so closeEvent lets the close through; while it was true the
  // same call would have been ignored.
  if (bRan && mbCloseRequested) close();
}

void CReduceForDelayWindow::closeEvent(QCloseEvent* pEvent) {
  if (mbRunning) {
    mbCloseRequested = true;
    // Closing now could delete the window while OnReduce is still on the stack, as
    // OpenReduceForDelayWindow sets WA_DeleteOnClose.
    pEvent->ignore();
    return;
  }
  QDialog::closeEvent(pEvent);
}

void CReduceForDelayWindow::reject() {
  // Escape while a reduction runs asks it to stop, as the close box does.
  if (mbRunning) {
    mbCloseRequested = true;
    return;
  }
  QDialog::reject();
}

QWidget* OpenReduceForDelayWindow(QWidget* pParent, TracePtr pTrace, const CNetworkParamsDlg& network,
                                  CPrompts* pPrompts) {
  // The window deletes itself when closed, so the caller does not own the returned pointer and
  // must not use it after that.
  auto* pWindow = new CReduceForDelayWindow(pParent, std::move(pTrace), network, pPrompts);
  pWindow->setAttribute(Qt::WA_DeleteOnClose);
  pWindow->setModal(false);
  pWindow->show();
  return pWindow;
}

}  // namespace tarve
