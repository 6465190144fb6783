// What every tarve-cli command shares: the log on stdout and the prompts on stderr.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "base/prompts.h"
#include "base/settings.h"
#include "envelope/points/envelope_points.h"
#include "traffic/trace.h"

namespace tarve::cli {

// Prints every log line on stdout, with its time prefix or without (--no-time).
void InstallStdoutLog(bool bWithTime);

// Message boxes go to stderr; file choosers answer with the names given on the command
// line, in order; questions are answered No unless --yes was given.
class CCliPrompts : public CRecordingPrompts {
 public:
  void MessageBox(const std::string& strText, EIcon eIcon) override;
  bool AskYesNo(const std::string& strText, EIcon eIcon) override;
  bool HadError() const { return mbHadError; }
  void SetAlwaysYes(bool bYes) { mbAlwaysYes = bYes; }

 private:
  bool mbHadError = false;
  bool mbAlwaysYes = false;
};

// How a command loads its trace: the options of "trace info", defaults as the load
// confirmation preselects them.
struct STraceOptions {
  std::string strFile;
  uint32_t uFramesPerSecond = 25;
  bool bBandwidth = false, bFrames = false, bBytes = false;
};

// Adds FILE, --fps, --bandwidth, --frames and --bytes to a subcommand.
void AddTraceOptions(CLI::App* pCommand, STraceOptions& options);

// Loads the trace as "Read Traffic" does, logging its "Traffic load..." block; null (the
// message already on stderr) when it cannot be loaded.
TracePtr LoadTrace(const STraceOptions& options, CCliPrompts& prompts);

// How a command reads its .vpd file: without a log line, or with the lines "Read Envelope
// Points..." logs ("Reading Envelope Points...", then the file name or the file error).
enum class EPointsLog { Quiet, AsReadCommand };

// Reads the envelope points of strFile; false, with the reason on stderr, when the file is
// refused.
bool ReadPoints(CCliPrompts& prompts, const std::string& strFile, CEnvelopePoints& ep,
                EPointsLog eLog = EPointsLog::Quiet);

// The path of the running executable (for TARVE.ini beside it).
std::string ExecutablePath();

// Thrown when a command cannot go on and has put its message on stderr already; the program
// then ends with status 1.
struct SCommandFailed {};

// The settings file a command reads: the one given (strGiven, from --settings), which must
// exist, or TARVE.ini beside the executable, which may be absent (the defaults apply). A
// file the settings reader refuses, or a given one that does not exist, is reported as
// "File error reading the settings" with the path and the reason, and SCommandFailed thrown.
CSettings CommandSettings(const std::string& strGiven, CPrompts& prompts);

}  // namespace tarve::cli
