// How a run ends: the exit status a script asks for, and nothing printed
// after SYSTEM.
#include <gtest/gtest.h>

#include <string>

#include "devices/recording_console.h"
#include "driver/driver.h"

namespace tarvik {
namespace {

TEST(RunEnd, SystemStatusOutsideTheByteRangeNeverLooksLikeSuccess) {
  struct Case {
    const char* code;
    int status;
  } cases[] = {
      {"0", 0},      {"3", 3},     {"255", 255},   {"256", 255}, {"1E20", 255}, {"-1", 1},
      {"-1E20", 1},  {"NAN", 1},   {"INF", 255},   {"-INF", 1},  {"2.9", 2},    {"", 0},
  };
  for (const Case& c : cases) {
    RecordingConsole console;
    std::string script = std::string("SYSTEM ") + c.code + "\nPRINT \"after\"\n";
    EXPECT_EQ(runScript(script, console, true), c.status) << c.code;
    EXPECT_EQ(console.output, "") << c.code;
  }
}

}  // namespace
}  // namespace tarvik
