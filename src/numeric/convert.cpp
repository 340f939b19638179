/*
 * Converts between doubles, tagged values and the texts that are stored or shown for them.
 * numberToText and textToNumber handle plain numbers, while the value functions switch on the kind
 * and hand fractions and complex numbers to their own routines. Storage and display forms are
 * separate: textToValue reads the prefixed forms valueToText writes, not the display forms of
 * displayText. The last functions decide when a value counts as true and pad integers for
 * messages.
 */
#include "numeric/convert.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "numeric/number_text.h"
#include "numeric/complex.h"
#include "numeric/rational.h"

namespace tarvik {

namespace {

// Whole numbers below 1e15 print and round-trip exactly without formatting work.
bool isSmallWhole(double x) {
  // The range tests must come first, because casting a double that does not fit int64_t is
  // undefined; NaN fails them too. Negative zero passes, so numberToText checks its sign
  // separately.
  return x > -1e15 && x < 1e15 && x == static_cast<double>(static_cast<int64_t>(x));
}

// The C library writes at least two exponent digits; BASIC users see three.
void widenExponent(char* buf, int& len) {
  char* e = static_cast<char*>(std::memchr(buf, 'e', len));
  if (!e) return;
  char* digits = e + 2;  // after the sign
  int count = static_cast<int>(buf + len - digits);
  if (count >= 3) return;
  int pad = 3 - count;
  // For "1e+16", count is 2 and pad is 1, giving "1e+016". The count + 1 also carries along the
  // byte after the last digit, and the ranges overlap, hence memmove.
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
  // Larger than any base textToNumber uses, so its digit loop stops here.
  return 99;
}

}  // namespace

std::string numberToText(double x) {
  if (isSmallWhole(x)) {
    if (x == 0 && std::signbit(x)) return "-0";
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(x));
    return std::string(buf, res.ptr);
  }
  // The four extra bytes leave room for widenExponent to lengthen the text in place.
  char buf[kNumberTextCapacity + 4];
  int len = formatGeneral(x, 16, buf);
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
    // A bare "&" means octal, with digits starting right after it: "&17" is 15. "&H1F" is 31, and
    // "&B102" stops at the 2 and gives 2.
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
    // The signed cast makes the top bit a sign, so "&H" followed by sixteen F digits is -1.
    return static_cast<double>(static_cast<int64_t>(acc));
  }
  // Only the "0" before the x counts as a number, so "0x10" is 0.
  if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) return 0;
  // "D" is the exponent letter of double precision in older BASICs: 1d3 is 1e3.
  if (rest.find_first_of("Dd") == std::string_view::npos) return parseNumberPrefix(rest);
  std::string replaced(rest);
  for (char& c : replaced) {
    if (c == 'D') c = 'E';
    else if (c == 'd') c = 'e';
  }
  return parseNumberPrefix(replaced);
}

Value rationalValue(const RationalResult& r) {
  return r.exact ? Value::ofRational(r.fraction.num, r.fraction.den) : Value::ofNumber(r.value);
}

Value textToValue(std::string_view text) {
  if (text.empty()) return Value::ofNumber(0);
  // The first letter, upper case only, selects a parser. If that parser rejects the text, control
  // falls through to the boolean and number rules below.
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
  switch (v.kind()) {
    case ValueKind::Boolean: return v.number != 0 ? "true" : "false";
    case ValueKind::Rational: return RationalToText(Rational{v.ratNum(), v.ratDen()});
    case ValueKind::Complex: return ComplexToText(Complex{v.number, v.imag()});
    case ValueKind::Number: return numberToText(v.number);
    case ValueKind::Text: return std::string(v.text());
  }
  return "0";
}

std::string displayText(const Value& v) {
  switch (v.kind()) {
    case ValueKind::Boolean: return v.number != 0 ? "true" : "false";  // NaN counts as true
    case ValueKind::Rational: return RationalDisplay(Rational{v.ratNum(), v.ratDen()});
    case ValueKind::Complex: return ComplexDisplay(Complex{v.number, v.imag()});
    case ValueKind::Number: return numberToText(v.number);
    case ValueKind::Text: return std::string(v.text());
  }
  return std::string(v.text());
}

// Shortcut that avoids building the text. A true boolean therefore gives 0 here, although its
// number field is non-zero.
double storedNumber(const Value& v) {
  switch (v.kind()) {
    case ValueKind::Number: return v.number;
    case ValueKind::Text: return textToNumber(v.text());
    default: return 0;  // "true", "RAT:..." and "CPLX:..." do not start with a number
  }
}

Value normalizeStored(Value v) {
  switch (v.kind()) {
    // 0.1 + 0.2 is held as 0.3 after this, the same as if it had gone through its text. Fractions
    // and texts pass through unchanged.
    case ValueKind::Number: v.number = roundTo16Digits(v.number); break;
    case ValueKind::Complex: return Value::ofComplex(roundTo16Digits(v.number), roundTo16Digits(v.imag()));
    case ValueKind::Boolean: v.number = v.number != 0 ? 1 : 0; break;
    default: break;
  }
  return v;
}

bool conditionTruth(const Value& v) {
  if (v.isNumber()) return v.number != 0;  // NaN != 0 holds, so NaN is true
  // A text of one space is true here but false in logicalTruth; the text "0" is true in both.
  return !v.text().empty();
}

bool logicalTruth(const Value& v) {
  if (v.isNumber()) return v.number != 0;
  return v.text().find_first_not_of(' ') != std::string_view::npos;
}

std::string signPadded(long long n) {
  return n >= 0 ? " " + std::to_string(n) : std::to_string(n);
}

}  // namespace tarvik
