/*
 * Speeds up expressions by storing in each tree node direct functions for its value, number and
 * truth. A node's static type is worked out first, then a special function is chosen for the form
 * natural to that type, and the other two forms are derived from it. Children are compiled before
 * their parent, because the parent's choice depends on their types and functions. Nodes without a
 * special form keep calling the general evaluator, so the special functions have to give the same
 * results and messages as it does.
 */
#include "eval/expression_compiler.h"

#include <cmath>

#include "eval/arithmetic.h"
#include "eval/builtins.h"
#include "eval/constants.h"
#include "numeric/convert.h"
#include "eval/evaluator.h"
#include "runtime/interpreter.h"
#include "storage/text.h"

namespace tarvik {

namespace {

// ------------------------------------------------------------------ types

bool isNumeric(ExprType t) { return t == ExprType::Number || t == ExprType::Truth; }

// The answer is a promise about every run, since the chosen functions do not check kinds again.
// Where the kind can depend on run-time values, the answer has to be Any.
ExprType operatorType(OpCode op, ExprType a, ExprType b) {
  switch (op) {
    case OpCode::Or:
    case OpCode::Xor:
    case OpCode::And:
    case OpCode::Not:
    case OpCode::Eq:
    case OpCode::Ne:
    case OpCode::Lt:
    case OpCode::Gt:
    case OpCode::Le:
    case OpCode::Ge: return ExprType::Truth;
    // These two work on the number fields whatever the operands are, so the result is a plain
    // number even for a fraction or complex operand.
    case OpCode::IntDiv:
    case OpCode::Mod: return ExprType::Number;
    case OpCode::Add:
      // Text with a number is refused (with a message) and gives 0: left to
      // the general evaluator.
      if (isNumeric(a) && isNumeric(b)) return ExprType::Number;
      if (a == ExprType::Text && b == ExprType::Text) return ExprType::Text;
      return ExprType::Any;
    // A refused join gives the number 0, so without two known texts the result cannot be called
    // Text.
    case OpCode::Concat: return a == ExprType::Text && b == ExprType::Text ? ExprType::Text : ExprType::Any;
    case OpCode::Sub:
    case OpCode::Mul:
    case OpCode::Div:
    case OpCode::Pow:
      // Only a fraction or a complex number makes anything but a plain
      // number of these (a text counts as 0).
      return a == ExprType::Any || b == ExprType::Any ? ExprType::Any : ExprType::Number;
  }
  return ExprType::Any;
}

ExprType typeOf(const ExprNode& n, const ParsedProgram& program, const VariableFacts& facts) {
  switch (n.kind) {
    case ExprKind::Number: return ExprType::Number;
    case ExprKind::String: return ExprType::Text;
    case ExprKind::Boolean: return ExprType::Truth;
    case ExprKind::Imaginary:
    case ExprKind::Rational: return ExprType::Any;
    case ExprKind::Operator: {
      // NOT has no left operand, and operatorType ignores this placeholder for it.
      ExprType a = n.op == OpCode::Not ? ExprType::Number : expressionType(n.left.get(), program, facts);
      return operatorType(n.op, a, expressionType(n.right.get(), program, facts));
    }
    case ExprKind::Variable:
      switch (n.binding) {
        case Binding::Constant: return ExprType::Number;
        case Binding::Builtin: return builtinEntry(n.slot).result;
        case Binding::Variable:
          // A text variable, or a record (which reads as its own name).
          if (endsInDollar(n.text)) return ExprType::Text;
          // Only a slot that the facts list as a number slot may be read without looking at its
          // kind; any other stays general.
          return facts.numberSlots[n.slot] ? ExprType::Number : ExprType::Any;
        default: return ExprType::Any;
      }
    case ExprKind::Call:
      switch (n.binding) {
        case Binding::Builtin: return builtinEntry(n.slot).result;
        case Binding::UserFunction: {
          const ProcDef& proc = program.procs[n.slot];
          if (endsInDollar(proc.displayName)) return ExprType::Text;
          // A function's result is typed through the slot that holds it, by the same rule as a
          // variable.
          return facts.numberSlots[proc.resultSlot] ? ExprType::Number : ExprType::Any;
        }
        // A numeric array gives numbers, also 0 when the element does not
        // exist; a text array gives 0 then.
        case Binding::Array: return endsInDollar(n.text) ? ExprType::Any : ExprType::Number;
        default: return ExprType::Number;  // unknown: a message and 0
      }
  }
  return ExprType::Any;
}

// ------------------------------------------------------------------ conversions between the three forms

Value generalValue(Interpreter& in, const ExprNode& n) { return evaluateNode(in, n); }
// These three go through evaluateNode, which does not use the node's own function pointers, so
// they can stand in for any form without calling themselves.
double generalNumber(Interpreter& in, const ExprNode& n) { return evaluateNode(in, n).number; }
bool generalTruth(Interpreter& in, const ExprNode& n) { return conditionTruth(evaluateNode(in, n)); }

// A derived form calls the node's main form, here numberFn. The main form must never be a derived
// one as well, or the two would call each other without end.
Value valueOfNumber(Interpreter& in, const ExprNode& n) { return Value::ofNumber(n.numberFn(in, n)); }
bool truthOfNumber(Interpreter& in, const ExprNode& n) { return n.numberFn(in, n) != 0; }  // NaN is true

Value valueOfTruth(Interpreter& in, const ExprNode& n) { return Value::ofBool(n.truthFn(in, n)); }
// Truth becomes 1 or 0, the same number field that a boolean constant folds to as a condition.
double numberOfTruth(Interpreter& in, const ExprNode& n) { return n.truthFn(in, n) ? 1 : 0; }

// A text's number is 0, once it has been computed (for what computing it does).
double numberOfText(Interpreter& in, const ExprNode& n) {
  n.valueFn(in, n);
  return 0;
}
// This is the condition rule, so one space is enough to make a text true.
bool truthOfText(Interpreter& in, const ExprNode& n) { return !n.valueFn(in, n).text().empty(); }

// ------------------------------------------------------------------ operands

// Where an operand's number comes from: a literal, a number variable, or
// any other compiled node.
struct Literal {
  static double get(Interpreter&, const ExprNode& n) { return n.number; }
};
// Reads the slot directly. It is installed only on variables typed as Number, so the slot's kind
// needs no check.
struct NumberVariable {
  static double get(Interpreter& in, const ExprNode& n) { return in.vars.numberAt(n.slot); }
};
// Works for an operand of any type, because compile gives every node a numberFn; the operand must
// have been compiled first.
struct Node {
  static double get(Interpreter& in, const ExprNode& n) { return n.numberFn(in, n); }
};

// ------------------------------------------------------------------ arithmetic

struct AddOp {
  static double apply(Interpreter&, double x, double y) { return x + y; }
};
struct SubOp {
  static double apply(Interpreter&, double x, double y) { return x - y; }
};
struct MulOp {
  static double apply(Interpreter&, double x, double y) { return x * y; }
};
struct DivOp {
  static double apply(Interpreter&, double x, double y) { return divide(x, y); }
};
struct PowOp {
  static double apply(Interpreter&, double x, double y) { return std::pow(x, y); }
};
struct IntDivOp {
  // Division by zero is left to the shared integerDivide, so compiled and general evaluation treat
  // it alike.
  static double apply(Interpreter& in, double x, double y) { return integerDivide(in, OpCode::IntDiv, x, y); }
};
struct ModOp {
  static double apply(Interpreter& in, double x, double y) { return integerDivide(in, OpCode::Mod, x, y); }
};

template <class Op, class L, class R>
double arithmetic(Interpreter& in, const ExprNode& n) {
  // Two separate statements fix the order, left before right. As arguments of one call, C++ would
  // leave the order open, and operands can be calls with side effects.
  double x = L::get(in, *n.left);
  double y = R::get(in, *n.right);
  return Op::apply(in, x, y);
}

template <class Op, class L>
NumberFn arithmeticFor(const ExprNode& right) {
  // Picks the right operand's reader once the left one is fixed: for X + 1 the result is
  // arithmetic<AddOp, NumberVariable, Literal>. A named constant such as pi is a Variable node, so
  // it is read through Node.
  if (right.kind == ExprKind::Number) return arithmetic<Op, L, Literal>;
  if (right.numberFn == NumberVariable::get) return arithmetic<Op, L, NumberVariable>;
  return arithmetic<Op, L, Node>;
}

// The leaves are read in place rather than through a call.
bool isLiteral(const ExprNode& n) { return n.kind == ExprKind::Number; }
// Declared early because the templates below need it before its definition further down.
bool isNumberVariable(const ExprNode& n);

template <class Op>
NumberFn arithmeticFor(const ExprNode& left, const ExprNode& right) {
  // Settles the left operand's reader, then hands over to the one-argument overload, which settles
  // the right one.
  if (isLiteral(left)) return arithmeticFor<Op, Literal>(right);
  if (isNumberVariable(left)) return arithmeticFor<Op, NumberVariable>(right);
  return arithmeticFor<Op, Node>(right);
}

NumberFn arithmeticFn(OpCode op, const ExprNode& l, const ExprNode& r) {
  switch (op) {
    case OpCode::Add: return arithmeticFor<AddOp>(l, r);
    case OpCode::Sub: return arithmeticFor<SubOp>(l, r);
    case OpCode::Mul: return arithmeticFor<MulOp>(l, r);
    case OpCode::Div: return arithmeticFor<DivOp>(l, r);
    case OpCode::Pow: return arithmeticFor<PowOp>(l, r);
    case OpCode::IntDiv: return arithmeticFor<IntDivOp>(l, r);
    case OpCode::Mod: return arithmeticFor<ModOp>(l, r);
    default: return nullptr;
  }
}

// ------------------------------------------------------------------ comparisons and logic

struct LtOp {
  // With a NaN on either side this is false, as are the other three orderings.
  static bool test(double x, double y) { return x < y; }
};
struct GtOp {
  static bool test(double x, double y) { return x > y; }
};
struct LeOp {
  static bool test(double x, double y) { return x <= y; }
};
struct GeOp {
  static bool test(double x, double y) { return x >= y; }
};
struct EqOp {
  static bool test(double x, double y) { return x == y; }  // a NaN equals nothing
};
struct NeOp {
  // Negating the equality makes a NaN unequal to everything, itself included.
  static bool test(double x, double y) { return !(x == y); }
};

template <class Op, class L, class R>
bool comparison(Interpreter& in, const ExprNode& n) {
  // As in arithmetic, the left operand is computed before the right one.
  double x = L::get(in, *n.left);
  double y = R::get(in, *n.right);
  return Op::test(x, y);
}

template <class Op, class L>
TruthFn comparisonFor(const ExprNode& right) {
  if (isLiteral(right)) return comparison<Op, L, Literal>;
  if (isNumberVariable(right)) return comparison<Op, L, NumberVariable>;
  return comparison<Op, L, Node>;
}

template <class Op>
TruthFn comparisonFor(const ExprNode& left, const ExprNode& right) {
  if (isLiteral(left)) return comparisonFor<Op, Literal>(right);
  if (isNumberVariable(left)) return comparisonFor<Op, NumberVariable>(right);
  return comparisonFor<Op, Node>(right);
}

TruthFn numberComparisonFn(OpCode op, const ExprNode& l, const ExprNode& r) {
  switch (op) {
    case OpCode::Lt: return comparisonFor<LtOp>(l, r);
    case OpCode::Gt: return comparisonFor<GtOp>(l, r);
    case OpCode::Le: return comparisonFor<LeOp>(l, r);
    case OpCode::Ge: return comparisonFor<GeOp>(l, r);
    case OpCode::Eq: return comparisonFor<EqOp>(l, r);
    case OpCode::Ne: return comparisonFor<NeOp>(l, r);
    // The logical operators are not comparisons; truthFn deals with them before it gets here.
    default: return nullptr;
  }
}

// Two texts: equal byte for byte, or ordered as texts.
template <OpCode Op>
bool textComparison(Interpreter& in, const ExprNode& n) {
  // Both children must be of type Text, as no number is handled here. Both texts are computed in
  // full before the operator is looked at.
  Value a = n.left->valueFn(in, *n.left);
  Value b = n.right->valueFn(in, *n.right);
  if constexpr (Op == OpCode::Eq) return a.text() == b.text();
  if constexpr (Op == OpCode::Ne) return a.text() != b.text();
  // Only the sign of the result counts; the operator was fixed when the template was chosen, so no
  // switch runs here.
  int c = compareText(a.text(), b.text());
  if constexpr (Op == OpCode::Lt) return c < 0;
  if constexpr (Op == OpCode::Gt) return c > 0;
  if constexpr (Op == OpCode::Le) return c <= 0;
  return c >= 0;
}

TruthFn textComparisonFn(OpCode op) {
  switch (op) {
    case OpCode::Lt: return textComparison<OpCode::Lt>;
    case OpCode::Gt: return textComparison<OpCode::Gt>;
    case OpCode::Le: return textComparison<OpCode::Le>;
    case OpCode::Ge: return textComparison<OpCode::Ge>;
    case OpCode::Eq: return textComparison<OpCode::Eq>;
    case OpCode::Ne: return textComparison<OpCode::Ne>;
    default: return nullptr;
  }
}

// NOT, AND and OR take a number's truth as it is, a text's only when it has
// more than spaces; XOR takes the condition rule for both.
bool logicalOf(Interpreter& in, const ExprNode& n) {
  // A numeric operand can use its truthFn directly. Text needs the stricter blank rule, and an
  // operand of type Any is sorted out by logicalTruth from the computed value.
  if (isNumeric(n.type)) return n.truthFn(in, n);
  return logicalTruth(n.valueFn(in, n));
}
bool notOp(Interpreter& in, const ExprNode& n) { return !logicalOf(in, *n.right); }
bool andOp(Interpreter& in, const ExprNode& n) {
  // Both operands are computed before they are combined. Writing the calls straight into && would
  // skip the right one and its side effects when the left is false.
  bool a = logicalOf(in, *n.left);
  bool b = logicalOf(in, *n.right);
  return a && b;
}
bool orOp(Interpreter& in, const ExprNode& n) {
  // As in andOp, the right operand is computed even when the left already decides.
  bool a = logicalOf(in, *n.left);
  bool b = logicalOf(in, *n.right);
  return a || b;
}
bool xorOp(Interpreter& in, const ExprNode& n) {
  // truthFn applies the condition rule, so " " XOR 0 is true although " " OR 0 is false.
  bool a = n.left->truthFn(in, *n.left);
  bool b = n.right->truthFn(in, *n.right);
  return a != b;
}

// Joining two texts: into the left one's own bytes when nothing else holds them.
Value joinTexts(Interpreter& in, const ExprNode& n) {
  // Both texts are computed before the left one is taken, and the size is checked before it grows.
  // After takeText the value a must not be used again.
  Value a = n.left->valueFn(in, *n.left);
  Value b = n.right->valueFn(in, *n.right);
  checkTextSize(a.text().size() + b.text().size());
  SharedText t = a.takeText();
  t.append(b.text());
  return Value::ofText(std::move(t));
}

// ------------------------------------------------------------------ leaves

double literalNumber(Interpreter&, const ExprNode& n) { return n.number; }
// Reads the shared text that textFn prepared at compile time, not the node's own string.
Value literalText(Interpreter&, const ExprNode& n) { return Value::ofText(n.constantText); }
bool literalTruth(Interpreter&, const ExprNode& n) { return n.number != 0; }
// Reads the slot without the record test of the general evaluator, so textFn allows it only for
// slots known to hold plain text.
Value textVariable(Interpreter& in, const ExprNode& n) { return in.vars.raw(n.slot); }

// The test is on the function pointer, so it gives a useful answer only after the operand itself
// has been compiled.
bool isNumberVariable(const ExprNode& n) { return n.numberFn == NumberVariable::get; }

// ------------------------------------------------------------------ calls

template <class I>
double arrayElement1(Interpreter& in, const ExprNode& n) {
  // The subscript comes first because it can call a FUNCTION; the array's state is read only after
  // that.
  double i = I::get(in, *n.args[0]);
  const ArrayEntry* a = n.array;
  if (a->exists && a->dims == 1) {
    int64_t k = floorToInt64(i);
    // The position is counted from the lower bound: subscript 5 with a lower bound of 1 is element
    // 4.
    if (a->inBounds1(k)) [[likely]] return a->numbers[static_cast<size_t>(k - a->lower1)];
  }
  // A missing array, a wrong number of dimensions or a bad subscript ends up here. elementOffset
  // repeats the checks to print the right message, and its -1 becomes the value 0.
  int64_t offset = elementOffset(in, n, a, 1, i, 0);
  return offset < 0 ? 0 : a->numbers[static_cast<size_t>(offset)];
}

template <class I, class J>
double arrayElement2(Interpreter& in, const ExprNode& n) {
  // Both subscripts are computed, left to right, before the array is examined, so an error in the
  // first does not skip the second.
  double i = I::get(in, *n.args[0]);
  double j = J::get(in, *n.args[1]);
  const ArrayEntry* a = n.array;
  if (a->exists && a->dims == 2) {
    int64_t k = floorToInt64(i), l = floorToInt64(j);
    if (a->inBounds1(k) && a->inBounds2(l)) [[likely]] return a->numbers[static_cast<size_t>(a->offset(k, l))];
  }
  int64_t offset = elementOffset(in, n, a, 2, i, j);
  return offset < 0 ? 0 : a->numbers[static_cast<size_t>(offset)];
}

template <class I>
NumberFn arrayElement2For(const ExprNode& second) {
  // Only variables get their own reader for subscripts; a literal subscript goes through Node and
  // its literalNumber.
  if (isNumberVariable(second)) return arrayElement2<I, NumberVariable>;
  return arrayElement2<I, Node>;
}

NumberFn arrayElementFn(const ExprNode& n) {
  if (n.args.size() == 1) {
    // Subscripts need no type check: numberFn gives the number field, which is also what the
    // general evaluator uses, so a text counts as 0.
    if (isNumberVariable(*n.args[0])) return arrayElement1<NumberVariable>;
    return arrayElement1<Node>;
  }
  if (n.args.size() == 2) {
    if (isNumberVariable(*n.args[0])) return arrayElement2For<NumberVariable>(*n.args[1]);
    return arrayElement2For<Node>(*n.args[1]);
  }
  // With no subscripts or more than two, the general evaluator takes the call and reports the
  // wrong number of dimensions.
  return nullptr;
}

// A FUNCTION that takes and gives only numbers: its arguments, left to
// right, straight into its parameters.
double numberFunction(Interpreter& in, const ExprNode& n) {
  // The buffer is local, so a recursive call gets its own. takesNumbers has refused longer
  // argument lists at compile time, which keeps the loop within it.
  double args[kMaxNumberArguments];
  for (size_t i = 0; i < n.args.size(); ++i) args[i] = n.args[i]->numberFn(in, *n.args[i]);
  return in.calls.callWithNumbers(in, n.slot, args);
}

double unaryBuiltin(Interpreter& in, const ExprNode& n) {
  // The function pointer was stored in the node by numberFn, so no table lookup is needed at run
  // time.
  return n.unary(n.args[0]->numberFn(in, *n.args[0]));
}

// ------------------------------------------------------------------ compiling one node

struct Compiler {
  Interpreter& in;
  const ParsedProgram& program;
  const VariableFacts& facts;

