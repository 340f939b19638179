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

// One limit for every way a text grows; past it the run ends as when memory
// runs out, instead of silently cutting the text or taking all memory.
TEST(RunEnd, EveryTextGrowsUpToOneLimit) {
  const char* grown[] = {
      "x$ = SPACE$(2^28 + 1)",
      "x$ = STRING$(2^27 + 1, \"ab\")",
      "x$ = HEX$(1, 2^28 + 1)",
      "x$ = SPACE$(2^27) : y$ = x$ + SPACE$(2^27 + 1)",
      "x$ = SPACE$(2^27) : y$ = \"!\" & x$ & x$",
      "x$ = SPACE$(2^27) : x$ += SPACE$(2^27 + 1)",
      "x$ = REPLACE$(\"aaa\", \"a\", SPACE$(2^27))",
      "DIM a$(1) : a$(0) = \"x\" : a$(1) = \"y\" : x$ = JOIN$(a$(), SPACE$(2^28))",
  };
  for (const char* line : grown) {
    RecordingConsole console;
    EXPECT_EQ(runScript(std::string(line) + "\nPRINT \"after\"\n", console, true), 1) << line;
    EXPECT_EQ(console.output, "Runtime error: Out of memory\n") << line;
  }
  RecordingConsole console;
  EXPECT_EQ(runScript("x$ = SPACE$(2^27)\nx$ = x$ + x$\nPRINT LEN(x$)\n", console, true), 0);
  EXPECT_EQ(console.output, "268435456\n");
}

}  // namespace
}  // namespace tarvik
