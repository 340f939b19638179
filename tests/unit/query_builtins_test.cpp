// The query functions: array bounds and aggregates, IIF, file and keyboard
// queries, dictionary reads. Each table row: call, arguments, result, message.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "builtin_test_support.h"

namespace tarvik {
namespace {

using testing::Arg;
using testing::BuiltinHarness;
using testing::describe;
using testing::N;
using testing::T;

// Used here only as an argument: runCases compares numbers with ==, so a NaN as the wanted result
// could never match.
const double kNaN = -std::numeric_limits<double>::quiet_NaN();

Value B(bool b) { return Value::ofBool(b); }

// A row that leaves out the message demands that the call reports nothing.
struct Case {
  const char* name;
  std::vector<Arg> args;
  Value want;
  const char* message = "";
};

// Unlike the number tables, results here may be booleans, rationals or
// complex values, so the kind is compared too.
void runCases(BuiltinHarness& h, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(describe({c.name, c.args, c.want, c.message}));
    // Messages pile up in the harness, so without this a row would also be judged by those of the
    // rows before it.
    h.messages.clear();
    Value got = h.call(c.name, c.args);
    EXPECT_EQ(got.kind(), c.want.kind());
    EXPECT_EQ(got.text(), c.want.text());
    EXPECT_EQ(got.number, c.want.number);
    EXPECT_EQ(got.imag(), c.want.imag());
    // The fraction is read only when one is wanted; the check of the kind above has already caught
    // a result that should have been a rational.
    if (c.want.isRational()) {
      EXPECT_EQ(got.ratNum(), c.want.ratNum());
      EXPECT_EQ(got.ratDen(), c.want.ratDen());
    }
    // The whole list is compared, so an additional message fails the row just as a missing one
    // does.
    std::vector<std::string> expected;
    if (*c.message) expected.emplace_back(c.message);
    EXPECT_EQ(h.messages, expected);
  }
}

// a = 3, 7, 7 (indices 1..3); m is 2 x 3 with bounds 0..1, 1..3 holding 1..6;
// names$ = "x", "y" (indices 0..1).
void makeArrays(BuiltinHarness& h) {
  ArrayStore& s = h.in.arrays;
  // The id is -1 here and the array is found again by its name, in contrast to arrays set up with
  // an id from idFor.
  ASSERT_TRUE(s.dimArray(-1, "a", 1, 1, 3, 0, 0));
  s.find("a")->numbers = {3, 7, 7};
  ASSERT_TRUE(s.dimArray(-1, "m", 2, 0, 1, 1, 3));
  s.find("m")->numbers = {1, 2, 3, 4, 5, 6};
  ASSERT_TRUE(s.dimArray(-1, "names$", 1, 0, 1, 0, 0));
  s.find("names$")->texts = {SharedText("x"), SharedText("y")};
}

TEST(QueryBuiltins, Bounds) {
  BuiltinHarness h;
  makeArrays(h);
  Arg a = Arg::var("a", N(0));  // the plain variable a, never set
  // The array is named either by the variable passed or by a text, without regard to case. A
  // dimension is cut to a whole number, so 1.9 means 1. The messages print numbers with a leading
  // blank in place of a plus sign, hence two blanks before 2 but one before -1.
  runCases(h, {
      {"ubound", {a}, N(3)},
      {"lbound", {a}, N(1)},
      {"ubound", {"A"}, N(3)},
      {"ubound", {a, 1.9}, N(3)},
      {"ubound", {a, 2}, N(0), "Invalid dimension in UBOUND:  2"},
      {"lbound", {a, -1}, N(0), "Invalid dimension in LBOUND: -1"},
      {"ubound", {"m", 2}, N(3)},
      {"lbound", {"m", 2}, N(1)},
      {"lbound", {"m", 3}, N(0), "Invalid dimension in LBOUND:  3"},
      {"ubound", {Arg::var("nosuch", N(0))}, N(0), "Array not found in UBOUND: nosuch"},
      {"lbound", {"gone"}, N(0), "Array not found in LBOUND: gone"},
      {"ubound", {}, N(0)},
  });
}

TEST(QueryBuiltins, SumAverageEmptyFind) {
  BuiltinHarness h;
  makeArrays(h);
  // FIND returns an index within the array's own bounds and stops at the first match: 7 is at 2
  // and 3 in a, which starts at 1, so the answer is 2. Its -1 covers no match, a missing search
  // value and a two-dimensional array alike. A NaN matches nothing, and EMPTY does not count it as
  // empty. Texts among the numbers add 0 to SUM.
  runCases(h, {
      {"sum", {1, 2, 3}, N(6)},
      {"avg", {1, 2, 3}, N(2)},
      {"sum", {1, "x", 2}, N(3)},
      {"avg", {}, N(0)},
      {"sum", {"a"}, N(17)},  // SUM(a()) arrives as the text "a"
      {"avg", {"m"}, N(3.5)},
      {"sum", {Arg::var("a", N(5))}, N(5)},  // SUM(a) is the variable a
      {"sum", {"names$"}, N(0)},
      {"avg", {"nosuch"}, N(0)},
      {"empty", {""}, B(true)},
      {"empty", {" "}, B(false)},
      {"empty", {0}, B(true)},
      {"empty", {kNaN}, B(false)},
      {"empty", {}, B(true)},
      {"empty", {Arg::var("a", N(0))}, B(false)},  // the array, not the variable
      {"find", {Arg::var("a", N(0)), 7}, N(2)},
      {"find", {"a", 9}, N(-1)},
      {"find", {"a", kNaN}, N(-1)},
      {"find", {"names$", "y"}, N(1)},
      {"find", {"names$", "Y"}, N(-1)},
      {"find", {"m", 1}, N(-1)},
      {"find", {"a"}, N(-1)},
  });
}

TEST(QueryBuiltins, IifReturnsTheChosenValueWhole) {
  BuiltinHarness h;
  // Zero and the empty text are false, while a NaN is true. The chosen value keeps its kind, so a
  // rational must not come back as a plain number.
  runCases(h, {
      {"iif", {1, "yes", "no"}, T("yes")},
      {"iif", {0, 1, 2}, N(2)},
      {"iif", {"", 1, 2}, N(2)},
      {"iif", {kNaN, 1, 2}, N(1)},
      {"iif", {1, Value::ofRational(1, 3), 0}, Value::ofRational(1, 3)},
      {"iif", {0, 0, Value::ofComplex(1, -2)}, Value::ofComplex(1, -2)},
      {"iif", {1, 2}, N(0), "IIF requires 3 arguments: iif(condition, true_part, false_part)"},
  });
}

TEST(QueryBuiltins, FileQueries) {
  BuiltinHarness h;
  std::string path = ::testing::TempDir() + "tarvik_query_exists.txt";
  std::FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  // A channel number is cut to a whole number, so 3.5 asks for channel 3. EOF answers true along
  // with its message when the channel is not open, so a loop reading until EOF ends. The temporary
  // path with ".missing" lives until the runCases call is over, which keeps its c_str pointer
  // valid.
  runCases(h, {
      {"eof", {}, B(false)},
      {"eof", {3.5}, B(true), "File channel not open: # 3"},
      {"lof", {40}, N(0), "Bad file number: # 40"},
      {"loc", {0}, N(0), "Bad file number: # 0"},
      {"freefile", {7}, N(1)},
      {"fileexists", {path.c_str()}, B(true)},
      {"fileexists", {(path + ".missing").c_str()}, B(false)},
      {"fileexists", {}, B(false)},
  });
  std::remove(path.c_str());
}

TEST(QueryBuiltins, InkeyInBatchModeIsEnterAndLeavesKeys) {
  BuiltinHarness h;
  h.console.keys = {"a"};
  EXPECT_EQ(h.call("inkey$").text(), "enter");
  EXPECT_EQ(h.call("inkey", {5}).text(), "enter");
  // The waiting key must still be there, as batch mode answers without reading the console.
  EXPECT_EQ(h.console.keys.size(), 1u);
}

TEST(QueryBuiltins, InkeyNamesKeys) {
  BuiltinHarness h;
  h.in.batchMode = false;
  // Special keys arrive as two bytes, 0xFF or 0 and then a code. The one starting with 0 needs an
  // explicit length, or the string would end before its first byte. An unknown code comes back
  // unchanged, and a UTF-8 character is returned whole.
  const struct {
    std::string key, want;
  } keys[] = {
      {"\xffH", "up"},   {"\xffP", "down"},      {std::string("\0K", 2), "left"},
      {"\xffM", "right"}, {"\xffG", "home"},     {"\xffO", "end"},
      {"\xffI", "pgup"}, {"\xffQ", "pgdn"},      {"\xffS", "del"},
      {"\xffR", "ins"},  {"\xff;", "\xff;"},     {"\x1b", "esc"},
      {"\r", "enter"},   {"\b", "backspace"},    {"\t", "tab"},
      {"a", "a"},        {"\xc3\xa9", "\xc3\xa9"},
  };
  for (const auto& k : keys) {
    h.console.keys = {k.key};
    Value got = h.call("inkey$");
    EXPECT_TRUE(got.isText());
    EXPECT_EQ(got.text(), k.want) << "key " << k.want;
  }
  h.console.events.clear();
  EXPECT_EQ(h.call("inkey$").text(), "");
  EXPECT_TRUE(h.console.events.empty()) << "no key and no wait: no sleeping";
}

TEST(QueryBuiltins, InkeyWaitsForAKeyUntilTheDeadline) {
  BuiltinHarness h;
  h.in.batchMode = false;
  h.console.keys = {"", "", "x"};  // the key arrives on the third poll
  h.console.events.clear();
  EXPECT_EQ(h.call("inkey$", {1}).text(), "x");
  // Three polls but only one sleep: two of the polls follow each other directly.
  EXPECT_EQ(h.console.events, std::vector<std::string>{"sleep 1"});

  h.console.clock = 0;
  h.console.events.clear();
  EXPECT_EQ(h.call("inkey", {0.0045}).text(), "");
  // After four sleeps the clock stands at 0.004, still before 0.0045, and the fifth takes it past.
  // This relies on the console's sleep moving its own clock forward.
  EXPECT_EQ(h.console.events.size(), 5u);  // 1 ms sleeps until the deadline has passed
}

TEST(QueryBuiltins, Dictionaries) {
  BuiltinHarness h;
  // Defined as Prices and found as prices: dictionary names ignore case, while their keys do not,
  // as the lookup of "R" below shows.
  h.in.dicts.defineDict("Prices");
  StringMap& t = h.in.dicts.findDict("prices")->table;
  t.set("r", "RAT:3/4");
  t.set("neg", "RAT:4/-6");
  t.set("c", "CPLX:3,-2");
  t.set("flag", "true");
  t.set("n", "12.5");
  t.set("low", "rat:1/2");
  Arg d = Arg::var("prices", N(0));
  // Values are stored as text, and the tags RAT: and CPLX: mark the other kinds. DGET$ writes them
  // out in normal form, so 4/-6 becomes -2/3, and DGET returns them as real values. The tag must
  // be in upper case: rat:1/2 stays plain text. For an unknown dictionary DLEN reports an error,
  // whereas DHAS and DGET$ answer quietly with false and an empty text.
  runCases(h, {
      {"dlen", {d}, N(6)},
      {"dlen", {"nosuch"}, N(0), "Dictionary not defined in DLEN: nosuch"},
      {"dhas", {d, "r"}, B(true)},
      {"dhas", {"PRICES", "R"}, B(false)},
      {"keyexists", {"prices", "n"}, B(true)},
      {"dhas", {"nosuch", "r"}, B(false)},
      {"dget$", {d, "r"}, T("3/4")},
      {"dget$", {d, "neg"}, T("-2/3")},
      {"dget$", {d, "c"}, T("3 - 2i")},
      {"dget$", {d, "low"}, T("rat:1/2")},
      {"dget$", {d, "missing", "none"}, T("none")},
      {"dget$", {"nosuch", "r"}, T("")},
      {"dget", {d, "r"}, Value::ofRational(3, 4)},
      {"dget", {d, "c"}, Value::ofComplex(3, -2)},
      {"dget", {d, "n"}, N(12.5)},
      {"dget", {d, "flag"}, N(0)},
      {"dget", {d, "missing"}, N(0)},
      {"dget", {d, "missing", 7}, N(7)},
      {"dget", {d}, N(0)},
  });
}

}  // namespace
}  // namespace tarvik
