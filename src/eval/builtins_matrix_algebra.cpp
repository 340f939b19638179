// The linear-algebra MX functions: product, determinant, inverse, linear
// systems, LU and QR factorisation, rank. Each reads its operands into
// private copies first; destinations are created only after the computation
// has succeeded. Every one needs all of its arguments: a missing one gives 0.
#include <optional>

#include "eval/builtins_matrix_support.h"
#include "runtime/interpreter.h"
#include "numeric/matrix_algebra.h"
#include "storage/array_store.h"

namespace tarvik {

using namespace matrix_builtins;

namespace {

Value success(bool ok) { return number(ok ? 1 : 0); }

// The square numeric matrix argument 0 names, or none after the function's message.
std::optional<Matrix> squareMatrix(Interpreter& in, const BuiltinArgs& args, const char* fn) {
  const ArrayEntry* e = numericMatrix(in, args, 0);
  if (e == nullptr) {
    // The message is printed here, so callers seeing no value return a plain 0 and add no second
    // line.
    failure(std::string("Invalid 2D numeric matrix in ") + fn);
    return std::nullopt;
  }
  Matrix m = matrixFromArray(*e);
  if (m.rows != m.cols) {
    failure(std::string("Matrix must be square for ") + fn);
    return std::nullopt;
  }
  return m;
}

Value fnProd(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 3) return number(0);
  const ArrayEntry* ea = numericMatrix(in, args, 0);
  const ArrayEntry* eb = numericMatrix(in, args, 1);
  if (ea == nullptr || eb == nullptr) return failure("Invalid 2D numeric matrix in MXPROD");
  Matrix a = matrixFromArray(*ea), b = matrixFromArray(*eb);
  if (a.cols != b.rows) return failure("Dimension mismatch in MXPROD (cols of A must equal rows of B)");
  // The result can be far larger than its operands: 1000 x 1 times 1 x 1000 makes a million
  // elements from 2000. Room is therefore checked from the outer sizes before multiplying.
  if (!roomFor(args, 2, a.rows, b.cols)) return number(0);
  return success(storeResult(in, args, 2, product(a, b)));
}

Value fnDet(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 1) return number(0);
  std::optional<Matrix> m = squareMatrix(in, args, "MXDET");
  // A refused matrix gives 0, which is also the determinant of a singular one, so only the printed
  // message tells them apart.
  return number(m ? determinant(*m) : 0);
}

Value fnInv(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 2) return number(0);
  std::optional<Matrix> m = squareMatrix(in, args, "MXINV");
  if (!m) return number(0);
  // The work matrix is n x 2n.
  if (!roomFor(args, 1, m->rows, 2 * m->cols)) return number(0);
  // The destination is touched only after this has succeeded, so a singular matrix leaves it as it
  // was.
  std::optional<Matrix> result = inverse(*m);
  if (!result) return failure("Singular matrix in MXINV");
  return success(storeResult(in, args, 1, *result));
}

Value fnSolve(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 3) return number(0);
  const ArrayEntry* ea = numericMatrix(in, args, 0);
  // b is looked up as any numeric array, so a matrix given for it gets as far as the shape test
  // below and receives the dimension message there.
  const ArrayEntry* eb = numericArray(in, args, 1);
  if (ea == nullptr || eb == nullptr) return failure("Invalid vector/matrix in MXSOLVE");
  Matrix a = matrixFromArray(*ea), b = matrixFromArray(*eb);
  if (a.rows != a.cols) return failure("MXSOLVE requires a square coefficient matrix A");
  // The element count alone is not enough: a 2 x 2 matrix has the 4 elements that a 4 x 4 system
  // needs, yet it is no vector and is refused.
  if (!b.isVector || b.size() != a.rows)
    return failure("Dimension mismatch in MXSOLVE (size of b must match rows of A)");
  std::optional<Matrix> x = solve(a, b);
  if (!x) return failure("Singular or inconsistent system in MXSOLVE");
  return success(storeResult(in, args, 2, *x));
}

Value fnLu(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 3) return number(0);
  std::optional<Matrix> m = squareMatrix(in, args, "MXLU");
  if (!m) return number(0);
  std::optional<LuFactors> f = luDecompose(*m);
  if (!f) return failure("Zero pivot encountered in MXLU");
  // L is stored first, in argument 1, and U only if that worked. When the second store fails the
  // result is 0, but the first destination has already been written.
  return success(storeResult(in, args, 1, f->l) && storeResult(in, args, 2, f->u));
}

Value fnQr(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 3) return number(0);
  const ArrayEntry* e = numericMatrix(in, args, 0);
  if (e == nullptr) return failure("Invalid 2D numeric matrix in MXQR");
  Matrix a = matrixFromArray(*e);
  // With more columns than rows, the columns cannot be independent. A 2 x 3 matrix is refused here
  // by its shape, before any factorisation, and gets its own message.
  if (a.rows < a.cols) return failure("MXQR requires rows >= columns");
  std::optional<QrFactors> f = qrDecompose(a);
  if (!f) return failure("Linearly dependent columns in MXQR");
  // Stored in order like the factors of MXLU: Q in argument 1, then R in argument 2 only if Q was
  // stored.
  return success(storeResult(in, args, 1, f->q) && storeResult(in, args, 2, f->r));
}

// Accepts any matrix shape, square or not. A zero matrix has rank 0, the same value a failed call
// gives.
Value fnRank(Interpreter& in, BuiltinArgs& args) {
  if (args.count() < 1) return number(0);
  const ArrayEntry* e = numericMatrix(in, args, 0);
  if (e == nullptr) return failure("Invalid 2D numeric matrix");
  return number(static_cast<double>(rank(matrixFromArray(*e))));
}

}  // namespace

// This list is not among the table's families. It reaches the table through matrixBuiltins, which
// copies the entries behind its own, so a new algebra function needs a line only here.
const std::vector<BuiltinEntry>& matrixAlgebraBuiltins() {
  static const std::vector<BuiltinEntry> list = {
      {"mxprod", fnProd}, {"mxdet", fnDet}, {"mxinv", fnInv},   {"mxsolve", fnSolve},
      {"mxlu", fnLu},     {"mxqr", fnQr},   {"mxrank", fnRank},
  };
  return list;
}

}  // namespace tarvik
