// Assignment with "=" and the compound operators, records, INC/DEC,
// LEFT$/MID$/RIGHT$ on the left of "=", and SWAP.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "eval/arithmetic.h"
#include "numeric/convert.h"
#include "eval/evaluator.h"
#include "exec/handlers.h"
#include "runtime/interpreter.h"
#include "storage/text.h"

namespace tarvik {

namespace {

// Computes a value first, then finds the target and stores into in.vars or in.arrays. Store
// helpers hand back an error line instead of reporting it, so that completeAssign can drop it when
// the body has already stopped; true from a handler means the body must be left. execAssign is the
// general path: record copy, then append in place, then plain or compound store. Handlers taking a
// Stmt are the compiled forms, which call the function bound to the value expression and rely on
// having been chosen for a fitting statement.
bool fail(Interpreter& in, const std::string& line) {
  in.runtimeError(line);
  return true;
}

// ---------------------------------------------------------------- plain store

// The element an indexed target names; the indices are evaluated here, after
// the value. The store helpers answer the runtime error's line ("" when
// stored), so a statement whose expression has already stopped the body can
// complete its store without reporting a second error.
std::string locateElement(Interpreter& in, const AssignStmt& s, ArrayEntry*& array, int64_t& offset) {
  const std::string& name = s.target.name;
  array = in.arrays.find(s.target.arrayId);
  if (!array) return "Subscripted variable not dimensioned: " + name;
  // The number of written indices is compared before they are evaluated, so a wrong count runs no
  // index expression. The same test follows again below, because the array may have been
  // re-created with other dimensions.
  int64_t written = s.index2 ? 2 : 1;
  if (written != array->dims) return "Wrong number of dimensions for array: " + name;
  int64_t i = evaluateWhole(in, s.index1.get());
  int64_t j = s.index2 ? evaluateWhole(in, s.index2.get()) : 0;
  // The index expressions may have run a FUNCTION that changed the array.
  array = in.arrays.find(s.target.arrayId);
  if (!array) return "Subscripted variable not dimensioned: " + name;
  if (array->dims != written) return "Wrong number of dimensions for array: " + name;
  bool inside = array->inBounds1(i) && (written == 1 || array->inBounds2(j));
  if (!inside) return "Subscript out of range: " + name;
  offset = written == 2 ? array->offset(i, j) : array->offset(i);
  return {};
}

// The kind of the array itself decides, not its name. Each array fills only one of its two
// vectors, so writing without this test would index the wrong one.
std::string storeElement(Interpreter& in, const AssignStmt& s, const Value& value) {
  ArrayEntry* array;
  int64_t offset;
  std::string error = locateElement(in, s, array, offset);
  if (!error.empty()) return error;
  if (array->isString != value.isText()) return "Type mismatch: " + s.target.name;
  if (array->isString)
    array->texts[offset] = value.sharedText();
  else
    array->numbers[offset] = value.number;
  return {};
}

// Both mismatches are caught before the value is moved into the slot, so a refused assignment
// leaves the variable as it was.
std::string storeScalar(Interpreter& in, int32_t slot, const std::string& name, Value value) {
  if (in.vars.isString(slot)) {
    if (value.isNumber()) return "Type mismatch: cannot assign number to string variable " + name;
  } else if (value.isText()) {
    return "Type mismatch: cannot assign string to numeric variable " + name;
  }
  in.vars.store(slot, std::move(value));
  return {};
}

std::string plainStore(Interpreter& in, const AssignStmt& s, Value value) {
  if (s.index1) return storeElement(in, s, value);
  return storeScalar(in, s.target.slot, s.target.name, std::move(value));
}

// ---------------------------------------------------------------- records

const TypeDef* findType(Interpreter& in, const std::string& typeName) {
  // Gives nullptr both when no program is loaded and when the name is unknown, so the caller needs
  // a single test.
  int index = in.program ? in.program->findType(typeName) : -1;
  return index < 0 ? nullptr : &in.program->types[index];
}

// A record has no storage of its own: each field is a variable named "record.field". Assigning q
// to p therefore copies the slot of "q.x" to that of "p.x" for each field x of the type.
bool assignRecord(Interpreter& in, const AssignStmt& s, std::string targetType) {
  const ExprNode* source = s.value.get();
  if (!source || source->kind != ExprKind::Variable)
    return fail(in, "Runtime error: Expected variable of type " + targetType + " in assignment");
  // A source that is not bound to a variable gets the empty type name. It cannot equal targetType,
  // which execAssign passes only when it is not empty, so it ends in the mismatch error.
  std::string sourceType = source->binding == Binding::Variable ? in.vars.typeName(source->slot) : "";
  if (sourceType != targetType)
    return fail(in, "Runtime error: Type mismatch in struct assignment (" + targetType + " vs " +
                        sourceType + ")");
  const TypeDef* type = findType(in, targetType);
  if (!type) return false;
  for (const TypeField& field : type->fields) {
    int32_t from = in.vars.slotFor(source->text + "." + field.name);
    int32_t to = in.vars.slotFor(s.target.name + "." + field.name);
    in.vars.store(to, in.vars.raw(from));
  }
  return false;
}

// ---------------------------------------------------------------- compound

OpCode compoundOpCode(const std::string& op) {
  // The first character is enough to tell the operators apart. Whatever is not listed counts as a
  // join, which is how "&=" arrives at Concat.
  switch (op[0]) {
    case '+': return OpCode::Add;
    case '-': return OpCode::Sub;
    case '*': return OpCode::Mul;
    case '/': return OpCode::Div;
    case '\\': return OpCode::IntDiv;
    case '^': return OpCode::Pow;
    default: return OpCode::Concat;
  }
}

std::string compoundMismatch(const AssignStmt& s) {
  return "Type mismatch in " + s.compoundOp + ": " + s.target.name;
}

// The new value of a numeric compound assignment: what "x = x op v" gives.
// Integer division by a divisor that rounds to 0 gives 0 without a message.
Value numericResult(Interpreter& in, OpCode op, const Value& current, const Value& value) {
  // nearbyint rounds halves to even in the default rounding mode, so a divisor of 0.5 rounds to 0
  // and gives 0 here, while 1.5 rounds to 2 and goes on to applyOperator.
  if (op == OpCode::IntDiv && std::nearbyint(value.number) == 0) return Value::ofNumber(0);
  return applyOperator(in, op, current, value);
}

// The part shared by variables and elements: `current` is the target's
// value, `isStringTarget` the kind its name gives it. The error line, or "".
std::string compoundResult(Interpreter& in, const AssignStmt& s, bool isStringTarget,
                           const Value& current, const Value& value, Value& result) {
  OpCode op = compoundOpCode(s.compoundOp);
  // "+=" on a text target is a join, and a join needs text on both sides: a$ += 5 and n &= "x" are
  // both mismatches.
  if (op == OpCode::Concat || (op == OpCode::Add && isStringTarget)) {
    if (!isStringTarget || value.isNumber()) return compoundMismatch(s);
    // The joined length is checked before the text is built, so an oversized result is never
    // allocated.
    checkTextSize(current.text().size() + value.text().size());
    SharedText joined = current.sharedText();
    joined.append(value.text());
    result = Value::ofText(std::move(joined));
    return {};
  }
  if (isStringTarget || value.isText()) return compoundMismatch(s);
  result = numericResult(in, op, current, value);
  return {};
}

std::string compoundScalar(Interpreter& in, const AssignStmt& s, const Value& value) {
  int32_t slot = s.target.slot;
  OpCode op = compoundOpCode(s.compoundOp);
  // Shortcut for text joined to a text variable: it grows in its slot with no copy read out. Other
  // pairings, such as a$ += 5, fall through to compoundResult, which words the error.
  if ((op == OpCode::Concat || op == OpCode::Add) && in.vars.isString(slot) && value.isText()) {
    checkTextSize(in.vars.raw(slot).text().size() + value.text().size());
    in.vars.appendText(slot, value.text());
    return {};
  }
  Value result;
  std::string error = compoundResult(in, s, in.vars.isString(slot), in.vars.read(slot), value, result);
  if (!error.empty()) return error;
  return storeScalar(in, slot, s.target.name, std::move(result));
}

// Reads the element, computes with compoundResult and writes through storeElement. The value was
// evaluated by the caller, so it comes before the index expressions.
std::string compoundElement(Interpreter& in, const AssignStmt& s, const Value& value) {
  const std::string& name = s.target.name;
  ArrayEntry* array = in.arrays.find(s.target.arrayId);
  if (!array) return "Array not dimensioned: " + name;
  int64_t i = evaluateWhole(in, s.index1.get());
  int64_t j = array->lower2;
  if (array->dims == 2 && s.index2) j = evaluateWhole(in, s.index2.get());
  // Evaluating the indices may have erased or re-created the array, so the bounds are tested on
  // the entry found now.
  array = in.arrays.find(s.target.arrayId);
  if (!array) return "Array not dimensioned: " + name;
  bool inside = array->inBounds1(i) && (array->dims == 1 || array->inBounds2(j));
  if (!inside) return "Subscript out of range: " + name;
  int64_t offset = array->dims == 2 ? array->offset(i, j) : array->offset(i);
  bool isStringTarget = in.vars.isString(s.target.slot);
  OpCode op = compoundOpCode(s.compoundOp);
  // This must stay the same test as in compoundResult: it decides whether `current` is built as a
  // text or as a number, and compoundResult then reads it that way.
  bool concatenates = op == OpCode::Concat || (op == OpCode::Add && isStringTarget);
  Value current;
  if (array->isString)
    current = concatenates ? Value::ofText(array->texts[offset]) : Value::ofNumber(textToNumber(array->texts[offset]));
  else
    current = Value::ofNumber(array->numbers[offset]);
  Value result;
  std::string error = compoundResult(in, s, isStringTarget, current, value, result);
  if (!error.empty()) return error;
  // Stored as "a(i) = result" would be: the index expressions run once more.
  return storeElement(in, s, result);
}

// ---------------------------------------------------------------- INC/DEC, MID$

// A one- or two-index element for INC/DEC: the second index counts only for
// a two-dimensional array; -1 when out of range.
int64_t incDecOffset(Interpreter& in, const IncDecStmt& s, const ArrayEntry& array) {
  int64_t i = evaluateWhole(in, s.index1.get());
  int64_t j = array.lower2;
  if (array.dims == 2 && s.index2) j = evaluateWhole(in, s.index2.get());
  // -1 cannot be a real offset, so execIncDec can tell a failed lookup by its sign.
  if (!array.inBounds1(i) || (array.dims == 2 && !array.inBounds2(j))) return -1;
  return array.dims == 2 ? array.offset(i, j) : array.offset(i);
}

// Overwrites in place and never changes the length: the count is the smallest of n and the two
// lengths. "hello" with n = 3 and "XY" gives k = 2 and "XYllo".
void replaceLeft(std::string& t, int64_t n, std::string_view r) {
  if (n < 1 || t.empty()) return;
  size_t k = std::min({static_cast<size_t>(n), t.size(), r.size()});
  t.replace(0, k, r, 0, k);
}

// The count is limited as in replaceLeft, but the characters land at the end and are taken from
// the start of r: "hello" with n = 3 and "XYZW" gives "heXYZ", and with "XY" it gives "helXY".
void replaceRight(std::string& t, int64_t n, std::string_view r) {
  if (n < 1 || t.empty()) return;
  size_t k = std::min({static_cast<size_t>(n), t.size(), r.size()});
  t.replace(t.size() - k, k, r, 0, k);
}

// n is a 1-based position. For "hello", n = 4 and "XYZ", start is 3 and only two characters are
// left, so the result is "helXY"; a length of 1 makes it "helXo". The early returns also keep
// negative numbers away from the casts to size_t.
void replaceMiddle(std::string& t, int64_t n, bool hasLength, int64_t length, std::string_view r) {
  if (n < 1 || n > static_cast<int64_t>(t.size()) || r.empty()) return;
  if (hasLength && length < 1) return;
  size_t start = static_cast<size_t>(n - 1);
  size_t count = std::min(r.size(), t.size() - start);
  if (hasLength) count = std::min(count, static_cast<size_t>(length));
  t.replace(start, count, r, 0, count);
}

// ---------------------------------------------------------------- SWAP

struct SwapSide {
  // Both references point into the SwapStmt, so a side must not outlive the statement. An empty
  // index means the name was written without one, and isText comes from the name, not from any
  // array.
  const NameRef& ref;
  const ExprPtr& index;
  bool isText;
};

// The element a SWAP side names; nullptr after reporting an error.
ArrayEntry* swapElement(Interpreter& in, const SwapSide& side, int64_t& offset) {
  ArrayEntry* array = in.arrays.find(side.ref.arrayId);
  int64_t i = evaluateWhole(in, side.index.get());
  // The index expression may have changed the array store, so the entry used for the bounds and
  // the offset is the one found after it ran.
  array = in.arrays.find(side.ref.arrayId);
  if (!array || !array->inBounds1(i)) {
    in.runtimeError("Subscript out of range in SWAP: " + side.ref.name);
    return nullptr;
  }
  offset = array->offset(i);
  return array;
}

// Bounds and contents change places while both entries stay where they are, so array ids remain
// valid. isString is not exchanged: the caller must have checked that it is equal. Swapping the
// vectors copies no elements.
void swapWholeArrays(ArrayEntry& a, ArrayEntry& b) {
  std::swap(a.dims, b.dims);
  std::swap(a.lower1, b.lower1);
  std::swap(a.upper1, b.upper1);
  std::swap(a.lower2, b.lower2);
  std::swap(a.upper2, b.upper2);
  a.numbers.swap(b.numbers);
  a.texts.swap(b.texts);
}

// s$ = s$ + e and s$ = s$ & e: the text grows in place instead of being
// copied, unless e itself gave s$ another text or the text is shared.
const ExprNode* appendedToItself(const AssignStmt& s) {
  const ExprNode* v = s.value.get();
  if (s.index1 || !s.compoundOp.empty() || !v || v->kind != ExprKind::Operator) return nullptr;
  if (v->op != OpCode::Add && v->op != OpCode::Concat) return nullptr;
  const ExprNode* left = v->left.get();
  if (!left || left->kind != ExprKind::Variable || left->binding != Binding::Variable) return nullptr;
  // Only the direct left operand counts. In (s$ + a$) + b$ the left side is itself an operator, so
  // the answer is nullptr. A numeric n = n + 1 does match; appendJoin sorts it out by the kinds of
  // the values.
  return left->slot == s.target.slot ? v : nullptr;
}

// The store of an assignment whose value has been computed. An error inside
// the expression has already stopped the body: the statement still
// completes with the value it gave, but reports nothing more.
bool completeAssign(Interpreter& in, const AssignStmt& s, Value value) {
  // Must be read before the store, because index expressions run during the store and may stop the
  // body themselves. Only a stop that came earlier silences the error of the store.
  bool stopped = in.leaveBody;
  std::string error;
  if (s.compoundOp.empty())
    error = plainStore(in, s, std::move(value));
  else if (s.index1)
    error = compoundElement(in, s, value);
  else
    error = compoundScalar(in, s, value);
  if (stopped) return true;
  if (!error.empty()) return fail(in, error);
  // The store may have succeeded although an index expression stopped the body, so the flag is
  // read afresh.
  return in.leaveBody;
}

// s$ = s$ + e or s$ = s$ & e, where s$ reads as its text.
bool appendJoin(Interpreter& in, const AssignStmt& s, const ExprNode& join) {
  Value left = evaluate(in, join.left.get());
  Value right = evaluate(in, join.right.get());
  int32_t slot = s.target.slot;
  // Evaluating the right side may have assigned s$ through a FUNCTION. Appending is correct only
  // while the slot still holds the text read as `left`; otherwise the result is computed from the
  // two values below.
  if (left.isText() && right.isText() && in.vars.isString(slot) && in.vars.holdsText(slot, left)) {
    checkTextSize(left.text().size() + right.text().size());
    // Gives up this reference to the text. While `left` still shared it, appendText could not grow
    // the text in place. `left` must not be read after this.
    left = Value();
    in.vars.appendText(slot, right.text());
    return in.leaveBody;
  }
  return completeAssign(in, s, applyOperator(in, join.op, left, right));
}

}  // namespace

bool execAssign(Interpreter& in, const AssignStmt& s) {
  if (!s.index1) {
    // A non-empty type name marks the variable as a record. This is asked before the value is
    // evaluated, since a record source is copied field by field and not through evaluate.
    const std::string& type = in.vars.typeName(s.target.slot);
    if (!type.empty()) return assignRecord(in, s, type);
  }
  if (const ExprNode* join = appendedToItself(s)) return appendJoin(in, s, *join);
  return completeAssign(in, s, evaluate(in, s.value.get()));
}

// ---------------------------------------------------------------- compiled forms

bool execAssignNumber(Interpreter& in, const Stmt& st) {
  const auto& s = static_cast<const AssignStmt&>(st);
  // No kind or index test is made: the statement must be a plain assignment to a numeric variable
  // whose value has a numberFn.
  in.vars.storeNumber(s.target.slot, s.value->numberFn(in, *s.value));
  return in.leaveBody;
}

bool execAssignElement(Interpreter& in, const Stmt& st) {
  const auto& s = static_cast<const AssignStmt&>(st);
  double x = s.value->numberFn(in, *s.value);
  // Same rule as in completeAssign: the value is computed first, and if that stopped the body, the
  // element is still stored but no second error is reported.
  bool stopped = in.leaveBody;
  ArrayEntry* array;
  int64_t offset;
  std::string error = locateElement(in, s, array, offset);
  if (error.empty()) {
    if (array->isString) error = "Type mismatch: " + s.target.name;
    else array->numbers[static_cast<size_t>(offset)] = x;
  }
  if (stopped) return true;
  if (!error.empty()) return fail(in, error);
  return in.leaveBody;
}

bool execAssignText(Interpreter& in, const Stmt& st) {
  const auto& s = static_cast<const AssignStmt&>(st);
  // The value must be a text and the target a text variable without an index, since neither is
  // tested. The temporary value gives its text away.
  in.vars.storeText(s.target.slot, s.value->valueFn(in, *s.value).takeText());
  return in.leaveBody;
}

bool execAppendJoin(Interpreter& in, const Stmt& st) {
  const auto& s = static_cast<const AssignStmt&>(st);
  // Takes s.value as the join itself, so the handler fits only statements for which
  // appendsToItself is true.
  return appendJoin(in, s, *s.value);
}

bool execAppendText(Interpreter& in, const Stmt& st) {
  const auto& s = static_cast<const AssignStmt&>(st);
  // Here s.value is only the piece to add, not a join. It is evaluated before the length of the
  // variable is read, because it may change that variable.
  Value more = s.value->valueFn(in, *s.value);
  checkTextSize(in.vars.raw(s.target.slot).text().size() + more.text().size());
  in.vars.appendText(s.target.slot, more.text());
  return in.leaveBody;
}

// One handler per operator: Op is a compile-time constant, so each instance has a single live
// case. The target must be a number variable without an index.
template <OpCode Op>
bool execCompoundNumber(Interpreter& in, const Stmt& st) {
  const auto& s = static_cast<const AssignStmt&>(st);
  double v = s.value->numberFn(in, *s.value);
  // Read after the right side has run, so a change made there counts: if x is 1 and f sets x to 10
  // and returns 2, x += f() stores 12.
  double x = in.vars.numberAt(s.target.slot);
  double r;
  switch (Op) {
    case OpCode::Add: r = x + v; break;
    case OpCode::Sub: r = x - v; break;
    case OpCode::Mul: r = x * v; break;
    case OpCode::Div: r = divide(x, v); break;
    case OpCode::Pow: r = std::pow(x, v); break;
    default:  // "\=" by a divisor that rounds to 0 gives 0 without a message
      r = std::nearbyint(v) == 0 ? 0 : integerDivide(in, OpCode::IntDiv, x, v);
      break;
  }
  in.vars.storeNumber(s.target.slot, r);
  return in.leaveBody;
}

// Gives nullptr for a join, which has no numeric form; the caller must be ready for that.
ExecFn compoundNumberHandler(const std::string& op) {
  switch (compoundOpCode(op)) {
    case OpCode::Add: return execCompoundNumber<OpCode::Add>;
    case OpCode::Sub: return execCompoundNumber<OpCode::Sub>;
    case OpCode::Mul: return execCompoundNumber<OpCode::Mul>;
    case OpCode::Div: return execCompoundNumber<OpCode::Div>;
    case OpCode::Pow: return execCompoundNumber<OpCode::Pow>;
    case OpCode::IntDiv: return execCompoundNumber<OpCode::IntDiv>;
    default: return nullptr;
  }
}

bool appendsToItself(const AssignStmt& s) { return appendedToItself(s) != nullptr; }

bool execIncDec(Interpreter& in, const IncDecStmt& s) {
  double amount = s.amount ? evaluateNumber(in, s.amount.get()) : 1;
  // DEC is an addition of the negated amount, so the element and variable branches below need only
  // one form. Without a written amount the step is 1.
  if (s.isDec) amount = -amount;
  if (s.index1) {
    ArrayEntry* array = in.arrays.find(s.target.arrayId);
    if (!array || array->isString) return fail(in, "Invalid array in INC/DEC");
    int64_t offset = incDecOffset(in, s, *array);
    array = in.arrays.find(s.target.arrayId);
    // The offset was worked out before this second lookup, so it is tested against the present
    // size as well as for the -1 of incDecOffset.
    if (offset < 0 || !array || offset >= static_cast<int64_t>(array->numbers.size()))
      return fail(in, "Subscript out of range in INC/DEC: " + s.target.name);
    array->numbers[offset] += amount;
    return false;
  }
  int32_t slot = s.target.slot;
  if (in.vars.isString(slot)) return fail(in, "Type mismatch in INC/DEC");
  in.vars.store(slot, Value::ofNumber(storedNumber(in.vars.raw(slot)) + amount));
  return false;
}

bool execMidAssign(Interpreter& in, const MidAssignStmt& s) {
  int32_t slot = s.target.slot;
  int64_t n = evaluateWhole(in, s.arg1.get());
  // A length counts only for form 2; the left and right forms use n itself as their count.
  bool hasLength = s.which == 2 && s.arg2;
  int64_t length = hasLength ? evaluateWhole(in, s.arg2.get()) : 0;
  Value replacement = evaluate(in, s.value.get());
  // Read after the replacement has been evaluated, so the edit starts from whatever text that
  // evaluation left in the variable.
  std::string text = valueToText(in.vars.raw(slot));
  switch (s.which) {
    case 1: replaceLeft(text, n, replacement.text()); break;
    case 3: replaceRight(text, n, replacement.text()); break;
    default: replaceMiddle(text, n, hasLength, length, replacement.text()); break;
  }
  in.vars.storeText(slot, std::move(text));
  return false;
}

bool execSwap(Interpreter& in, const SwapStmt& s) {
  SwapSide a{s.first, s.firstIndex, in.vars.isString(s.first.slot)};
  SwapSide b{s.second, s.secondIndex, in.vars.isString(s.second.slot)};
  const std::string kindMismatch = "Type mismatch in SWAP: " + a.ref.name + ", " + b.ref.name;
  if (a.isText != b.isText) return fail(in, kindMismatch);

  // A whole array is looked up only for a side written without an index. Finding none means that
  // the side is a scalar variable.
  ArrayEntry* wholeA = a.index ? nullptr : in.arrays.find(a.ref.arrayId);
  ArrayEntry* wholeB = b.index ? nullptr : in.arrays.find(b.ref.arrayId);
  if (!a.index && !b.index) {
    if (wholeA && wholeB) {
      // Arrays keep their kind: a text array never receives numbers.
      if (wholeA->isString != wholeB->isString) return fail(in, kindMismatch);
      // Swapping an array with itself is a successful statement that changes nothing.
      if (wholeA != wholeB) swapWholeArrays(*wholeA, *wholeB);
      return false;
    }
    if (wholeA || wholeB) return fail(in, "Cannot SWAP whole array with scalar variable");
    // Two variables exchange their stored values exactly.
    Value first = in.vars.raw(a.ref.slot);
    in.vars.restore(a.ref.slot, in.vars.raw(b.ref.slot));
    in.vars.restore(b.ref.slot, std::move(first));
    return false;
  }
  // At least one side has an index here, so a whole array on the other side has no matching
  // partner.
  if (wholeA || wholeB) return fail(in, "Cannot SWAP whole array with scalar variable");

  ArrayEntry* arrayA = nullptr;
  ArrayEntry* arrayB = nullptr;
  int64_t offsetA = 0, offsetB = 0;
  // swapElement has already reported the error, so the statement only has to stop.
  if (a.index && !(arrayA = swapElement(in, a, offsetA))) return true;
  if (b.index && !(arrayB = swapElement(in, b, offsetB))) return true;
  // An element whose array is of the other kind is never touched.
  if ((arrayA && arrayA->isString != a.isText) || (arrayB && arrayB->isString != b.isText))
    return fail(in, kindMismatch);

  if (a.isText) {
    // Both sides are read before either is written; storing the first one early would lose its old
    // text and leave both sides equal.
    SharedText textA = arrayA ? arrayA->texts[offsetA] : in.vars.read(a.ref.slot).sharedText();
    SharedText textB = arrayB ? arrayB->texts[offsetB] : in.vars.read(b.ref.slot).sharedText();
    if (arrayA) arrayA->texts[offsetA] = std::move(textB);
    else in.vars.storeText(a.ref.slot, std::move(textB));
    if (arrayB) arrayB->texts[offsetB] = std::move(textA);
    else in.vars.storeText(b.ref.slot, std::move(textA));
    return false;
  }
  // A scalar is read through storedNumber and written as a plain number, unlike the exact exchange
  // of two variables above.
  double numberA = arrayA ? arrayA->numbers[offsetA] : storedNumber(in.vars.raw(a.ref.slot));
  double numberB = arrayB ? arrayB->numbers[offsetB] : storedNumber(in.vars.raw(b.ref.slot));
  if (arrayA) arrayA->numbers[offsetA] = numberB;
  else in.vars.store(a.ref.slot, Value::ofNumber(numberB));
  if (arrayB) arrayB->numbers[offsetB] = numberA;
  else in.vars.store(b.ref.slot, Value::ofNumber(numberA));
  return false;
}

}  // namespace tarvik
