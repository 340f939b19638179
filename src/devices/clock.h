#pragma once
// Monotonic time and plain sleeping.

namespace tarvik {

double monotonicSeconds();
void sleepMilliseconds(long long ms);  // not cut short by signals or keys

}  // namespace tarvik
