// PRINT's colours and the console statements, checked against a recording console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/recording_console.h"
#include "driver/driver.h"

namespace tarvik {
namespace {

// The colour changes and texts of a run, in order, without the set-up colours.
std::vector<std::string> eventsOf(const std::string& source, bool batch = false) {
  RecordingConsole console;
  runScript(source, console, batch);
  // The first event is the set-up colour change, so a run must record at least one event.
  std::vector<std::string> events(console.events.begin() + 1, console.events.end());
  return events;
}

// Numbers use 14, true 10, false 12 and text 7. The text colours are set again after each item,
// even when the item was text and nothing changed.
TEST(PrintColours, EachValueTypeHasItsColourAndTheTextColoursComeBack) {
  std::vector<std::string> expected = {
      "colors 14 0", "text 3",     "colors 7 0", "colors 10 0", "text true", "colors 7 0",
      "colors 12 0", "text false", "colors 7 0", "colors 7 0",  "text hi",   "colors 7 0",
      "newline"};
  EXPECT_EQ(eventsOf("PRINT 3.0; 1 = 1; 1 = 2; \"hi\""), expected);
}

TEST(PrintColours, RationalAndComplexValues) {
  std::vector<std::string> expected = {"colors 13 0", "text 3/4", "colors 7 0", "colors 11 0",
                                       "text 2 + i",  "colors 7 0", "newline"};
  EXPECT_EQ(eventsOf("PRINT 3/4r; 2 + 1i"), expected);
}

// The statement sets 0 on 15, the text itself is drawn with foreground 7 on that background, and 0
// on 15 then returns.
TEST(PrintColours, TextUsesTheColourStatementsColours) {
  std::vector<std::string> expected = {"colors 0 15", "colors 7 15", "text x", "colors 0 15", "newline"};
  EXPECT_EQ(eventsOf("COLOR 0, 15: PRINT \"x\""), expected);
}

// A COLOR(...) item colours the text after it, up to the end of the statement;
// numbers keep their own colour on the item's background.
TEST(PrintColours, ColourItemsAndNames) {
  // The item sets its colours once, and each value then sets its own before and the item's after.
  // The -7 becomes 9, as -7 + 16 = 9. Names ignore case and outer spaces. The closing "colors 7 0"
  // comes before the newline, so the second PRINT starts with plain colours.
  std::vector<std::string> expected = {
      "colors 12 0", "colors 12 0", "text a", "colors 12 0", "colors 9 2", "colors 9 2", "text b",
      "colors 9 2",  "colors 14 2", "text 5", "colors 9 2",  "colors 0 7", "colors 0 7", "text c",
      "colors 0 7",  "colors 7 0",  "newline", "colors 7 0", "text d",     "colors 7 0", "newline"};
  EXPECT_EQ(eventsOf("PRINT COLOR(\" LightRed \"); \"a\"; COLOR(-7, \"green\"); \"b\"; 5; COLOR(0, 7); \"c\"\n"
                     "PRINT \"d\""),
            expected);
}

TEST(ConsoleStatements, CommandsReachTheConsole) {
  // Column -4 is raised to 1. SOUND 20, 500 plays no tone but still waits 500. SOUND with duration
  // 0, SLEEP 0 and SLEEP -5 leave no event, while SLEEP without a value waits for a key.
  std::vector<std::string> expected = {"cls",        "locate 3 1",  "tone 1000 250", "tone 440 100",
                                       "sleep 500",  "sleep 20",    "colors 0 7",    "colors 7 0",
                                       "waitkey"};
  EXPECT_EQ(eventsOf("CLS : LOCATE 3, -4: BEEP: SOUND 440, 100: SOUND 20, 500: SOUND 440, 0\n"
                     "SLEEP 20: SLEEP 0: SLEEP -5: INVERSE: NORMAL: SLEEP"),
            expected);
}

// ALERT still writes in batch mode, as prefixed text without colour changes.
TEST(ConsoleStatements, BatchModeSkipsTheInteractiveOnes) {
  std::vector<std::string> expected = {"text [ALERTA] careful", "newline"};
  EXPECT_EQ(eventsOf("CLS: INVERSE: NORMAL: SLEEP 100: SLEEP: ALERT \"careful\"", true), expected);
}

TEST(ConsoleStatements, StopPrintsTheStatementNumberInRed) {
  RecordingConsole console;
  // STOP is the third statement but is reported as 2, which fits counting from 0. The run ends
  // there, so 3 is not printed, yet the status is 0.
  int status = runScript("PRINT 1\nx = 2\nSTOP\nPRINT 3", console, true);
  EXPECT_EQ(console.output, "1\nBreak (STOP) at statement  2\n");
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace tarvik
