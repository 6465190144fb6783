/*
 * Builds the main window around the log view and runs the program's commands. Each registered
 * command becomes one action; triggering it leads through RunCommand, which checks the command's
 * condition, gathers the shared state with RunState and passes it to the handler.
 * UpdateCommandStates then brings the enabled and checked states of the actions up to date, as it
 * also does on a timer, on clipboard changes and before a menu opens. Construction order matters:
 * the view and log sink come first, then the actions, then the menus and toolbar that look those
 * actions up. Files reach the log through LoadDocument, whether opened, dropped or named by the
 * caller.
 */
#include "app/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QStringList>
#include <QToolBar>
#include <QUrl>
#include <fstream>
#include <iterator>

#include "app/about_dlg.h"
#include "app/tarve_view.h"
#include "base/format.h"
#include "base/settings.h"
#include "base/ui/help_launcher.h"
#include "base/ui/qt_prompts.h"
#include "equations/ui/network_params_window.h"
#include "traffic/ui/traffic_windows.h"

namespace tarve {
namespace {

// Pairs of description and pattern separated by "|", with "||" closing the list.
constexpr const char* OPEN_FILTER = "All Files (*.*)|*.*||";
constexpr const char* SAVE_FILTER = "TARVE Files (*.log)|*.log|All Files (*.*)|*.*||";
constexpr const char* UNTITLED = "Untitled";
// Some state changes send this window no signal, so an action can lag behind by up to this long
// between passes.
constexpr int IDLE_INTERVAL_MS = 200;
constexpr int ICON_SIZE = 24;

QString Q(const char* psz) { return QString::fromUtf8(psz); }

QList<QKeySequence> ShortcutsOf(const SCommand& command) {
  QList<QKeySequence> keys;
  // "Ctrl+X;Shift+Del" gives two key sequences; an empty string gives none, because empty parts
  // are skipped. Portable text keeps the key names independent of the desktop's language.
  for (const QString& str : Q(command.pszShortcuts).split(';', Qt::SkipEmptyParts))
    keys << QKeySequence(str, QKeySequence::PortableText);
  return keys;
}

// Toolbar pictures: the command's short label on its group's colour.
QPixmap DrawButton(const QString& strLabel, const QColor& colour, int iSize) {
  QPixmap pixmap(iSize, iSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(colour.darker(140));
  painter.setBrush(colour);
  // The inset is one pixel at size 24 and two at 48, so the picture keeps its proportions at both
  // scales.
  double dInset = iSize / 24.0;
  painter.drawRoundedRect(QRectF(dInset, dInset, iSize - 2 * dInset, iSize - 2 * dInset), iSize / 6.0, iSize / 6.0);
  QFont font;
  font.setBold(true);
  int iLength = int(strLabel.size());
  // Longer labels get a smaller font to fit the square: at size 24, three letters are 9 pixels
  // high, two 11 and one 15. Multiplying before dividing keeps the integer result exact for 24 and
  // 48.
  font.setPixelSize(iLength >= 3 ? iSize * 9 / 24 : iLength == 2 ? iSize * 11 / 24 : iSize * 15 / 24);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, iSize, iSize), Qt::AlignCenter, strLabel);
  return pixmap;
}

QIcon ButtonIcon(const SCommand& command, const QColor& colour) {
  QIcon drawn;
  // The 48 pixel picture is there for screens with a device pixel ratio of 2.
  for (int iScale : {1, 2}) drawn.addPixmap(DrawButton(Q(command.pszIconText), colour, ICON_SIZE * iScale));
  // The drawn picture is the fallback for a desktop theme that lacks the named icon. The name is
  // dereferenced, so a command without one needs an empty string, not a null pointer.
  return *command.pszIconTheme ? QIcon::fromTheme(Q(command.pszIconTheme), drawn) : drawn;
}

// One colour per group of the toolbar.
QColor GroupColour(int iGroup) {
  static const QColor colours[] = {QColor(30, 80, 160), QColor(0, 120, 120), QColor(40, 130, 50),
                                   QColor(120, 60, 150), QColor(150, 90, 30), QColor(200, 110, 0),
                                   QColor(170, 40, 40), QColor(90, 90, 90), QColor(70, 70, 110)};
  // There are nine colours, for groups 0 to 8; a group 9 would start again with the first.
  return colours[iGroup % int(std::size(colours))];
}

}  // namespace

