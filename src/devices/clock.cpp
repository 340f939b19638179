#include "devices/clock.h"

#include <algorithm>
#include <cmath>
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
  // Slept in slices up to a deadline: other signals do not cut the sleep
  // short, and a termination signal ends it within a slice, even when the
  // signal went to another thread (an audio thread) and woke nobody here.
  const double deadline = monotonicSeconds() + static_cast<double>(ms) / 1000;
  for (;;) {
    checkStopRequest();
    double left = deadline - monotonicSeconds();
    if (left <= 0) return;
    double slice = std::min(left, kWaitSliceMs / 1000.0);
    timespec pause{static_cast<time_t>(slice), static_cast<long>((slice - std::floor(slice)) * 1e9)};
    nanosleep(&pause, nullptr);
  }
}

}  // namespace tarvik