  // Works from the leaves up: typeOf and the special forms look at the children, whose type and
  // numberFn must already be set.
  void compile(ExprNode* node) {
    if (!node) return;
    compile(node->left.get());
    compile(node->right.get());
    for (ExprPtr& arg : node->args) compile(arg.get());
    ExprNode& n = *node;
    n.type = typeOf(n, program, facts);
    // All three forms start out general, so a node of type Any is complete without further work.
    n.valueFn = generalValue;
    n.numberFn = generalNumber;
    n.truthFn = generalTruth;
    switch (n.type) {
      case ExprType::Number:
        // The main form of a Number node. If there is no special one, the general one is put back
        // before the derived forms come to rely on it.
        n.numberFn = numberFn(n);
        if (!n.numberFn) n.numberFn = generalNumber;
        n.valueFn = valueOfNumber;
        n.truthFn = truthOfNumber;
        break;
      case ExprType::Truth:
        n.truthFn = truthFn(n);
        if (!n.truthFn) n.truthFn = generalTruth;
        n.valueFn = valueOfTruth;
        n.numberFn = numberOfTruth;
        break;
      case ExprType::Text:
        // Text is the one type whose main form is valueFn; its number and truth are derived from
        // the computed value.
        n.valueFn = textFn(n);
        if (!n.valueFn) n.valueFn = generalValue;
        n.numberFn = numberOfText;
        n.truthFn = truthOfText;
        break;
      case ExprType::Any: break;
    }
  }

