/*
 * Checks exact fraction arithmetic: reduction to lowest terms, the text forms, the four
 * operations, powers and the conversion from floating point. Most cases turn a result into text
 * with the show overloads, so one string comparison covers value, sign, reduction and whether the
 * result stayed a fraction. The fixture collects library messages in a vector, which lets a test
 * check that ordinary input reports nothing and that a division by zero reports exactly once. The
 * last test covers the half-even rounding to integers on its own.
 */
#include "numeric/rational.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "runtime/messages.h"
#include "numeric/convert.h"

namespace tarvik {
namespace {

// Collects the library messages instead of writing them to stdout.
class RationalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda keeps a pointer to this fixture, so the sink has to be replaced in TearDown
    // before the fixture is destroyed.
    setMessageSink([this](std::string_view line) { messages.emplace_back(line); });
  }
  void TearDown() override { setMessageSink(nullptr); }
  std::vector<std::string> messages;
};

std::string show(Rational r) { return RationalDisplay(r); }
// An inexact result shows as "plain " and the number it carries.
std::string show(const RationalResult& r) {
  // The conditional binds more loosely than +, so the prefix belongs to the inexact branch alone.
  return r.exact ? RationalDisplay(r.fraction) : "plain " + numberToText(r.value);
}

// The sign moves to the numerator and a denominator of 1 is not shown: 6/-8 becomes -3/4, -6/-8
// becomes 3/4, and 0/-5 shows as 0.
TEST_F(RationalTest, NormalizeGivesLowestTermsWithPositiveDenominator) {
  struct Case {
    int64_t n, d;
    const char* shown;
  } cases[] = {
      {6, -8, "-3/4"}, {-6, -8, "3/4"}, {0, -5, "0"}, {4, 2, "2"}, {-7, 1, "-7"}, {12, 18, "2/3"},
  };
  for (const Case& c : cases) EXPECT_EQ(show(RationalNormalize(c.n, c.d)), c.shown);
  EXPECT_TRUE(messages.empty());
}

