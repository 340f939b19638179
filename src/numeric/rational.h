#pragma once
// Exact fractions of two signed 64-bit integers, kept in lowest terms.
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvik {

struct Rational {
  int64_t num = 0;
  int64_t den = 1;
};

// Lowest terms, denominator >= 1, zero as 0/1. A zero denominator prints
// "Division by zero in rational number (denominator = 0)" and gives 0/1.
Rational RationalNormalize(int64_t num, int64_t den);
std::string RationalToText(Rational r);    // storage form "RAT:-3/4"
std::string RationalDisplay(Rational r);   // "-3/4", or "5" when the denominator is 1
// Reads the storage form; false when the text is not "RAT:" followed by something with "/".
bool RationalFromText(std::string_view text, Rational& out);
Rational RationalAdd(Rational a, Rational b);
Rational RationalSub(Rational a, Rational b);
Rational RationalMul(Rational a, Rational b);
Rational RationalDiv(Rational a, Rational b);  // prints "Division by zero in rational arithmetic"
Rational RationalPow(Rational a, int64_t k);   // prints "Division by zero in negative rational power"
Rational RationalFromDouble(double x);         // continued fractions, denominators up to 1e9
int64_t roundHalfEvenToInt64(double x);

}  // namespace tarvik