CMainFrame::CMainFrame(QWidget* pParent) : QMainWindow(pParent) {
  setWindowIcon(ProgramIcon());
  mpView = new CTARVEView(this);
  setCentralWidget(mpView);
  connect(mpView, &CTARVEView::FileDropped, this, [this](const QString& strPath) { LoadDocument(strPath); });
  // Installed before anything below can log, above all the network parameters window. The sink it
  // replaces is kept for the destructor to put back.
  mPreviousSink = SetLogSink(MakeViewLogSink(mpView));

  // The menus and the toolbar fetch their actions from mActions with at(), which throws if the
  // action is missing, so the actions have to be created first.
  CreateActions();
  CreateMenus();
  CreateToolBar();
  CreateStatusBar();
  setAcceptDrops(true);
  // The main window has no help topic of its own: F1 answers "There is no help for this topic".
  InstallHelpKey(this, APP_TITLE);
  // Filtering on the application lets the lock indicators follow keys typed in the program's other
  // windows and dialogs too.
  qApp->installEventFilter(this);

  // Created hidden; it reads its settings and logs the network table, so the log of every
  // run starts with it.
  mpNetworkParamsWnd = std::make_unique<CNetworkParamsWindow>(mNetworkParams, this);

  // Whether the clipboard holds text is read when it changes, not at every idle pass (on X11
  // each reading may be a round trip to the clipboard's owner).
  mbCanPaste = mpView->canPaste();
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
    mbCanPaste = mpView->canPaste();
    UpdateCommandStates();
  });

  // The first update needs the menus to exist, because it also sets the state of
  // mpNetSimulationItem. The timer starts after it for the same reason.
  UpdateTitle();
  UpdateCommandStates();
  connect(&mIdleTimer, &QTimer::timeout, this, &CMainFrame::UpdateCommandStates);
  mIdleTimer.start(IDLE_INTERVAL_MS);
  resize(1024, 720);
}

CMainFrame::~CMainFrame() {
  // No timed update may run once members begin to go away.
  mIdleTimer.stop();
  qApp->removeEventFilter(this);
  // The network parameters window stores its settings on the way out, while the view still logs.
  mpNetworkParamsWnd.reset();
  // The view is a child widget and is destroyed only after this body, by the base class. Putting
  // the old sink back here keeps later log lines from reaching a view that is gone.
  SetLogSink(std::move(mPreviousSink));
}

CPrompts& CMainFrame::Prompts() { return mpPrompts ? *mpPrompts : mQtPrompts; }

void CMainFrame::CreateActions() {
  for (const SCommand& command : Commands()) {
    auto* pAction = new QAction(Q(command.pszText), this);
    // The prompt is turned into a std::string here, so it may be empty but not null.
    SPromptParts prompt = SplitPrompt(command.pszPrompt);
    pAction->setStatusTip(QString::fromStdString(prompt.strStatus));
    // Without a tool tip of its own, an action shows one that Qt derives from its text.
    if (!prompt.strToolTip.empty()) pAction->setToolTip(QString::fromStdString(prompt.strToolTip));
    pAction->setShortcuts(ShortcutsOf(command));
    pAction->setCheckable(command.bCheckable);
    pAction->setIconVisibleInMenu(false);
    // The connection carries only the id; RunCommand looks the command up and tests its condition
    // again at the time of the click.
    ECommand eId = command.eId;
    connect(pAction, &QAction::triggered, this, [this, eId] { RunCommand(eId); });
    mActions[eId] = pAction;
    // Qt honours a shortcut only if its action belongs to a widget. Commands in a menu get that
    // from the menu; these have none, so the window itself holds them.
    if (command.eMenu == EMenu::None) addAction(pAction);  // accelerator only
  }
}

