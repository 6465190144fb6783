// tarve-cli trace info: "Read Traffic" and "Traffic information..." in batch.
#include <memory>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "traffic/traffic_bar.h"
#include "traffic/traffic_info_dlg.h"
#include "traffic/traffic_load_dlg.h"

namespace tarve::cli {
namespace {

struct STraceOptions {
  std::string strFile;
  uint32_t uFramesPerSecond = 25;
  bool bBandwidth = false, bFrames = false, bBytes = false;
};

}  // namespace

void AddTraceCommands(CLI::App& app, SRun& run) {
  CLI::App* pTrace = app.add_subcommand("trace", "Traffic traces (the Traffic menu)");
  pTrace->require_subcommand(1);
  auto pOptions = std::make_shared<STraceOptions>();
  CLI::App* pInfo = pTrace->add_subcommand(
      "info", "Load a trace as \"Read Traffic\" does, print its \"Traffic load...\" block and the five values of "
              "\"Traffic information\"");
  pInfo->add_option("FILE", pOptions->strFile, "Trace file: .wrt (bits per frame), .wrb (bytes per frame), "
                                               ".wrk or any other extension (b/s per interval)")
      ->required();
  pInfo->add_option("--fps", pOptions->uFramesPerSecond, "Samples (frames) per second")->default_val(25);
  auto* pBw = pInfo->add_flag("--bandwidth", pOptions->bBandwidth, "Samples are b/s per interval (no conversion)");
  auto* pFr = pInfo->add_flag("--frames", pOptions->bFrames, "Samples are frame sizes in bits");
  auto* pBy = pInfo->add_flag("--bytes", pOptions->bBytes, "Samples are frame sizes in bytes");
  pBw->excludes(pFr)->excludes(pBy);
  pFr->excludes(pBy);
  pInfo->footer("Without --bandwidth, --frames or --bytes the extension preselects the unit, as the load "
                "confirmation does: .wrt frames in bits, .wrb frames in bytes, anything else bandwidth.\n");

  pInfo->callback([&run, pOptions] {
    CCliPrompts prompts;
    prompts.QueueFile(pOptions->strFile);
    CTrafficBar bar;
    bool bConfirmed = true;
    auto confirm = [&](CTrafficLoadDlg& dlg) {
      dlg.muFramesPerSecond = pOptions->uFramesPerSecond;
      dlg.OnLeaveFramesPerSecond();
      if (pOptions->bBandwidth) dlg.mbAsBandwidth = true, dlg.mbBytes = false;
      if (pOptions->bFrames) dlg.mbAsBandwidth = false, dlg.mbBytes = false;
      if (pOptions->bBytes) dlg.mbAsBandwidth = false, dlg.mbBytes = true;
      bConfirmed = dlg.OnLoad(prompts);
      return bConfirmed;
    };
    if (!ReadTraffic(prompts, confirm, bar) || !bar.HasTrace()) {
      run.iStatus = 1;
      return;
    }
    CTrafficInfoDlg info(*bar.Trace());
    for (const auto& [strLabel, strValue] : info.Rows()) std::printf("%s %s\n", strLabel.c_str(), strValue.c_str());
    run.iStatus = 0;
  });
}

}  // namespace tarve::cli
