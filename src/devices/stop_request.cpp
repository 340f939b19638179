/*
 * Holds the pending signal number and a flag telling whether it was thrown as RunStopped.
 */
#include "devices/stop_request.h"

namespace tarvik {

namespace detail {

std::atomic<int> pendingStop{0};
// Lock-free atomics are what a signal handler may touch.
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace detail

namespace {
std::atomic<bool> noticed{false};
}  // namespace

void requestStop(int signal) {
  int none = 0;
  // Swaps only while the value is still 0: after 2 and then 15, it stays 2.
  detail::pendingStop.compare_exchange_strong(none, signal, std::memory_order_relaxed);
}

bool stopNoticed() { return noticed.load(std::memory_order_relaxed); }

void clearStopRequest() {
  detail::pendingStop.store(0, std::memory_order_relaxed);
  noticed.store(false, std::memory_order_relaxed);
}

void detail::throwRunStopped() {
  // Set before the throw, since nothing after that runs here.
  noticed.store(true, std::memory_order_relaxed);
  throw RunStopped{stopRequested()};
}

}  // namespace tarvik