void CMainFrame::CreateMenus() {
  for (const SMenu& menu : Menus()) {
    if (menu.eMenu == EMenu::NetSimulation) {
      // The menu bar would show the toolbar picture in place of the text: the item is a twin
      // of the toolbar's action, kept in step by UpdateCommandStates.
      QAction* pCommand = mActions.at(ECommand::NetSimulation);
      mpNetSimulationItem = new QAction(pCommand->text(), this);
      mpNetSimulationItem->setStatusTip(pCommand->statusTip());
      // The twin has no handler of its own: it triggers the toolbar's action, so both take the
      // same way through RunCommand.
      connect(mpNetSimulationItem, &QAction::triggered, pCommand, &QAction::trigger);
      menuBar()->addAction(mpNetSimulationItem);
      continue;
    }
    QMenu* pMenu = menuBar()->addMenu(Q(menu.pszTitle));
    // Going through the whole command list for each menu keeps the items in the order of that
    // list.
    for (const SCommand& command : Commands()) {
      if (command.eMenu != menu.eMenu) continue;
      if (command.bSeparatorBefore) pMenu->addSeparator();
      pMenu->addAction(mActions.at(command.eId));
    }
    // A fresh reading just before the menu opens, so that its items do not show the state of the
    // last timer pass.
    connect(pMenu, &QMenu::aboutToShow, this, [this] {
      mbCanPaste = mpView->canPaste();
      UpdateCommandStates();
    });
  }
}

void CMainFrame::CreateToolBar() {
  mpToolBar = new QToolBar(QStringLiteral("Toolbar"), this);
  mpToolBar->setObjectName(QStringLiteral("MainToolBar"));
  mpToolBar->setAllowedAreas(Qt::AllToolBarAreas);
  mpToolBar->setMovable(true);
  mpToolBar->setFloatable(true);
  mpToolBar->setIconSize(QSize(ICON_SIZE, ICON_SIZE));
  // Counts the bars passed so far, which gives every button between two bars the same colour.
  int iGroup = 0;
  for (const SToolbarEntry& entry : ToolbarEntries()) {
    if (entry.bSeparator) {
      mpToolBar->addSeparator();
      ++iGroup;
      continue;
    }
    QAction* pAction = mActions.at(entry.eCommand);
    // The action is the same object that the menu shows; the picture stays out of the menu because
    // CreateActions turned icons off there.
    pAction->setIcon(ButtonIcon(CommandOf(entry.eCommand), GroupColour(iGroup)));
    mpToolBar->addAction(pAction);
  }
  addToolBar(Qt::TopToolBarArea, mpToolBar);
}

void CMainFrame::CreateStatusBar() {
  QStatusBar* pBar = statusBar();
  // A normal widget: a fly-by prompt covers it while shown, and it reappears afterwards.
  mpIdleLabel = new QLabel(Q(IDLE_MESSAGE), pBar);
  pBar->addWidget(mpIdleLabel, 1);
  // The order is shared with ShowLockState and Indicator(): caps lock, num lock, scroll lock.
  const char* pszNames[] = {"MAY", "NUM", "DESP"};
  for (int i = 0; i < 3; ++i) {
    auto* pLabel = new QLabel(Q(pszNames[i]), pBar);
    pLabel->setFrameShape(QFrame::Panel);
    pLabel->setFrameShadow(QFrame::Sunken);
    pLabel->setAlignment(Qt::AlignCenter);
    // All three are measured by the same word, so they get the same minimum width.
    pLabel->setMinimumWidth(pLabel->fontMetrics().horizontalAdvance(QStringLiteral("DESP")) + 12);
    // Permanent widgets stay visible while a temporary message covers the idle label.
    pBar->addPermanentWidget(pLabel);
    mpIndicators[i] = pLabel;
  }
  // Everything starts dimmed, as the state is known only from the first key event on.
  ShowLockState(SLockState{});
}

void CMainFrame::ShowLockState(const SLockState& state) {
  // An indicator that is off is shown dimmed.
  mpIndicators[0]->setEnabled(state.bCapsLock);
  mpIndicators[1]->setEnabled(state.bNumLock);
  mpIndicators[2]->setEnabled(state.bScrollLock);
}

