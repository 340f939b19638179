// The number functions, one table per family: call, arguments, result, message.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <regex>
#include <sstream>

#include "builtin_test_support.h"

namespace tarvik {
namespace {

using testing::Arg;
using testing::BuiltinHarness;
using testing::N;
using testing::runTable;
using testing::T;

// The script's nan: the quiet NaN with the sign bit set.
const double kNaN = -std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(NumericBuiltins, SignAndRounding) {
  BuiltinHarness h;
  // INT and FLOOR round down while FIX cuts toward zero, so -2.5 gives -3 with INT and -2 with
  // FIX. ROUND sends halves away from zero after scaling: 2.25 with one decimal becomes 22.5, then
  // 23, then 2.3. With 400 decimals, or 1e300 with 20, the scaled value would exceed the range of
  // a double, and the number must come back unchanged. REMAINDER takes the sign of its first
  // argument. Missing arguments give 0 without a message.
  runTable(h, {
      {"abs", {-3}, N(3)},
      {"abs", {"text"}, N(0)},
      {"sgn", {0}, N(0)},
      {"sgn", {-2}, N(-1)},
      {"sgn", {kNaN}, N(-1)},
      {"int", {-2.5}, N(-3)},
      {"floor", {2.7}, N(2)},
      {"fix", {-2.5}, N(-2)},
      {"ceil", {-2.5}, N(-2)},
      {"ceil", {2.1}, N(3)},
      {"frac", {-2.5}, N(-0.5)},
      {"round", {2.5}, N(3)},
      {"round", {-2.5}, N(-3)},
      {"round", {0.5}, N(1)},
      {"round", {2.25, 1}, N(2.3)},
      {"round", {1.005, 2}, N(1)},  // 100.49999999999999 rounds down
      {"round", {12.5, -1}, N(13)},  // negative decimals do not round to tens
      {"round", {1.5, 400}, N(1.5)},
      {"round", {1e300, 20}, N(1e300)},
      {"round", {}, N(0)},
      {"remainder", {-7, 2}, N(-1)},
      {"remainder", {7, -2}, N(1)},
      {"remainder", {7.5, 2}, N(1.5)},
      {"remainder", {1, 0}, N(kNaN), "Division by zero in REMAINDER"},
      {"remainder", {1}, N(0)},
  });
  // ABS clears the sign of a negative zero.
  EXPECT_FALSE(std::signbit(h.call("abs", {-0.0}).number));
}

TEST(NumericBuiltins, RootsLogsAndDomainChecks) {
  BuiltinHarness h;
  // A NaN fails the SQR check just as a negative number does, and SQR answers 0 where the other
  // domain errors here answer NaN. LOG checks its argument before its base: with -1 and base 1
  // both are invalid, but only the argument is reported.
  runTable(h, {
      {"sqr", {16}, N(4)},
      {"sqrt", {2.25}, N(1.5)},
      {"sqr", {-1}, N(0), "Domain error in SQR/SQRT (negative argument)"},
      {"sqr", {kNaN}, N(0), "Domain error in SQR/SQRT (negative argument)"},
      {"asin", {1}, N(std::asin(1.0))},
      {"asin", {2}, N(kNaN), "Domain error in ASIN (must be between -1 and 1)"},
      {"acos", {-1.5}, N(kNaN), "Domain error in ACOS (must be between -1 and 1)"},
      {"log", {8, 2}, N(3)},
      {"ln", {1}, N(0)},
      {"log", {8, 1}, N(kNaN), "Domain error in LOG base (must be > 0 and <> 1)"},
      {"log", {8, -2}, N(kNaN), "Domain error in LOG base (must be > 0 and <> 1)"},
      {"log", {0}, N(kNaN), "Domain error in LOG/LN (argument must be > 0)"},
      {"ln", {-1, 1}, N(kNaN), "Domain error in LOG/LN (argument must be > 0)"},
      {"log10", {1000}, N(3)},
      {"log10", {0}, N(kNaN), "Domain error in LOG10 (argument must be > 0)"},
      {"exp", {0}, N(1)},
  });
}

TEST(NumericBuiltins, TrigonometryAndHyperbolic) {
  BuiltinHarness h;
  // TANH of 25 is exactly 1 in a double, since the true value differs by about 4e-22, far below
  // half a unit in the last place. ISINF is also 1 for a NaN, so only ISNAN tells a NaN from an
  // infinity.
  runTable(h, {
      {"sin", {0}, N(0)},
      {"cos", {0}, N(1)},
      {"tan", {1}, N(std::tan(1.0))},
      {"atn", {1}, N(std::atan(1.0))},
      {"atan2", {1, -1}, N(std::atan2(1.0, -1.0))},  // y first
      {"atan2", {1}, N(0)},
      {"sinh", {0}, N(0)},
      {"cosh", {0}, N(1)},
      {"tanh", {25}, N(1)},
      {"tanh", {-25}, N(-1)},
      {"tanh", {0}, N(0)},
      {"isinf", {kInf}, N(1)},
      {"isinf", {-kInf}, N(1)},
      {"isinf", {1e308}, N(0)},
      {"isinf", {kNaN}, N(1)},
      {"isnan", {kNaN}, N(1)},
      {"isnan", {kInf}, N(0)},
  });
}

TEST(NumericBuiltins, MinAndMaxOverListsAndArrays) {
  BuiltinHarness h;
  int id = h.in.arrays.idFor("a");
  ASSERT_TRUE(h.in.arrays.dimArray(id, "a", 1, 0, 2, 0, 0));
  // The values are stored directly, so their number must fit the bounds: 0..2 is three elements,
  // and the 1..2 by 1..2 grid below takes four.
  h.in.arrays.find(id)->numbers = {5, 2, 9};
  int grid = h.in.arrays.idFor("g");
  ASSERT_TRUE(h.in.arrays.dimArray(grid, "g", 2, 1, 2, 1, 2));
  h.in.arrays.find(grid)->numbers = {4, -1, 7, 3};
  int empty = h.in.arrays.idFor("none");
  // An upper bound one below the lower bound is accepted and makes an array without elements.
  ASSERT_TRUE(h.in.arrays.dimArray(empty, "none", 1, 1, 0, 0, 0));
  int words = h.in.arrays.idFor("w$");
  ASSERT_TRUE(h.in.arrays.dimArray(words, "w$", 1, 0, 1, 0, 0));

  // A single text argument is an array name, matched without regard to case, so "A" finds a.
  // Beside other arguments a text is just a value of 0, hence MAX(-5, "x") is 0. An unknown, empty
  // or text array gives 0 and no message.
  runTable(h, {
      {"min", {3, 1, 2}, N(1)},
      {"max", {3, 1, 2}, N(3)},
      {"max", {}, N(0)},
      {"min", {7}, N(7)},
      {"max", {-5, "x"}, N(0)},  // text counts as 0 in a list
      {"min", {1, 2, 3, 4, 5, 6, 0.5}, N(0.5)},  // every argument is walked
      {"min", {"a"}, N(2)},
      {"max", {"A"}, N(9)},
      {"min", {"g"}, N(-1)},
      {"max", {"g"}, N(7)},
      {"max", {"nosuch"}, N(0)},
      {"max", {"none"}, N(0)},
      {"max", {"w$"}, N(0)},
      {"min", {kNaN, 3}, N(3)},  // a NaN running value is replaced
  });
}

// MT19937 reference: the standard engine, loaded through its textual state
// with the interpreter's seeding, so the first draw regenerates the words.
std::mt19937 referenceGenerator(uint32_t seed) {
  std::ostringstream state;
  uint32_t word = seed;
  // The first word is the seed itself; each later one follows from its predecessor, wrapping
  // modulo 2^32 through the unsigned type.
  for (int i = 0; i < 624; ++i) {
    state << word << ' ';
    word = word * 1664525u + 1013904223u;
  }
  // The number after the words is the read position. At 624 no word is left to hand out, so the
  // next draw has to regenerate the state first.
  state << 624;
  std::mt19937 engine;
  std::istringstream in(state.str());
  in >> engine;
  return engine;
}

TEST(NumericBuiltins, RndReseedsWithTheLow32BitsOfItsArgument) {
  BuiltinHarness h;
  std::mt19937 reference = referenceGenerator(static_cast<uint32_t>(-5));
  double first = h.call("rnd", {-5}).number;
  // Dividing a 32-bit draw by 2^32 is exact in a double and stays below 1, so the results can be
  // compared for equality.
  EXPECT_EQ(first, reference() / 4294967296.0);
  std::vector<double> sequence = {first};
  for (Arg arg : {Arg(0), Arg(1), Arg(2.5)}) {  // non-negative arguments only draw
    double next = h.call("rnd", {arg}).number;
    EXPECT_EQ(next, reference() / 4294967296.0);
    sequence.push_back(next);
  }
  EXPECT_EQ(h.call("rnd").number, reference() / 4294967296.0);

  // The same negative argument must restart the sequence from its beginning, whatever was drawn in
  // between.
  EXPECT_EQ(h.call("rnd", {-5}).number, sequence[0]);
  for (size_t i = 1; i < sequence.size(); ++i) EXPECT_EQ(h.call("rnd").number, sequence[i]);

  std::mt19937 wrapped = referenceGenerator(7);
  EXPECT_EQ(h.call("rnd", {-4294967289.0}).number, wrapped() / 4294967296.0);  // -2^32 + 7
  for (int i = 0; i < 700; ++i) {  // past the first regeneration
    double r = h.call("rnd").number;
    ASSERT_EQ(r, wrapped() / 4294967296.0) << i;
    ASSERT_TRUE(r >= 0 && r < 1);
  }
}

TEST(NumericBuiltins, ClockFunctions) {
  BuiltinHarness h;
  h.console.clock = 12.25;
  EXPECT_EQ(h.call("timer").number, 12.25);
  // Only the shape is checked here, as the digits depend on when the test runs.
  EXPECT_TRUE(std::regex_match(std::string(h.call("date$").text()), std::regex(R"(\d\d-\d\d-\d{4})")));
  EXPECT_TRUE(std::regex_match(std::string(h.call("time$").text()), std::regex(R"(\d\d:\d\d:\d\d)")));
}

}  // namespace
}  // namespace tarvik
