// In the browser a run has no thread of its own: it uses the module's stack,
// made large when the module is linked, and the recursion guard measures
// what is left of that.
#include <emscripten/stack.h>

#include <cstdint>

#include "exec/deep_stack.h"

namespace tarvik {

namespace {

// The part of the stack kept free for the call in progress, as in the
// native build.
constexpr uintptr_t kReserveDivisor = 64;

}  // namespace

void runWithDeepStack(const std::function<void()>& work) { work(); }

bool stackNearlyExhausted() {
  uintptr_t base = emscripten_stack_get_base();  // the stack grows down from here
  uintptr_t end = emscripten_stack_get_end();
  return emscripten_stack_get_current() < end + (base - end) / kReserveDivisor;
}

}  // namespace tarvik
