#include "numeric/rational.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "devices/messages.h"
#include "eval/convert.h"

// Overflow: every product and sum is formed in 128 bits and reduced there.
// When the reduced fraction still does not fit in two 64-bit integers, the
// result is the closest fraction RationalFromDouble finds for the double
// quotient (denominators up to 1e9); quotients beyond the 64-bit range
// saturate to +-9223372036854775807/1.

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

// Normal form of a 128-bit fraction (denominator non-zero).
Rational normalizeWide(Int128 num, Int128 den) {
  if (num == 0) return Rational{0, 1};
  bool negative = (num < 0) != (den < 0);
  UInt128 n = magnitude(num), d = magnitude(den);
  UInt128 g = gcd(n, d);
  n /= g;
  d /= g;
  const UInt128 limit = static_cast<UInt128>(kInt64Max);
  if (d <= limit && (n <= limit || (negative && n == limit + 1))) {
    int64_t sn = n == limit + 1 ? std::numeric_limits<int64_t>::min() : static_cast<int64_t>(n);
    if (negative && n <= limit) sn = -sn;
    return Rational{sn, static_cast<int64_t>(d)};
  }
  double q = static_cast<double>(n) / static_cast<double>(d);
  return RationalFromDouble(negative ? -q : q);
}

Rational withZeroCheck(Int128 num, Int128 den) {
  if (den == 0) {
    emitZeroDenominator();
    return Rational{0, 1};
  }
  return normalizeWide(num, den);
}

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

Rational RationalNormalize(int64_t num, int64_t den) { return withZeroCheck(num, den); }

std::string RationalToText(Rational r) {
  return "RAT:" + fractionText(RationalNormalize(r.num, r.den));
}

std::string RationalDisplay(Rational r) {
  Rational n = RationalNormalize(r.num, r.den);
  return n.den == 1 ? std::to_string(n.num) : fractionText(n);
}

bool RationalFromText(std::string_view text, Rational& out) {
  if (text.substr(0, 4) != "RAT:") return false;
  std::string_view rest = text.substr(4);
  size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return false;
  int64_t num = roundHalfEvenToInt64(textToNumber(rest.substr(0, slash)));
  int64_t den = roundHalfEvenToInt64(textToNumber(rest.substr(slash + 1)));
  out = RationalNormalize(num, den);
  return true;
}

Rational RationalAdd(Rational a, Rational b) {
  a = withPositiveDenominator(a);
  b = withPositiveDenominator(b);
  int64_t g = gcd64(a.den, b.den);
  Int128 aDen = a.den / g, bDen = b.den / g;
  return withZeroCheck(Int128{a.num} * bDen + Int128{b.num} * aDen, Int128{b.den} * aDen);
}

Rational RationalSub(Rational a, Rational b) {
  a = withPositiveDenominator(a);
  b = withPositiveDenominator(b);
  int64_t g = gcd64(a.den, b.den);
  Int128 aDen = a.den / g, bDen = b.den / g;
  return withZeroCheck(Int128{a.num} * bDen - Int128{b.num} * aDen, Int128{b.den} * aDen);
}

Rational RationalMul(Rational a, Rational b) {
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

Rational RationalDiv(Rational a, Rational b) {
  if (b.num == 0) {
    emitMessageLine("Division by zero in rational arithmetic");
    return Rational{0, 1};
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

Rational RationalPow(Rational a, int64_t k) {
  uint64_t exponent = k < 0 ? -static_cast<uint64_t>(k) : static_cast<uint64_t>(k);
  if (k < 0) {
    if (a.num == 0) {
      emitMessageLine("Division by zero in negative rational power");
      return Rational{0, 1};
    }
    std::swap(a.num, a.den);
  }
  Rational base = RationalNormalize(a.num, a.den);
  if (exponent == 0) return Rational{1, 1};
  int64_t num = 0, den = 0;
  if (powerFits(base.num, exponent, num) && powerFits(base.den, exponent, den)) {
    return Rational{num, den};  // powers of coprime numbers stay coprime
  }
  double quotient = static_cast<double>(base.num) / static_cast<double>(base.den);
  return RationalFromDouble(std::pow(quotient, static_cast<double>(exponent)));
}

Rational RationalFromDouble(double x) {
  if (std::isnan(x)) return Rational{0, 1};
  double a = std::fabs(x);
  if (a >= 9223372036854775807.0) return Rational{x < 0 ? -kInt64Max : kInt64Max, 1};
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
  return RationalNormalize(x < 0 ? -p : p, r);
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
