#include "exec/deep_stack.h"

#include <pthread.h>
#include <signal.h>

#include <cstddef>
#include <cstdint>

#include "devices/signal_stack.h"

#if defined(__SANITIZE_ADDRESS__)
#define TARVIK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVIK_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef TARVIK_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace tarvik {

namespace {

// Room for 255 calls at the deepest expression nesting, with a wide margin;
// the pages are only taken from the system as the recursion reaches them.
// Where the address space is limited (ulimit -v), smaller stacks are tried
// in turn before the run falls back to the calling thread's own stack.
constexpr size_t kStackSizes[] = {size_t{1} << 30, size_t{1} << 28, size_t{1} << 26, size_t{1} << 24};

// The stack one procedure call may need at the deepest nesting the parser
// allows (one-line IFs 256 deep around an expression 5000 levels deep),
// measured at about 1 MiB (6 MiB with the address sanitizer), with a margin.
// A call is refused while less than this is left, whatever the stack's size:
// a small stack then allows fewer calls, but never overflows.
#ifdef TARVIK_ADDRESS_SANITIZER
constexpr size_t kCallReserveBytes = size_t{16} << 20;
#else
constexpr size_t kCallReserveBytes = size_t{3} << 20;
#endif

struct Job {
  const std::function<void()>* work;
  sigset_t signals;  // the caller's signal mask, for the run's thread
};

void* runWork(void* arg) {
  Job* job = static_cast<Job*>(arg);
  pthread_sigmask(SIG_SETMASK, &job->signals, nullptr);
  useAlternateSignalStack();
  (*job->work)();
  return nullptr;
}

bool startThread(pthread_t& thread, size_t stackBytes, Job& job) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  bool started = pthread_attr_setstacksize(&attr, stackBytes) == 0 &&
                 pthread_create(&thread, &attr, runWork, &job) == 0;
  pthread_attr_destroy(&attr);
  return started;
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
    // A stack smaller than the reserve allows no call at all.
    bounds.lowest = reinterpret_cast<uintptr_t>(base) + (size < kCallReserveBytes ? size : kCallReserveBytes);
    bounds.known = true;
  }
  pthread_attr_destroy(&attr);
  return bounds;
}

}  // namespace

void runWithDeepStack(const std::function<void()>& work) {
  // Signals for the process (Ctrl+C, a window resize) must reach the run's
  // thread, where they interrupt the wait it is in; this one only waits.
  Job job{&work, {}};
  sigset_t all;
  sigfillset(&all);
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigdelset(&all, fault);
  pthread_sigmask(SIG_BLOCK, &all, &job.signals);
  pthread_t thread;
  bool started = false;
  for (size_t size : kStackSizes) {
    if ((started = startThread(thread, size, job))) break;
  }
  if (started) pthread_join(thread, nullptr);
  pthread_sigmask(SIG_SETMASK, &job.signals, nullptr);
  if (!started) work();
}

bool stackNearlyExhausted() {
  thread_local const StackBounds bounds = currentBounds();
  // The frame address is on the machine stack even where locals are not.
  auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  return bounds.known && here < bounds.lowest;
}

// The address sanitizer marks every frame's guard zones on the stack and
// clears them as the frames return. An exception thrown from deep in a
// large stack unwinds the frames without that: the sanitizer declines to
// clear more than 64 MiB at a throw, and the stale marks would later be
// reported as overflows by whatever frames reuse that stack. Everything
// below the caller's frame is free stack by now, so it is cleared here.
void forgetUnwoundFrames() {
#ifdef TARVIK_ADDRESS_SANITIZER
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
  void* base = nullptr;
  size_t size = 0;
  if (pthread_attr_getstack(&attr, &base, &size) == 0 && size > 0) {
    auto lowest = reinterpret_cast<uintptr_t>(base);
    auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    if (here > lowest) __asan_unpoison_memory_region(base, here - lowest);
  }
  pthread_attr_destroy(&attr);
#endif
}

}  // namespace tarvik
