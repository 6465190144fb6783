/*
 * Moves the calling thread, not the whole process, to the lowest CPU priority.
 */
#include "base/idle_priority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace tarve {

void SetIdlePriority() {
  sched_param param{};
  // SCHED_IDLE accepts only static priority 0.
  param.sched_priority = 0;
  if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &param) != 0)
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
}

}  // namespace tarve
