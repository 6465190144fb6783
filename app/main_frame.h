// The main window: the log view, the menus and toolbar of the command set, the status bar,
// and the state the tools share during a run.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "base/log.h"
#include "base/ui/qt_prompts.h"
#include "base/ui/run_state.h"
#include "envelope/points/envelope_points_commands.h"
#include "envelope/points/envelope_points.h"
#include "equations/network_params.h"
#include "traffic/traffic_bar.h"
#include "traffic/traffic_load_dlg.h"

class QAction;
class QLabel;
class QPrinter;
class QToolBar;

namespace tarve {

class CNetworkParamsWindow;
class CTARVEView;
class CTrafficBarWidget;

class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  using TrafficConfirm = std::function<bool(CTrafficLoadDlg&)>;

  // Creates the view, the menus, the toolbar and the status bar, makes the view the log's
  // sink and creates the (hidden) network parameters window, which logs its table.
  explicit CMainFrame(QWidget* pParent = nullptr);
  ~CMainFrame() override;

  // Where the commands speak to the user: nullptr (the default) means Qt dialogs. The
  // object must outlive the window or be reset first.
  void SetPrompts(CPrompts* pPrompts) { mpPrompts = pPrompts; }
  // How "Read Traffic" confirms a load; empty (the default) shows "Traffic load confirmation".
  void SetTrafficConfirm(TrafficConfirm confirm) { mConfirm = std::move(confirm); }
  // How the empirical envelope is computed; empty (the default) runs it behind the modal
  // "Working out Empirical Envelope" window.
  void SetEnvelopeRunner(RunEnvelopeFn run) { mRunEnvelope = std::move(run); }
  // How the envelope points of a trace of whole bits are searched for; empty (the default)
  // runs the searches behind the modal "Working out Envelope Points" window.
  void SetFastPointsRunner(RunFastPointsFn run) { mRunFastPoints = std::move(run); }

  // The command's condition from the command table, whether or not its tool exists yet.
  bool IsCommandEnabled(ECommand eCommand) const;
  // The menu (and toolbar) action of the command: enabled when its condition holds and
  // its tool exists.
  QAction* Action(ECommand eCommand) const;
  // Runs the command as if it had been chosen (a disabled command does nothing).
  void RunCommand(ECommand eCommand);
  // Re-evaluates every action's enabled and checked state.
  void UpdateCommandStates();

  // Loads the file's bytes into the log, replacing it; the title then carries its name.
  // False (with a message) if the file cannot be read.
  bool LoadDocument(const QString& strPath);

  CTARVEView* View() const { return mpView; }
  QToolBar* ToolBar() const { return mpToolBar; }
  CTrafficBarWidget* TrafficBarWidget() const { return mpTrafficBarWidget; }
  const CTrafficBar& TrafficBar() const { return mTrafficBar; }
  bool WriteInOneLine() const { return mbWriteInOneLine; }
  const CEnvelopePoints& EnvelopePoints() const { return mEnvelopePoints; }
  const std::string& BaseName() const { return mstrBaseName; }
  const QString& DocumentPath() const { return mstrDocumentPath; }
  QLabel* IdleLabel() const { return mpIdleLabel; }
  QLabel* Indicator(int iIndex) const { return mpIndicators[iIndex]; }  // 0 "MAY", 1 "NUM", 2 "DESP"

  // Adds the window's own commands (File, Edit, Window, Help and the document accelerators),
  // whose handlers act on the main window given as the run state's parent.
  static void RegisterShellCommands(CCommandRegistry& registry);

 protected:
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
  void dragEnterEvent(QDragEnterEvent* pEvent) override;
  void dropEvent(QDropEvent* pEvent) override;

 private:
  CPrompts& Prompts();
  SCommandState CommandState() const;
  SRunState RunState();
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  void CreateStatusBar();
  void UpdateTitle();
  void ShowLockState(const SLockState& state);
  QPrinter& Printer();

  void ShowLoadedTrace();
  void OnFont();
  void OnFileOpen();
  void OnFileSave();
  void OnPrint();
  void OnPrintPreview();
  void OnPrintSetup();

  CQtPrompts mQtPrompts{this};
  CPrompts* mpPrompts = nullptr;
  TrafficConfirm mConfirm;
  RunEnvelopeFn mRunEnvelope;
  RunFastPointsFn mRunFastPoints;
  LogSink mPreviousSink;

  CTARVEView* mpView = nullptr;
  QToolBar* mpToolBar = nullptr;
  QLabel* mpIdleLabel = nullptr;
  QLabel* mpIndicators[3] = {nullptr, nullptr, nullptr};
  std::map<ECommand, QAction*> mActions;
  QAction* mpNetSimulationItem = nullptr;  // "Net&Simulation" in the menu bar
  QTimer mIdleTimer;
  std::unique_ptr<QPrinter> mpPrinter;
  QString mstrDocumentPath;  // empty: untitled
  bool mbCanPaste = false;

  // The state the tools share.
  CTrafficBar mTrafficBar;
  CTrafficBarWidget* mpTrafficBarWidget = nullptr;  // created with the first confirmed load
  CNetworkParamsDlg mNetworkParams;
  std::unique_ptr<CNetworkParamsWindow> mpNetworkParamsWnd;  // destroyed before mNetworkParams
  std::string mstrBaseName;
  bool mbWriteInOneLine = false;
  CEnvelopePoints mEnvelopePoints;
  SInputFile mEnvelopePointsInput;  // the trace or .vpd file they came from
  std::vector<double> mEmpiricalEnvelope;  // of the last generation, for its trace's chart
  TracePtr mpEmpiricalTrace;
  bool mbHaveEnvelopePoints = false;
  QPointer<QWidget> mpWorkloadWnd;
  double mdTracePeak = 0.0;  // kept by the admission-test simulation from one command to the next
};

}  // namespace tarve
