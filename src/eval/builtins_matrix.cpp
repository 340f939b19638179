// The MX functions that build matrices, copy and reshape them, combine them
// element by element and reduce them to one number. Operands are array
// names; every source is read in full before a destination is created, so a
// destination may name a source. Failures print one line and give 0.
#include <algorithm>
#include <cstdint>

#include "eval/builtin_support.h"
#include "eval/builtins.h"
#include "eval/builtins_matrix_support.h"
#include "runtime/interpreter.h"
#include "numeric/matrix.h"

namespace tarvik {

using namespace matrix_builtins;

namespace {

// Turns the outcome of a store or a comparison into the script's 1 or 0. It prints nothing itself.
Value success(bool ok) { return number(ok ? 1 : 0); }

// Whole-number sizes that read as -1 when the argument is missing.
int64_t sizeArg(const BuiltinArgs& args, size_t i) { return args.has(i) ? wholeArg(args, i) : -1; }

// ---- construction ----

Value fnDim(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 3) return number(0);
  int64_t rows = wholeArg(args, 1), cols = wholeArg(args, 2);
  // Sizes were already rounded down, so 2.9 rows make 2 and 0.9 rows make 0, which is refused.
  // Unlike the filled builders below, MXDIM gives this 0 without a message.
  if (rows <= 0 || cols <= 0) return number(0);
  return success(createDestination(in, args, 0, false, rows, cols) != nullptr);
}

// An r x c matrix with every element from `fill`, in storage order.
template <typename Fill>
Value filled(Interpreter& in, BuiltinArgs& args, int64_t rows, int64_t cols, const char* sizeMessage, Fill fill) {
  // A call without a destination name gives 0 silently. A size left out arrives here as -1 from
  // sizeArg, so it is caught by the next test and does print the message.
  if (args.count() < 1) return number(0);
  if (rows <= 0 || cols <= 0) return failure(sizeMessage);
  ArrayEntry* d = createDestination(in, args, 0, false, rows, cols);
  if (d == nullptr) return number(0);
  // Storage runs row after row: with cols = 3, k = 5 is row 1, column 2. Both indexes passed to
  // `fill` count from 0, whatever lower bounds the array itself has.
  for (int64_t k = 0; k < static_cast<int64_t>(d->numbers.size()); ++k) d->numbers[k] = fill(k / cols, k % cols);
  return number(1);
}

// The one size argument serves as both rows and columns, so the result is square by construction.
Value fnId(Interpreter& in, BuiltinArgs& args) {
  int64_t n = sizeArg(args, 1);
  return filled(in, args, n, n, "Invalid matrix size in MXID",
                [](int64_t i, int64_t j) { return i == j ? 1.0 : 0.0; });
}

Value fnOnes(Interpreter& in, BuiltinArgs& args) {
  return filled(in, args, sizeArg(args, 1), sizeArg(args, 2), "Invalid matrix size in MXONES",
                [](int64_t, int64_t) { return 1.0; });
}

// The numbers come from the run's own generator, drawn in storage order. A different filling order
// would put the same draws in other places.
Value fnRnd(Interpreter& in, BuiltinArgs& args) {
  return filled(in, args, sizeArg(args, 1), sizeArg(args, 2), "Invalid matrix size in MXRND",
                [&in](int64_t, int64_t) { return in.rng.next(); });
}

// ---- copies and reshaping ----

Value fnCopy(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 2) return number(0);
  const ArrayEntry* s = numericArray(in, args, 0);
  if (s == nullptr) return failure("Invalid numeric vector/matrix in MXCOPY");
  // An array without elements gives 0 without a message, while MXDIAG reports one.
  if (s->count() <= 0) return number(0);
  return success(storeResult(in, args, 1, matrixFromArray(*s)));
}

Value fnTrans(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 2) return number(0);
  const ArrayEntry* s = numericMatrix(in, args, 0);
  if (s == nullptr) return failure("Invalid 2D numeric matrix in MXTRANS");
  return success(storeResult(in, args, 1, transpose(matrixFromArray(*s))));
}

// Works in both directions: a vector of n elements becomes an n x n matrix with those elements on
// its diagonal, and a matrix is reduced to its diagonal.
Value fnDiag(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 2) return number(0);
  const ArrayEntry* s = numericArray(in, args, 0);
  if (s == nullptr) return failure("Type mismatch: MXDIAG requires numeric array/matrix");
  Matrix m = matrixFromArray(*s);
  if (m.size() == 0) return failure("Type mismatch in MXDIAG destination");
  // Only the vector case grows: 1000 elements become 1000 x 1000, a million numbers. Room is
  // therefore checked before diagonalMatrix builds the result.
  if (m.isVector && !roomFor(args, 1, m.size(), m.size())) return number(0);
  return success(storeResult(in, args, 1, m.isVector ? diagonalMatrix(m) : diagonalOf(m)));
}

