/*
 * Checks the conversions between doubles and text, first against fixed strings and values, then,
 * where TARVIK_FLOAT_CHARCONV is nonzero, by running the charconv and libc versions side by side
 * and demanding the same result. The formatters write into a caller's buffer and return the
 * length, from which a string is built for comparison. Parsed numbers are compared as bit
 * patterns. Edge numbers, random numbers, random pieces of number syntax and a sweep of exponents
 * feed the side-by-side helpers.
 */
#include "numeric/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "double_samples.h"

namespace tarvik {
namespace {

// Comparing bits tells -0 from 0 and lets a NaN equal itself, which == on doubles does not.
uint64_t bitsOf(double x) { return std::bit_cast<uint64_t>(x); }

// What a few numbers look like, whichever implementation is built in.
TEST(NumberText, FormatsLikePrintf) {
  // Scientific form starts when the decimal exponent is below -4 or reaches the precision: 1e-5
  // has exponent -5 and 1e16 has 16 at precision 16, while 0.0001 stays plain. At precision 1 the
  // exact tie 2.5 goes to the even digit 2.
  struct Case {
    double x;
    int precision;
    const char* general;
  } cases[] = {
      {1.0 / 3, 16, "0.3333333333333333"}, {1e16, 16, "1e+16"},   {1e-5, 16, "1e-05"},
      {123456.789, 16, "123456.789"},      {0.0001, 16, "0.0001"}, {-0.0, 16, "-0"},
      {9.9999999999999999e15, 16, "1e+16"}, {1.5e-300, 16, "1.5e-300"}, {2.5, 1, "2"},
      {INFINITY, 16, "inf"},               {-INFINITY, 16, "-inf"}, {-NAN, 16, "-nan"},
  };
  for (const Case& c : cases) {
    char buf[kNumberTextCapacity];
    int len = formatGeneral(c.x, c.precision, buf);
    EXPECT_EQ(std::string(buf, len), c.general);
  }
  char buf[kNumberTextCapacity];
  EXPECT_EQ(std::string(buf, formatScientific(2.675, 15, buf)), "2.675000000000000e+00");
}

TEST(NumberText, ReadsLikeStrtod) {
  // The longest valid prefix counts: "1e+" has no exponent digits, so only the 1 is read, and
  // "0xg" yields just its 0. A hex exponent is a power of two, so 0x1.8p1 is 1.5 * 2 = 3.
  struct Case {
    const char* text;
    double x;
  } cases[] = {
      {"12abc", 12},        {" \t\n+7", 7},     {"-2.5E3", -2500}, {".5", 0.5},     {"5.", 5},
      {"1e", 1},            {"1e+", 1},         {"+-5", 0},        {"-+5", 0},      {"-", 0},
      {"", 0},              {".", 0},           {"0x1p3", 8},      {"-0x.8", -0.5}, {"0x1.8p1z", 3},
      {"0xg", 0},           {"0x", 0},          {"0x-1", 0},       {"1e400", INFINITY},
      {"-1e400", -INFINITY}, {"1e-400", 0},     {"0x1p99999", INFINITY}, {"infinity", INFINITY},
      {"-INF", -INFINITY},  {"4e-324", 4.9406564584124654e-324},
      {"1000000000000000000000000000000000000000e-30", 1e9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bitsOf(parseNumberPrefix(c.text)), bitsOf(c.x)) << c.text;
  }
  EXPECT_TRUE(std::signbit(parseNumberPrefix("-0x")));
  EXPECT_TRUE(std::signbit(parseNumberPrefix("-1e-999")));
  EXPECT_EQ(bitsOf(parseNumberPrefix("nan(123)")), bitsOf(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ(bitsOf(parseNumberPrefix("-nan")), bitsOf(-std::numeric_limits<double>::quiet_NaN()));
}

#if TARVIK_FLOAT_CHARCONV
// The build without floating-point <charconv> must print and read every
// number exactly as this one does.
void expectSameText(double x) {
  char a[kNumberTextCapacity], b[kNumberTextCapacity];
  for (int precision : {1, 6, 15, 16, 17}) {
    int la = charconv_number_text::formatGeneral(x, precision, a);
    int lb = libc_number_text::formatGeneral(x, precision, b);
    // A failed ASSERT returns from this helper only, so the caller's loop goes on with its next
    // number.
    ASSERT_EQ(std::string(a, la), std::string(b, lb)) << "%." << precision << "g";
  }
  int la = charconv_number_text::formatScientific(x, 15, a);
  int lb = libc_number_text::formatScientific(x, 15, b);
  ASSERT_EQ(std::string(a, la), std::string(b, lb)) << "%.15e";
}

void expectSameNumber(const std::string& text) {
  ASSERT_EQ(bitsOf(charconv_number_text::parseNumberPrefix(text)), bitsOf(libc_number_text::parseNumberPrefix(text)))
      << text;
}

TEST(NumberText, BothImplementationsAgreeOnEdgeNumbers) {
  char buf[kNumberTextCapacity];
  for (double x : testing::edgeDoubles()) {
    expectSameText(x);
    for (int precision : {16, 17}) {
      std::string text(buf, libc_number_text::formatGeneral(x, precision, buf));
      expectSameNumber(text);
      expectSameNumber(" " + text + "x");
    }
  }
}

TEST(NumberText, BothImplementationsAgreeOnRandomNumbersAndTexts) {
  std::mt19937_64 rng(2024);
  char buf[kNumberTextCapacity];
  const size_t n = testing::sampleCount(200000);
  for (size_t i = 0; i < n; ++i) {
    double x = testing::randomDouble(rng);
    expectSameText(x);
    expectSameNumber(std::string(buf, libc_number_text::formatGeneral(x, 17, buf)));
  }
  // Texts assembled from the pieces numbers are made of, most of them malformed.
  const char* pieces[] = {"0", "1", "9", "5", "00", "123456789", "99999999999999999999", ".", "e", "E",
                          "-", "+", "e-", "e+", "p", "x", "0x", "a", "f", "inf", "nan", "(", ")", " ", "\t"};
  std::uniform_int_distribution<int> pick(0, std::size(pieces) - 1), length(1, 10);
  for (size_t i = 0; i < n; ++i) {
    std::string text;
    for (int k = length(rng); k > 0; --k) text += pieces[pick(rng)];
    expectSameNumber(text);
  }
  for (int k = -400; k <= 400; ++k) {
    expectSameNumber("1e" + std::to_string(k));
    expectSameNumber("0x1.fffffffffffffp" + std::to_string(k * 3));
    // For positive k the zeros and the exponent cancel: at k = 3 the text 0.00025e3 is 0.25. For
    // negative k both shift the same way, down into underflow.
    expectSameNumber("0." + std::string(std::abs(k), '0') + "25e" + std::to_string(k));
  }
}
#endif

}  // namespace
}  // namespace tarvik
