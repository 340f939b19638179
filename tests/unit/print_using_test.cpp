#include "numeric/print_using.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvik {
namespace {

TEST(PrintUsing, NumericFields) {
  struct Case {
    const char* format;
    double x;
    const char* text;
  } cases[] = {
      // digits, point and rounding half away from zero
      {"##.##", 3.14159, " 3.14"},
      {"##.##", 0.5, " 0.50"},
      {"##.##", -0.5, "-0.50"},
      {"###", 2.5, "  3"},
      {"###", -2.5, " -3"},
      {"#.##", 2.675, "2.68"},
      {"#.##", 1.005, "1.01"},
      {"##.", 12.5, "13."},
      {".##", 0.5, ".50"},
      {"###", -0.001, "  0"},
      // commas
      {"#,###.##", 1234.5, "1,234.50"},
      {"##,###", 1234, " 1,234"},
      {"#,###,###", 1234567, "1,234,567"},
      // signs
      {"+##.##", 3.5, " +3.50"},
      {"+##.##", -3.5, " -3.50"},
      {"##.##+", 3.5, " 3.50+"},
      {"##.##+", -3.5, " 3.50-"},
      {"##.##-", -3.5, " 3.50-"},
      {"##.##-", 3.5, " 3.50 "},
      // dollar and asterisks
      {"$$###.##", 12.5, "  $12.50"},
      {"**###.##", 12.5, "***12.50"},
      {"**$##.##", 2.5, "***$2.50"},
      {"**##.##", -2.5, "**-2.50"},
      {"+$$##", -7, "  -$7"},
      // exponential
      {"##.##^^^^", 234.56, " 2.35E+02"},
      {"##.##^^^^", -234.56, "-2.35E+02"},
      {"###.##^^^^", 234.56, " 23.46E+01"},
      {"+.##^^^^", 123, "+.12E+03"},
      {"##.##^^^^^", 0.000123, " 1.23E-004"},
      {"##.##^^^^", 9.999, " 1.00E+01"},
      {"##.##^^^^", 0, " 0.00E+00"},
      // overflow
      {"##", 100, "%100"},
      {"##.##", 99.996, "%100.00"},
      {"#", -5, "%-5"},
      {"#.##", -0.5, "-.50"},
      {".##", 1.5, "%1.50"},
      {"##", 12345, "%12345"},  // three positions too wide: still in full
      {"##", 123456, "%1E+05"},
      {"##.#", 1234567, "%1.2E+06"},
      // literal text around the field, "_" escapes
      {"Total: ###.## EUR", 42, "Total:  42.00 EUR"},
      {"_#_##: ##", 7, "##7: "},
      {"(##) & ##", 5, "( 5) "},
  };
  for (const Case& c : cases) EXPECT_EQ(formatUsingNumber(c.format, c.x), c.text) << c.format << " " << c.x;
}

TEST(PrintUsing, TextFields) {
  struct Case {
    const char* format;
    const char* text;
    const char* out;
  } cases[] = {
      {"!", "Hello", "H"},      {"!", "", " "},          {"&", "Hello", "Hello"},
      {"\\  \\", "Hello", "Hell"}, {"\\  \\", "Hi", "Hi  "}, {"\\\\", "Hello", "He"},
      {"[&]", "x", "[x]"},      {"Name: & Age: ##", "Bob", "Name: Bob Age: "},
      {"\\ x&", "y", "\\ xy"},  {"_&&", "z", "&z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatUsing(c.format, Value::ofText(c.text)), c.out) << c.format;
  }
}

TEST(PrintUsing, EveryNumericKindUsesItsNumber) {
  EXPECT_EQ(formatUsing("#.##", Value::ofRational(1, 3)), "0.33");
  EXPECT_EQ(formatUsing("#.##", Value::ofComplex(1.5, 2)), "1.50");
  EXPECT_EQ(formatUsing("#", Value::ofBool(true)), "1");
}

TEST(PrintUsing, ValueMeetsOnlyFieldsOfTheOtherKind) {
  // A number skips text fields in front of its own field.
  EXPECT_EQ(formatUsing("Name: & Age: ##", Value::ofNumber(33)), "Name:  Age: 33");
  // No field of its kind: written plainly where the first field stands.
  EXPECT_EQ(formatUsing("<\\  \\>", Value::ofNumber(12345)), "<12345>");
  EXPECT_EQ(formatUsing("<###>", Value::ofText("abc")), "<abc>");
  // No field at all: the literal text, then the value.
  EXPECT_EQ(formatUsing("x = ", Value::ofNumber(2.5)), "x = 2.5");
}

TEST(PrintUsing, NonFiniteNumbersFillTheField) {
  EXPECT_EQ(formatUsingNumber("##.##", INFINITY), "  inf");
  EXPECT_EQ(formatUsingNumber("##.##", -INFINITY), " -inf");
}

}  // namespace
}  // namespace tarvik