  // The special forms; nullptr leaves the node to the general evaluator.
  NumberFn numberFn(ExprNode& n) {
    switch (n.kind) {
      case ExprKind::Number: return literalNumber;
      case ExprKind::Variable:
        if (n.binding == Binding::Constant) {
          // The constant's value is stored in the node, which from then on reads like a literal.
          n.number = constantValue(n.slot).number;
          return literalNumber;
        }
        if (n.binding == Binding::Variable) return NumberVariable::get;
        return nullptr;
      case ExprKind::Operator:
        // IntDiv and MOD take operands of any type through their number fields. For the others
        // both sides must be numeric: A$ - 1 is also typed Number, but it is left to the general
        // evaluator.
        if (n.op == OpCode::IntDiv || n.op == OpCode::Mod || (isNumeric(n.left->type) && isNumeric(n.right->type)))
          return arithmeticFn(n.op, *n.left, *n.right);
        return nullptr;
      case ExprKind::Call:
        if (n.binding == Binding::Array) {
          // The node keeps this pointer, so the array's entry has to stay at the same address for
          // as long as the compiled tree is used.
          n.array = in.arrays.entry(n.slot);
          return arrayElementFn(n);
        }
        if (n.binding == Binding::UserFunction && takesNumbers(in, program.procs[n.slot], n.args.size())) {
          // Every argument must be exactly Number. A comparison passed as an argument has type
          // Truth, so that call goes through the general path.
          for (const ExprPtr& arg : n.args)
            if (arg->type != ExprType::Number) return nullptr;
          return numberFunction;
        }
        // Only builtins that offer a plain number-to-number function qualify, and only with a
        // single argument.
        if (n.binding == Binding::Builtin && n.args.size() == 1 && builtinEntry(n.slot).number) {
          n.unary = builtinEntry(n.slot).number;
          return unaryBuiltin;
        }
        return nullptr;
      default: return nullptr;
    }
  }

