/*
 * Gives the commands their shared pieces: a log sink on stdout, prompts answered without a dialog,
 * and the loading of traces, settings and envelope points. A trace is read through the interactive
 * load path: the file name is queued in the prompts first, and a callback fills in the
 * confirmation from the options. Failures come back as a null trace, false or a thrown
 * SCommandFailed.
 */
#include "cli/cli_support.h"

#include <cstdio>
#include <filesystem>
#include <mutex>

#include "base/log.h"
#include "cli/option_rules.h"
#include "envelope/points/envelope_points_commands.h"
#include "traffic/traffic_bar.h"
#include "traffic/traffic_load_dlg.h"

namespace tarve::cli {

void InstallStdoutLog(bool bWithTime) {
  // Static, so it outlives this call and is shared by every sink installed here; lines from
  // several threads cannot mix.
  static std::mutex mutex;
  SetLogSink([bWithTime](const SLogEntry& entry) {
    std::lock_guard lock(mutex);
    std::string strLine = (bWithTime ? entry.strPrefix : std::string()) + entry.strText + "\n";
    std::fwrite(strLine.data(), 1, strLine.size(), stdout);
  });
}

void CCliPrompts::MessageBox(const std::string& strText, EIcon eIcon) {
  CRecordingPrompts::MessageBox(strText, eIcon);
  // Nothing here clears the flag, so a later information message does not hide an earlier error.
  if (eIcon == EIcon::Error || eIcon == EIcon::Warning) mbHadError = true;
  // Pushes out buffered log lines first, so they come before this message when both streams share
  // a terminal.
  std::fflush(stdout);
  std::fprintf(stderr, "%s%s\n", eIcon == EIcon::Information || eIcon == EIcon::None ? "" : "tarve-cli: ",
               strText.c_str());
}

// The base class's answer is dropped: mbAlwaysYes alone decides.
bool CCliPrompts::AskYesNo(const std::string& strText, EIcon eIcon) {
  CRecordingPrompts::AskYesNo(strText, eIcon);
  std::fprintf(stderr, "%s %s\n", strText.c_str(), mbAlwaysYes ? "[yes]" : "[no: give --yes to answer yes]");
  return mbAlwaysYes;
}

void AddTraceOptions(CLI::App* pCommand, STraceOptions& options) {
  pCommand
      ->add_option("FILE", options.strFile,
                   "Trace file: .wrt (bits per frame), .wrb (bytes per frame), .wrk or any other extension (b/s per "
                   "interval)")
      ->required();
  WholeNumber(pCommand->add_option("--fps", options.uFramesPerSecond, "Samples (frames) per second")->default_val(25));
  auto* pBw = pCommand->add_flag("--bandwidth", options.bBandwidth, "Samples are b/s per interval (no conversion)");
  auto* pFr = pCommand->add_flag("--frames", options.bFrames, "Samples are frame sizes in bits");
  auto* pBy = pCommand->add_flag("--bytes", options.bBytes, "Samples are frame sizes in bytes");
  // An exclusion works in both directions in CLI11, so these three calls cover all three pairs.
  pBw->excludes(pFr)->excludes(pBy);
  pFr->excludes(pBy);
  pCommand->footer(
      "Without --bandwidth, --frames or --bytes the extension preselects the unit, as the load confirmation does: "
      ".wrt frames in bits, .wrb frames in bytes, anything else bandwidth.\n");
}

TracePtr LoadTrace(const STraceOptions& options, CCliPrompts& prompts) {
  prompts.QueueFile(options.strFile);
  CTrafficBar bar;
  auto confirm = [&](CTrafficLoadDlg& dlg) {
    dlg.muFramesPerSecond = options.uFramesPerSecond;
    dlg.OnLeaveFramesPerSecond();
    // At most one of the three flags is set; with none, the dialog keeps its own choice of unit.
    // For example, --bytes on a .wrt file ends with mbAsBandwidth false and mbBytes true.
    if (options.bBandwidth) dlg.mbAsBandwidth = true, dlg.mbBytes = false;
    if (options.bFrames) dlg.mbAsBandwidth = false, dlg.mbBytes = false;
    if (options.bBytes) dlg.mbAsBandwidth = false, dlg.mbBytes = true;
    return dlg.OnLoad(prompts);
  };
  if (!ReadTraffic(prompts, confirm, bar)) return nullptr;
  return bar.Trace();
}

CSettings CommandSettings(const std::string& strGiven, CPrompts& prompts) {
  CSettings settings(strGiven.empty() ? SettingsPathForExecutable(ExecutablePath()) : strGiven);
  std::string strProblem = settings.Problem();
  // Only a path the user gave must exist; a missing default file passes this check.
  if (strProblem.empty() && !strGiven.empty()) {
    std::error_code error;
    if (std::filesystem::status(strGiven, error).type() == std::filesystem::file_type::not_found)
      strProblem = "the file does not exist";
  }
  if (!strProblem.empty()) {
    prompts.MessageBox("File error reading the settings\n" + settings.Path() + ": " + strProblem, EIcon::Error);
    throw SCommandFailed{};
  }
  return settings;
}

bool ReadPoints(CCliPrompts& prompts, const std::string& strFile, CEnvelopePoints& ep, EPointsLog eLog) {
  if (eLog == EPointsLog::AsReadCommand) {
    prompts.QueueFile(strFile);
    std::string strBase;
    return ReadEnvelopePoints(prompts, ep, strBase);
  }
  // This way queues no file name, so the read error is turned into a message here.
  const EVpdRead eRead = ReadEnvelopePointsFile(strFile, ep);
  if (eRead == EVpdRead::Ok) return true;
  prompts.MessageBox(VpdReadError(eRead, strFile), EIcon::Error);
  return false;
}

std::string ExecutablePath() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  // If the link cannot be read, the bare name stands in and the default settings path is derived
  // from that.
  return error ? std::string("tarve-cli") : path.string();
}

}  // namespace tarve::cli
