#include "parser/hints.h"

#include <gtest/gtest.h>

#include "parser_test_support.h"

namespace tarvik {
namespace {

// The word a misspelt SUB call most likely meant: close statement keywords
// and procedure names, never a far-fetched one for a short word.
TEST(Hints, UndefinedSubSuggestsTheClosestWord) {
  auto parse = testing::parseSource("SUB DrawBoard\nEND SUB\nSUB Draw\nEND SUB\n");
  struct Case {
    const char* name;
    const char* hint;
  } cases[] = {
      {"prnt", "did you mean PRINT?"},       {"pirnt", "did you mean PRINT?"},
      {"drawbord", "did you mean DrawBoard?"}, {"draww", "did you mean Draw?"},
      {"gosb", "did you mean GOSUB?"},        {"gt", ""},
      {"x", ""},                              {"forecast", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(undefinedSubHint(c.name, parse->program), c.hint) << c.name;
}

TEST(Hints, EditDistanceCountsASwapOnceAndIgnoresCase) {
  EXPECT_EQ(editDistance("pirnt", "PRINT"), 1u);
  EXPECT_EQ(editDistance("", "abc"), 3u);
  EXPECT_EQ(editDistance("kitten", "sitting"), 3u);
}

}  // namespace
}  // namespace tarvik