bool CMainFrame::eventFilter(QObject* pWatched, QEvent* pEvent) {
  // Only under the xcb platform do the native modifiers hold an X11 mask; elsewhere the indicators
  // stay dimmed. Releases count as well as presses because X11 reports the mask from just before
  // the event: pressing Caps Lock to turn it on still shows the old state, and its release the new
  // one.
  if ((pEvent->type() == QEvent::KeyPress || pEvent->type() == QEvent::KeyRelease) &&
      QGuiApplication::platformName() == QLatin1String("xcb")) {
    auto* pKey = static_cast<QKeyEvent*>(pEvent);
    ShowLockState(LockStateFromX11Modifiers(pKey->nativeModifiers()));
  }
  // The event is only observed; the base class decides whether it goes on to its receiver.
  return QMainWindow::eventFilter(pWatched, pEvent);
}

SCommandState CMainFrame::CommandState() const {
  SCommandState state;
  state.bTraceLoaded = mTrafficBar.HasTrace();
  // The test of bTraceLoaded comes first so that Trace() is not dereferenced when no trace is
  // loaded.
  state.bTraceAsBandwidth = state.bTraceLoaded && mTrafficBar.Trace()->mbAsBandwidth;
  state.bNetworkParamsWindow = mpNetworkParamsWnd != nullptr;
  state.bEnvelopePoints = mbHaveEnvelopePoints;
  // The QPointer becomes null by itself when the window is deleted, so closing by deletion needs
  // no notice here.
  state.bWorkloadWindow = !mpWorkloadWnd.isNull();
  state.bCanUndo = mpView->CanUndo();
  state.bHasSelection = mpView->textCursor().hasSelection();
  // Taken from the cached flag, since this runs at each timer pass and must not query the
  // clipboard.
  state.bCanPaste = mbCanPaste;
  return state;
}

bool CMainFrame::IsCommandEnabled(ECommand eCommand) const {
  return IsConditionMet(CommandOf(eCommand).eCondition, CommandState());
}

// Throws std::out_of_range for an id that has no registered command.
QAction* CMainFrame::Action(ECommand eCommand) const { return mActions.at(eCommand); }

void CMainFrame::UpdateCommandStates() {
  SCommandState state = CommandState();
  SRunState run = RunState();
  for (const SCommand& command : Commands()) {
    QAction* pAction = mActions.at(command.eId);
    // A command that is not wired stays disabled even when its condition holds.
    pAction->setEnabled(command.bWired && IsConditionMet(command.eCondition, state));
    // Only commands with an isChecked function are touched. setChecked emits toggled but not
    // triggered, so updating the mark does not run the command.
    if (command.isChecked) pAction->setChecked(command.isChecked(run));
  }
  mpNetSimulationItem->setEnabled(mActions.at(ECommand::NetSimulation)->isEnabled());
}

// Put together anew for each use, so that it carries the current prompts, windows and traffic
// state. The designated initialisers must keep the order in which SRunState declares its fields.
SRunState CMainFrame::RunState() {
  return SRunState{.pParent = this,
                   .prompts = Prompts(),
                   .pPrompts = mpPrompts,
                   .trafficBar = mTrafficBar,
                   .confirmTrafficLoad = mConfirm,
                   .showLoadedTrace = [this] { ShowLoadedTrace(); },
                   .bWriteInOneLine = mbWriteInOneLine,
                   .networkParams = mNetworkParams,
                   .pNetworkParamsWnd = mpNetworkParamsWnd.get(),
                   .envelopePoints = mEnvelopePoints,
                   .bHaveEnvelopePoints = mbHaveEnvelopePoints,
                   .strBaseName = mstrBaseName,
                   .envelopePointsInput = mEnvelopePointsInput,
                   .empiricalEnvelope = mEmpiricalEnvelope,
                   .pEmpiricalTrace = mpEmpiricalTrace,
                   .runEnvelope = mRunEnvelope,
                   .runFastPoints = mRunFastPoints,
                   .pWorkloadWnd = mpWorkloadWnd,
                   .dTracePeak = mdTracePeak};
}

void CMainFrame::RunCommand(ECommand eCommand) {
  const SCommand& command = CommandOf(eCommand);
  // Tested here as well as on the action, because some callers bypass the action, such as a double
  // click on the traffic bar, and an action's state may be one timer pass old.
  if (command.bWired && IsConditionMet(command.eCondition, CommandState())) {
    // The state lives only while the handler runs, so a handler must not keep a reference to it.
    SRunState run = RunState();
    command.handler(run);
  }
  // Done even if nothing ran: Qt flips the mark of a checkable action on the click itself, and
  // this sets it back to the real state.
  UpdateCommandStates();
}

