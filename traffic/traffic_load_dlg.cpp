#include "traffic/traffic_load_dlg.h"

#include <cctype>
#include <cmath>

#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "traffic/trace_files.h"

namespace tarve {

void CTrafficLoadDlg::Init(const std::string& strPath, uint32_t uCount) {
  mstrTrace = strPath;
  muNumFrames = uCount;
  muFramesPerSecond = 25;
  mdInterval = 0.04;
  mbIntervalEditable = false;
  std::string strExt = PathExtension(strPath);
  for (char& c : strExt) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  mbAsBandwidth = strExt != "wrt" && strExt != "wrb";
  mbBytes = strExt == "wrb";
}

void CTrafficLoadDlg::OnSwap() {
  mbIntervalEditable = !mbIntervalEditable;
  if (mbIntervalEditable)
    OnLeaveInterval();
  else
    OnLeaveFramesPerSecond();
}

void CTrafficLoadDlg::OnLeaveFramesPerSecond() {
  // Only the editable one of the two fields drives the other; with 0 frames per second the
  // interval stays as it was and "&Load" asks for a frequency.
  if (mbIntervalEditable || muFramesPerSecond == 0) return;
  mdInterval = 1.0 / muFramesPerSecond;
}

void CTrafficLoadDlg::OnLeaveInterval() {
  if (!mbIntervalEditable) return;
  // An interval that is not a positive number gives 0 frames per second, which "&Load" refuses.
  muFramesPerSecond = (mdInterval > 0.0 && std::isfinite(mdInterval)) ? RoundU32(1.0 / mdInterval) : 0;
}

std::string CTrafficLoadDlg::KeptRateNote() const {
  if (!mbIntervalEditable || muFramesPerSecond == 0) return {};
  const std::string strTyped = Format("%.10g", mdInterval);
  const std::string strKept = Format("%.10g", 1.0 / muFramesPerSecond);
  if (strTyped == strKept) return {};
  return Format("The interval %s s is kept as %u frames/s (%s s)", strTyped.c_str(), muFramesPerSecond,
                strKept.c_str());
}

bool CTrafficLoadDlg::OnLoad(CPrompts& prompts) {
  // The field being typed decides, also when "&Load" comes before it was left.
  if (mbIntervalEditable) OnLeaveInterval();
  if (muNumFrames == 0 || muFramesPerSecond == 0) {
    prompts.MessageBox("Please, introduce period or frequency", EIcon::Warning);
    return false;
  }
  return true;
}

std::string TrafficFileError(const std::string& strPath) {
  return "File error reading the traffic\n" + strPath + ": " + TraceFileProblem(strPath);
}

bool ReadTraffic(CPrompts& prompts, const std::function<bool(CTrafficLoadDlg&)>& confirm, CTrafficBar& bar) {
  std::optional<std::string> path = prompts.OpenFile(TRACE_FILTER);
  if (!path) return false;
  uint32_t uCount = CountTraceLines(*path);
  if (uCount == 0) {
    prompts.MessageBox(TrafficFileError(*path), EIcon::Error);
    return false;
  }
  CTrafficLoadDlg dlg;
  dlg.Init(*path, uCount);
  if (!confirm(dlg)) return false;
  // A confirmation that skipped the "&Load" check is refused the same way.
  if (!dlg.OnLoad(prompts)) return false;
  bar.SetTracePath(*path);
  if (!bar.LoadTrace(dlg.muNumFrames, dlg.muFramesPerSecond, dlg.mbAsBandwidth, dlg.mbBytes)) {
    prompts.MessageBox(TrafficFileError(*path), EIcon::Error);
    return false;
  }
  const std::string strNote = dlg.KeptRateNote();
  if (!strNote.empty()) LogLine("  " + strNote);
  return true;
}

}  // namespace tarve
