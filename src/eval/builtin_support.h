#pragma once
// How the built-in functions read their arguments: a missing argument reads
// as 0 or "", a text argument as the number 0, any other value as the text "".
// Whole numbers are taken as signed 64-bit integers, clamped so that NaN and
// huge values never reach an undefined conversion.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "eval/builtins.h"
#include "eval/evaluator.h"

namespace tarvik {

// The quiet NaN with the sign bit set, as the processor makes it for 0/0.
inline double defaultNaN() { return -std::numeric_limits<double>::quiet_NaN(); }

inline double numberArg(const BuiltinArgs& args, size_t i) {
  return args.has(i) && args.values[i].isNumber() ? args.values[i].number : 0;
}

inline std::string_view textArg(const BuiltinArgs& args, size_t i) {
  return args.has(i) ? args.values[i].text() : std::string_view();
}

// An already whole double as int64: NaN reads as 0, values beyond the range
// take the nearest end of it.
inline int64_t clampToInt64(double whole) {
  if (std::isnan(whole)) return 0;
  if (whole >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (whole <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(whole);
}

inline int64_t truncToInt64(double x) { return clampToInt64(std::trunc(x)); }
// Ties go to the even neighbour (the default rounding mode).
inline int64_t roundEvenToInt64(double x) { return clampToInt64(std::nearbyint(x)); }

// A whole-number argument: the number rounded down (floorToInt64 clamps the
// same way); 0 when missing.
inline int64_t wholeArg(const BuiltinArgs& args, size_t i) { return floorToInt64(numberArg(args, i)); }

// x rounded half away from zero to `decimals` places (to a whole number when
// decimals <= 0), as ROUND and FORMAT$ round.
inline double roundHalfAway(double x, int64_t decimals) {
  double half = x > 0 ? 0.5 : x == 0 ? 0 : -0.5;
  if (decimals <= 0) return std::trunc(x + half);
  double scale = std::pow(10.0, static_cast<double>(decimals));
  double scaled = x * scale;
  // So many decimals that the scaling overflows: there is nothing left to round.
  if (std::isinf(scale) || (std::isinf(scaled) && std::isfinite(x))) return x;
  return std::trunc(scaled + half) / scale;
}

}  // namespace tarvik
