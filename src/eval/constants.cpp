/*
 * Resolves a built-in constant in two steps: findConstant turns a lower-cased name into its table
 * index, and constantValue turns that index into a number.
 */
#include "eval/constants.h"

#include <cmath>
#include <limits>

namespace tarvik {

namespace {
struct Constant {
  const char* name;
  double value;
};

const Constant kConstants[] = {
    {"pi", 3.141592653589793},
    {"tau", 6.283185307179586},
    {"euler", 2.718281828459045},
    {"epsilon", 2.220446049250313e-16},
    {"null", 0},
    {"inf", std::numeric_limits<double>::infinity()},
    // The processor's default quiet NaN has its sign bit set.
    {"nan", std::copysign(std::numeric_limits<double>::quiet_NaN(), -1.0)},
};
}  // namespace

int findConstant(std::string_view lowerName) {
  for (int i = 0; i < static_cast<int>(std::size(kConstants)); ++i)
    if (lowerName == kConstants[i].name) return i;
  return -1;
}

// The id must come from a successful findConstant, since it is used directly as the table index.
Value constantValue(int id) { return Value::ofNumber(kConstants[id].value); }

}  // namespace tarvik
