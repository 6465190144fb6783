#include "admission/precise_time.h"

#include <chrono>

namespace tarve {

double GetPreciseTime() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace tarve
