/*
 * Gives a loaded trace its base name by passing its path to TraceBaseName.
 */
#include "traffic/trace.h"

#include "traffic/trace_files.h"

namespace tarve {

std::string CTrace::GetBaseName() const { return TraceBaseName(mstrTracePath); }

}  // namespace tarve
