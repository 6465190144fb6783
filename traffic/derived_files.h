// The files derived from a loaded trace and their common report.
#pragma once

#include <span>
#include <string>

#include "base/input_file.h"
#include "base/prompts.h"
#include "traffic/trace.h"

namespace tarve {

// "Values separated by Space" (line format) or "Values Separated by \n" (column format).
const char* SeparatorWords(bool bLineFormat);

// Writes the values with WriteNumbers and reports the result the way every derived file
// does: on success "  Filename = <%s>   %s" in the log and the confirmation (a format with
// the file name and the separator words) with the information icon; on failure
// "File error\nFile %s" with the error icon. Returns the success.
bool WriteDerivedFile(CPrompts& prompts, const std::string& strPath, std::span<const double> values,
                      bool bLineFormat, const char* pszConfirmationFormat);

// A derived name may be the loaded trace file itself; the trace is never overwritten
// without asking. True when the path may be written.
bool MayOverwrite(CPrompts& prompts, const CTrace& trace, const std::string& strPath);

// The question MayOverwrite asks, with the path.
constexpr const char* OVERWRITE_TRACE_QUESTION = "The file %s is the loaded trace. Overwrite it?";

// The loaded trace as the input file of a tool, with the question above.
SInputFile TraceInput(const CTrace& trace);

// Cumulative arrivals in bits: out[0] = 0 and out[i] = samples[i-1] x d + out[i-1] (the
// product first, then the sum), so the last value excludes the last sample. out.size() values
// are computed; out.size() <= samples.size() + 1.
void CumulativeArrivals(std::span<const double> samples, std::span<double> out, double dInterval);

// The commands of the Traffic menu that rewrite the loaded trace next to it. Each logs its
// title line, writes the file in line format (bLineFormat, "Write data in one line") or
// column format and reports with WriteDerivedFile. When the derived name is the loaded trace
// file itself the user is asked first (MayOverwrite); a No writes and logs nothing.
// True when the file was written.
bool GenerateCumulative(CPrompts& prompts, const CTrace& trace, bool bLineFormat);  // "Generate Cumulative "
bool WriteAsBandwidth(CPrompts& prompts, const CTrace& trace, bool bLineFormat);    // "Write as Bandwidth"
bool WriteAsFrameSize(CPrompts& prompts, const CTrace& trace, bool bLineFormat);    // "Write as Frame Size"

}  // namespace tarve
