#pragma once
// The arithmetic of the plain operators, shared by the general evaluator and
// the compiled forms, so that both give the same bits and the same messages.
#include <cmath>
#include <cstdint>
#include <limits>

#include "parser/ast.h"

namespace tarvik {

class Interpreter;

// "/" by 0 gives 0, without a message.
inline double divide(double x, double y) { return y == 0 ? 0 : x / y; }

// Integer division and MOD work on 32-bit integers rounded half to even;
// a value outside that range becomes the "integer indefinite" INT32_MIN, as
// the processor's conversion gives.
inline int64_t roundToInt32(double x) {
  double r = std::nearbyint(x);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) return std::numeric_limits<int32_t>::min();
  return static_cast<int64_t>(r);
}

// Prints the division-by-zero message of "\" or MOD; the result is then 0.
double integerDivisionByZero(Interpreter& in, OpCode op);

// "\" (op IntDiv) or MOD on two numbers.
inline double integerDivide(Interpreter& in, OpCode op, double x, double y) {
  int64_t q = roundToInt32(y);
  if (q == 0) [[unlikely]] return integerDivisionByZero(in, op);
  int64_t p = roundToInt32(x);
  return static_cast<double>(op == OpCode::IntDiv ? p / q : p % q);
}

struct ArrayEntry;

// The offset of the element a call node reads from `array` (null when there
// is none) with `count` subscripts i and j, or -1 after printing why there
// is no such element.
int64_t elementOffset(Interpreter& in, const ExprNode& node, const ArrayEntry* array, size_t count, double i,
                      double j);

}  // namespace tarvik
