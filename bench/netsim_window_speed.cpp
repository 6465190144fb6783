// The same network run twice per round: in batch (the command alone, no trace, as tarve-cli
// runs it) and through the "Network simulation" window at the "Normal" trace level, started
// paused and let go with ">>" as soon as it waits. Prints both wall times, the ratio, the
// window's list length, and whether both runs ended on the same report.
//
//   QT_QPA_PLATFORM=offscreen tarve_netsim_window_speed [FILE.net] [ROUNDS] [JOBS]
// JOBS: the runs of a sweep that go on at once, in both (default 0: one after the other).
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/prompts.h"
#include "netsim/net_run.h"
#include "netsim/ui/net_sim_window.h"

using namespace tarve;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// bSampled: the host takes the sampled trace and drops it (what the run costs the command
// itself with a window's trace, without the window).
unsigned guJobs = 0;

double BatchRun(const std::string& strPath, std::string& strReport, bool bSampled = false) {
  CRecordingPrompts prompts;
  SNetSimHost host;
  host.pPrompts = &prompts;
  host.pDisplay = stderr;
  if (bSampled) host.sampled = [](const std::string&, const std::string&) {};
  const Clock::time_point start = Clock::now();
  CNetSimCommand command(strPath, std::move(host), CNetSimCommand::RUN_GO, 1u);
  command.SetJobs(guJobs);
  if (command.SimulationWorker() != ENetSimEnd::Completed) {
    std::fprintf(stderr, "%s: the simulation did not complete\n", strPath.c_str());
    std::exit(2);
  }
  const double dSeconds = Seconds(start);
  strReport = command.SimulationReport();
  return dSeconds;
}

double WindowRun(const std::string& strPath, std::string& strReport, size_t& uListed) {
  CRecordingPrompts prompts;
  auto* pWindow = new CNetSimWindow(nullptr, &prompts, 1u, guJobs);
  pWindow->show();
  pWindow->findChild<QComboBox*>("TraceLevel")->setCurrentText("Normal");
  QPushButton* pRun = pWindow->findChild<QPushButton*>("Run");
  CNetSimDlg& dlg = pWindow->Dlg();
  const Clock::time_point start = Clock::now();
  pWindow->StartNetworkSimulation(strPath);
  bool bPressed = false;
  while (dlg.WorkerRunning()) {
    if (!bPressed && dlg.Command()->Waiting()) {
      pRun->click();
      bPressed = true;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  const double dSeconds = Seconds(start);
  QCoreApplication::processEvents();
  strReport = dlg.Command()->SimulationReport();
  uListed = dlg.mTraceList.size();
  delete pWindow;
  return dSeconds;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::string strPath = argc > 1 && argv[1][0] != '\0' ? argv[1] : TARVE_SPEED_NET;
  const int iRounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  guJobs = argc > 3 ? static_cast<unsigned>(std::max(0, std::atoi(argv[3]))) : 0;
  CLogCapture log;  // the runs' log lines stay out of the figures
  std::vector<double> batch, sampled, window;
  bool bSameReports = true;
  size_t uListed = 0;
  for (int i = 0; i < iRounds; ++i) {
    std::string strBatch, strWindow;
    std::string strSampled;
    batch.push_back(BatchRun(strPath, strBatch));
    sampled.push_back(BatchRun(strPath, strSampled, true));
    window.push_back(WindowRun(strPath, strWindow, uListed));
    bSameReports = bSameReports && strBatch == strWindow && strBatch == strSampled;
    std::printf("round %d: batch %.3f s, sampled trace dropped %.3f s, window %.3f s, window/batch %.3f\n", i + 1,
                batch.back(), sampled.back(), window.back(), window.back() / batch.back());
    std::fflush(stdout);
  }
  const double dBatch = *std::min_element(batch.begin(), batch.end());
  const double dSampled = *std::min_element(sampled.begin(), sampled.end());
  const double dWindow = *std::min_element(window.begin(), window.end());
  std::printf("%s\nbest of %d: batch %.3f s, sampled trace dropped %.3f s, window %.3f s, window/batch %.3f; "
              "%zu list lines; reports %s\n",
              strPath.c_str(), iRounds, dBatch, dSampled, dWindow, dWindow / dBatch, uListed,
              bSameReports ? "identical" : "DIFFERENT");
  return bSameReports && dWindow <= 2.0 * dBatch ? 0 : 1;
}
