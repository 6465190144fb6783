// The files derived from a loaded trace and their common report.
#pragma once

#include <span>
#include <string>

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

}  // namespace tarve
