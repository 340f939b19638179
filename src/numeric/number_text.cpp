#include "numeric/number_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace tarvik {

namespace {

// Whatever payload a NaN was read with, it comes back as the one quiet NaN
// (with its sign): no C library agrees with another on "nan(...)".
double plainNan(double nan) {
  double plain = std::numeric_limits<double>::quiet_NaN();
  return std::signbit(nan) ? -plain : plain;
}

}  // namespace

namespace libc_number_text {

// The C library's conversions assume the "C" locale's decimal point, which is
// the only locale the interpreter runs in.
int formatGeneral(double x, int precision, char* out) {
  return std::snprintf(out, kNumberTextCapacity, "%.*g", precision, x);
}

int formatScientific(double x, int precision, char* out) {
  return std::snprintf(out, kNumberTextCapacity, "%.*e", precision, x);
}

double parseNumberPrefix(std::string_view text) {
  // strtod wants a terminated text.
  char small[64];
  std::string large;
  char* buf = small;
  if (text.size() >= sizeof small) {
    large.assign(text);
    buf = large.data();
  } else {
    text.copy(small, text.size());
    small[text.size()] = '\0';
  }
  double x = std::strtod(buf, nullptr);
  return std::isnan(x) ? plainNan(x) : x;
}

}  // namespace libc_number_text

#if TARVIK_FLOAT_CHARCONV
namespace charconv_number_text {

namespace {

int finish(std::to_chars_result r, char* out) {
  *r.ptr = '\0';
  return static_cast<int>(r.ptr - out);
}

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// from_chars reports a number too large and one too small for a double
// alike. Out-of-range numbers lie hundreds of powers of ten away from 1, so
// the position of the first significant digit plus the exponent tells them
// apart. `p` to `end` is the matched number without sign and "0x".
bool isTooLarge(const char* p, const char* end, bool hex) {
  auto digit = hex ? isHexDigit : isDigit;
  const int64_t digitWeight = hex ? 4 : 1;  // exponent units per digit
  while (p < end && *p == '0') ++p;
  int64_t position = 0;  // of the first significant digit, relative to the point
  while (p < end && digit(*p)) ++p, position += digitWeight;
  if (position == 0 && p < end && *p == '.') {
    for (++p; p < end && *p == '0'; ++p) position -= digitWeight;
  }
  while (p < end && (digit(*p) || *p == '.')) ++p;
  int64_t exponent = 0;
  if (p < end && (*p == 'e' || *p == 'E' || *p == 'p' || *p == 'P')) {
    ++p;
    bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    for (; p < end && isDigit(*p); ++p) {
      if (exponent < 1000000000) exponent = exponent * 10 + (*p - '0');
    }
    if (negative) exponent = -exponent;
  }
  return position + exponent > 0;
}

}  // namespace

int formatGeneral(double x, int precision, char* out) {
  return finish(std::to_chars(out, out + kNumberTextCapacity - 1, x, std::chars_format::general, precision), out);
}

int formatScientific(double x, int precision, char* out) {
  return finish(std::to_chars(out, out + kNumberTextCapacity - 1, x, std::chars_format::scientific, precision),
                out);
}

double parseNumberPrefix(std::string_view text) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end && isSpace(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // from_chars takes a minus sign of its own; a second sign is no number.
  if (p == end || *p == '+' || *p == '-') return 0;
  // "0x" counts only when hexadecimal digits follow; otherwise the number is the "0".
  bool hex = end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
             (isHexDigit(p[2]) || (p[2] == '.' && end - p > 3 && isHexDigit(p[3])));
  if (hex) p += 2;
  double x = 0;
  auto r = std::from_chars(p, end, x, hex ? std::chars_format::hex : std::chars_format::general);
  if (r.ec == std::errc::invalid_argument) return 0;
  if (r.ec == std::errc::result_out_of_range) x = isTooLarge(p, r.ptr, hex) ? HUGE_VAL : 0.0;
  if (std::isnan(x)) x = plainNan(x);
  return negative ? -x : x;
}

}  // namespace charconv_number_text
#endif

#if TARVIK_FLOAT_CHARCONV
namespace chosen = charconv_number_text;
#else
namespace chosen = libc_number_text;
#endif

int formatGeneral(double x, int precision, char* out) { return chosen::formatGeneral(x, precision, out); }
int formatScientific(double x, int precision, char* out) { return chosen::formatScientific(x, precision, out); }
double parseNumberPrefix(std::string_view text) { return chosen::parseNumberPrefix(text); }

}  // namespace tarvik
