// tarve-cli trace info: "Read Traffic" and "Traffic information..." in batch.
#include <memory>

#include "cli/command_kit.h"
#include "traffic/traffic_info_dlg.h"

namespace tarve::cli {

// Adds the trace command and its info tool, which loads a trace and prints label and value pairs.
// It must run before AddTraceToolCommands, which looks the trace command up by name.
void AddTraceCommands(CLI::App& app, SRun& run) {
  CLI::App* pTrace = app.add_subcommand("trace", "Traffic traces (the Traffic menu)");
  // A bare "trace" is a parsing error, as the command has no action of its own.
  pTrace->require_subcommand(1);
  auto pOptions = std::make_shared<STraceOptions>();
  CLI::App* pInfo = pTrace->add_subcommand(
      "info", "Load a trace as \"Read Traffic\" does, print its \"Traffic load...\" block and the five values of "
              "\"Traffic information\"");
  AddTraceOptions(pInfo, *pOptions);

  pInfo->callback([&run, pOptions] {
    RunOnTrace(run, *pOptions, [](CCliPrompts&, const TracePtr& pTrace) {
      CTrafficInfoDlg info(*pTrace);
      for (const auto& [strLabel, strValue] : info.Rows()) std::printf("%s %s\n", strLabel.c_str(), strValue.c_str());
      return true;
    });
  });
}

}  // namespace tarve::cli
