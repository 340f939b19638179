#pragma once
// Monotonic time and plain sleeping.

namespace tarvik {

// The longest a wait goes without looking for a stop request (Ctrl+C).
constexpr int kWaitSliceMs = 100;

double monotonicSeconds();
// Not cut short by keys or signals; ends the run early (RunStopped) when a
// stop is requested.
void sleepMilliseconds(long long ms);

}  // namespace tarvik
