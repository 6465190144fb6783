// The state of a run that the main window keeps and hands to the command handlers of every
// room. The rooms' types are only named here: a room's commands include the headers of what
// they use.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/input_file.h"
#include "base/prompts.h"

namespace tarve {

class CNetworkParamsDlg;
class CNetworkParamsWindow;
class CTrafficBar;
class CTrafficLoadDlg;
struct CEnvelopePoints;
struct SFastPointsResult;
struct CTrace;

struct SRunState {
  QWidget* pParent;    // the main window: the parent of every tool window
  CPrompts& prompts;   // where a command speaks to the user itself
  CPrompts* pPrompts;  // handed to the windows a command opens; nullptr: their own Qt dialogs

  CTrafficBar& trafficBar;  // the loaded trace
  // How "Read Traffic" confirms a load; empty: the "Traffic load confirmation" window.
  std::function<bool(CTrafficLoadDlg&)> confirmTrafficLoad;
  // Shows a newly loaded trace in the main window's traffic bar.
  std::function<void()> showLoadedTrace;
  bool& bWriteInOneLine;  // "Write data in one line"

  CNetworkParamsDlg& networkParams;
  CNetworkParamsWindow* pNetworkParamsWnd;

  // The envelope points of the run, the base name the tools append their suffixes to and the
  // file the points came from.
  CEnvelopePoints& envelopePoints;
  bool& bHaveEnvelopePoints;
  std::string& strBaseName;
  SInputFile& envelopePointsInput;
  // The empirical envelope of the last generation, with its trace, for the arrivals chart.
  std::vector<double>& empiricalEnvelope;
  std::shared_ptr<const CTrace>& pEmpiricalTrace;
  // How the empirical envelope is computed; empty: behind its modal progress window.
  std::function<bool(std::span<const double>, double, std::span<double>)> runEnvelope;
  // How the envelope points of a trace of whole bits are searched for; empty: behind their
  // modal progress window.
  std::function<SFastPointsResult(std::span<const double>, double, CEnvelopePoints&)> runFastPoints;

  QPointer<QWidget>& pWorkloadWnd;  // the workload window once created
  // The trace peak of the admission tests' shared record: what one simulation leaves, the
  // next starts with (0 when the program starts).
  double& dTracePeak;
};

}  // namespace tarve
