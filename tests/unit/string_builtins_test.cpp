// The text functions, one table per family: call, arguments, result, message.
#include <gtest/gtest.h>

#include <limits>

#include "builtin_test_support.h"

namespace tarvik {
namespace {

using testing::Arg;
using testing::BuiltinHarness;
using testing::N;
using testing::runTable;
using testing::T;

// Positions count from 1, so mid$ with start 0 or 6 on "hello" gives nothing. slice$ takes an
// inclusive end and counts negatives from the end: -2 is position 4, giving "lo", and -3 to -2 is
// 3 to 4, giving "ll". Unlike mid$, it pulls a start before the text, such as 0 or -10, up to 1.
TEST(StringBuiltins, LengthsAndSlices) {
  BuiltinHarness h;
  runTable(h, {
      {"len", {"hello"}, N(5)},
      {"len", {12345}, N(0)},  // a number has no text
      {"len", {}, N(0)},
      {"left$", {"abc", 5}, T("abc")},
      {"left$", {"abc", 0}, T("")},
      {"left$", {"abc", -1}, T("")},
      {"left$", {"abc", 2.9}, T("ab")},  // counts are rounded down
      {"left$", {"abc"}, T("")},         // count missing
      {"right$", {"abc", 2}, T("bc")},
      {"mid$", {"hello", 2}, T("ello")},
      {"mid$", {"hello", 2, 0}, T("")},
      {"mid$", {"hello", 6}, T("")},
      {"mid$", {"hello", 0, 2}, T("")},
      {"mid$", {"hello", 4, 10}, T("lo")},
      {"mid$", {"hello", 2, 3}, T("ell")},
      {"slice$", {"hello", 2, 4}, T("ell")},
      {"slice$", {"hello", -2}, T("lo")},
      {"slice$", {"hello", 2, -1}, T("ello")},
      {"slice$", {"hello", 0}, T("hello")},
      {"slice$", {"hello", -10}, T("hello")},
      {"slice$", {"hello", -3, -2}, T("ll")},
      {"slice$", {"hello", 4, 2}, T("")},
      {"slice$", {"hello", 6}, T("")},
      {"slice$", {"", 1}, T("")},
  });
}

// A number before the text is instr's start position, but the result still counts from the
// beginning of the text: searching "abcabc" from 4 finds "c" at 6, not 3. For rinstr the number
// comes last and bounds the search from the right, so with 4 the "b" at 5 is passed over and 2 is
// returned. A result of 0 means not found.
TEST(StringBuiltins, SearchAndReplace) {
  BuiltinHarness h;
  runTable(h, {
      {"replace$", {"aaa", "aa", "b"}, T("ba")},  // no overlap, no rescan
      {"replace$", {"aXa", "a", "aa"}, T("aaXaa")},
      {"replace$", {"a.b.c", ".", "--"}, T("a--b--c")},
      {"replace$", {"abc", "", "x"}, T("abc")},
      {"replace$", {"abc", "b"}, T("")},  // needs all three
      {"instr", {"abcabc", "c"}, N(3)},
      {"instr", {4, "abcabc", "c"}, N(6)},
      {"instr", {0, "abc", "a"}, N(0)},
      {"instr", {"abc", ""}, N(0)},
      {"instr", {"abc", "abcd"}, N(0)},
      {"instr", {4, "abc", "c"}, N(0)},
      {"instr", {"abc"}, N(0)},
      {"rinstr", {"abcabc", "b"}, N(5)},
      {"rinstr", {"abcabc", "b", 4}, N(2)},
      {"rinstr", {"abcabc", "b", 99}, N(5)},
      {"instrrev", {"abcabc", "abc"}, N(4)},
      {"rinstr", {"ab", "abc"}, N(0)},
      {"rinstr", {"abc", "x"}, N(0)},
  });
}

// Without a delimiter, runs of spaces and tabs separate words and leading ones are skipped. With
// one, each occurrence ends a field, so field 2 of "a,,b" is empty and "b" is field 3. Both names
// run the same function; the arguments choose the mode.
TEST(StringBuiltins, WordsAndFields) {
  BuiltinHarness h;
  runTable(h, {
      {"word$", {"  one \t two  ", 2}, T("two")},
      {"word$", {"  one \t two  ", 1}, T("one")},
      {"word$", {"a b", 3}, T("")},
      {"word$", {"a b", 0}, T("")},
      {"token$", {"a,,b", 2, ","}, T("")},  // empty fields count
      {"token$", {"a,,b", 3, ","}, T("b")},
      {"token$", {"a,b", 2, ","}, T("b")},
      {"token$", {"a,b", 3, ","}, T("")},
      {"word$", {"a::b::c", 2, "::"}, T("b")},
      {"word$", {"x,y z", 2, ""}, T("z")},  // an empty delimiter means a space
      {"token$", {"a\tb", 2, ","}, T("")},
  });
}

TEST(StringBuiltins, CaseTrimAndCodes) {
  BuiltinHarness h;
  // The literals are split before "f" and "F" because a hex escape takes in all hex digits that
  // follow it. The NUL result is built by count, since converting a literal to a string would stop
  // at the NUL. asc reads an unsigned byte, so \xC3 is 195, not a negative number.
  runTable(h, {
      {"ucase$", {"abc D\xC3\xA9" "f"}, T("ABC D\xC3\xA9" "F")},  // bytes above 127 unchanged
      {"lcase$", {"ABC-\xC3\x89"}, T("abc-\xC3\x89")},
      {"trim$", {" \tx "}, T("\tx")},  // tabs stay
      {"ltrim$", {"  a  "}, T("a  ")},
      {"rtrim$", {"  a  "}, T("  a")},
      {"chr$", {65.9}, T("A")},
      {"chr$", {0}, T(std::string(1, '\0'))},
      {"chr$", {256}, T(""), "Illegal function call in CHR$ (0..255)"},
      {"chr$", {-1}, T(""), "Illegal function call in CHR$ (0..255)"},
      {"asc", {"A"}, N(65)},
      {"asc", {"\xC3\xA9"}, N(195)},
      {"asc", {""}, N(0), "Illegal function call in ASC (empty string)"},
      {"asc", {5}, N(0), "Illegal function call in ASC (empty string)"},
      {"asc", {}, N(0)},
  });
}

TEST(StringBuiltins, NumbersAndText) {
  BuiltinHarness h;
  // format$ takes its number of decimals from the characters after the point, whatever they are: "
  // x.yz " without its outer spaces has two, giving 2.50. "#." has none but keeps the point. Ties
  // round away from zero here, so -2.5 becomes -3, unlike hex$, where 2.5 becomes 2.
  runTable(h, {
      {"val", {"12abc"}, N(12)},
      {"val", {Value::ofBool(true)}, N(1)},
      {"val", {"  &hFF"}, N(255)},
      {"cnum", {"1d3"}, N(1000)},
      {"val", {Value::ofRational(3, 2)}, N(1.5)},
      {"str$", {12345}, T("12345")},
      {"str$", {-0.5}, T("-0.5")},
      {"str$", {"x"}, T("0")},
      {"string$", {3, "ab"}, T("ababab")},
      {"string$", {3, 65}, T("AAA")},
      {"string$", {0, "a"}, T("")},
      {"string$", {2, 300}, T("")},
      {"space$", {3}, T("   ")},
      {"spc$", {0}, T("")},
      {"format$", {3.14159, "0.00"}, T("3.14")},
      {"format$", {2.5, "0"}, T("3")},
      {"format$", {-2.5, "0"}, T("-3")},
      {"format$", {-2.5, ""}, T("-2.5")},
      {"format$", {1, "0.000"}, T("1.000")},
      {"format$", {1.5, "#."}, T("2.")},
      {"format$", {2.5, " x.yz "}, T("2.50")},
      {"format$", {"text", "0.0"}, T("text")},
      {"format$", {2.5}, T("")},
  });
}

TEST(StringBuiltins, Bases) {
  BuiltinHarness h;
  // For hex$, bin$ and oct$ the width is exact: 4660 is 1234 in hex, so width 2 leaves 34, while
  // 255 at width 4 is padded to 00FF. Negatives show their 64-bit two's complement, so the low
  // three octal digits of -8 are 770. base$ writes a minus sign instead, and its width counts
  // digits only: -00FF.
  runTable(h, {
      {"hex$", {255}, T("FF")},
      {"hex$", {255, 4}, T("00FF")},
      {"hex$", {4660, 2}, T("34")},  // only the low digits fit
      {"hex$", {255, 0}, T("FF")},
      {"hex$", {2.5}, T("2")},  // ties go to even
      {"hex$", {3.5}, T("4")},
      {"hex$", {-1}, T("FFFFFFFFFFFFFFFF")},
      {"hex", {0}, T("0")},
      {"bin$", {5}, T("101")},
      {"bin", {5, 8}, T("00000101")},
      {"oct$", {8}, T("10")},
      {"oct", {-8, 3}, T("770")},
      {"hex$", {1e300}, T("7FFFFFFFFFFFFFFF")},  // out of range: the largest integer
      {"base$", {-255, 16, 4}, T("-00FF")},
      {"base$", {35, 36}, T("Z")},
      {"base$", {-7.9, 2}, T("-111")},  // truncated toward zero
      {"base$", {0, 2}, T("0")},
      {"base$", {10, 1}, T(""), "Base out of range in BASE$ (must be 2..36)"},
      {"base$", {10, 37}, T(""), "Base out of range in BASE$ (must be 2..36)"},
  });
}

// Whole-number arguments far outside the 64-bit range, or NaN, are clamped.
TEST(StringBuiltins, HugeAndNaNPositions) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  BuiltinHarness h;
  // NaN acts as 0 here, so right$ takes no characters and mid$ has no valid start. With a count
  // clamped to the 64-bit maximum, a plain start + count would overflow, yet mid$ must still
  // return "ello". -1e300 becomes the smallest 64-bit integer, whose magnitude does not fit the
  // signed type, so base$ cannot simply negate it.
  runTable(h, {
      {"left$", {"abc", 1e300}, T("abc")},
      {"right$", {"abc", nan}, T("")},
      {"mid$", {"hello", nan}, T("")},
      {"mid$", {"hello", 2, 1e300}, T("ello")},
      {"slice$", {"hello", -1e300, 1e300}, T("hello")},
      {"slice$", {"hello", 1e300, -1e300}, T("")},
      {"slice$", {"hello", 1, -1e300}, T("")},
      {"instr", {-1e300, "abc", "a"}, N(0)},
      {"instr", {1e300, "abc", "a"}, N(0)},
      {"rinstr", {"abcabc", "b", 1e300}, N(5)},
      {"word$", {"a b", 1e300}, T("")},
      {"chr$", {1e300}, T(""), "Illegal function call in CHR$ (0..255)"},
      {"base$", {-1e300, 16}, T("-8000000000000000")},
      {"space$", {-1e300}, T("")},
  });
}

TEST(StringBuiltins, JoinReadsAnArrayByName) {
  BuiltinHarness h;
  int id = h.in.arrays.idFor("Nums");
  // One dimension with bounds 1 to 3, matching the three numbers stored next. The later lookups as
  // "nums" and "NUMS" must find this array, so its name is matched without regard to case.
  ASSERT_TRUE(h.in.arrays.dimArray(id, "Nums", 1, 1, 3, 0, 0));
  h.in.arrays.find(id)->numbers = {1, 2.5, -3};
  int grid = h.in.arrays.idFor("grid");
  // Two dimensions, each 0 to 1: the array exists, but join$ must still refuse it.
  ASSERT_TRUE(h.in.arrays.dimArray(grid, "grid", 2, 0, 1, 0, 1));

  runTable(h, {
      // A plain variable argument names the array as written; its value does not matter.
      {"join$", {Arg::var("nums", T("ignored")), ", "}, T("1, 2.5, -3")},
      {"join$", {"NUMS"}, T("12.5-3")},
      {"join$", {"nosuch", ","}, T(""), "Expected 1D array in JOIN$: nosuch"},
      {"join$", {Arg::var("grid", N(0)), ","}, T(""), "Expected 1D array in JOIN$: grid"},
  });
}

TEST(StringBuiltins, AliasesShareOneFunction) {
  EXPECT_EQ(findBuiltin("nosuch"), -1);
  EXPECT_EQ(findBuiltin("LEN"), -1);  // names arrive lower-cased
  // Only the first pair spells out its type; the element type of the list is deduced from it. The
  // functions are compared rather than the indexes, because two names may have separate entries
  // and still share one function.
  for (auto [a, b] : {std::pair{"word$", "token$"}, {"rinstr", "instrrev"}, {"space$", "spc$"},
                      {"val", "cnum"}, {"hex$", "hex"}, {"sqr", "sqrt"}, {"log", "ln"}}) {
    ASSERT_GE(findBuiltin(a), 0) << a;
    EXPECT_EQ(builtinFunction(findBuiltin(a)), builtinFunction(findBuiltin(b))) << a;
  }
}

}  // namespace
}  // namespace tarvik
