/*
 * Determinant, inverse, solve and rank all eliminate on a working copy: for each column pivotRow
 * picks a row, unusable tests its element, swapRows brings it into place and subtractRow clears
 * other rows. The test comes before any division by the pivot; a failure ends the run or, in rank,
 * skips the column. luDecompose and qrDecompose exchange no rows and apply the same threshold to
 * their divisors.
 */
#include "numeric/matrix_algebra.h"

#include <cmath>
#include <utility>

namespace tarvik {

namespace {

// The row from `first` down whose element in `col` is largest in magnitude.
// A later row wins only when strictly larger, so ties keep the upper row.
int64_t pivotRow(const Matrix& m, int64_t col, int64_t first) {
  int64_t best = first;
  double bestMagnitude = std::fabs(m.at(first, col));
  for (int64_t i = first + 1; i < m.rows; ++i) {
    double magnitude = std::fabs(m.at(i, col));
    if (magnitude > bestMagnitude) {
      best = i;
      bestMagnitude = magnitude;
    }
  }
  return best;
}

bool unusable(double pivot) { return std::fabs(pivot) < kPivotTolerance; }

// Exchanges rows r1 and r2 over columns fromCol to the last.
void swapRows(Matrix& m, int64_t r1, int64_t r2, int64_t fromCol) {
  if (r1 == r2) return;
  for (int64_t j = fromCol; j < m.cols; ++j) std::swap(m.at(r1, j), m.at(r2, j));
}

// row(target) -= factor * row(source), over columns fromCol to the last.
void subtractRow(Matrix& m, int64_t target, int64_t source, double factor, int64_t fromCol) {
  for (int64_t j = fromCol; j < m.cols; ++j) m.at(target, j) -= factor * m.at(source, j);
}

}  // namespace

Matrix product(const Matrix& a, const Matrix& b) {
  Matrix c = Matrix::zeros(a.rows, b.cols);
  // With j innermost, b and c are both walked along their rows, as they are stored.
  for (int64_t i = 0; i < a.rows; ++i) {
    for (int64_t t = 0; t < a.cols; ++t) {
      double left = a.at(i, t);
      if (left == 0) continue;  // a NaN is not 0 and is kept
      for (int64_t j = 0; j < b.cols; ++j) c.at(i, j) += left * b.at(t, j);
    }
  }
  return c;
}

double determinant(const Matrix& m) {
  int64_t n = m.rows;
  if (n == 0) return 1;
  Matrix w = m;
  double f = 1;
  for (int64_t k = 0; k < n; ++k) {
    int64_t p = pivotRow(w, k, k);
    if (unusable(w.at(p, k))) return 0;
    if (p != k) {
      swapRows(w, k, p, k);
      // Each row exchange flips the determinant's sign: [0 2; 3 4] swaps to pivots 3 and 2, so f
      // goes -1, -3 and the result is -6.
      f = -f;
    }
    double pivot = w.at(k, k);
    if (k == n - 1) return f * pivot;
    // The factor is passed by value, so clearing column k inside the call cannot change it
    // halfway.
    for (int64_t i = k + 1; i < n; ++i) subtractRow(w, i, k, w.at(i, k) / pivot, k);
    f *= pivot;
  }
  return f;
}

std::optional<Matrix> inverse(const Matrix& m) {
  int64_t n = m.rows;
  Matrix w = Matrix::zeros(n, 2 * n);  // [m | identity]
  for (int64_t i = 0; i < n; ++i) {
    for (int64_t j = 0; j < n; ++j) w.at(i, j) = m.at(i, j);
    w.at(i, n + i) = 1;
  }
  for (int64_t k = 0; k < n; ++k) {
    int64_t p = pivotRow(w, k, k);
    if (unusable(w.at(p, k))) return std::nullopt;
    swapRows(w, k, p, 0);
    double pivot = w.at(k, k);
    // Scaling the pivot to 1 first makes each row's own element in column k the factor that clears
    // it. Rows above are cleared too, so the left half ends as the identity and the right half as
    // the inverse.
    for (int64_t j = 0; j < 2 * n; ++j) w.at(k, j) /= pivot;
    for (int64_t i = 0; i < n; ++i)
      if (i != k) subtractRow(w, i, k, w.at(i, k), 0);
  }
  Matrix result = Matrix::zeros(n, n);
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j < n; ++j) result.at(i, j) = w.at(i, n + j);
  return result;
}

