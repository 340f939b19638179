#include "exec/deep_stack.h"

#include <pthread.h>
#include <signal.h>

#include <cstddef>
#include <cstdint>

namespace tarvik {

namespace {

// Room for 255 calls at the deepest expression nesting, with a wide margin;
// the pages are only taken from the system as the recursion reaches them.
constexpr size_t kDeepStackBytes = size_t{1} << 30;
// The part of a stack kept free for the call in progress: one call level at
// the deepest nesting takes about 1/256 of the large stack, so 1/64 is ample.
constexpr size_t kReserveDivisor = 64;

void* runWork(void* work) {
  (*static_cast<const std::function<void()>*>(work))();
  return nullptr;
}

struct StackBounds {
  uintptr_t lowest = 0;  // the lowest address the stack may grow to, plus the reserve
  bool known = false;
};

StackBounds currentBounds() {
  StackBounds bounds;
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return bounds;
  void* base = nullptr;
  size_t size = 0;
  if (pthread_attr_getstack(&attr, &base, &size) == 0 && size > 0) {
    bounds.lowest = reinterpret_cast<uintptr_t>(base) + size / kReserveDivisor;
    bounds.known = true;
  }
  pthread_attr_destroy(&attr);
  return bounds;
}

}  // namespace

void runWithDeepStack(const std::function<void()>& work) {
  pthread_attr_t attr;
  pthread_t thread;
  bool started = pthread_attr_init(&attr) == 0 && pthread_attr_setstacksize(&attr, kDeepStackBytes) == 0 &&
                 pthread_create(&thread, &attr, runWork, const_cast<std::function<void()>*>(&work)) == 0;
  pthread_attr_destroy(&attr);
  if (started) {
    // A window resize goes to the script's thread, not to this one that only
    // waits: there it interrupts a wait for the keyboard at once.
    sigset_t resize, saved;
    sigemptyset(&resize);
    sigaddset(&resize, SIGWINCH);
    pthread_sigmask(SIG_BLOCK, &resize, &saved);
    pthread_join(thread, nullptr);
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  } else {
    work();
  }
}

bool stackNearlyExhausted() {
  thread_local const StackBounds bounds = currentBounds();
  // The frame address is on the machine stack even where locals are not.
  auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  return bounds.known && here < bounds.lowest;
}

}  // namespace tarvik
