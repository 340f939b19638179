#pragma once
// A request from outside the script to end the run: a termination signal
// (Ctrl+C, SIGTERM, SIGHUP, SIGQUIT) or the reader of standard output going
// away. The signal handler only records the request. The run loop (once per
// statement) and the console's waits notice it and end the run through the
// ordinary close path, so that every byte the script wrote before the signal
// reaches its file and the console, and no statement is cut in half.
#include <atomic>

namespace tarvik {

// Thrown where a stop request is noticed; the script run catches it.
struct RunStopped {
  int signal;
};

namespace detail {
extern std::atomic<int> pendingStop;
[[noreturn]] void throwRunStopped();
}  // namespace detail

// Async-signal-safe. The first request is kept.
void requestStop(int signal);
// The signal that asked for the stop, or 0.
inline int stopRequested() { return detail::pendingStop.load(std::memory_order_relaxed); }
// True once a RunStopped has been thrown for the request.
bool stopNoticed();
// Forgets the request (a harness that runs many scripts in one process).
void clearStopRequest();

// Ends the run with RunStopped when a stop has been requested: one load and
// a branch, cheap enough for every statement.
inline void checkStopRequest() {
  if (stopRequested() != 0) [[unlikely]] detail::throwRunStopped();
}

}  // namespace tarvik
