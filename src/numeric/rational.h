#pragma once
// Exact fractions of two signed 64-bit integers, kept in lowest terms.
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvik {

// Numerator and denominator lie within +-(2^63 - 1), so a sign can always
// be changed without overflow.
struct Rational {
  int64_t num = 0;
  int64_t den = 1;
};

// What an operation on fractions gives. When the exact result in lowest
// terms does not fit in 64-bit numerator and denominator, `exact` is false
// and `value` holds the quotient as a double: the caller then goes on with
// that plain number instead of a fraction that would be wrong.
struct RationalResult {
  Rational fraction;
  bool exact = true;
  double value = 0;  // the quotient; only meaningful when not exact
};

// Lowest terms, denominator >= 1, zero as 0/1. A zero denominator prints
// "Division by zero in rational number (denominator = 0)" and gives 0/1.
Rational RationalNormalize(int64_t num, int64_t den);
std::string RationalToText(Rational r);    // storage form "RAT:-3/4"
std::string RationalDisplay(Rational r);   // "-3/4", or "5" when the denominator is 1
// The fraction num/den of two numbers, each rounded to a whole number (halves
// to even); a denominator that rounds to 0 reports as RationalNormalize does.
RationalResult RationalFromParts(double num, double den);
// The same for the two parts written as text; whole numbers in digits are
// read exactly, anything else by the VAL rule.
RationalResult RationalFromTexts(std::string_view num, std::string_view den);
// Reads the storage form; false when the text is not "RAT:" followed by something with "/".
bool RationalFromText(std::string_view text, RationalResult& out);
RationalResult RationalAdd(Rational a, Rational b);
RationalResult RationalSub(Rational a, Rational b);
RationalResult RationalMul(Rational a, Rational b);
RationalResult RationalDiv(Rational a, Rational b);  // prints "Division by zero in rational arithmetic"
RationalResult RationalPow(Rational a, int64_t k);   // prints "Division by zero in negative rational power"
RationalResult RationalFromDouble(double x);         // continued fractions, denominators up to 1e9
int64_t roundHalfEvenToInt64(double x);

}  // namespace tarvik
