/*
 * Checks firstDifference(), which compares expected with actual output line by line under the
 * given options. It returns nothing when they match, otherwise the first differing line with both
 * versions of it and the column where they part. Each table row holds two texts, the options and
 * the result wanted, and a single loop runs them all.
 */
#include "grader/transcript.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tarvik::grading {
namespace {

struct Case {
  const char* why;
  std::string expected, actual;
  CompareOptions options;
  // The difference expected, or line 0 for none.
  size_t line;
  // nullopt means that side has no such line, unlike an empty string, which is an empty line:
  // "a\n" against "a\n\n" gives nullopt and "".
  std::optional<std::string> shownExpected, shownActual;
  // A byte offset from 0 into the lines as shown, so after collapsing: "a b c" and "a b d" part at
  // 4. It backs up to the start of a UTF-8 character: the last row differs at byte 2 but reports
  // 1.
  size_t column;
};

TEST(Transcript, FirstDifference) {
  // The flags are positional, ignoring spaces first and letter case second.
  const CompareOptions exact{}, spaces{true, false}, letters{false, true};
  const Case cases[] = {
      {"same", "a\nb\n", "a\nb\n", exact, 0, {}, {}, 0},
      {"CR LF from a Windows editor", "a\r\nb\r\n", "a\nb\n", exact, 0, {}, {}, 0},
      {"no line end after the last line", "a\nb", "a\nb\n", exact, 0, {}, {}, 0},
      {"an extra empty line is not a missing line end", "a\n", "a\n\n", exact, 2, std::nullopt, "", 0},
      {"caret at the first differing byte", "Sum: 10\n", "Sum: 6\n", exact, 1, "Sum: 10", "Sum: 6", 5},
      {"output ended early", "a\nb\n", "a\n", exact, 2, "b", std::nullopt, 0},
      {"more output than expected", "a\n", "a\nextra\n", exact, 2, std::nullopt, "extra", 0},
      {"nothing printed", "a\n", "", exact, 1, "a", std::nullopt, 0},
      {"spaces count by default", "a b\n", "a  b\n", exact, 1, "a b", "a  b", 2},
      {"trailing spaces count by default", "a\n", "a \n", exact, 1, "a", "a ", 1},
      {"--ignore-space collapses runs and tabs", "x = 1\n", "x  =\t1   \n", spaces, 0, {}, {}, 0},
      {"--ignore-space keeps one space", "ab\n", "a b\n", spaces, 1, "ab", "a b", 1},
      {"--ignore-space shows lines collapsed", "a  b c\n", "a b  d\n", spaces, 1, "a b c", "a b d", 4},
      {"case counts by default", "Yes\n", "yes\n", exact, 1, "Yes", "yes", 0},
      {"--ignore-case", "Yes\n", "YES\n", letters, 0, {}, {}, 0},
      {"--ignore-case shows lines as written", "Yes\n", "YEP\n", letters, 1, "Yes", "YEP", 2},
      {"caret at the start of a UTF-8 character", "a\xc3\xa9\n", "a\xc3\xa8\n", exact, 1,
       "a\xc3\xa9", "a\xc3\xa8", 1},
  };
  for (const Case& c : cases) {
    std::optional<Difference> d = firstDifference(c.expected, c.actual, c.options);
    if (c.line == 0) {
      EXPECT_FALSE(d) << c.why;
      continue;
    }
    // Stops the test here, since the checks below dereference d.
    ASSERT_TRUE(d) << c.why;
    EXPECT_EQ(d->line, c.line) << c.why;
    EXPECT_EQ(d->expected, c.shownExpected) << c.why;
    EXPECT_EQ(d->actual, c.shownActual) << c.why;
    EXPECT_EQ(d->column, c.column) << c.why;
  }
}

}  // namespace
}  // namespace tarvik::grading
