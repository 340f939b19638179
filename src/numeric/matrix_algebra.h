#pragma once
// Linear algebra on dense matrices: product, determinant, inverse, linear
// systems, LU and QR factorisation, rank. Every function works on its own
// copy of the input; shapes are checked by the caller.
#include <cstdint>
#include <optional>

#include "numeric/matrix.h"

namespace tarvik {

// A pivot or norm is usable only when its magnitude reaches this.
constexpr double kPivotTolerance = 1e-12;

// r x k times k x n. Terms whose left factor is exactly 0 are skipped, so an
// infinity or NaN facing a zero adds nothing.
Matrix product(const Matrix& a, const Matrix& b);
// Partial pivoting; 0 for a singular matrix, 1 for a 0 x 0 one.
double determinant(const Matrix& m);
// Gauss-Jordan with partial pivoting; none when singular.
std::optional<Matrix> inverse(const Matrix& m);
// a x = b for square a and a vector b; none when singular or inconsistent.
std::optional<Matrix> solve(const Matrix& a, const Matrix& b);

// Doolittle without pivoting: l unit lower triangular, u upper triangular,
// l u = a; none at a zero pivot.
struct LuFactors {
  Matrix l, u;
};
std::optional<LuFactors> luDecompose(const Matrix& a);

// Modified Gram-Schmidt for rows >= cols: q with orthonormal columns, r
// upper triangular, q r = a; none when the columns are linearly dependent.
struct QrFactors {
  Matrix q, r;
};
std::optional<QrFactors> qrDecompose(const Matrix& a);

int64_t rank(const Matrix& m);

}  // namespace tarvik
