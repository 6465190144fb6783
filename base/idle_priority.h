// The priority of the workers behind the progress windows: they use the machine only when
// nothing else wants it, so the user interface stays responsive.
#pragma once

namespace tarve {

// Idle scheduling (SCHED_IDLE) for the calling thread, or nice 19 when the system refuses
// it; threads it creates afterwards inherit it.
void SetIdlePriority();

}  // namespace tarve