void CMainFrame::RegisterShellCommands(CCommandRegistry& registry) {
  using C = ECommand;
  using K = ECondition;
  // The handlers run on the main window that hands them the state.
  auto frame = [](SRunState& run) { return qobject_cast<CMainFrame*>(run.pParent); };
  // The registry keeps the handlers after this function has returned, so the helper lambdas are
  // captured by value. A capture by reference would dangle.
  auto view = [frame](SRunState& run) { return frame(run)->mpView; };
  // The part after the tab is only a label in the menu. The keys that work come from pszShortcuts,
  // so the two must be changed together.
  registry.Add({.eId = C::FilePrint, .eMenu = EMenu::File, .pszText = "&Print...\tCtrl+P",
                .pszPrompt = "Print the log\nPrint", .pszShortcuts = "Ctrl+P", .pszIconText = "Prt",
                .pszIconTheme = "document-print", .handler = [frame](SRunState& run) { frame(run)->OnPrint(); }});
  registry.Add({.eId = C::FilePrintPreview, .eMenu = EMenu::File, .pszText = "Print Previe&w",
                .pszPrompt = "Display view of file as it will be printed\nPrint preview",
                .handler = [frame](SRunState& run) { frame(run)->OnPrintPreview(); }});
  registry.Add({.eId = C::FilePrintSetup, .eMenu = EMenu::File, .pszText = "Print &Setup...",
                .pszPrompt = "Change the printer and printing options\nPrint Setup",
                .handler = [frame](SRunState& run) { frame(run)->OnPrintSetup(); }});
  registry.Add({.eId = C::AppExit, .eMenu = EMenu::File, .pszText = "E&xit", .pszPrompt = "Exits the application\nExit",
                .bSeparatorBefore = true, .handler = [frame](SRunState& run) { frame(run)->close(); }});

  registry.Add({.eId = C::EditUndo, .eMenu = EMenu::Edit, .pszText = "&Undo\tCtrl+Z",
                .pszPrompt = "Undoes the last action\nUndo", .eCondition = K::CanUndo,
                .pszShortcuts = "Ctrl+Z;Alt+Backspace", .handler = [view](SRunState& run) { view(run)->Undo(); }});
  registry.Add({.eId = C::EditCut, .eMenu = EMenu::Edit, .pszText = "Cu&t\tCtrl+X",
                .pszPrompt = "Cuts the selection and puts it on the Clipboard\nCut", .eCondition = K::HasSelection,
                .pszShortcuts = "Ctrl+X;Shift+Del", .bSeparatorBefore = true, .pszIconText = "Cut",
                .pszIconTheme = "edit-cut", .handler = [view](SRunState& run) { view(run)->cut(); }});
  registry.Add({.eId = C::EditCopy, .eMenu = EMenu::Edit, .pszText = "&Copy\tCtrl+C",
                .pszPrompt = "Copies the selection to the Clipboard\nCopy", .eCondition = K::HasSelection,
                .pszShortcuts = "Ctrl+C;Ctrl+Ins", .pszIconText = "Cpy", .pszIconTheme = "edit-copy",
                .handler = [view](SRunState& run) { view(run)->copy(); }});
  registry.Add({.eId = C::EditPaste, .eMenu = EMenu::Edit, .pszText = "&Paste\tCtrl+V",
                .pszPrompt = "Inserts the Clipboard contents at the insert point\nPaste", .eCondition = K::CanPaste,
                .pszShortcuts = "Ctrl+V;Shift+Ins", .pszIconText = "Pst", .pszIconTheme = "edit-paste",
                .handler = [view](SRunState& run) { view(run)->paste(); }});

  registry.Add({.eId = C::ViewToolbar, .eMenu = EMenu::Window, .pszText = "&Toolbar",
                .pszPrompt = "Show or hide the toolbar\nToolbar",
                .handler = [frame](SRunState& run) {
                  QToolBar* pBar = frame(run)->mpToolBar;
                  // The bar's real state is flipped, not the action's mark, which follows in
                  // UpdateCommandStates. isHidden is used because isVisible is also false as long
                  // as the main window itself is not shown.
                  pBar->setVisible(pBar->isHidden());
                },
                .isChecked = [](const SRunState& run) {
                  return !qobject_cast<const CMainFrame*>(run.pParent)->mpToolBar->isHidden();
                }});
  registry.Add({.eId = C::ViewStatusBar, .eMenu = EMenu::Window, .pszText = "&Status bar",
                .pszPrompt = "Show or hide the status bar\nStatus bar",
                .handler = [frame](SRunState& run) {
                  QStatusBar* pBar = frame(run)->statusBar();
                  // As with the toolbar, the explicit hidden flag decides, not what is on screen.
                  pBar->setVisible(pBar->isHidden());
                },
                .isChecked = [](const SRunState& run) {
                  return !qobject_cast<const CMainFrame*>(run.pParent)->statusBar()->isHidden();
                }});
  registry.Add({.eId = C::WindowFont, .eMenu = EMenu::Window, .pszText = "Font...", .pszPrompt = "Change the font...",
                .bSeparatorBefore = true, .handler = [frame](SRunState& run) { frame(run)->OnFont(); }});

  registry.Add({.eId = C::AppAbout, .eMenu = EMenu::Help, .pszText = "&About TARVE...", .pszPrompt = "\nAbout",
                .pszIconText = "?", .pszIconTheme = "help-about",
                .handler = [](SRunState& run) {
                  CAboutDlg dlg(run.pParent);
                  // Modal: the handler returns only when the box is closed, so the dialog can live
                  // on the stack.
                  dlg.exec();
                }});

  // This and the next two commands have no menu; they are reached through the shortcuts that
  // CreateActions attaches to the window.
  registry.Add({.eId = C::FileNew, .eMenu = EMenu::None, .pszText = "New", .pszShortcuts = "Ctrl+N",
                .handler = [frame](SRunState& run) {
                  // Only the path is forgotten and the log keeps its text. With no path, the next
                  // save asks for a file name.
                  frame(run)->mstrDocumentPath.clear();
                  frame(run)->UpdateTitle();
                }});
  registry.Add({.eId = C::FileOpen, .eMenu = EMenu::None, .pszText = "Open",
                .pszPrompt = "Load a network file for simulation\nLoad Network", .pszShortcuts = "Ctrl+A",
                .handler = [frame](SRunState& run) { frame(run)->OnFileOpen(); }});
  registry.Add({.eId = C::FileSave, .eMenu = EMenu::None, .pszText = "Save", .pszShortcuts = "Ctrl+G",
                .handler = [frame](SRunState& run) { frame(run)->OnFileSave(); }});
}