std::optional<Matrix> solve(const Matrix& a, const Matrix& b) {
  int64_t n = a.rows;
  Matrix w = Matrix::zeros(n, n + 1);  // [a | b]
  for (int64_t i = 0; i < n; ++i) {
    for (int64_t j = 0; j < n; ++j) w.at(i, j) = a.at(i, j);
    w.at(i, n) = b.data[i];
  }
  for (int64_t k = 0; k < n; ++k) {
    int64_t p = pivotRow(w, k, k);
    if (unusable(w.at(p, k))) return std::nullopt;
    swapRows(w, k, p, k);
    double pivot = w.at(k, k);
    // Column k below the pivot is never read again, so it is left as it is.
    for (int64_t i = k + 1; i < n; ++i) subtractRow(w, i, k, w.at(i, k) / pivot, k + 1);
  }
  Matrix x = Matrix::vector(n);
  // Bottom row first: row i needs every x[j] with j > i. The divisors have all passed the pivot
  // test.
  for (int64_t i = n - 1; i >= 0; --i) {
    double rest = w.at(i, n);
    for (int64_t j = i + 1; j < n; ++j) rest -= w.at(i, j) * x.data[j];
    x.data[i] = rest / w.at(i, i);
  }
  return x;
}

std::optional<LuFactors> luDecompose(const Matrix& a) {
  int64_t n = a.rows;
  LuFactors f{Matrix::zeros(n, n), Matrix::zeros(n, n)};
  Matrix& l = f.l;
  Matrix& u = f.u;
  for (int64_t k = 0; k < n; ++k) {
    // Row k of u must come before column k of l, which divides by u(k, k). For [2 1; 4 5], u
    // starts 2 1, l(1, 0) is 2 and u(1, 1) is 5 - 2 * 1 = 3.
    for (int64_t j = k; j < n; ++j) {
      double sum = 0;
      for (int64_t m = 0; m < k; ++m) sum += l.at(k, m) * u.at(m, j);
      u.at(k, j) = a.at(k, j) - sum;
    }
    if (unusable(u.at(k, k))) return std::nullopt;
    l.at(k, k) = 1;
    for (int64_t i = k + 1; i < n; ++i) {
      double sum = 0;
      for (int64_t m = 0; m < k; ++m) sum += l.at(i, m) * u.at(m, k);
      l.at(i, k) = (a.at(i, k) - sum) / u.at(k, k);
    }
  }
  return f;
}

std::optional<QrFactors> qrDecompose(const Matrix& a) {
  int64_t m = a.rows, n = a.cols;
  QrFactors f{a, Matrix::zeros(n, n)};
  Matrix& q = f.q;
  Matrix& r = f.r;
  // q starts as a copy of a, which may be a vector, but is returned as a matrix.
  q.isVector = false;
  for (int64_t j = 0; j < n; ++j) {
    double squares = 0;
    for (int64_t i = 0; i < m; ++i) squares += q.at(i, j) * q.at(i, j);
    double rho = std::sqrt(squares);
    if (unusable(rho)) return std::nullopt;
    r.at(j, j) = rho;
    for (int64_t i = 0; i < m; ++i) q.at(i, j) /= rho;
    for (int64_t o = j + 1; o < n; ++o) {
      // Projections use the already reduced column o, not the original from a, which limits the
      // build-up of rounding errors.
      double projection = 0;
      for (int64_t i = 0; i < m; ++i) projection += q.at(i, o) * q.at(i, j);
      r.at(j, o) = projection;
      for (int64_t i = 0; i < m; ++i) q.at(i, o) -= projection * q.at(i, j);
    }
  }
  return f;
}

int64_t rank(const Matrix& m) {
  Matrix w = m;
  int64_t h = 0;
  // h is both the next pivot row and the pivots found so far. A column without a pivot leaves it
  // unchanged: [1 2; 2 4] gives 1.
  for (int64_t i = 0; i < w.cols && h < w.rows; ++i) {
    int64_t p = pivotRow(w, i, h);
    if (unusable(w.at(p, i))) continue;
    swapRows(w, h, p, i);
    double pivot = w.at(h, i);
    for (int64_t row = h + 1; row < w.rows; ++row) subtractRow(w, row, h, w.at(row, i) / pivot, i);
    ++h;
  }
  return h;
}

}  // namespace tarvik
