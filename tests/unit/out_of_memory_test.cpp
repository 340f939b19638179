// A script that grows a text without end ends its run in order once memory
// runs out, instead of aborting the process.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <string>

#include "devices/recording_console.h"
#include "driver/driver.h"

namespace tarvik {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the sanitizer's shadow memory needs an unlimited address space
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

void runDoublingUnderLimit() {
  rlimit limit{size_t{1} << 28, size_t{1} << 28};
  setrlimit(RLIMIT_AS, &limit);
  RecordingConsole console;
  int status = runScript("x$ = \"a\"\nDO\n  x$ = x$ + x$\nLOOP\n", console, true);
  bool reported = false;
  for (const std::string& event : console.events)
    if (event == "text Runtime error: Out of memory") reported = true;
  std::_Exit(status == 1 && reported ? 0 : 2);
}

TEST(OutOfMemory, EndsTheRunWithAMessage) {
  if (kSanitized) GTEST_SKIP();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(runDoublingUnderLimit(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tarvik