void CMainFrame::ShowLoadedTrace() {
  // The widget is made once; later loads only give it the new trace, so the rows and the
  // connection are not added twice.
  if (!mpTrafficBarWidget) {
    mpTrafficBarWidget = new CTrafficBarWidget(this);
    // The traffic bar docks at the top, on its own row under the toolbar; a double click on
    // it plots the trace.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, mpTrafficBarWidget);
    // Going through RunCommand keeps the plot subject to the command's condition.
    connect(mpTrafficBarWidget, &CTrafficBarWidget::DoubleClicked, this, [this] { RunCommand(ECommand::PlotTraffic); });
  }
  // Needs a loaded trace, since the pointer is dereferenced without a test.
  mpTrafficBarWidget->ShowTrace(*mTrafficBar.Trace());
  mpTrafficBarWidget->show();
}

void CMainFrame::OnFont() {
  bool bOk = false;
  QFont font = QFontDialog::getFont(&bOk, mpView->LogFont(), this, QStringLiteral("Font"));
  // A cancelled dialog leaves the font as it was.
  if (!bOk) return;
  if (!mpView->ApplyLogFont(font)) {
    Prompts().MessageBox("Font error", EIcon::Error);
    // After a refusal the widget is set to the font that LogFont() reports.
    mpView->setFont(mpView->LogFont());
  }
}

