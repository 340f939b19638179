// A number stored in a variable comes back as its 16-digit text reads back.
// Formatting and reading that text costs hundreds of nanoseconds per store,
// so numbers from about 1e-16 to 1e47 are rounded in integer arithmetic on
// the binary mantissa instead, with exactly the same result; the text round
// trip remains for the rest.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "numeric/convert.h"
#include "numeric/number_text.h"

namespace tarvik {

namespace {

double roundTo16DigitsByText(double x) {
  char buf[kNumberTextCapacity];
  int len = formatGeneral(x, 16, buf);
  return parseNumberPrefix(std::string_view(buf, len));
}

#ifdef __SIZEOF_INT128__
using uint128 = unsigned __int128;

constexpr uint64_t kTenTo15 = 1000000000000000ULL;
constexpr uint64_t kTenTo16 = 10000000000000000ULL;

// Powers of ten that a double holds exactly.
constexpr int kMaxExactPow10 = 22;
constexpr double kExactPow10[kMaxExactPow10 + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// 5^0 to 5^31; 5^31 < 2^72, so a 53-bit mantissa times any of them fits in 128 bits.
constexpr int kMaxPow5 = 31;
struct Pow5Table {
  uint128 value[kMaxPow5 + 1];
  constexpr Pow5Table() : value() {
    value[0] = 1;
    for (int n = 1; n <= kMaxPow5; ++n) value[n] = value[n - 1] * 5;
  }
};
constexpr Pow5Table kPow5;

// 10^n near enough for a first guess of a number's decimal exponent, which
// the digits computed afterwards confirm or correct by one.
constexpr int kGuessMin = -17, kGuessMax = 48;
struct GuessTable {
  double value[kGuessMax - kGuessMin + 1];
  constexpr GuessTable() : value() {
    double p = 1;
    for (int n = 0; n <= kGuessMax; ++n, p *= 10) value[n - kGuessMin] = p;
    for (int n = 1; n <= -kGuessMin; ++n) value[-n - kGuessMin] = 1 / kExactPow10[n];
  }
  double operator[](int n) const { return value[n - kGuessMin]; }
};
constexpr GuessTable kPow10Guess;

// q = m * 2^e / 10^k (m < 2^53) as its floor and how the rest compares
// with one half (-1 below, 0 equal, 1 above). The factor 2^k of 10^k goes
// into the shift, so that only 5^|k| multiplies or divides.
struct Quotient {
  uint128 floor = 0;
  int restVsHalf = 0;
};

inline bool quotient(uint64_t m, int e, int k, Quotient& out) {
  if (k <= 0) {
    // q = m * 5^-k / 2^(k - e)
    int shift = k - e;
    if (-k > kMaxPow5 || shift >= 128 || shift < -74) return false;
    uint128 n = static_cast<uint128>(m) * kPow5.value[-k];
    if (shift <= 0) {  // a whole number: nothing to round
      out.floor = n << -shift;
      out.restVsHalf = -1;
      return true;
    }
    uint128 half = static_cast<uint128>(1) << (shift - 1);
    uint128 rest = n & ((half << 1) - 1);
    out.floor = n >> shift;
    out.restVsHalf = (rest > half) - (rest < half);  // without branches: the digits are random
    return true;
  }
  // q = m * 2^(e - k) / 5^k
  int shift = e - k;
  if (k > kMaxPow5 || shift < 0 || shift > 74) return false;
  uint128 n = static_cast<uint128>(m) << shift;
  uint128 divisor = kPow5.value[k];
  uint128 rest = n % divisor;
  out.floor = n / divisor;
  out.restVsHalf = (2 * rest > divisor) - (2 * rest < divisor);
  return true;
}

// digits * 10^k, read as its decimal text would be: kept out of line, since
// the common case never needs it.
[[gnu::noinline]] double readDigits(uint64_t digits, int k) {
  char buf[48];
  char* end = std::to_chars(buf, buf + 24, digits).ptr;
  *end++ = 'e';
  end = std::to_chars(end, buf + sizeof buf, k).ptr;
  return parseNumberPrefix(std::string_view(buf, end - buf));
}

// The 16-digit value of a normal double x, as "%.16g" rounds it (the exact
// binary value, ties to even) and strtod reads it back (correctly rounded);
// false where the integer route does not reach.
bool roundTo16DigitsExact(double x, double& out) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);  // std::bit_cast is missing from the browser build's library
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  if (biased == 0 || biased == 0x7ff) return false;  // zero, subnormal, infinity, NaN
  const uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  const int e = biased - 1075;  // |x| = m * 2^e
  // floor(log10 |x|) is floor(log10 2^(e+52)) or one more; 78913 / 2^18 is
  // log10 2 closely enough for these exponents.
  int decimalExponent = ((e + 52) * 78913) >> 18;
  if (decimalExponent < kGuessMin || decimalExponent >= kGuessMax) return false;
  if (std::fabs(x) >= kPow10Guess[decimalExponent + 1]) ++decimalExponent;
  // Sixteen digits before the point: q = |x| / 10^k lies in [10^15, 10^16).
  int k = decimalExponent - 15;
  Quotient q;
  if (!quotient(m, e, k, q)) return false;
  if (q.floor < kTenTo15 || q.floor >= kTenTo16) {  // the guess was one off
    k += q.floor < kTenTo15 ? -1 : 1;
    if (!quotient(m, e, k, q) || q.floor < kTenTo15 || q.floor >= kTenTo16) return false;
  }
  uint64_t digits = static_cast<uint64_t>(q.floor);
  digits += (q.restVsHalf > 0) | ((q.restVsHalf == 0) & static_cast<int>(digits & 1));
  double r;
  // One correctly rounded operation on two exact doubles is exact reading;
  // above 2^53 only even numbers are exact.
  if ((digits <= (uint64_t{1} << 53) || !(digits & 1)) && k >= -kMaxExactPow10 && k <= kMaxExactPow10) {
    double d = static_cast<double>(digits);
    r = k >= 0 ? d * kExactPow10[k] : d / kExactPow10[-k];
  } else {
    r = readDigits(digits, k);
  }
  out = std::signbit(x) ? -r : r;
  return true;
}
#else
bool roundTo16DigitsExact(double, double&) { return false; }
#endif

}  // namespace

double roundTo16DigitsSlow(double x) {
  if (!std::isfinite(x)) return x;
  double rounded;
  if (roundTo16DigitsExact(x, rounded)) return rounded;
  return roundTo16DigitsByText(x);
}

}  // namespace tarvik
