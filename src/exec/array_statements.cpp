// DIM with initialiser lists, REDIM, ERASE, the list statements (PUSH,
// POP, INSERT, DELETE, SORT, REVERSE) and SPLIT.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "eval/evaluator.h"
#include "exec/handlers.h"
#include "runtime/interpreter.h"
#include "storage/text.h"

namespace tarvik {

namespace {

// Evaluates the operands of a statement, then creates, resizes or edits the array held in
// in.arrays. A handler gives true when the run must stop: fail reports a line first, while
// failQuietly only marks the run as failed. An operand may call a FUNCTION that erases or
// re-creates the array, so an ArrayEntry pointer is looked up again after evaluation, and kind and
// bounds are checked on the fresh one. SORT never compares moved data: sortRows orders a list of
// row numbers with rowKeyGreater, and permuteRows then moves the rows in one go.
bool fail(Interpreter& in, const std::string& line) {
  in.runtimeError(line);
  return true;
}

// The store has already printed why: stop as a failed run without a second line.
bool failQuietly(Interpreter& in) {
  in.runtimeErrorSeen = true;
  in.stop();
  return true;
}

// An unwritten lower bound counts as 0. With no upper bound either, the number of initialisers
// sets the size: three values give the bounds 0 to 2.
bool declareArray(Interpreter& in, const ArrayDecl& d) {
  const std::string& name = d.name.name;
  int64_t low1 = d.low1 ? evaluateWhole(in, d.low1.get()) : 0;
  if (d.high2) {
    int64_t high1 = evaluateWhole(in, d.high1.get());
    int64_t low2 = d.low2 ? evaluateWhole(in, d.low2.get()) : 0;
    int64_t high2 = evaluateWhole(in, d.high2.get());
    if (!in.arrays.dimArray(d.name.arrayId, name, 2, low1, high1, low2, high2)) return failQuietly(in);
    return false;
  }
  int64_t values = static_cast<int64_t>(d.initValues.size());
  int64_t high1;
  if (d.high1) {
    high1 = evaluateWhole(in, d.high1.get());
    // Counted in 128 bits because high1 - low1 + 1 can overflow int64_t when the bounds lie far
    // apart. Without initialisers the count is not judged here, and the bounds go to dimArray as
    // they are.
    __int128 elements = static_cast<__int128>(high1) - low1 + 1;
    if (values > 0 && values > elements) return fail(in, "Too many initializer values for array: " + name);
  } else {
    low1 = 0;
    high1 = values - 1;
  }
  if (!in.arrays.dimArray(d.name.arrayId, name, 1, low1, high1, 0, 0)) return failQuietly(in);
  for (int64_t k = 0; k < values; ++k) {
    Value v = evaluate(in, d.initValues[k].get());
    // An initialiser may call a FUNCTION that erases or re-creates the array.
    ArrayEntry* array = in.arrays.find(d.name.arrayId);
    // The fresh array may be gone, shorter or of the other kind, so all three are tested before
    // element k is written.
    if (!array || k >= array->count() || array->isString != v.isText())
      return fail(in, "Type mismatch in DIM initializer for " + name);
    if (array->isString)
      array->texts[k] = v.takeText();
    else
      array->numbers[k] = v.number;
  }
  return false;
}

// ---------------------------------------------------------------- SORT

bool rowKeyGreater(const ArrayEntry& a, int64_t row1, int64_t row2, int64_t column) {
  int64_t cols = a.columns();
  // Elements lie row by row. With lower1 = 1 and three columns, row 2 and column 1 give (2 - 1) *
  // 3 + 1 = 4.
  int64_t k1 = (row1 - a.lower1) * cols + column;
  int64_t k2 = (row2 - a.lower1) * cols + column;
  if (a.isString) return compareText(a.texts[k1], a.texts[k2]) > 0;
  return a.numbers[k1] > a.numbers[k2];
}

// Puts the rows first..last into the order given by `order` (row numbers).
void permuteRows(ArrayEntry& a, int64_t first, const std::vector<int64_t>& order) {
  int64_t cols = a.columns();
  if (a.isString) {
    // The rows are gathered in a separate vector first, since writing straight into place would
    // overwrite rows still to be read. Moving the texts out is possible because `order` names each
    // row once.
    std::vector<SharedText> moved;
    moved.reserve(order.size() * cols);
    for (int64_t row : order)
      for (int64_t c = 0; c < cols; ++c) moved.push_back(std::move(a.texts[(row - a.lower1) * cols + c]));
    std::move(moved.begin(), moved.end(), a.texts.begin() + (first - a.lower1) * cols);
  } else {
    std::vector<double> moved;
    moved.reserve(order.size() * cols);
    for (int64_t row : order)
      for (int64_t c = 0; c < cols; ++c) moved.push_back(a.numbers[(row - a.lower1) * cols + c]);
    std::copy(moved.begin(), moved.end(), a.numbers.begin() + (first - a.lower1) * cols);
  }
}

// A stable sort of rows first..last by the key in `column` (0-based).
// Equal keys keep their order, and a NaN key is never moved past by its own
// comparison: the row-by-row exchange sort is used when a NaN is present
// (no strict ordering exists then), a merge sort otherwise.
void sortRows(ArrayEntry& a, int64_t first, int64_t last, int64_t column, bool descending) {
  std::vector<int64_t> order(static_cast<size_t>(last - first + 1));
  std::iota(order.begin(), order.end(), first);
  // True when r1 standing before r2 breaks the wanted order. Descending swaps the operands instead
  // of negating the result, so equal keys give false in both directions and keep their order.
  auto outOfOrder = [&](int64_t r1, int64_t r2) {
    return descending ? rowKeyGreater(a, r2, r1, column) : rowKeyGreater(a, r1, r2, column);
  };
  bool hasNaN = false;
  if (!a.isString)
    for (int64_t row : order) hasNaN = hasNaN || std::isnan(a.numbers[(row - a.lower1) * a.columns() + column]);
  if (!hasNaN) {
    // stable_sort asks whether r1 must come before r2, which is the same as r2 before r1 being out
    // of order; hence the swapped arguments.
    std::stable_sort(order.begin(), order.end(), [&](int64_t r1, int64_t r2) { return outOfOrder(r2, r1); });
  } else {
    size_t n = order.size();
    // Only neighbours are exchanged, and any comparison with NaN is false, so a NaN acts as a
    // wall: 3, NaN, 1 ascending stays as it is. Passing such keys to stable_sort would break its
    // ordering requirement.
    for (size_t pass = 0; pass + 1 < n; ++pass)
      for (size_t j = 0; j + 1 < n - pass; ++j)
        if (outOfOrder(order[j], order[j + 1])) std::swap(order[j], order[j + 1]);
  }
  permuteRows(a, first, order);
}

bool sortArray(Interpreter& in, const ArrayOpStmt& s) {
  const std::string& name = s.array.name;
  ArrayEntry* a = in.arrays.find(s.array.arrayId);
  // Tested before the range is evaluated: sorting an empty array does nothing and its range
  // expressions do not run. The pointer itself was checked by execArrayOp.
  if (a->count() <= 0) return false;
  int64_t first = a->lower1, last = a->upper1, column = 0;
  bool descending = false;
  if (s.hasRange) {
    int64_t from = evaluateWhole(in, s.arg1.get());
    int64_t to = evaluateWhole(in, s.arg2.get());
    int64_t col = s.arg3 ? evaluateWhole(in, s.arg3.get()) : 0;
    a = in.arrays.find(s.array.arrayId);
    if (!a) return fail(in, "Array not found: " + name);
    // The order in which the range is written gives the direction: 5, 1 sorts rows 1 to 5
    // descending.
    descending = to < from;
    first = std::min(from, to);
    last = std::max(from, to);
    if (first < a->lower1 || last > a->upper1) return fail(in, "Subscript out of range in SORT: " + name);
    if (a->dims == 2) {
      if (!s.arg3) col = a->lower2;
      if (!a->inBounds2(col)) return fail(in, "Column out of range in SORT: " + name);
      // sortRows wants a 0-based column, so with lower2 = 1 a written column 3 becomes 2. A
      // one-dimensional array keeps column 0 whatever was written.
      column = col - a->lower2;
    }
  }
  sortRows(*a, first, last, column, descending);
  return false;
}

bool typeFits(const ArrayEntry& a, const Value& v) { return a.isString == v.isText(); }

}  // namespace

// Declarations run from left to right and the first failure ends the statement; arrays declared
// before it stay.
bool execDim(Interpreter& in, const DimStmt& s) {
  for (const ArrayDecl& d : s.decls)
    if (declareArray(in, d)) return true;
  return false;
}

bool execRedim(Interpreter& in, const RedimStmt& s) {
  int64_t upper1 = evaluateWhole(in, s.size1.get());
  int64_t upper2 = s.size2 ? evaluateWhole(in, s.size2.get()) : 0;
  int64_t dims = s.size2 ? 2 : 1;
  if (!in.arrays.redimArray(s.array.arrayId, s.array.name, s.preserve, dims, upper1, upper2))
    return failQuietly(in);
  return false;
}

bool execErase(Interpreter& in, const EraseStmt& s) {
  for (const NameRef& name : s.names) in.arrays.eraseArray(name.arrayId, name.name);
  return false;
}

bool execArrayOp(Interpreter& in, const ArrayOpStmt& s) {
  const std::string& name = s.array.name;
  ArrayEntry* a = in.arrays.find(s.array.arrayId);
  if (!a) return fail(in, "Array not found: " + name);
  // SORT leaves before the dimension test because it also accepts two-dimensional arrays.
  if (s.op == 4) return sortArray(in, s);
  if (a->dims != 1) return fail(in, "Operation only supports 1D arrays: " + name);
  switch (s.op) {
    case 0: {  // PUSH, APPEND
      Value v = evaluate(in, s.arg1.get());
      a = in.arrays.find(s.array.arrayId);
      if (!a || a->dims != 1) return fail(in, "Array not found: " + name);
      if (!typeFits(*a, v)) return fail(in, "Type mismatch in PUSH");
      ArrayStore::insertElement(*a, a->upper1 + 1, v.number, v.sharedText());
      return false;
    }
    case 1: {  // POP
      if (a->count() <= 0) return fail(in, "Cannot POP from empty array: " + name);
      if (!s.popTarget.name.empty()) {
        // The storage offset differs from the subscript: with bounds 1 to 5 the last element has
        // offset 4, while deleteElement takes subscript 5. The element must be read before it is
        // deleted.
        int64_t last = a->count() - 1;
        if (a->isString)
          in.vars.storeText(s.popTarget.slot, a->texts[last]);
        else
          in.vars.store(s.popTarget.slot, Value::ofNumber(a->numbers[last]));
      }
      ArrayStore::deleteElement(*a, a->upper1);
      return false;
    }
    case 2: {  // INSERT
      int64_t index = evaluateWhole(in, s.arg1.get());
      Value v = evaluate(in, s.arg2.get());
      a = in.arrays.find(s.array.arrayId);
      if (!a || a->dims != 1) return fail(in, "Array not found: " + name);
      // One past the upper bound is accepted and appends: for bounds 0 to 2, index 3 is valid and
      // 4 is not.
      if (index > a->upper1 + 1 || index < 0) return fail(in, "Subscript out of range in INSERT");
      if (!typeFits(*a, v)) return fail(in, "Type mismatch in INSERT");
      ArrayStore::insertElement(*a, index, v.number, v.sharedText());
      return false;
    }
    case 3: {  // DELETE
      int64_t index = evaluateWhole(in, s.arg1.get());
      a = in.arrays.find(s.array.arrayId);
      if (!a || a->dims != 1) return fail(in, "Array not found: " + name);
      if (index > a->upper1 || index < 0) return fail(in, "Subscript out of range in DELETE");
      ArrayStore::deleteElement(*a, index);
      return false;
    }
    case 5:  // REVERSE
      // Only the stored elements turn round; the bounds stay, so the values at the lowest and
      // highest subscripts change places.
      if (a->isString)
        std::reverse(a->texts.begin(), a->texts.end());
      else
        std::reverse(a->numbers.begin(), a->numbers.end());
      return false;
    default: return false;
  }
}

bool execSplit(Interpreter& in, const SplitStmt& s) {
  Value text = evaluate(in, s.source.get());
  Value delimiter = evaluate(in, s.delimiter.get());
  if (text.isNumber() || delimiter.isNumber()) return fail(in, "Type mismatch: SPLIT expects string arguments");
  const std::string& name = s.array.name;
  if (!endsInDollar(trimSpaces(name))) return fail(in, "Expected destination string array in SPLIT: " + name);

  std::vector<SharedText> pieces;
  std::string_view t = text.text();
  std::string_view d = delimiter.text();
  if (t.empty()) {
    // no pieces
  } else if (d.empty()) {
    for (char c : t) pieces.emplace_back(std::string_view(&c, 1));
  } else {
    size_t start = 0;
    // Each search starts after the delimiter just found, so matches do not overlap: "aaa" split by
    // "aa" gives "" and "a". Neighbouring or trailing delimiters give empty pieces.
    while (true) {
      size_t found = t.find(d, start);
      if (found == std::string::npos) break;
      pieces.emplace_back(t.substr(start, found - start));
      start = found + d.size();
    }
    pieces.emplace_back(t.substr(start));
  }
  int64_t count = static_cast<int64_t>(pieces.size());
  // An empty source has no pieces and asks for bounds 0 to -1. The array is created only after all
  // pieces are cut, and its texts are then replaced by exactly `count` pieces.
  if (!in.arrays.dimArray(s.array.arrayId, name, 1, 0, count - 1, 0, 0)) return failQuietly(in);
  in.arrays.find(s.array.arrayId)->texts = std::move(pieces);
  return false;
}

}  // namespace tarvik
