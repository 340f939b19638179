// In the browser a run has no thread of its own: it uses the module's stack,
// made large when the module is linked, and the recursion guard measures
// what is left of that.
#include <emscripten/stack.h>

#include <cstdint>

#include "exec/deep_stack.h"

namespace tarvik {

namespace {

// A call is refused while less than this is left, as in the native build.
constexpr uintptr_t kCallReserveBytes = uintptr_t{3} << 20;

}  // namespace

void runWithDeepStack(const std::function<void()>& work) { work(); }

bool stackNearlyExhausted() {
  // The stack grows down to its end.
  return emscripten_stack_get_current() < emscripten_stack_get_end() + kCallReserveBytes;
}

// No sanitizer marks frames in the browser build.
void forgetUnwoundFrames() {}

}  // namespace tarvik
