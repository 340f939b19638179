// The recursion guard follows the stack a thread actually has: on a small
// stack it refuses sooner, but always before the stack runs out.
#include "exec/deep_stack.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstddef>

namespace tarvik {
namespace {

constexpr size_t kFrameBytes = 256 * 1024;

// Recurses with large frames until the guard says stop; the depth reached.
__attribute__((noinline)) int descend(int depth) {
  volatile char frame[kFrameBytes];
  frame[0] = 1;
  (void)frame[0];
  if (stackNearlyExhausted() || depth > 100000) return depth;
  int reached = descend(depth + 1);
  frame[kFrameBytes - 1] = 1;  // used after the call: the frame really stays
  return reached;
}

void* measure(void* depth) {
  *static_cast<int*>(depth) = descend(0);
  return nullptr;
}

int depthOnStackOf(size_t bytes) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, bytes);
  pthread_t thread;
  int depth = -1;
  EXPECT_EQ(pthread_create(&thread, &attr, measure, &depth), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  return depth;
}

TEST(DeepStack, GuardScalesWithTheStackObtained) {
  int small = depthOnStackOf(size_t{32} << 20);
  int large = depthOnStackOf(size_t{128} << 20);
  // Had the guard not stopped the descent, the small stack would have overflowed.
  EXPECT_GT(small, 0);
  EXPECT_LT(small * kFrameBytes, size_t{32} << 20);
  EXPECT_GT(large, small + 300);
}

}  // namespace
}  // namespace tarvik
