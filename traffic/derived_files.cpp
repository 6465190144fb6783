/*
 * Derives new number files from a loaded trace and reports each result in the log and in a message
 * box. The three commands at the end share one order: ask before overwriting, log a title, prepare
 * the values, then hand them to the common writer. The trace is only read, so conversions work on
 * separate vectors.
 */
#include "traffic/derived_files.h"

#include <vector>

#include "base/format.h"
#include "base/input_file.h"
#include "base/log.h"
#include "traffic/trace_files.h"

namespace tarve {
namespace {

// Both placeholders are filled by WriteDerivedFile, the path first and then the separator words,
// so a new confirmation needs the same two in that order.
constexpr const char* CUMULATIVE_CONFIRMATION =
    "The cumulate file has been correctly generated\nFilename <%s>\n\t**%s**";
constexpr const char* BANDWIDTH_CONFIRMATION =
    "The bandwidth file has been correctly generated\nFilename <%s>\n\t**%s**";
constexpr const char* FRAME_SIZE_CONFIRMATION =
    "The Frame Size file has been correctly generated\nFilename <%s>\n\t**%s**";

}  // namespace

const char* SeparatorWords(bool bLineFormat) {
  // The doubled backslash makes the text show a backslash and an n instead of breaking the line.
  return bLineFormat ? "Values separated by Space" : "Values Separated by \\n";
}

// Nothing is asked here before writing: callers settle MayOverwrite first.
bool WriteDerivedFile(CPrompts& prompts, const std::string& strPath, std::span<const double> values,
                      bool bLineFormat, const char* pszConfirmationFormat) {
  if (!WriteNumbers(strPath, values, bLineFormat)) {
    prompts.MessageBox(Format("File error\nFile %s", strPath.c_str()), EIcon::Error);
    return false;
  }
  const char* pszWords = SeparatorWords(bLineFormat);
  const std::string strConfirmation = Format(pszConfirmationFormat, strPath.c_str(), pszWords);
  LogMessage("  Filename = <%s>   %s", strPath.c_str(), pszWords);
  prompts.MessageBox(strConfirmation, EIcon::Information);
  return true;
}

bool MayOverwrite(CPrompts& prompts, const CTrace& trace, const std::string& strPath) {
  return MayOverwriteInput(prompts, TraceInput(trace), strPath);
}

SInputFile TraceInput(const CTrace& trace) { return {trace.mstrTracePath, OVERWRITE_TRACE_QUESTION}; }

// With samples 100, 200, 300 and an interval of 0.5, three outputs become 0, 50, 150; the 300
// would count only in a fourth.
void CumulativeArrivals(std::span<const double> samples, std::span<double> out, double dInterval) {
  if (out.empty()) return;
  out[0] = 0.0;
  // The second condition keeps the read inside samples; entries of out past samples.size() + 1
  // keep their old values.
  for (size_t i = 1; i < out.size() && i - 1 < samples.size(); ++i) {
    const double dBits = samples[i - 1] * dInterval;
    out[i] = dBits + out[i - 1];
  }
}

bool GenerateCumulative(CPrompts& prompts, const CTrace& trace, bool bLineFormat) {
  if (!MayOverwrite(prompts, trace, trace.mstrAcuPath)) return false;
  LogLine("Cumulative file generation...");
  // An empty trace gives an empty vector here, which CumulativeArrivals leaves untouched.
  std::vector<double> cumulative(trace.mpdSamples.size());
  CumulativeArrivals(trace.mpdSamples, cumulative, trace.mdInterval);
  return WriteDerivedFile(prompts, trace.mstrAcuPath, cumulative, bLineFormat, CUMULATIVE_CONFIRMATION);
}

bool WriteAsBandwidth(CPrompts& prompts, const CTrace& trace, bool bLineFormat) {
  if (!MayOverwrite(prompts, trace, trace.mstrWrkPath)) return false;
  LogLine("Bandwidth file generation...");
  return WriteDerivedFile(prompts, trace.mstrWrkPath, trace.mpdSamples, bLineFormat, BANDWIDTH_CONFIRMATION);
}

bool WriteAsFrameSize(CPrompts& prompts, const CTrace& trace, bool bLineFormat) {
  if (!MayOverwrite(prompts, trace, trace.mstrWrtPath)) return false;
  // BandwidthToFrames converts in place, hence the copy.
  std::vector<double> frames(trace.mpdSamples);
  LogLine("Frame size file generation...");
  BandwidthToFrames(frames, trace.mdInterval);
  return WriteDerivedFile(prompts, trace.mstrWrtPath, frames, bLineFormat, FRAME_SIZE_CONFIRMATION);
}

}  // namespace tarve
