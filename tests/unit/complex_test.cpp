/*
 * Checks complex arithmetic, the elementary functions and the two text forms: one for display, one
 * for storage. Results are compared with hand-worked values or with std::complex, and failures are
 * checked through the message lines the fixture collects. Tests that expect no failure also check
 * that the list stayed empty.
 */
#include "numeric/complex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "runtime/messages.h"

namespace tarvik {
namespace {

class ComplexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setMessageSink([this](std::string_view line) { messages.emplace_back(line); });
  }
  void TearDown() override { setMessageSink(nullptr); }
  std::vector<std::string> messages;
};

// The tolerance is absolute and applies to each part separately, so it suits results of moderate
// size.
void expectNear(Complex got, std::complex<double> want, const char* what) {
  EXPECT_NEAR(got.re, want.real(), 1e-12) << what;
  EXPECT_NEAR(got.im, want.imag(), 1e-12) << what;
}

// A part as small as 1e-16 is dropped, as is a NaN imaginary part, and a coefficient of 1 or -1 is
// written as a bare i. Negative zero shows as 0.
TEST(ComplexDisplay, WritesTheShortestReadableForm) {
  struct Case {
    double re, im;
    const char* text;
  } cases[] = {
      {3, -2, "3 - 2i"}, {0, 1, "i"},       {0, -1, "-i"},  {2, 1, "2 + i"},     {2, -1, "2 - i"},
      {0, 2.5, "2.5i"},  {1e-16, 2, "2i"},  {5, 1e-16, "5"}, {0, 0, "0"},        {-1, -3, "-1 - 3i"},
      {0, -2.5, "-2.5i"}, {1.5, NAN, "1.5"}, {-0.0, 0, "0"}, {2, 1e16, "2 + 1e+016i"},
  };
  for (const Case& c : cases) EXPECT_EQ(ComplexDisplay({c.re, c.im}), c.text) << c.text;
}

TEST(ComplexStorage, RoundTripsAndNeedsTheExactPrefix) {
  EXPECT_EQ(ComplexToText({0.5, 4}), "CPLX:0.5,4");
  EXPECT_EQ(ComplexToText({3, -2}), "CPLX:3,-2");
  Complex z;
  ASSERT_TRUE(ComplexFromText("CPLX:0.5,4", z));
  EXPECT_EQ(z.re, 0.5);
  EXPECT_EQ(z.im, 4);
  ASSERT_TRUE(ComplexFromText("CPLX:1e+016,-1e-005", z));
  EXPECT_EQ(z.re, 1e16);
  EXPECT_EQ(z.im, -1e-5);
  // The prefix is case-sensitive and both parts are required. The last text is shorter than the
  // prefix itself.
  EXPECT_FALSE(ComplexFromText("cplx:0.5,4", z));
  EXPECT_FALSE(ComplexFromText("CPLX:0.5", z));
  EXPECT_FALSE(ComplexFromText("CPL", z));
}