// MXROW and MXCOL: one line of a matrix, its index in the array's own numbering.
template <bool Row>
Value line(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 3) return number(0);
  const ArrayEntry* s = numericMatrix(in, args, 0);
  if (s == nullptr) return failure("Invalid numeric matrix");
  int64_t index = wholeArg(args, 1);
  // The script's index is tested against the array's own bounds first, then shifted by the lower
  // bound, because the Matrix copy counts from 0. With rows numbered 1 to 3, row 3 is read as row
  // 2 of `m`.
  if (Row ? !s->inBounds1(index) : !s->inBounds2(index))
    return failure(Row ? "Row index out of range in MXROW" : "Column index out of range in MXCOL");
  Matrix m = matrixFromArray(*s);
  return success(storeResult(in, args, 2, Row ? rowOf(m, index - s->lower1) : columnOf(m, index - s->lower2)));
}

// ---- element-wise operations ----

// Two numeric matrices of one shape, or a message naming the function.
bool twoMatrices(Interpreter& in, const BuiltinArgs& args, const char* fn, Matrix& a, Matrix& b) {
  const ArrayEntry* ea = numericMatrix(in, args, 0);
  const ArrayEntry* eb = numericMatrix(in, args, 1);
  if (ea == nullptr || eb == nullptr) {
    // failure is called for its message only and its value is dropped. Callers then return a plain
    // 0, so that one bad call prints one line.
    failure(std::string("Invalid 2D numeric matrix in ") + fn);
    return false;
  }
  // The outputs are filled before the shapes are compared, so after a mismatch they hold copies
  // that must not be combined. Callers use them only when this returns true.
  a = matrixFromArray(*ea);
  b = matrixFromArray(*eb);
  if (a.rows != b.rows || a.cols != b.cols) {
    failure(std::string("Dimension mismatch in ") + fn);
    return false;
  }
  return true;
}

// MXADD and MXSUB share this body: `Sign` is 1 or -1 and multiplies b, so elements 5 and 3 give 8
// or 2. The shared message names both functions for the same reason.
template <int Sign>
Value addOrSubtract(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 3) return number(0);
  Matrix a, b;
  if (!twoMatrices(in, args, "MXADD/MXSUB", a, b)) return number(0);
  return success(storeResult(in, args, 2, addScaled(a, b, Sign)));
}

// Multiplies matching elements, so the operands need equal shapes. MXPROD instead needs the
// columns of the first to equal the rows of the second.
Value fnHadamard(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 3) return number(0);
  Matrix a, b;
  if (!twoMatrices(in, args, "MXHADAMARD", a, b)) return number(0);
  return success(storeResult(in, args, 2, hadamard(a, b)));
}

// A zero divisor still leaves the quotients before it in the destination.
Value fnDivEl(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 3) return number(0);
  Matrix a, b, quotients;
  if (!twoMatrices(in, args, "MXDIVEL", a, b)) return number(0);
  // A negative position means no zero divisor was met. The store has to come before the report, or
  // the quotients found so far would be lost. If the store fails, that ends the call and the
  // division message is not printed.
  int64_t zeroAt = divideElements(a, b, quotients);
  if (!storeResult(in, args, 2, quotients)) return number(0);
  return zeroAt < 0 ? number(1) : failure("Division by zero in MXDIVEL");
}

// The factor is argument 1 and the destination argument 2. A text factor is not refused: numberArg
// reads it as 0.
Value fnScale(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 3) return number(0);
  const ArrayEntry* s = numericArray(in, args, 0);
  if (s == nullptr) return failure("Invalid numeric vector/matrix");
  return success(storeResult(in, args, 2, scaled(matrixFromArray(*s), numberArg(args, 1))));
}

// Takes its arguments in the order of MXSCALE, but the source must pass numericMatrix instead of
// numericArray. A text exponent reads as 0.
Value fnPowEl(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 3) return number(0);
  const ArrayEntry* s = numericMatrix(in, args, 0);
  if (s == nullptr) return failure("Invalid 2D numeric matrix in MXPOWEL");
  return success(storeResult(in, args, 2, powered(matrixFromArray(*s), numberArg(args, 1))));
}

Value fnCross(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 3) return number(0);
  const ArrayEntry* a = numericVector(in, args, 0);
  const ArrayEntry* b = numericVector(in, args, 1);
  if (a == nullptr || b == nullptr) return failure("Invalid numeric vectors in MXCROSS");
  // The number of elements decides, not the numbering, so a vector numbered 0 to 2 can be combined
  // with one numbered 1 to 3.
  if (a->count() != 3 || b->count() != 3) return failure("MXCROSS requires 3D vectors");
  return success(storeResult(in, args, 2, cross(matrixFromArray(*a), matrixFromArray(*b))));
}

// ---- numbers from arrays ----

Value fnDot(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 2) return number(0);
  const ArrayEntry* a = numericVector(in, args, 0);
  const ArrayEntry* b = numericVector(in, args, 1);
  if (a == nullptr || b == nullptr) return failure("Invalid numeric vectors in MXDOT");
  // Vectors of unequal length are refused, not cut to the shorter one. The 0 this gives can also
  // be a true result, as for (1, 0) and (0, 1), so the value alone does not show a failure.
  if (a->count() != b->count()) return failure("Dimension mismatch in MXDOT");
  return number(dot(matrixFromArray(*a), matrixFromArray(*b)));
}