void CMainFrame::UpdateTitle() {
  // Only the file name is shown: "/home/x/net.log" becomes "net.log - TARVE", and an empty path
  // "Untitled - TARVE".
  QString strName = mstrDocumentPath.isEmpty() ? Q(UNTITLED) : QFileInfo(mstrDocumentPath).fileName();
  setWindowTitle(strName + QStringLiteral(" - ") + Q(APP_TITLE));
}

bool CMainFrame::LoadDocument(const QString& strPath) {
  // Binary mode keeps the line ends as they are in the file, which saving them back byte for byte
  // relies on.
  std::ifstream in(strPath.toStdString(), std::ios::binary);
  std::string strBytes;
  if (in) strBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Tested before the view is touched, so a file that cannot be opened leaves the log, the path
  // and the title unchanged.
  if (!in && !in.eof()) {
    Prompts().MessageBox(Format("The file %s cannot be read.", strPath.toStdString().c_str()), EIcon::Error);
    return false;
  }
  mpView->SetDocumentBytes(strBytes);
  // Stored as an absolute path, so a later save reaches the same file even if the working
  // directory has changed.
  mstrDocumentPath = QFileInfo(strPath).absoluteFilePath();
  UpdateTitle();
  return true;
}

void CMainFrame::OnFileOpen() {
  auto file = Prompts().OpenFile(OPEN_FILTER, "Open");
  // The result can be ignored: LoadDocument has already told the user about a failure. A cancelled
  // dialog gives no file and changes nothing.
  if (file) LoadDocument(QString::fromStdString(*file));
}

void CMainFrame::OnFileSave() {
  std::string strPath = mstrDocumentPath.toStdString();
  // Only an untitled document asks for a name; otherwise the known file is overwritten without a
  // question.
  if (strPath.empty()) {
    auto file = Prompts().SaveFile(SAVE_FILTER, std::string(UNTITLED) + ".log", "log");
    if (!file) return;
    strPath = *file;
  }
  std::string strBytes = mpView->DocumentBytes();
  std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
  out.write(strBytes.data(), std::streamsize(strBytes.size()));
  // Closing flushes the buffer, so a late write error, such as a full disk, shows in the stream's
  // state before the test below.
  out.close();
  if (!out) {
    Prompts().MessageBox(Format("The file %s cannot be written.", strPath.c_str()), EIcon::Error);
    return;
  }
  // The path is taken over only after a successful write, so a failed first save leaves the
  // document untitled.
  mstrDocumentPath = QFileInfo(QString::fromStdString(strPath)).absoluteFilePath();
  UpdateTitle();
}

QPrinter& CMainFrame::Printer() {
  // Created on first use, so that a run without printing does not set up a printer. Print, preview
  // and setup share this one object, and what is chosen in one applies to the others.
  if (!mpPrinter) mpPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *mpPrinter;
}

void CMainFrame::OnPrint() {
  QPrintDialog dialog(&Printer(), this);
  if (dialog.exec() == QDialog::Accepted) mpView->print(&Printer());
}

void CMainFrame::OnPrintPreview() {
  QPrintPreviewDialog dialog(&Printer(), this);
  // The preview emits this whenever it needs its pages again, for instance after a change of
  // orientation, and the view then prints into the printer it is given.
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* pPrinter) { mpView->print(pPrinter); });
  dialog.exec();
}

void CMainFrame::OnPrintSetup() {
  QPageSetupDialog dialog(&Printer(), this);
  // The result is not needed, as an accepted dialog writes its choices into the shared printer.
  dialog.exec();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* pEvent) {
  const QMimeData* pMime = pEvent->mimeData();
  // The first URL alone decides, and it must be a local file. Otherwise the event is not accepted
  // and the window takes no drop.
  if (pMime->hasUrls() && !pMime->urls().isEmpty() && pMime->urls().front().isLocalFile())
    pEvent->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* pEvent) {
  const QMimeData* pMime = pEvent->mimeData();
  // The same test as on entering, which also ensures that front() is not called on an empty list.
  if (!pMime->hasUrls() || pMime->urls().isEmpty() || !pMime->urls().front().isLocalFile()) return;
  pEvent->acceptProposedAction();
  // When several files are dropped, only the first is loaded.
  LoadDocument(pMime->urls().front().toLocalFile());
}

}  // namespace tarve