// The failure value is 0/1, itself a valid fraction, so a caller can go on computing with it after
// the message.
TEST_F(RationalTest, ZeroDenominatorReportsAndGivesZero) {
  Rational r = RationalNormalize(1, 0);
  EXPECT_EQ(r.num, 0);
  EXPECT_EQ(r.den, 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Division by zero in rational number (denominator = 0)");
}

TEST_F(RationalTest, StorageAndDisplayForms) {
  EXPECT_EQ(RationalToText(RationalNormalize(-6, 8)), "RAT:-3/4");
  EXPECT_EQ(RationalToText(Rational{5, 1}), "RAT:5/1");
  EXPECT_EQ(RationalDisplay(Rational{5, 1}), "5");
  EXPECT_EQ(RationalDisplay(Rational{-2, 1}), "-2");

  // Fractional parts are rounded half to even before reduction, so 2.5 gives 2 and 3.5 gives 4.
  // The long integers must not pass through a double, which near 4e18 can hold only multiples of
  // 512. The prefix is case-sensitive and the slash is required.
  struct Case {
    const char* text;
    bool ok;
    int64_t n, d;
  } cases[] = {
      {"RAT:4/-6", true, -2, 3},  {"RAT:3/4", true, 3, 4},   {"RAT:2.5/1", true, 2, 1},
      {"RAT:3.5/1", true, 4, 1},  {"RAT:-2.5/1", true, -2, 1}, {"RAT: 6/ 9", true, 2, 3},
      {"RAT:-4052555153018976266/1", true, -4052555153018976266, 1},  // every digit counts
      {"RAT:4052555153018976267/3", true, 1350851717672992089, 1},
      {"rat:1/2", false, 0, 0},   {"RAT:12", false, 0, 0},   {"RA:1/2", false, 0, 0},
  };
  for (const Case& c : cases) {
    RationalResult r;
    ASSERT_EQ(RationalFromText(c.text, r), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(r.fraction.num, c.n) << c.text;
    EXPECT_EQ(r.fraction.den, c.d) << c.text;
  }
}

TEST_F(RationalTest, Arithmetic) {
  EXPECT_EQ(show(RationalAdd({1, 2}, {1, 3})), "5/6");
  EXPECT_EQ(show(RationalSub({1, 2}, {1, 3})), "1/6");
  EXPECT_EQ(show(RationalSub({1, 6}, {1, 6})), "0");
  EXPECT_EQ(show(RationalAdd({1, 6}, {1, 10})), "4/15");
  EXPECT_EQ(show(RationalMul({2, 3}, {3, 4})), "1/2");
  EXPECT_EQ(show(RationalMul({-2, 3}, {0, 1})), "0");
  EXPECT_EQ(show(RationalDiv({1, 2}, {-1, 4})), "-2");
  EXPECT_EQ(show(RationalDiv({-3, 4}, {-9, 8})), "2/3");
  // This has to come before the division by zero below, which adds to the same vector.
  EXPECT_TRUE(messages.empty());

  EXPECT_EQ(show(RationalDiv({1, 2}, {0, 1})), "0");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Division by zero in rational arithmetic");
}

// A negative exponent inverts the power: (2/3)^-2 is 9/4. An exponent of 0 gives 1 even for base
// 0, and 3^39 is the largest power of 3 that fits in 64 signed bits.
TEST_F(RationalTest, PowerWithIntegerExponent) {
  struct Case {
    Rational base;
    int64_t k;
    const char* shown;
  } cases[] = {
      {{2, 3}, -2, "9/4"}, {{2, 3}, 0, "1"},      {{0, 1}, 0, "1"},  {{-1, 2}, 3, "-1/8"},
      {{-1, 2}, -3, "-8"}, {{3, 1}, 39, "4052555153018976267"},    {{7, 5}, 1, "7/5"},
  };
  for (const Case& c : cases) EXPECT_EQ(show(RationalPow(c.base, c.k)), c.shown);
  EXPECT_TRUE(messages.empty());

  EXPECT_EQ(show(RationalPow({0, 1}, -1)), "0");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Division by zero in negative rational power");
}

// The value 1e-13 shows as 0 because its integer part is already close enough. 333332/999997 is
// the convergent 1/(3 + 1/333332).
TEST_F(RationalTest, FromDoubleByContinuedFractions) {
  struct Case {
    double x;
    const char* shown;
  } cases[] = {
      {0.75, "3/4"},  {0.1, "1/10"},   {-0.5, "-1/2"},  {1.0 / 3, "1/3"}, {-2.0 / 7, "-2/7"},
      {5, "5"},       {0, "0"},        {1e-13, "0"},    {0.125, "1/8"},
      {0.333333, "333332/999997"},  // within 1e-12 of x, so the expansion stops
  };
  for (const Case& c : cases) EXPECT_EQ(show(RationalFromDouble(c.x)), c.shown) << c.x;

  // The first convergent within 3.14e-12 of pi.
  Rational pi = RationalFromDouble(3.141592653589793).fraction;
  EXPECT_EQ(show(pi), "1146408/364913");
  // Without the cast the division would be done in integers and give 3.
  EXPECT_NEAR(static_cast<double>(pi.num) / pi.den, 3.141592653589793, 3.2e-12);
}

TEST_F(RationalTest, ResultsTooLargeForAFractionBecomePlainNumbers) {
  // What counts is whether the reduced numerator and denominator fit, not the size of the value:
  // (3/2)^100 is only about 4e17, but 3^100 and 2^100 do not fit.
  const int64_t big = std::numeric_limits<int64_t>::max();
  struct Case {
    RationalResult result;
    const char* shown;
  } cases[] = {
      {RationalPow({3, 1}, 39), "4052555153018976267"},  // still fits
      {RationalPow({3, 1}, 40), "plain 1.215766545905693e+019"},
      {RationalPow({2, 1}, 64), "plain 1.844674407370955e+019"},
      {RationalPow({3, 2}, 100), "plain 4.065611775352152e+017"},
      {RationalPow({-2, 3}, -63), "plain -124093581919.6489"},
      {RationalAdd({1000000000, 4000000007}, {1000000000, 4000000009}), "plain 0.499999999"},
      {RationalSub({big, 1}, {-1, 1}), "plain 9.223372036854776e+018"},
      {RationalMul({big, 3}, {big, 5}), "plain 5.671372782015641e+036"},
      {RationalDiv({1, big}, {big, 1}), "plain 1.175494350822288e-038"},
      {RationalMul({big, 3}, {3, big}), "1"},  // fits after reduction in 128 bits
      {RationalAdd({big, 2}, {-big, 2}), "0"},
      {RationalFromDouble(1e300), "plain 1e+300"},
      {RationalFromDouble(-9.3e18), "plain -9.3e+018"},
      {RationalFromDouble(9.2e18), "9200000000000000000"},
      {RationalFromParts(1e300, 3), "plain 3.333333333333334e+299"},
      {RationalFromParts(6, -8), "-3/4"},
      {RationalFromParts(2.5, 1), "2"},
  };
  for (const Case& c : cases) EXPECT_EQ(show(c.result), c.shown);
  EXPECT_FALSE(RationalFromDouble(std::nan("")).exact);
  EXPECT_FALSE(RationalFromParts(std::nan(""), 1).exact);
  EXPECT_TRUE(messages.empty());

  // A true return means the text was well formed, not that the result is exact:
  // 9223372036854775808 is one above the largest int64_t, so it is accepted as a plain number.
  for (auto [text, shown] : {std::pair{"RAT:1e300/7", "plain 1.428571428571429e+299"},
                             std::pair{"RAT:9223372036854775808/1", "plain 9.223372036854776e+018"}}) {
    RationalResult r;
    ASSERT_TRUE(RationalFromText(text, r));
    EXPECT_EQ(show(r), shown);
  }
}

// Only exact ties look at evenness; 2.4 and -2.6 go to the nearest integer. A value beyond the
// range saturates, as 1e300 does at INT64_MAX.
TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
  struct Case {
    double x;
    int64_t n;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4, 2}, {-2.6, -3}, {0.5, 0}, {1e300, INT64_MAX}};
  for (const Case& c : cases) EXPECT_EQ(roundHalfEvenToInt64(c.x), c.n) << c.x;
}

}  // namespace
}  // namespace tarvik
