/*
 * Converts between the evaluator's values, numbers and text in both directions. Reading tries the
 * tagged fraction and complex forms first, then the booleans, and last a lenient number parser
 * that takes the leading numeric part. Writing gives whole numbers a fast path and others 16
 * significant digits. The same 16-digit limit is applied to numbers by normalizeStored, and two
 * separate truth rules serve conditions and logical operators.
 */
#include "eval/convert.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "numeric/complex.h"
#include "numeric/rational.h"

namespace tarvik {

namespace {

// Whole numbers below 1e15 print and round-trip exactly without formatting work.
bool isSmallWhole(double x) {
  // The range tests must come first: a cast of a double outside the int64 range is undefined. NaN
  // fails them too.
  return x > -1e15 && x < 1e15 && x == static_cast<double>(static_cast<int64_t>(x));
}

// The C library writes at least two exponent digits; BASIC users see three.
void widenExponent(char* buf, int& len) {
  // Pads the exponent in place: "1e+20" has two digits after the sign, so one zero goes in and the
  // result is "1e+020".
  char* e = static_cast<char*>(std::memchr(buf, 'e', len));
  if (!e) return;
  char* digits = e + 2;  // after the sign
  int count = static_cast<int>(buf + len - digits);
  if (count >= 3) return;
  int pad = 3 - count;
  // The extra byte moves the terminating zero along with the digits.
  std::memmove(digits + pad, digits, count + 1);
  for (int i = 0; i < pad; ++i) digits[i] = '0';
  len += pad;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  // 99 is above each base in use, so a character that is no digit ends the caller's loop.
  return 99;
}

}  // namespace

std::string numberToText(double x) {
  if (isSmallWhole(x)) {
    // The integer cast below would lose the sign of a negative zero.
    if (x == 0 && std::signbit(x)) return "-0";
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(x));
    return std::string(buf, res.ptr);
  }
  char buf[48];
  // Four bytes are held back so that widenExponent has room to insert zeros.
  int len = std::snprintf(buf, sizeof buf - 4, "%.16g", x);
  widenExponent(buf, len);
  if (len > 0 && buf[len - 1] == '.') --len;
  return std::string(buf, len);
}

double textToNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string_view rest = text.substr(i);
  if (rest.empty()) return 0;
  if (rest.size() >= 2 && rest[0] == '&') {
    // Without a base letter the digits are octal and start right after the "&": "&17" gives 1 * 8
    // + 7 = 15.
    int base = 8;
    size_t start = 1;
    switch (rest[1]) {
      case 'B': case 'b': base = 2; start = 2; break;
      case 'H': case 'h': base = 16; start = 2; break;
      case 'O': case 'o': base = 8; start = 2; break;
      default: break;
    }
    uint64_t acc = 0;  // wraps on overflow, as a signed 64-bit accumulator would
    for (size_t k = start; k < rest.size(); ++k) {
      int d = digitValue(rest[k]);
      if (d >= base) break;
      acc = acc * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    }
    // Going through the signed type makes the top bit a sign: "&HFFFFFFFFFFFFFFFF" gives -1.
    return static_cast<double>(static_cast<int64_t>(acc));
  }
  // strtod would accept this as C hexadecimal, but here "0x10" counts as 0.
  if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) return 0;
  char small[64];
  std::string large;
  char* buf = small;
  // A text of 64 characters or more goes to the heap, as the terminator needs a byte too.
  if (rest.size() >= sizeof small) {
    large.resize(rest.size() + 1);
    buf = large.data();
  }
  for (size_t k = 0; k < rest.size(); ++k) {
    char c = rest[k];
    // BASIC's D exponent becomes one that strtod knows, so "1D3" reads as 1000.
    buf[k] = c == 'D' ? 'E' : c == 'd' ? 'e' : c;
  }
  buf[rest.size()] = '\0';
  // strtod stops at the first character that does not fit: "12abc" gives 12 and "abc" gives 0.
  return std::strtod(buf, nullptr);
}

Value rationalValue(const RationalResult& r) {
  return r.exact ? Value::ofRational(r.fraction.num, r.fraction.den) : Value::ofNumber(r.value);
}

