/*
 * Checks the conversions between numbers, tagged values and text, together with 16-digit rounding
 * and the two truth rules. Text is the stored form of a value, so writing and reading must agree
 * on the kind as well as the number. textToNumber yields a plain double, while textToValue first
 * looks for the boolean, rational and complex forms.
 */
#include "numeric/convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tarvik {
namespace {

// At most 16 significant digits are written, without trailing zeros. 1e15 has exactly 16 digits
// and stays plain, while 1e16 needs an exponent. 0.1 + 0.2 differs from 0.3 only in the 17th
// digit, so it prints as 0.3.
TEST(NumberToText, MatchesSixteenDigitGeneralFormWithThreeDigitExponent) {
  struct Case {
    double x;
    const char* text;
  } cases[] = {
      {1.0 / 3, "0.3333333333333333"},
      {1e15, "1000000000000000"},
      {1e16, "1e+016"},
      {1e-5, "1e-005"},
      {1.5e-300, "1.5e-300"},
      {-0.5, "-0.5"},
      {-0.0, "-0"},
      {0, "0"},
      {3.0, "3"},
      {-123456789012345.0, "-123456789012345"},
      {0.1 + 0.2, "0.3"},
      {2.0 / 3, "0.6666666666666666"},
      {123456.789, "123456.789"},
      {0.0001, "0.0001"},
      {9999999999999998.0, "9999999999999998"},
      {12345678901234567.0, "1.234567890123457e+016"},
  };
  for (const Case& c : cases) EXPECT_EQ(numberToText(c.x), c.text) << c.text;
}

// The longest valid start of the text counts, and no valid start gives 0. A bare & means octal:
// &777 is 7*64 + 7*8 + 7 = 511, and &9 has no octal digit. D works as an exponent letter like E.
// Sixteen hex F digits fill 64 bits and read as signed -1.
TEST(TextToNumber, FollowsTheValRule) {
  struct Case {
    const char* text;
    double x;
  } cases[] = {
      {"  &hFF", 255},  {"&b101", 5},    {"&777", 511},    {"&", 0},       {"&o17", 15},
      {"&H1g", 1},      {"&9", 0},       {"0x1F", 0},      {"-2.5E3", -2500}, {"1d3", 1000},
      {"2D-2", 0.02},   {"12abc", 12},   {"", 0},          {"   ", 0},     {"abc", 0},
      {" .5", 0.5},     {"+7", 7},       {"1e", 1},        {"&hFFFFFFFFFFFFFFFF", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(textToNumber(c.text), c.x) << c.text;
  EXPECT_TRUE(std::isinf(textToNumber("inf")));
  EXPECT_TRUE(std::isnan(textToNumber("nan")));
}

TEST(TextToValue, RecognisesStoredForms) {
  // The fraction is reduced and its sign moved to the numerator: 4/-6 becomes -2/3. The number
  // field holds the quotient.
  Value r = textToValue("RAT:4/-6");
  ASSERT_TRUE(r.isRational());
  EXPECT_EQ(r.ratNum(), -2);
  EXPECT_EQ(r.ratDen(), 3);
  EXPECT_DOUBLE_EQ(r.number, -2.0 / 3);

  Value z = textToValue("CPLX:0.5,4");
  ASSERT_TRUE(z.isComplex());
  // For a complex value, number holds the real part.
  EXPECT_EQ(z.number, 0.5);
  EXPECT_EQ(z.imag(), 4);

  EXPECT_TRUE(textToValue("TRUE").isBoolean());
  EXPECT_EQ(textToValue("TRUE").number, 1);
  EXPECT_TRUE(textToValue("False").isBoolean());
  EXPECT_EQ(textToValue("False").number, 0);

  // Near misses fall back to plain numbers: a leading space, an extra letter, a lower-case prefix
  // or a missing second part is enough.
  struct PlainCase {
    const char* text;
    double x;
  } plain[] = {{" true", 0}, {"truex", 0}, {"rat:1/2", 0}, {"RAT:12", 0},
               {"cplx:1,2", 0}, {"CPLX:3", 0}, {"", 0}, {"42.5", 42.5}};
  for (const PlainCase& c : plain) {
    Value v = textToValue(c.text);
    EXPECT_EQ(v.kind(), ValueKind::Number) << c.text;
    EXPECT_EQ(v.number, c.x) << c.text;
  }
}

TEST(ValueToText, WritesTheStoredFormOfEachKind) {
  EXPECT_EQ(valueToText(Value::ofBool(false)), "false");
  EXPECT_EQ(valueToText(Value::ofBool(true)), "true");
  EXPECT_EQ(valueToText(Value::ofComplex(1, 2)), "CPLX:1,2");
  EXPECT_EQ(valueToText(Value::ofComplex(0.5, -1e16)), "CPLX:0.5,-1e+016");
  EXPECT_EQ(valueToText(Value::ofRational(-3, 4)), "RAT:-3/4");
  EXPECT_EQ(valueToText(Value::ofNumber(0.25)), "0.25");
  EXPECT_EQ(valueToText(Value::ofText(" keep ")), " keep ");
}

TEST(StoredText, RoundTripsEveryKind) {
  // The imaginary and rational fields are compared for each kind, even where the kind does not use
  // them.
  Value values[] = {Value::ofRational(3, 2), Value::ofComplex(-1.25, 3), Value::ofBool(true),
                    Value::ofNumber(-7.5)};
  for (const Value& v : values) {
    Value back = textToValue(valueToText(v));
    EXPECT_EQ(back.kind(), v.kind());
    EXPECT_EQ(back.number, v.number);
    EXPECT_EQ(back.imag(), v.imag());
    EXPECT_EQ(back.ratNum(), v.ratNum());
    EXPECT_EQ(back.ratDen(), v.ratDen());
  }
}

TEST(RoundTo16Digits, AgreesWithATripThroughTheText) {
  EXPECT_EQ(roundTo16Digits(0.1 + 0.2), 0.3);
  EXPECT_EQ(roundTo16Digits(1.0 / 3), 0.3333333333333333);
  EXPECT_EQ(roundTo16Digits(12345678901234567.0), 12345678901234570.0);
  // -0.0 == 0.0 is true, so the sign bit has to be tested instead.
  EXPECT_TRUE(std::signbit(roundTo16Digits(-0.0)));
  EXPECT_TRUE(std::isinf(roundTo16Digits(INFINITY)));
  // Includes a subnormal, 2^53 + 1, and the largest double, which rounds up to
  // 1.797693134862316e308 and so leaves the range of double.
  double samples[] = {0.1 + 0.2, 1.0 / 3, 2.0 / 3, 1e-310, 1.7976931348623157e308, 123.456e-7,
                      0.1 * 3, 1e15 + 0.3, 9007199254740993.0, -4.35 * 100};
  for (double x : samples) {
    EXPECT_EQ(roundTo16Digits(x), textToNumber(numberToText(x))) << numberToText(x);
  }
}

// A single space is true as a condition but false as a logical operand. NaN counts as true in a
// condition.
TEST(Truth, ConditionAndLogicalRulesDifferOnBlankText) {
  EXPECT_TRUE(conditionTruth(Value::ofText(" ")));
  EXPECT_FALSE(logicalTruth(Value::ofText(" ")));
  EXPECT_FALSE(conditionTruth(Value::ofText("")));
  EXPECT_TRUE(conditionTruth(Value::ofNumber(NAN)));
  EXPECT_FALSE(logicalTruth(Value::ofNumber(0)));
}

}  // namespace
}  // namespace tarvik
