/*
 * Shows a network simulation in a window and passes its buttons on to mDlg, which holds the state
 * the widgets mirror. Clicks go through Run to a handler of mDlg; ToWidgets copies mDlg's fields
 * into the widgets, and FromWidgets brings back the chosen trace level. Post queues a call onto
 * the window's thread, and ShowFields merges bursts of changes into one later refresh. Closing or
 * destroying the window closes mDlg first, while the widgets still exist.
 */
#include "netsim/ui/net_sim_window.h"

#include "base/ui/chart_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <thread>
#include <utility>

#include "base/ui/chart_window.h"
#include "base/ui/colour_label.h"
#include "base/ui/fields.h"
#include "base/ui/help_launcher.h"

namespace tarve {
namespace {

constexpr const char* STATISTICS_TITLE = "Simulation Statistics";

// What the worker changes reaches the widgets at most this often (ms): drawing the window for
// every trace line would slow the run down.
constexpr int DISPLAY_TICK = 40;

// The time, iteration and elapsed fields: black on light yellow.
void PaintInfoField(QLineEdit* pEdit) {
  QPalette palette = pEdit->palette();
  // All three groups get the same colours, or the fields would change their look when the window
  // loses the focus or is disabled.
  for (auto eGroup : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(eGroup, QPalette::Base, QColor(255, 255, 220));
    palette.setColor(eGroup, QPalette::Text, QColor(0, 0, 0));
  }
  pEdit->setPalette(palette);
  pEdit->setFocusPolicy(Qt::NoFocus);
}

// The range is fixed at 0 to 100, so the values ToWidgets sets are percentages.
QProgressBar* NewBar(QWidget* pParent, const char* pszName) {
  auto* pBar = new QProgressBar(pParent);
  pBar->setObjectName(pszName);
  pBar->setRange(0, 100);
  pBar->setValue(0);
  pBar->setTextVisible(false);
  return pBar;
}

// A width of so many characters of the window's font.
int Columns(const QWidget* pWidget, int iColumns) {
  // Measures a row of zeros in the widget's current font, so the font must be set before the first
  // call; in a fixed-pitch font the result holds for other characters too.
  return pWidget->fontMetrics().horizontalAdvance(QString(iColumns, QLatin1Char('0')));
}

}  // namespace

CNetSimWindow::CNetSimWindow(QWidget* pParent, CPrompts* pPrompts, std::optional<uint32_t> uSeed, unsigned uJobs)
    : CToolWindow(pParent, pPrompts, "Network simulation", "NetSim", EHelpKey::None),
      mDlg(*this, Prompts(), uSeed, uJobs) {
  // Qt deletes the window once a close is accepted, so it must be created with new and no pointer
  // to it may be used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  InstallHelpKey(this, NETSIM_HELP_TOPIC);

  mpStop = NewButton(this, "#", "Stop");
  mpStep = NewButton(this, ">", "Step");
  mpRun = NewButton(this, ">>", "Run");
  for (QPushButton* pButton : {mpStop, mpStep, mpRun}) pButton->setFixedWidth(Columns(this, 5));

  mpSimTime = NewField(this, "SimTime", true, Columns(this, 18));
  mpSimTimeBar = NewBar(this, "SimTimeBar");
  mpIteration = NewField(this, "Iteration", true, Columns(this, 11));
  mpIterationBar = NewBar(this, "IterationBar");
  mpIterationText = NewField(this, "IterationText", true, Columns(this, 40), false);
  mpElapsed = NewField(this, "Elapsed", true, Columns(this, 10));
  for (QLineEdit* pEdit : {mpSimTime, mpIteration, mpIterationText, mpElapsed}) PaintInfoField(pEdit);

  mpTraceTitle = new CColourLabel("SIMULATION TRACE", this);
  mpTraceTitle->setObjectName("TraceTitle");
  mpTraceTitle->setAlignment(Qt::AlignCenter);
  mpTraceTitle->SetTextColour(QColor(255, 255, 255));
  mpTraceTitle->SetBackgroundColour(QColor(0, 64, 128));
  mpTraceTitle->setMargin(2);
  mpLastLine = NewField(this, "LastLine", true, 0, false);
  mpLastLine->setFocusPolicy(Qt::NoFocus);
  mpTrace = new QListWidget(this);
  mpTrace->setObjectName("Trace");
  mpTrace->setUniformItemSizes(true);
  // Whole lines, with a horizontal scroll bar for the long ones.
  mpTrace->setTextElideMode(Qt::ElideNone);
  mpTrace->setMinimumSize(Columns(this, 96), fontMetrics().lineSpacing() * 16);

  mpTraceLevel = new QComboBox(this);
  mpTraceLevel->setObjectName("TraceLevel");
  mpTraceLevel->addItems({TRACE_LEVEL_NONE, TRACE_LEVEL_NORMAL, TRACE_LEVEL_SMPL});
  // No level is selected at first, so ReadTraceLevel hands mDlg an empty string until the user
  // picks one.
  mpTraceLevel->setCurrentIndex(-1);
  mpClearLog = NewButton(this, "Clear Log", "ClearLog");
  mpStatistics = NewButton(this, "Statistics", "Statistics");
  mpCopyToFile = NewButton(this, "Copy to file", "CopyToFile");

  // The buttons and the run's fields above the trace, the choices below it.
  auto* pFields = new QGridLayout;
  pFields->addWidget(new QLabel("Simulation time:", this), 0, 0);
  auto* pTime = new QHBoxLayout;
  pTime->addWidget(mpSimTime);
  pTime->addWidget(new QLabel("us", this));
  pFields->addLayout(pTime, 0, 1);
  pFields->addWidget(mpSimTimeBar, 0, 2);
  pFields->addWidget(new QLabel("Iteration:", this), 1, 0);
  pFields->addWidget(mpIteration, 1, 1, Qt::AlignLeft);
  pFields->addWidget(mpIterationBar, 1, 2);
  pFields->addWidget(mpIterationText, 2, 0, 1, 2);
  pFields->addWidget(mpElapsed, 2, 2, Qt::AlignLeft);
  pFields->setColumnStretch(2, 1);
  auto* pButtons = new QVBoxLayout;
  pButtons->addWidget(mpStop);
  pButtons->addWidget(mpStep);
  pButtons->addWidget(mpRun);
  pButtons->addStretch(1);
  auto* pTop = new QHBoxLayout;
  pTop->addLayout(pButtons);
  pTop->addSpacing(8);
  pTop->addLayout(pFields, 1);

  auto* pChoices = new QHBoxLayout;
  pChoices->addWidget(new QLabel("Trace Level :", this));
  pChoices->addWidget(mpTraceLevel);
  pChoices->addStretch(1);
  pChoices->addWidget(mpClearLog);
  pChoices->addWidget(mpStatistics);
  pChoices->addWidget(mpCopyToFile);

  auto* pLayout = new QVBoxLayout(this);
  pLayout->addLayout(pTop);
  pLayout->addSpacing(6);
  pLayout->addWidget(mpTraceTitle);
  pLayout->addWidget(mpLastLine);
  pLayout->addWidget(mpTrace, 1);
  pLayout->addLayout(pChoices);

  connect(mpStop, &QPushButton::clicked, this, [this] { Run(mDlg, &CNetSimDlg::OnStop); });
  connect(mpStep, &QPushButton::clicked, this, [this] { Run(mDlg, &CNetSimDlg::OnStep); });
  connect(mpRun, &QPushButton::clicked, this, [this] { Run(mDlg, &CNetSimDlg::OnRun); });
  connect(mpClearLog, &QPushButton::clicked, this, [this] { Run(mDlg, &CNetSimDlg::OnClearLog); });
  connect(mpCopyToFile, &QPushButton::clicked, this, [this] { Run(mDlg, &CNetSimDlg::OnCopyToFile); });
  connect(mpStatistics, &QPushButton::clicked, this, [this] {
    std::string strReport;
    std::vector<SChart> charts;
    // The report and the charts are fetched in one Run, and the modal dialog opens only after it
    // has returned, so Run is not held up while the user reads.
    Run([&] {
      strReport = mDlg.OnStatistics();
      charts = mDlg.OnPlot();
    });
    ShowStatistics(this, strReport, std::move(charts));
  });
  // Brings the widgets to mDlg's initial state; the buttons that need a run stay grey until
  // mbStarted is set.
  ToWidgets();
}

// Covers a window destroyed without a close event. After an ordinary close this is the second call
// of Close, so Close must bear being repeated. It runs in the destructor's body because mDlg
// refers back to this window, whose members and child widgets are still whole here.
CNetSimWindow::~CNetSimWindow() { mDlg.Close(); }

// The widgets are refreshed whether or not the start succeeded, so they show whatever state mDlg
// was left in.
bool CNetSimWindow::StartNetworkSimulation(const std::string& strPath) {
  const bool bStarted = mDlg.StartNetworkSimulation(strPath);
  ToWidgets();
  return bStarted;
}

void CNetSimWindow::ShowStatistics(QWidget* pParent, const std::string& strReport, std::vector<SChart> charts) {
  QDialog dialog(pParent);
  dialog.setWindowTitle(STATISTICS_TITLE);
  dialog.setObjectName("SimulationStatistics");
  auto* pText = new QPlainTextEdit(&dialog);
  pText->setObjectName("Report");
  pText->setReadOnly(true);
  // Wrapping would break the columns of the report; long lines scroll sideways instead.
  pText->setLineWrapMode(QPlainTextEdit::NoWrap);
  pText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  pText->setPlainText(QString::fromStdString(strReport));
  const QFontMetrics metrics(pText->font());
  // The widest report lines, the channel intervals, hold about 150 characters.
  pText->setMinimumSize(metrics.horizontalAdvance(QString(150, QLatin1Char('0'))), metrics.lineSpacing() * 36);
  auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
  QObject::connect(pButtons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  // The charts of the report: they open beside the simulation window and outlive this one.
  QPushButton* pPlot = pButtons->addButton("Plot", QDialogButtonBox::ActionRole);
  pPlot->setObjectName("Plot");
  pPlot->setEnabled(!charts.empty());
  // Taking charts by reference works because exec below returns only when the dialog is closed, so
  // the parameter outlives every click.
  QObject::connect(pPlot, &QPushButton::clicked, &dialog, [pParent, &charts] {
    for (const SChart& chart : charts) OpenChartWindow(pParent, chart);
  });
  auto* pLayout = new QVBoxLayout(&dialog);
  pLayout->addWidget(pText);
  pLayout->addWidget(pButtons);
  dialog.exec();
}

// The queued connection makes fn run later, from the event loop of the window's thread, even when
// the caller is already on that thread. The caller does not wait, so whatever fn captures must
// still be valid then. Qt drops calls still pending when the window is destroyed.
void CNetSimWindow::Post(std::function<void()> fn) {
  QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

// Waits on the window's thread without blocking it: calls queued by Post are still delivered, so a
// condition that depends on them can become true. User input stays queued until a later, ordinary
// pass of the event loop.
void CNetSimWindow::ProcessUntil(const std::function<bool()>& bDone) {
  // The worker's calls and the log view's lines, not the user's clicks.
  while (!bDone()) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
    // The second test avoids a needless sleep when the events just handled met the condition; the
    // sleep keeps the loop from spinning when there is nothing to handle.
    if (!bDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void CNetSimWindow::ReadTraceLevel() { mDlg.mstrTraceLevel = mpTraceLevel->currentText().toStdString(); }

// The first call starts the timer and those made before it fires return at once: a thousand
// changes within 40 ms cost one refresh, which shows the latest values because ToWidgets reads
// mDlg only then.
void CNetSimWindow::ShowFields() {
  if (mbShowQueued) return;
  mbShowQueued = true;
  QTimer::singleShot(DISPLAY_TICK, this, [this] {
    // Cleared before the refresh, so that a change reported during ToWidgets queues another one
    // instead of being lost.
    mbShowQueued = false;
    ToWidgets();
  });
}

// The trace level is the only input read back, and any choice is accepted, hence the constant
// true.
bool CNetSimWindow::FromWidgets() {
  ReadTraceLevel();
  return true;
}

void CNetSimWindow::ToWidgets() {
  setWindowTitle(QString::fromStdString(mDlg.mstrTitle));
  // Copy to file and the trace level are not in this list and stay enabled without a run.
  for (QPushButton* pButton : {mpStop, mpStep, mpRun, mpStatistics, mpClearLog}) pButton->setEnabled(mDlg.mbStarted);
  mpSimTime->setText(QString::fromStdString(mDlg.mstrSimTime));
  mpSimTimeBar->setValue(mDlg.miSimTimeBar);
  mpIteration->setText(QString::fromStdString(mDlg.mstrIteration));
  mpIterationBar->setValue(mDlg.miIterationBar);
  mpIterationText->setText(QString::fromStdString(mDlg.mstrIterationText));
  mpElapsed->setText(QString::fromStdString(mDlg.mstrElapsed));
  // The line from its start, where its time is.
  mpLastLine->setText(QString::fromStdString(mDlg.mstrLastLine));
  mpLastLine->setCursorPosition(0);
  // The list grows by the lines it lacks; a shorter one was cleared.
  const int iLines = static_cast<int>(mDlg.mTraceList.size());
  // With 120 rows shown and 125 lines kept, five rows are added; with only 3 kept, the list is
  // emptied and filled with those 3.
  if (mpTrace->count() > iLines) mpTrace->clear();
  if (mpTrace->count() < iLines) {
    for (int i = mpTrace->count(); i < iLines; ++i)
      mpTrace->addItem(QString::fromStdString(mDlg.mTraceList[static_cast<size_t>(i)]));
    // Scrolls only when rows were added, so a refresh without new lines leaves the user's scroll
    // position alone.
    mpTrace->scrollToBottom();
  }
}

void CNetSimWindow::closeEvent(QCloseEvent* pEvent) {
  // Comes before the base handler accepts the event, since acceptance leads to the window's
  // deletion.
  mDlg.Close();
  QWidget::closeEvent(pEvent);
}

}  // namespace tarve
