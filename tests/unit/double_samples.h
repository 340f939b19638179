#pragma once
// Doubles that number conversions get wrong first: random bit patterns and
// values in the everyday range, exact halves at the 17th significant digit,
// subnormals, powers of ten and their neighbours, the largest finite values,
// whole numbers around 2^53 and 10^16, each also negated.
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace tarvik::testing {

// How many random samples a property test draws: `normal` unless the
// environment variable TARVIK_NUMBER_SAMPLES asks for more (or fewer).
inline size_t sampleCount(size_t normal) {
  const char* asked = std::getenv("TARVIK_NUMBER_SAMPLES");
  return asked ? std::strtoull(asked, nullptr, 10) : normal;
}

inline std::vector<double> edgeDoubles() {
  std::vector<double> out;
  auto addWithNeighbours = [&out](double x) {
    out.push_back(x);
    out.push_back(std::nextafter(x, INFINITY));
    out.push_back(std::nextafter(x, -INFINITY));
  };
  for (int k = -323; k <= 308; ++k) {
    double p = std::strtod(("1e" + std::to_string(k)).c_str(), nullptr);
    addWithNeighbours(p);
    addWithNeighbours(3 * p);
  }
  // Exact ties: odd c / 2^j has j decimals; with 17 significant digits the
  // 17th is a 5 that "%.16g" rounds to even.
  std::mt19937_64 rng(17);
  for (int i = -7; i <= 15; ++i) {
    int j = 16 - i;
    double low = std::ceil(std::ldexp(std::pow(10.0, i), j));
    double high = std::min(std::ldexp(std::pow(10.0, i + 1), j), 9007199254740992.0);
    if (high <= low) continue;
    std::uniform_int_distribution<uint64_t> pick(static_cast<uint64_t>(low), static_cast<uint64_t>(high) - 1);
    for (int n = 0; n < 1000; ++n) addWithNeighbours(std::ldexp(static_cast<double>(pick(rng) | 1), -j));
  }
  for (int64_t k = -2000; k <= 2000; ++k) {
    out.push_back(9007199254740992.0 + static_cast<double>(k));
    out.push_back(1e16 + static_cast<double>(k) * 2);
    out.push_back(1e15 + static_cast<double>(k) / 8);
  }
  // The top of the range, where the 16-digit form of the largest doubles
  // lies above DBL_MAX and reads back as infinity.
  for (double x = DBL_MAX; x > 1.7976931348623e308; x = std::nextafter(x, 0)) out.push_back(x);
  out.insert(out.end(), {0.0, DBL_MIN, DBL_TRUE_MIN, DBL_MIN - DBL_TRUE_MIN, 0.1 + 0.2, 1.0 / 3, 2.0 / 3,
                         1e-7, 9.999999999999999e-8, 1e15 + 0.5, 4503599627370495.5, 0.5, 1.5, 2.5,
                         1.7014118346046923e38, 1.7014118346046921e38, INFINITY, NAN});
  size_t n = out.size();
  for (size_t k = 0; k < n; ++k) out.push_back(-out[k]);
  return out;
}

// Half of the samples are any bit pattern (every exponent, subnormals, NaNs);
// half lie between about 1e-21 and 1e51, where most numbers are.
inline double randomDouble(std::mt19937_64& rng) {
  uint64_t bits = rng();
  if (bits & 1) return std::bit_cast<double>(bits);
  uint64_t exponent = 1023 - 70 + (bits >> 1) % 240;
  return std::bit_cast<double>((bits & 0x800fffffffffffffULL) | (exponent << 52));
}

}  // namespace tarvik::testing
