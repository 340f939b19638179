#pragma once
// The result of every evaluation: text, number, boolean, rational or complex.
#include <cstdint>
#include <string>
#include <utility>

namespace tarvik {

enum class ValueKind : uint8_t { Number, Text, Boolean, Rational, Complex };

struct Value {
  ValueKind kind = ValueKind::Number;
  double number = 0;     // the number; the real part; the rational quotient; 1 or 0
  double imag = 0;       // imaginary part of a complex value
  int64_t ratNum = 0;    // rational numerator
  int64_t ratDen = 1;    // rational denominator
  std::string text;      // text of a text value; empty for every other kind

  bool isNumber() const { return kind != ValueKind::Text; }
  bool isText() const { return kind == ValueKind::Text; }
  bool isBoolean() const { return kind == ValueKind::Boolean; }
  bool isRational() const { return kind == ValueKind::Rational; }
  bool isComplex() const { return kind == ValueKind::Complex; }

  static Value ofNumber(double x) {
    Value v;
    v.number = x;
    return v;
  }
  static Value ofText(std::string s) {
    Value v;
    v.kind = ValueKind::Text;
    v.text = std::move(s);
    return v;
  }
  static Value ofBool(bool b) {
    Value v;
    v.kind = ValueKind::Boolean;
    v.number = b ? 1 : 0;
    return v;
  }
  static Value ofComplex(double re, double im) {
    Value v;
    v.kind = ValueKind::Complex;
    v.number = re;
    v.imag = im;
    return v;
  }
  // Takes a fraction that is already in lowest terms with a positive denominator.
  static Value ofRational(int64_t num, int64_t den) {
    Value v;
    v.kind = ValueKind::Rational;
    v.ratNum = num;
    v.ratDen = den;
    v.number = static_cast<double>(num) / static_cast<double>(den);
    return v;
  }
};

}  // namespace tarvik