Value textToValue(std::string_view text) {
  if (text.empty()) return Value::ofNumber(0);
  // A failed parse is no error here: the text goes on to the boolean and number readings below.
  if (text[0] == 'R') {
    RationalResult r;
    if (RationalFromText(text, r)) return rationalValue(r);
  } else if (text[0] == 'C') {
    Complex z;
    if (ComplexFromText(text, z)) return Value::ofComplex(z.re, z.im);
  }
  if (equalsIgnoreCase(text, "true")) return Value::ofBool(true);
  if (equalsIgnoreCase(text, "false")) return Value::ofBool(false);
  return Value::ofNumber(textToNumber(text));
}

std::string valueToText(const Value& v) {
  switch (v.kind) {
    case ValueKind::Boolean: return v.number != 0 ? "true" : "false";
    case ValueKind::Rational: return RationalToText(Rational{v.ratNum, v.ratDen});
    case ValueKind::Complex: return ComplexToText(Complex{v.number, v.imag});
    case ValueKind::Number: return numberToText(v.number);
    case ValueKind::Text: return v.text;
  }
  return "0";
}

std::string displayText(const Value& v) {
  switch (v.kind) {
    case ValueKind::Boolean: return v.number != 0 ? "true" : "false";  // NaN counts as true
    case ValueKind::Rational: return RationalDisplay(Rational{v.ratNum, v.ratDen});
    case ValueKind::Complex: return ComplexDisplay(Complex{v.number, v.imag});
    case ValueKind::Number: return numberToText(v.number);
    case ValueKind::Text: return v.text;
  }
  return v.text;
}

double storedNumber(const Value& v) {
  switch (v.kind) {
    case ValueKind::Number: return v.number;
    case ValueKind::Text: return textToNumber(v.text);
    default: return 0;  // "true", "RAT:..." and "CPLX:..." do not start with a number
  }
}

double roundTo16DigitsSlow(double x) {
  // Small whole numbers have at most 15 digits, so they need no rounding.
  if (isSmallWhole(x) || !std::isfinite(x)) return x;
  char buf[40];
  // Numbers whose shortest round-trip form has at most 16 digits survive unchanged.
  auto shortest = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
  // Scientific form always contains an "e", and counting only up to it keeps exponent digits out.
  // 0.1 + 0.2 is 3.0000000000000004e-01 with 17 digits, so it is rounded to 0.3.
  char* e = static_cast<char*>(std::memchr(buf, 'e', shortest.ptr - buf));
  int digits = 0;
  for (char* p = buf; p < e; ++p) digits += (*p >= '0' && *p <= '9');
  if (digits <= 16) return x;
  auto rounded = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 16);
  double back = 0;
  // Near the top of the range the 16-digit form can exceed the largest double;
  // reading it back then gives infinity, as it does through the stored text.
  if (std::from_chars(buf, rounded.ptr, back).ec == std::errc::result_out_of_range) {
    // from_chars leaves its target untouched when out of range, so back would still be 0 here.
    return std::copysign(HUGE_VAL, x);
  }
  return back;
}

Value normalizeStored(Value v) {
  switch (v.kind) {
    case ValueKind::Number: v.number = roundTo16Digits(v.number); break;
    case ValueKind::Complex:
      v.number = roundTo16Digits(v.number);
      v.imag = roundTo16Digits(v.imag);
      break;
    // Any nonzero number field becomes 1, NaN included.
    case ValueKind::Boolean: v.number = v.number != 0 ? 1 : 0; break;
    default: break;
  }
  return v;
}

bool conditionTruth(const Value& v) {
  if (v.isNumber()) return v.number != 0;  // NaN != 0 holds, so NaN is true
  // Only the empty text is false here, so " " is true as a condition, while logicalTruth calls it
  // false.
  return !v.text.empty();
}

bool logicalTruth(const Value& v) {
  if (v.isNumber()) return v.number != 0;
  return v.text.find_first_not_of(' ') != std::string::npos;
}

std::string signPadded(long long n) {
  // A blank takes the place of the missing minus sign: 5 gives " 5" and -5 gives "-5".
  return n >= 0 ? " " + std::to_string(n) : std::to_string(n);
}

}  // namespace tarvik
