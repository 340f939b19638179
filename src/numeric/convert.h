#pragma once
// Conversions between values, numbers and the text form that variables hold.
#include <string>
#include <string_view>

#include "runtime/value.h"
#include "numeric/rational.h"

namespace tarvik {

// "%.16g" with a three-digit exponent ("1e+016"), no trailing ".", "-0" kept.
std::string numberToText(double x);
// The VAL rule: leading spaces, "&H"/"&O"/"&B" bases, "d" exponents, longest numeric prefix.
double textToNumber(std::string_view text);
// The value of a rational result: the fraction, or the plain number when it has none.
Value rationalValue(const RationalResult& r);
// Reads the stored text of a numeric variable: rational, complex, boolean or number.
Value textToValue(std::string_view text);
// The text PRINT shows for a value: "true"/"false", "3/4", "2 + i", a number or the text.
std::string displayText(const Value& v);
// The text stored for a value: "true"/"false", "RAT:n/d", "CPLX:re,im", a number or the text.
std::string valueToText(const Value& v);
// What a value reads as when its stored text is read back as a plain number
// (textToNumber of valueToText): used by NEXT, INC/DEC and compound assignment.
double storedNumber(const Value& v);
// A number as it comes back after a trip through its 16-digit text form.
// Whole numbers below 1e15 come back unchanged without any formatting work;
// most others are rounded in integer arithmetic (sixteen_digits.cpp).
double roundTo16DigitsSlow(double x);
inline double roundTo16Digits(double x) {
  if (x > -1e15 && x < 1e15 && x == static_cast<double>(static_cast<long long>(x))) return x;
  return roundTo16DigitsSlow(x);
}
// The value a numeric variable holds after storing v (numbers rounded to 16 digits).
Value normalizeStored(Value v);

// Condition rule (IF, WHILE, DO, IIF, XOR): numbers non-zero (NaN true), text non-empty.
bool conditionTruth(const Value& v);
// Logical-operator rule (NOT, AND, OR): text counts only when it has non-space characters.
bool logicalTruth(const Value& v);

// Integers inside messages: a space before a non-negative number, "-" before a negative one.
std::string signPadded(long long n);

}  // namespace tarvik