// No shape test is made here: a 2 x 3 matrix goes on to trace, while MXDET would refuse it.
Value fnTrace(Interpreter& in, BuiltinArgs& args) {
  const ArrayEntry* m = numericMatrix(in, args, 0);
  if (m == nullptr) return failure("Invalid numeric matrix");
  return number(trace(matrixFromArray(*m)));
}

// The reductions over all elements share their one message.
template <double (*Reduce)(const Matrix&)>
Value reduction(Interpreter& in, BuiltinArgs& args) {
  // `Reduce` is a template argument, not a parameter, so each instance has the plain BuiltinFn
  // signature that the table stores.
  const ArrayEntry* a = numericArray(in, args, 0);
  if (a == nullptr) return failure("Invalid numeric vector/matrix");
  return number(Reduce(matrixFromArray(*a)));
}

// Shape queries accept any array, text arrays included.
int64_t rowCount(const ArrayEntry& a) { return a.upper1 - a.lower1 + 1; }

Value fnRows(Interpreter& in, BuiltinArgs& args) {
  // Looks in the array store directly, since numericArray would turn text arrays away. An unknown
  // name gives 0 without a message. Bounds are inclusive, so rows 0 to 4 count as 5.
  const ArrayEntry* a = in.arrays.find(args.collectionName(0));
  return number(a == nullptr ? 0 : static_cast<double>(rowCount(*a)));
}

Value fnCols(Interpreter& in, BuiltinArgs& args) {
  const ArrayEntry* a = in.arrays.find(args.collectionName(0));
  return number(a == nullptr ? 0 : static_cast<double>(a->columns()));
}

// The common size of a square array: 3 x 3 gives 3, while 3 x 4 gives 0, the same as an unknown
// name.
Value fnOrder(Interpreter& in, BuiltinArgs& args) {
  const ArrayEntry* a = in.arrays.find(args.collectionName(0));
  if (a == nullptr || rowCount(*a) != a->columns()) return number(0);
  return number(static_cast<double>(rowCount(*a)));
}

// Prints nothing of its own: an operand that is not a numeric array gives the same 0 as two arrays
// that differ.
Value fnEqual(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 2) return number(0);
  const ArrayEntry* a = numericArray(in, args, 0);
  const ArrayEntry* b = numericArray(in, args, 1);
  if (a == nullptr || b == nullptr) return number(0);
  // The default applies only when the argument is missing. An explicit 0 stays 0, and a text also
  // reads as 0, not as 1e-9.
  double tolerance = args.has(2) ? numberArg(args, 2) : 1e-9;
  return success(nearlyEqual(matrixFromArray(*a), matrixFromArray(*b), tolerance));
}

std::vector<BuiltinEntry> makeList() {
  // Names must be in lower case, because findBuiltin is given lower-cased names. Two names may
  // share one function, as mxcols and mxcolumns do.
  std::vector<BuiltinEntry> list = {
      {"mxdim", fnDim},
      {"mxid", fnId},
      {"mxones", fnOnes},
      {"mxrnd", fnRnd},
      {"mxcopy", fnCopy},
      {"mxtrans", fnTrans},
      {"mxdiag", fnDiag},
      {"mxrow", line<true>},
      {"mxcol", line<false>},
      {"mxadd", addOrSubtract<1>},
      {"mxsub", addOrSubtract<-1>},
      {"mxhadamard", fnHadamard},
      {"mxdivel", fnDivEl},
      {"mxscale", fnScale},
      {"mxpowel", fnPowEl},
      {"mxcross", fnCross},
      {"mxdot", fnDot},
      {"mxtrace", fnTrace},
      {"mxnorm", reduction<norm>},
      {"mxisum", reduction<elementSum>},
      {"mxiprod", reduction<elementProduct>},
      {"mxmean", reduction<elementMean>},
      {"mxmin", reduction<elementMin>},
      {"mxmax", reduction<elementMax>},
      {"mxrows", fnRows},
      {"mxcols", fnCols},
      {"mxcolumns", fnCols},
      {"mxorder", fnOrder},
      {"mxequal", fnEqual},
  };
  // The algebra functions go behind this file's own. If a name stood in both lists, the entry
  // above would win, because the table keeps the first one it meets.
  const std::vector<BuiltinEntry>& algebra = matrixAlgebraBuiltins();
  list.insert(list.end(), algebra.begin(), algebra.end());
  return list;
}

}  // namespace

// The list is built on the first call and kept, so the returned reference stays valid for later
// walks by the table and by builtinNames.
const std::vector<BuiltinEntry>& matrixBuiltins() {
  static const std::vector<BuiltinEntry> list = makeList();
  return list;
}

}  // namespace tarvik
