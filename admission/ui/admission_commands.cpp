/*
 * Adds three commands to the Schedulability menu and opens a window for each. The workload window
 * is the shared piece: it is kept in run.pWorkloadWnd, and the other two handlers pass the address
 * of its workload on to their own windows, or nullptr when no such window exists.
 */
#include "admission/ui/admission_commands.h"

#include "admission/ui/admission_sim_window.h"
#include "admission/ui/evaluate_tests_window.h"
#include "admission/ui/workload_window.h"
#include "base/ui/run_state.h"
#include "envelope/points/ui/envelope_progress_window.h"
#include "traffic/ui/traffic_windows.h"

namespace tarve {

namespace {

// The first use creates the window, later ones show it again.
void OnWorkloadDefinition(SRunState& run) {
  if (!run.pWorkloadWnd) {
    // Both callbacks are copied out of run, so the std::move below empties the local copies and
    // run keeps its own. A callback set in run wins over the default dialog.
    std::function<bool(CTrafficLoadDlg&)> confirm = run.confirmTrafficLoad;
    // The lambda can be called after this handler has returned, so it captures the parent pointer
    // by value and not a reference to run.
    if (!confirm) confirm = [pParent = run.pParent](CTrafficLoadDlg& dlg) { return ConfirmTrafficLoad(pParent, dlg); };
    RunEnvelopeFn runEnvelope = run.runEnvelope;
    if (!runEnvelope)
      runEnvelope = [pParent = run.pParent](std::span<const double> samples, double dInterval,
                                            std::span<double> envelope) {
        return RunEmpiricalEnvelope(pParent, samples, dInterval, envelope);
      };
    run.pWorkloadWnd = new CWorkloadWindow(run.pParent, run.pPrompts, std::move(confirm), std::move(runEnvelope));
  }
  // The cast relies on nothing but a CWorkloadWindow being stored in pWorkloadWnd.
  static_cast<CWorkloadWindow*>(run.pWorkloadWnd.data())->ShowWorkload();
}

// Every use opens a new window on the workload of the workload window.
void OnEvaluateAdmissionTests(SRunState& run) {
  auto* pWorkloadWnd = static_cast<CWorkloadWindow*>(run.pWorkloadWnd.data());
  QPointer<QWidget> pGuard = run.pWorkloadWnd;
  auto* pWindow = new CEvaluateTestsWindow(run.pParent, run.pPrompts, pWorkloadWnd ? &pWorkloadWnd->Workload() : nullptr,
                                           [pGuard] {
                                             // This window can stay open longer than the workload
                                             // window. The QPointer turns null when that widget is
                                             // destroyed, and the callback then does nothing.
                                             if (pGuard) static_cast<CWorkloadWindow*>(pGuard.data())->Refresh();
                                           });
  pWindow->show();
}

// A modal window on the workload of the workload window, for the time of the command.
void OnAdmissionTestSimulation(SRunState& run) {
  auto* pWorkloadWnd = static_cast<CWorkloadWindow*>(run.pWorkloadWnd.data());
  // The call returns when the window is closed. The address of run.dTracePeak lets the value
  // outlast the window.
  RunAdmissionSimWindow(run.pParent, run.pPrompts, pWorkloadWnd ? &pWorkloadWnd->Workload() : nullptr,
                        &run.dTracePeak);
}

}  // namespace

void RegisterAdmissionCommands(CCommandRegistry& registry) {
  // This entry sets no eCondition, unlike the two below, because its handler creates the window
  // they depend on.
  registry.Add({.eId = ECommand::WorkloadDefinition, .eMenu = EMenu::Schedulability,
                .pszText = "Workload definition...",
                .pszPrompt = "Load the workload to evaluate Admission Tests.\nSchedubality Workload definition",
                .pszIconText = "WD", .handler = OnWorkloadDefinition});
  registry.Add({.eId = ECommand::EvaluateAdmissionTests, .eMenu = EMenu::Schedulability,
                .pszText = "Evaluate Admission Tests",
                .pszPrompt = "Evaluate if the workload is schedulable for different service disciplines",
                .eCondition = ECondition::WorkloadWindow, .handler = OnEvaluateAdmissionTests});
  registry.Add({.eId = ECommand::AdmissionTestSimulation, .eMenu = EMenu::Schedulability,
                .pszText = "Admission test simulation...",
                .pszPrompt = "Simulate the efficiency of different admission test disciplines\nAdmission test simulation",
                .eCondition = ECondition::WorkloadWindow, .pszIconText = "AS", .handler = OnAdmissionTestSimulation});
}

}  // namespace tarve
