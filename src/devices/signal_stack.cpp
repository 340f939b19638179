/*
 * Gives each calling thread its own alternate signal stack through a thread_local object that
 * registers the memory when built and disables it at thread exit.
 */
#include "devices/signal_stack.h"

#include <signal.h>

#include <cstddef>
#include <memory>

namespace tarvik {

namespace {

// Ample for the handlers, which only restore the terminal and re-raise.
constexpr size_t kSignalStackBytes = 64 * 1024;

class AlternateStack {
 public:
  AlternateStack() : memory_(new char[kSignalStackBytes]) {
    stack_t stack{};
    stack.ss_sp = memory_.get();
    stack.ss_size = kSignalStackBytes;
    installed_ = sigaltstack(&stack, nullptr) == 0;
  }
  ~AlternateStack() {
    if (!installed_) return;
    // Members are destroyed after this body, so the stack is disabled before memory_ is freed.
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
  }
  AlternateStack(const AlternateStack&) = delete;
  AlternateStack& operator=(const AlternateStack&) = delete;

 private:
  std::unique_ptr<char[]> memory_;
  bool installed_ = false;
};

}  // namespace

// Later calls on the same thread find the object already built.
void useAlternateSignalStack() { thread_local AlternateStack stack; }

}  // namespace tarvik
