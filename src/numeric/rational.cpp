#include "numeric/rational.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "runtime/messages.h"
#include "numeric/convert.h"

// Overflow: every product and sum is formed in 128 bits and reduced there.
// When the reduced fraction still does not fit in two 64-bit integers, the
// result is not exact: it carries the quotient as a double, so the script
// goes on with a plain number rather than a saturated or approximated
// fraction that would silently be wrong.

namespace tarvik {

namespace {

using Int128 = __int128;
using UInt128 = unsigned __int128;

constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();

UInt128 magnitude(Int128 x) { return x < 0 ? -static_cast<UInt128>(x) : static_cast<UInt128>(x); }

UInt128 gcd(UInt128 a, UInt128 b) {
  while (b != 0) {
    UInt128 t = a % b;
    a = b;
    b = t;
  }
  return a;
}

// gcd of two 64-bit magnitudes; 0 only when both are 0.
int64_t gcd64(int64_t a, int64_t b) {
  UInt128 g = gcd(magnitude(a), magnitude(b));
  // g divides a non-zero magnitude of at most 2^63; 2^63 itself only when both are INT64_MIN.
  return g > static_cast<UInt128>(kInt64Max) ? 1 : static_cast<int64_t>(g);
}

void emitZeroDenominator() {
  emitMessageLine("Division by zero in rational number (denominator = 0)");
}

RationalResult exactly(Rational r) { return RationalResult{r, true, 0}; }

RationalResult inexact(double value) { return RationalResult{Rational{0, 1}, false, value}; }

// Normal form of a 128-bit fraction (denominator non-zero).
RationalResult normalizeWide(Int128 num, Int128 den) {
  if (num == 0) return exactly(Rational{0, 1});
  bool negative = (num < 0) != (den < 0);
  UInt128 n = magnitude(num), d = magnitude(den);
  UInt128 g = gcd(n, d);
  n /= g;
  d /= g;
  const UInt128 limit = static_cast<UInt128>(kInt64Max);
  if (n > limit || d > limit) {
    double q = static_cast<double>(n) / static_cast<double>(d);
    return inexact(negative ? -q : q);
  }
  int64_t sn = static_cast<int64_t>(n);
  return exactly(Rational{negative ? -sn : sn, static_cast<int64_t>(d)});
}

RationalResult withZeroCheck(Int128 num, Int128 den) {
  if (den == 0) {
    emitZeroDenominator();
    return exactly(Rational{0, 1});
  }
  return normalizeWide(num, den);
}

// True when x, a whole number, fits the range of numerators and denominators.
bool fitsInt64(double x) { return std::fabs(x) < 9223372036854775808.0; }

// Repeated squaring over the bits of k, lowest bit first; false on overflow.
bool powerFits(int64_t base, uint64_t k, int64_t& out) {
  int64_t result = 1;
  while (k != 0) {
    if (k & 1) {
      if (__builtin_mul_overflow(result, base, &result)) return false;
    }
    k >>= 1;
    if (k != 0 && __builtin_mul_overflow(base, base, &base)) return false;
  }
  out = result;
  return true;
}

// Sums need positive denominators to stay within 128 bits.
Rational withPositiveDenominator(Rational r) {
  return r.den > 0 ? r : RationalNormalize(r.num, r.den);
}

std::string fractionText(Rational r) {
  return std::to_string(r.num) + "/" + std::to_string(r.den);
}

}  // namespace

Rational RationalNormalize(int64_t num, int64_t den) {
  RationalResult r = withZeroCheck(num, den);
  if (r.exact) return r.fraction;
  // Only a part of -2^63, outside the range of fractions, gets here.
  return Rational{r.value < 0 ? -kInt64Max : kInt64Max, 1};
}

std::string RationalToText(Rational r) {
  return "RAT:" + fractionText(RationalNormalize(r.num, r.den));
}

std::string RationalDisplay(Rational r) {
  Rational n = RationalNormalize(r.num, r.den);
  return n.den == 1 ? std::to_string(n.num) : fractionText(n);
}

RationalResult RationalFromParts(double num, double den) {
  num = std::nearbyint(num);  // halves to even
  den = std::nearbyint(den);
  if (den == 0) return withZeroCheck(1, 0);
  if (!fitsInt64(num) || !fitsInt64(den)) return inexact(num / den);
  return withZeroCheck(static_cast<int64_t>(num), static_cast<int64_t>(den));
}

namespace {

// A whole number written in decimal digits (after leading spaces and a
// sign), read exactly: a double holds only 15 to 17 of its up to 19 digits.
// False for any other text, or one past the 64-bit range.
bool readWholeExactly(std::string_view text, int64_t& out) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  bool negative = text[i] == '-';
  if (text[i] == '-' || text[i] == '+') ++i;
  size_t digits = 0;
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    if (__builtin_mul_overflow(value, 10, &value) || __builtin_add_overflow(value, text[i] - '0', &value))
      return false;
  }
  // A fraction or an exponent would go on: the VAL rule reads those.
  if (digits == 0 || (i < text.size() && std::string_view(".eEdD").find(text[i]) != std::string_view::npos))
    return false;
  out = negative ? -value : value;
  return true;
}

}  // namespace

