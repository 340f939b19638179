/*
 * Walks an expression tree and computes its value by the language's full rules. evaluateNode picks
 * the work by node kind. An operator evaluates its operands, then tries complex or exact fraction
 * arithmetic where an operand asks for it, and otherwise works on the number fields or texts. A
 * call puts its arguments on the interpreter's shared argument stack and cuts the stack back
 * afterwards, which is what lets calls nest. Errors are reported through the interpreter, and a
 * default result is handed back to the caller.
 */
#include "eval/evaluator.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "eval/arithmetic.h"
#include "eval/builtins.h"
#include "eval/constants.h"
#include "numeric/convert.h"
#include "runtime/interpreter.h"
#include "numeric/complex.h"
#include "numeric/rational.h"
#include "storage/text.h"

namespace tarvik {

int64_t floorToInt64Slow(double x) {
  // NaN becomes the processor's "integer indefinite", which no bound contains.
  if (std::isnan(x)) return std::numeric_limits<int64_t>::min();
  double f = std::floor(x);
  // The limit is 2^63, the first double above the int64 range. Values at or beyond it are clamped
  // because casting them is undefined.
  if (f >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (f <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(f);
}

double integerDivisionByZero(Interpreter& in, OpCode op) {
  // The 0 returned below stands in as the result of the failed operation.
  in.errorMessage(op == OpCode::IntDiv ? "Division by zero in \\" : "Division by zero in MOD");
  return 0;
}

// Checks existence, then the number of subscripts, then the bounds, and returns the element's
// position or -1 after a message. Callers must test for a negative result before they index. The
// array may be null, and j matters only with two dimensions.
int64_t elementOffset(Interpreter& in, const ExprNode& node, const ArrayEntry* array, size_t count, double i,
                      double j) {
  if (!array || !array->exists) {
    in.errorMessage("Unknown function or array: " + node.text);
    return -1;
  }
  if (count == 0 || static_cast<int64_t>(count) != array->dims) {
    in.errorMessage("Wrong number of dimensions for array: " + node.text);
    return -1;
  }
  // Subscripts are floored, not cut toward zero: 2.7 becomes 2 and -0.5 becomes -1.
  int64_t first = floorToInt64(i);
  if (array->dims == 2) {
    int64_t second = floorToInt64(j);
    if (array->inBounds1(first) && array->inBounds2(second)) return array->offset(first, second);
  } else if (array->inBounds1(first)) {
    return array->offset(first);
  }
  in.errorMessage("Subscript out of range: " + node.text);
  return -1;
}

namespace {

Value typeMismatch(Interpreter& in, const char* message) {
  // Unlike errorMessage elsewhere in this code, this report also stops the program; the 0 only
  // gives the callers something to return.
  in.runtimeError(message);
  return Value::ofNumber(0);
}

bool textEqual(const Value& a, const Value& b) { return a.text() == b.text(); }

Value joined(const Value& a, const Value& b) {
  // The size is checked before the left text is copied and extended, so a refused join costs no
  // copy.
  checkTextSize(a.text().size() + b.text().size());
  SharedText t = a.sharedText();
  t.append(b.text());
  return Value::ofText(std::move(t));
}

// <, >, <= or >= on two numbers (false when either is NaN).
template <typename T>
bool ordered(OpCode op, T x, T y) {
  switch (op) {
    case OpCode::Lt: return x < y;
    case OpCode::Gt: return x > y;
    case OpCode::Le: return x <= y;
    default: return x >= y;
  }
}

// The plain operators, on the number fields (text counts as 0) or texts.
Value plainOperator(Interpreter& in, OpCode op, const Value& a, const Value& b) {
  double x = a.number, y = b.number;
  switch (op) {
    // Concat takes two texts only, while Add below also accepts two numbers; a mix is refused by
    // both.
    case OpCode::Concat:
      if (a.isNumber() || b.isNumber())
        return typeMismatch(in, "Type mismatch: '&' operator requires string operands");
      return joined(a, b);
    case OpCode::Add:
      if (a.isNumber() && b.isNumber()) return Value::ofNumber(x + y);
      if (a.isNumber() || b.isNumber())
        return typeMismatch(in, "Type mismatch: cannot mix number and string with '+'");
      return joined(a, b);
    case OpCode::Sub: return Value::ofNumber(x - y);
    case OpCode::Mul: return Value::ofNumber(x * y);
    case OpCode::Div: return Value::ofNumber(divide(x, y));
    case OpCode::Pow: return Value::ofNumber(std::pow(x, y));
    case OpCode::IntDiv:
    case OpCode::Mod: return Value::ofNumber(integerDivide(in, op, x, y));
    case OpCode::Lt:
    case OpCode::Gt:
    case OpCode::Le:
    case OpCode::Ge:
      // Two texts are ordered as texts; a text against a number counts as 0.
      if (a.isText() && b.isText()) return Value::ofBool(ordered(op, compareText(a.text(), b.text()), 0));
      return Value::ofBool(ordered(op, x, y));
    case OpCode::Eq:
      if (a.isNumber() && b.isNumber()) return Value::ofBool(x == y);
      // With one text and one number, equality goes by text(), while the ordering operators above
      // go by the number fields.
      return Value::ofBool(textEqual(a, b));
    case OpCode::Ne:
      if (a.isNumber() && b.isNumber()) return Value::ofBool(!(x == y));
      return Value::ofBool(!textEqual(a, b));
    // Both operands were computed before this point, so the C++ short circuit skips only the truth
    // test, not the operand's side effects.
    case OpCode::And: return Value::ofBool(logicalTruth(a) && logicalTruth(b));
    case OpCode::Or: return Value::ofBool(logicalTruth(a) || logicalTruth(b));
    // XOR uses the condition rule, so a text of spaces counts as true here but as false for AND
    // and OR.
    case OpCode::Xor: return Value::ofBool(conditionTruth(a) != conditionTruth(b));
    case OpCode::Not: break;
  }
  return Value::ofNumber(0);
}

// A plain number too large for a fraction (or NaN) gives no exact fraction.
RationalResult asFraction(const Value& v) {
  if (v.isRational()) return RationalResult{Rational{v.ratNum(), v.ratDen()}, true, 0};
  if (v.number == 0) return RationalResult{};
  return RationalFromDouble(v.number);
}

// Rational operands (neither complex): exact arithmetic where it is defined.
// Where an operand or the result has no exact fraction, the plain operator
// on the numbers decides instead.
bool rationalOperator(OpCode op, const Value& a, const Value& b, Value& out) {
  // Returns false with out untouched when the plain operator has to decide. A plain number beside
  // a fraction is converted first, so 1/2 + 0.25 can stay exact.
  RationalResult fa = asFraction(a), fb = asFraction(b);
  if (!fa.exact || !fb.exact) return false;
  Rational x = fa.fraction, y = fb.fraction;
  switch (op) {
    case OpCode::Add: out = rationalValue(RationalAdd(x, y)); return true;
    case OpCode::Sub: out = rationalValue(RationalSub(x, y)); return true;
    case OpCode::Mul: out = rationalValue(RationalMul(x, y)); return true;
    case OpCode::Div: out = rationalValue(RationalDiv(x, y)); return true;
    case OpCode::Pow: {
      // A fractional or huge exponent: a plain pow() then.
      if (b.number != std::trunc(b.number) || !(std::fabs(b.number) < 9223372036854775808.0)) return false;
      // The test above keeps the exponent whole and within the int64 range, which this cast needs.
      int64_t k = static_cast<int64_t>(b.number);
      // A zero exponent gives 1/1 for every base, 0 included, without asking RationalPow.
      out = k == 0 ? Value::ofRational(1, 1) : rationalValue(RationalPow(x, k));
      return true;
    }
    // This compares the parts, not the quotients: 1/2 and 2/4 would count as different, so both
    // fractions must be in lowest terms.
    case OpCode::Eq: out = Value::ofBool(x.num == y.num && x.den == y.den); return true;
    case OpCode::Ne: out = Value::ofBool(!(x.num == y.num && x.den == y.den)); return true;
    case OpCode::Lt:
    case OpCode::Gt:
    case OpCode::Le:
    case OpCode::Ge: {
      // Cross products of two 63-bit parts are exact in 128 bits.
      __int128 l = static_cast<__int128>(x.num) * y.den;
      // For 1/3 < 1/2 the products are 1 * 2 = 2 and 1 * 3 = 3, so it holds. The direction is
      // right only while denominators are positive.
      __int128 r = static_cast<__int128>(y.num) * x.den;
      bool result = op == OpCode::Lt ? l < r : op == OpCode::Gt ? l > r : op == OpCode::Le ? l <= r : l >= r;
      out = Value::ofBool(result);
      return true;
    }
    default: return false;
  }
}

bool complexOperator(OpCode op, const Value& a, const Value& b, Value& out) {
  Complex x{a.number, a.imag()};
  Complex y{b.number, b.imag()};
  Complex r;
  switch (op) {
    case OpCode::Add: r = ComplexAdd(x, y); break;
    case OpCode::Sub: r = ComplexSub(x, y); break;
    case OpCode::Mul: r = ComplexMul(x, y); break;
    case OpCode::Div: r = ComplexDiv(x, y); break;
    case OpCode::Pow: r = ComplexPow(x, y); break;
    case OpCode::Eq:
    case OpCode::Ne: {
      // The tolerance is absolute and applies to each part, so 1e-13 and 2e-13 are equal. Two
      // equal infinities are not: their difference is NaN, which fails the test.
      bool equal = std::fabs(x.re - y.re) < 1e-12 && std::fabs(x.im - y.im) < 1e-12;
      out = Value::ofBool(op == OpCode::Eq ? equal : !equal);
      return true;
    }
    // Ordering, integer division, MOD and the logical operators have no complex form; the caller
    // then uses the real parts.
    default: return false;
  }
  out = Value::ofComplex(r.re, r.im);
  return true;
}

Value evaluateOperator(Interpreter& in, const ExprNode& node) {
  // NOT has its operand on the right, so it must be handled before the left side is evaluated.
  if (node.op == OpCode::Not) return Value::ofBool(!logicalTruth(evaluate(in, node.right.get())));
  // Both sides are evaluated, left first, whatever the operator. AND and OR therefore always run
  // the right side's calls.
  Value a = evaluate(in, node.left.get());
  Value b = evaluate(in, node.right.get());
  const OpCode op = node.op;
  // Plain numbers: the common case goes straight to the arithmetic.
  if (a.isPlainNumber() && b.isPlainNumber()) {
    double x = a.number, y = b.number;
    switch (op) {
      case OpCode::Add: return Value::ofNumber(x + y);
      case OpCode::Sub: return Value::ofNumber(x - y);
      case OpCode::Mul: return Value::ofNumber(x * y);
      case OpCode::Div: return Value::ofNumber(divide(x, y));
      case OpCode::Lt: return Value::ofBool(x < y);
      case OpCode::Gt: return Value::ofBool(x > y);
      case OpCode::Le: return Value::ofBool(x <= y);
      case OpCode::Ge: return Value::ofBool(x >= y);
      case OpCode::Eq: return Value::ofBool(x == y);
      case OpCode::Ne: return Value::ofBool(!(x == y));
      default: return plainOperator(in, op, a, b);
    }
  }
  // Joining two texts appends to the left operand's own buffer.
  if (a.isText() && b.isText() && (op == OpCode::Concat || op == OpCode::Add)) {
    checkTextSize(a.text().size() + b.text().size());
    // The local value a gives up its text here and must not be read afterwards.
    SharedText t = a.takeText();
    t.append(b.text());
    return Value::ofText(std::move(t));
  }
  return applyOperator(in, op, a, b);
}

Value arrayElement(Interpreter& in, const ExprNode& node, std::span<const Value> args) {
  const ArrayEntry* array = in.arrays.find(node.slot);
  // A missing subscript is passed as 0; elementOffset sees the real count and reports the
  // mismatch.
  double i = args.size() > 0 ? args[0].number : 0, j = args.size() > 1 ? args[1].number : 0;
  int64_t offset = elementOffset(in, node, array, args.size(), i, j);
  // This return also covers a null array, so the lines below may dereference it. The default is
  // the number 0 even for a text array.
  if (offset < 0) return Value::ofNumber(0);
  if (array->isString) return Value::ofText(array->texts[offset]);
  return Value::ofNumber(array->numbers[offset]);
}

Value evaluateCall(Interpreter& in, const ExprNode& node) {
  // Every argument is evaluated exactly once, left to right, onto the
  // interpreter's argument stack.
  const size_t base = in.argStack.size();
  for (const ExprPtr& arg : node.args) {
    Value v = evaluate(in, arg.get());
    // The value is finished before it is pushed, because evaluating it may use the same stack. In
    // F(1, G(2)) the stack holds 1, G adds 2 and removes it, and then G's result lands right after
    // the 1.
    in.argStack.push_back(std::move(v));
  }
  // The span is taken only after the last push, since a push may move the stack's storage.
  std::span<Value> args(in.argStack.data() + base, node.args.size());
  Value result;
  switch (node.binding) {
    case Binding::Builtin: {
      BuiltinArgs call{node, args};
      result = builtinFunction(node.slot)(in, call);
      break;
    }
    case Binding::UserFunction: result = in.calls.call(in, node.slot, args); break;
    case Binding::Array: result = arrayElement(in, node, args); break;
    default: in.errorMessage("Unknown function or array: " + node.text); break;
  }
  // Every branch comes through here, the unknown name too, so the stack is back at its old size
  // for the enclosing call.
  in.argStack.resize(base);
  return result;
}

Value evaluateVariable(Interpreter& in, const ExprNode& node) {
  switch (node.binding) {
    case Binding::Variable: {
      // A record variable evaluates to its own name.
      if (!in.vars.typeName(node.slot).empty()) return Value::ofText(node.text);
      return in.vars.read(node.slot);
    }
    case Binding::Constant: return constantValue(node.slot);
    case Binding::Builtin: {
      // DATE$, TIME$, TIMER and RND also work without parentheses.
      BuiltinArgs call{node, std::span<Value>()};
      return builtinFunction(node.slot)(in, call);
    }
    // A name with no usable binding reads as 0, without a message.
    default: return Value::ofNumber(0);
  }
}

}  // namespace

Value applyOperator(Interpreter& in, OpCode op, const Value& a, const Value& b) {
  // Plain numbers: the common case goes straight to the arithmetic.
  if (a.isPlainNumber() && b.isPlainNumber()) return plainOperator(in, op, a, b);
  // A text with a non-text operand is a type mismatch before any exact arithmetic.
  if (op == OpCode::Concat || (op == OpCode::Add && a.isNumber() != b.isNumber()))
    return plainOperator(in, op, a, b);
  Value result;
  // Complex is tested first, so a fraction beside a complex number is handled as complex. Either
  // path may decline, and the plain operator then takes over.
  if (a.isComplex() || b.isComplex()) {
    if (complexOperator(op, a, b, result)) return result;
  } else if (a.isRational() || b.isRational()) {
    if (rationalOperator(op, a, b, result)) return result;
  }
  return plainOperator(in, op, a, b);
}

Value evaluateNode(Interpreter& in, const ExprNode& node) {
  switch (node.kind) {
    case ExprKind::Number: return Value::ofNumber(node.number);
    case ExprKind::String: return Value::ofText(node.text);
    case ExprKind::Variable: return evaluateVariable(in, node);
    case ExprKind::Operator: return evaluateOperator(in, node);
    case ExprKind::Call: return evaluateCall(in, node);
    case ExprKind::Boolean: return Value::ofBool(node.number != 0);
    // An imaginary literal has a real part of 0: the literal 3 gives 0 + 3i.
    case ExprKind::Imaginary: return Value::ofComplex(0, node.number);
    case ExprKind::Rational: return Value::ofRational(node.ratNum, node.ratDen);
  }
  return Value::ofNumber(0);
}

}  // namespace tarvik