  TruthFn truthFn(const ExprNode& n) {
    if (n.kind == ExprKind::Boolean) return literalTruth;
    if (n.kind != ExprKind::Operator) return nullptr;
    // The logical operators come before the type tests because they accept every mix of operand
    // types.
    switch (n.op) {
      case OpCode::Not: return notOp;
      case OpCode::And: return andOp;
      case OpCode::Or: return orOp;
      case OpCode::Xor: return xorOp;
      default: break;
    }
    // A number against a text matches neither test and goes to the general evaluator, which has
    // its own rules for such pairs.
    if (isNumeric(n.left->type) && isNumeric(n.right->type)) return numberComparisonFn(n.op, *n.left, *n.right);
    if (n.left->type == ExprType::Text && n.right->type == ExprType::Text) return textComparisonFn(n.op);
    return nullptr;
  }

  ValueFn textFn(ExprNode& n) {
    switch (n.kind) {
      case ExprKind::String:
        // The shared text is made once here, so evaluating the literal does not build it again
        // from the node's string.
        n.constantText = SharedText(n.text);
        return literalText;
      case ExprKind::Variable:
        // A name ending in a dollar sign may still be a record, which reads as its own name, so
        // the slot must be known as plain text.
        if (n.binding == Binding::Variable && facts.plainTextSlots[n.slot]) return textVariable;
        return nullptr;
      case ExprKind::Operator: return joinTexts;  // "+" or "&" of two texts
      default: return nullptr;
    }
  }
};

}  // namespace

bool takesNumbers(const Interpreter& in, const ProcDef& proc, size_t argumentCount) {
  // The count must match exactly; a call with too few or too many arguments keeps the general
  // path. The upper limit protects the fixed buffer in numberFunction.
  if (argumentCount != proc.params.size() || argumentCount > kMaxNumberArguments) return false;
  // The result slot matters only for a FUNCTION; other procedures are judged by their parameters
  // alone.
  if (proc.isFunction && !in.vars.isNumberSlot(proc.resultSlot)) return false;
  for (const ProcParam& param : proc.params)
    if (!in.vars.isNumberSlot(param.name.slot)) return false;
  return true;
}

ExprType expressionType(const ExprNode* node, const ParsedProgram& program, const VariableFacts& facts) {
  // A missing node counts as Number, in line with evaluate, which gives 0 for it.
  return node ? typeOf(*node, program, facts) : ExprType::Number;
}

void compileExpression(Interpreter& in, const ParsedProgram& program, const VariableFacts& facts, ExprNode* node) {
  // The compiler object is temporary. What lasts is written into the nodes: types, function
  // pointers, folded constants and array entries.
  Compiler{in, program, facts}.compile(node);
}

}  // namespace tarvik
