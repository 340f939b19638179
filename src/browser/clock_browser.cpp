// The page's clock: the browser's monotonic time, and sleeps that give the
// browser its turn instead of spinning.
#include <emscripten/emscripten.h>

#include <climits>

#include "browser/page_bridge.h"
#include "devices/clock.h"

namespace tarvik {

double monotonicSeconds() { return emscripten_get_now() / 1000.0; }

void sleepMilliseconds(long long ms) {
  if (ms > 0) tarvik_sleep(ms > INT_MAX ? INT_MAX : static_cast<int>(ms));
}

}  // namespace tarvik
