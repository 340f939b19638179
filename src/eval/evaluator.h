#pragma once
// Computes the value of an expression tree.
#include "runtime/value.h"
#include "parser/ast.h"

namespace tarvik {

class Interpreter;

// A missing node is the number 0. Errors print a line and give a default
// result; the two type mismatches of "&" and "+" also stop the program.
Value evaluate(Interpreter& in, const ExprNode* node);
// The condition rule applied to the value.
bool evaluateCondition(Interpreter& in, const ExprNode* node);
// The number field of the value (0 for text).
double evaluateNumber(Interpreter& in, const ExprNode* node);
// floor() of the number as a 64-bit integer, clamped; NaN gives INT64_MIN,
// the processor's "integer indefinite", so it is outside every bound.
int64_t evaluateWhole(Interpreter& in, const ExprNode* node);
int64_t floorToInt64(double x);
// One binary operator applied to two values, exactly as an expression would
// (compound assignment uses it so that x op= v stores what x = x op v would).
Value applyOperator(Interpreter& in, OpCode op, const Value& a, const Value& b);

}  // namespace tarvik