RationalResult RationalFromTexts(std::string_view num, std::string_view den) {
  int64_t n = 0, d = 0;
  if (readWholeExactly(num, n) && readWholeExactly(den, d)) return withZeroCheck(n, d);
  return RationalFromParts(textToNumber(num), textToNumber(den));
}

bool RationalFromText(std::string_view text, RationalResult& out) {
  if (text.substr(0, 4) != "RAT:") return false;
  std::string_view rest = text.substr(4);
  size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return false;
  out = RationalFromTexts(rest.substr(0, slash), rest.substr(slash + 1));
  return true;
}

RationalResult RationalAdd(Rational a, Rational b) {
  a = withPositiveDenominator(a);
  b = withPositiveDenominator(b);
  int64_t g = gcd64(a.den, b.den);
  Int128 aDen = a.den / g, bDen = b.den / g;
  return withZeroCheck(Int128{a.num} * bDen + Int128{b.num} * aDen, Int128{b.den} * aDen);
}

RationalResult RationalSub(Rational a, Rational b) {
  a = withPositiveDenominator(a);
  b = withPositiveDenominator(b);
  int64_t g = gcd64(a.den, b.den);
  Int128 aDen = a.den / g, bDen = b.den / g;
  return withZeroCheck(Int128{a.num} * bDen - Int128{b.num} * aDen, Int128{b.den} * aDen);
}

RationalResult RationalMul(Rational a, Rational b) {
  Int128 an = a.num, ad = a.den, bn = b.num, bd = b.den;
  if (int64_t g = gcd64(a.num, b.den); g != 0) {
    an /= g;
    bd /= g;
  }
  if (int64_t g = gcd64(b.num, a.den); g != 0) {
    bn /= g;
    ad /= g;
  }
  return withZeroCheck(an * bn, ad * bd);
}

RationalResult RationalDiv(Rational a, Rational b) {
  if (b.num == 0) {
    emitMessageLine("Division by zero in rational arithmetic");
    return exactly(Rational{0, 1});
  }
  Int128 an = a.num, ad = a.den, bn = b.num, bd = b.den;
  if (int64_t g = gcd64(a.num, b.num); g != 0) {
    an /= g;
    bn /= g;
  }
  if (int64_t g = gcd64(b.den, a.den); g != 0) {
    bd /= g;
    ad /= g;
  }
  return withZeroCheck(an * bd, ad * bn);
}

RationalResult RationalPow(Rational a, int64_t k) {
  uint64_t exponent = k < 0 ? -static_cast<uint64_t>(k) : static_cast<uint64_t>(k);
  if (k < 0) {
    if (a.num == 0) {
      emitMessageLine("Division by zero in negative rational power");
      return exactly(Rational{0, 1});
    }
    std::swap(a.num, a.den);
  }
  Rational base = RationalNormalize(a.num, a.den);
  if (exponent == 0) return exactly(Rational{1, 1});
  int64_t num = 0, den = 0;
  if (powerFits(base.num, exponent, num) && powerFits(base.den, exponent, den)) {
    return exactly(Rational{num, den});  // powers of coprime numbers stay coprime
  }
  double quotient = static_cast<double>(base.num) / static_cast<double>(base.den);
  return inexact(std::pow(quotient, static_cast<double>(exponent)));
}

RationalResult RationalFromDouble(double x) {
  double a = std::fabs(x);
  // NaN, infinities and numbers past the 64-bit range have no fraction.
  if (!(a < 9223372036854775808.0)) return inexact(x);
  double remainder = a;
  int64_t q = static_cast<int64_t>(std::floor(a));
  int64_t p = q, r = 1;
  int64_t prevP = 1, prevR = 0;
  const double tolerance = 1e-12 * std::max(a, 1.0);
  for (int step = 0; step < 63; ++step) {
    if (!(std::fabs(a - static_cast<double>(p) / static_cast<double>(r)) > tolerance)) break;
    double fraction = remainder - static_cast<double>(q);
    if (!(fraction > 1e-15)) break;
    remainder = 1.0 / fraction;
    q = static_cast<int64_t>(std::floor(remainder));  // remainder < 1e15
    Int128 newR = Int128{q} * r + prevR;
    if (newR > 1000000000) break;
    Int128 newP = Int128{q} * p + prevP;
    if (newP > kInt64Max) break;
    prevP = p;
    prevR = r;
    p = static_cast<int64_t>(newP);
    r = static_cast<int64_t>(newR);
  }
  return exactly(RationalNormalize(x < 0 ? -p : p, r));
}

int64_t roundHalfEvenToInt64(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 9223372036854775807.0) return kInt64Max;
  if (x <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  double whole = std::floor(x);
  double diff = x - whole;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
  return static_cast<int64_t>(whole);
}

}  // namespace tarvik