TEST_F(ComplexTest, ArithmeticAndModulus) {
  expectNear(ComplexMul({1, 2}, {3, -1}), {5, 5}, "mul");
  expectNear(ComplexDiv({5, 5}, {3, -1}), {1, 2}, "div, real part larger");
  // (5+5i)/(1+3i) = (5+5i)(1-3i)/10 = (20-10i)/10 = 2-i. The two divisions cover a divisor whose
  // larger part is real and one whose larger part is imaginary.
  expectNear(ComplexDiv({5, 5}, {1, 3}), {2, -1}, "div, imaginary part larger");
  EXPECT_EQ(ComplexAbs({3, -4}), 5);
  EXPECT_EQ(ComplexAbs({0, -7}), 7);
  // Squaring 1e300 overflows to infinity, so the modulus has to be found without squaring the
  // parts directly.
  EXPECT_EQ(ComplexAbs({1e300, 1e300}), 1e300 * std::sqrt(2.0));
  EXPECT_TRUE(messages.empty());

  // A zero divisor gives 0+0i and one message, not infinities or NaN.
  Complex q = ComplexDiv({1, 1}, {0, 0});
  EXPECT_EQ(q.re, 0);
  EXPECT_EQ(q.im, 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Division by zero in complex arithmetic");
}

TEST_F(ComplexTest, LogOfZeroReports) {
  Complex l = ComplexLog({0, 0});
  EXPECT_TRUE(std::isinf(l.re) && l.re < 0);
  EXPECT_EQ(l.im, 0);
  Complex l10 = ComplexLog10({0, 0});
  EXPECT_TRUE(std::isinf(l10.re) && l10.re < 0);
  EXPECT_EQ(messages, (std::vector<std::string>{"Domain error in CLOG(0)", "Domain error in CLOG(0)"}));
}

TEST_F(ComplexTest, PowerAndSquareRoot) {
  // A zero base must be handled before any logarithm is taken; otherwise the CLOG message would
  // appear and the empty-list check at the end would fail.
  Complex one = ComplexPow({0, 0}, {0, 0});
  EXPECT_EQ(one.re, 1);
  EXPECT_EQ(one.im, 0);
  Complex zero = ComplexPow({0, 0}, {2, 0});
  EXPECT_EQ(zero.re, 0);
  EXPECT_EQ(zero.im, 0);
  expectNear(ComplexPow({0, 1}, {2, 0}), {-1, 0}, "i^2");
  expectNear(ComplexPow({1, 1}, {0.5, 1}), std::pow(std::complex<double>(1, 1), std::complex<double>(0.5, 1)), "pow");

  Complex r = ComplexSqrt({-4, 0});
  EXPECT_EQ(r.re, 0);
  EXPECT_EQ(r.im, 2);
  // std::sqrt returns an imaginary part of -2 for this input, because it follows the sign of the
  // zero.
  r = ComplexSqrt({-4, -0.0});
  EXPECT_EQ(r.im, 2);  // -0 is not negative
  expectNear(ComplexSqrt({-3, -4}), {1, -2}, "sqrt(-3-4i)");
  expectNear(ComplexSqrt({3, 4}), {2, 1}, "sqrt(3+4i)");
  EXPECT_TRUE(messages.empty());
}

TEST_F(ComplexTest, ElementaryFunctionsAgreeWithTheStandardLibrary) {
  using C = std::complex<double>;
  // The samples have real parts of both signs, imaginary parts of both signs, and one value on the
  // real axis.
  const C samples[] = {{0.5, 0.25}, {-1.5, 2}, {2, -0.75}, {0.3, 0}};
  for (C z : samples) {
    Complex t{z.real(), z.imag()};
    expectNear(ComplexExp(t), std::exp(z), "exp");
    expectNear(ComplexLog(t), std::log(z), "log");
    expectNear(ComplexLog10(t), std::log10(z), "log10");
    expectNear(ComplexSin(t), std::sin(z), "sin");
    expectNear(ComplexCos(t), std::cos(z), "cos");
    expectNear(ComplexTan(t), std::tan(z), "tan");
    expectNear(ComplexSinh(t), std::sinh(z), "sinh");
    expectNear(ComplexCosh(t), std::cosh(z), "cosh");
    expectNear(ComplexTanh(t), std::tanh(z), "tanh");
    expectNear(ComplexAsin(t), std::asin(z), "asin");
    expectNear(ComplexAcos(t), std::acos(z), "acos");
    expectNear(ComplexAtan(t), std::atan(z), "atan");
  }
  EXPECT_TRUE(messages.empty());
}

// The division message comes first and the logarithm's second, which fits a zero quotient being
// passed on to the logarithm.
TEST_F(ComplexTest, ArctangentOfIReportsBothFailures) {
  ComplexAtan({0, 1});
  EXPECT_EQ(messages, (std::vector<std::string>{"Division by zero in complex arithmetic",
                                                "Domain error in CLOG(0)"}));
}

}  // namespace
}  // namespace tarvik
