#include "devices/clock.h"

#include <cerrno>
#include <ctime>

#include "devices/stop_request.h"

namespace tarvik {

double monotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void sleepMilliseconds(long long ms) {
  if (ms <= 0) return;
  timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  // A termination signal cuts the sleep short; any other signal does not.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) checkStopRequest();
}

}  // namespace tarvik
