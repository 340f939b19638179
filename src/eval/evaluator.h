#pragma once
// Computes the value of an expression tree. A compiled node (see
// expression_compiler.h) goes straight to its own functions; any other node
// goes through the general evaluator.
#include "parser/ast.h"
#include "runtime/value.h"

namespace tarvik {

class Interpreter;

// The general evaluator: one node, whatever its kind, by the language's rules.
Value evaluateNode(Interpreter& in, const ExprNode& node);

// A missing node is the number 0. Errors print a line and give a default
// result; the two type mismatches of "&" and "+" also stop the program.
inline Value evaluate(Interpreter& in, const ExprNode* node) {
  if (!node) return Value();
  return node->valueFn ? node->valueFn(in, *node) : evaluateNode(in, *node);
}
// The number field of the value (0 for text).
inline double evaluateNumber(Interpreter& in, const ExprNode* node) {
  if (!node) return 0;
  return node->numberFn ? node->numberFn(in, *node) : evaluateNode(in, *node).number;
}
// The condition rule applied to the value.
bool conditionTruth(const Value& v);
inline bool evaluateCondition(Interpreter& in, const ExprNode* node) {
  if (!node) return false;
  return node->truthFn ? node->truthFn(in, *node) : conditionTruth(evaluateNode(in, *node));
}
// floor() of the number as a 64-bit integer, clamped; NaN gives INT64_MIN,
// the processor's "integer indefinite", so it is outside every bound.
int64_t floorToInt64Slow(double x);
inline int64_t floorToInt64(double x) {
  // Subscripts and counts: truncation, one down for a negative fraction
  // (NaN fails both tests).
  if (x > -9e15 && x < 9e15) {
    int64_t t = static_cast<int64_t>(x);
    return t - (static_cast<double>(t) > x);
  }
  return floorToInt64Slow(x);
}
inline int64_t evaluateWhole(Interpreter& in, const ExprNode* node) {
  return floorToInt64(evaluateNumber(in, node));
}
// One binary operator applied to two values, exactly as an expression would
// (compound assignment uses it so that x op= v stores what x = x op v would).
Value applyOperator(Interpreter& in, OpCode op, const Value& a, const Value& b);

}  // namespace tarvik
