/*
 * Builds and combines dense matrices of doubles whose elements sit in one flat array, with a flag
 * that marks vectors. The operations leave their inputs alone and produce new matrices, the
 * elementwise ones mostly through the mapped and combined helpers. Shapes are not compared before
 * combining, so callers must pass operands that match. Reductions such as norm, sum and minimum
 * run over the flat array and ignore the shape.
 */
#include "numeric/matrix.h"

#include <algorithm>
#include <cmath>

#include "storage/array_store.h"

namespace tarvik {

Matrix Matrix::zeros(int64_t rows, int64_t cols) {
  Matrix m;
  m.rows = rows;
  m.cols = cols;
  // The product is formed in 64 bits and cast to unsigned, so the sizes must be non-negative and
  // small enough, which is what fitsMatrix tests.
  m.data.assign(static_cast<size_t>(rows * cols), 0.0);
  return m;
}

Matrix Matrix::vector(int64_t n) {
  Matrix m = zeros(n, 1);
  // The flag tells a vector from an n by 1 matrix; nearlyEqual treats the two as different.
  m.isVector = true;
  return m;
}

bool fitsMatrix(int64_t rows, int64_t cols) {
  if (rows < 0 || cols < 0) return false;
  // The product is taken in 128 bits because 2^32 by 2^32 would wrap to 0 in 64 and pass.
  return static_cast<__int128>(rows) * cols <= kMaxMatrixElements;
}

Matrix matrixFromArray(const ArrayEntry& a) {
  // Both bounds are inclusive, so 1 to 3 gives 3 rows; an upper bound below the lower one is
  // clamped to no rows.
  Matrix m = Matrix::zeros(std::max<int64_t>(0, a.upper1 - a.lower1 + 1), a.columns());
  m.isVector = a.dims != 2;
  // Never read past what the array really holds.
  size_t n = std::min(m.data.size(), a.numbers.size());
  // Elements the array does not supply stay 0.
  std::copy_n(a.numbers.begin(), n, m.data.begin());
  return m;
}

Matrix transpose(const Matrix& m) {
  Matrix t = Matrix::zeros(m.cols, m.rows);
  for (int64_t i = 0; i < m.rows; ++i)
    for (int64_t j = 0; j < m.cols; ++j) t.at(j, i) = m.at(i, j);
  return t;
}

Matrix diagonalMatrix(const Matrix& v) {
  // The result holds n squared elements, so 1,000 values already need a million.
  int64_t n = v.size();
  Matrix d = Matrix::zeros(n, n);
  for (int64_t k = 0; k < n; ++k) d.at(k, k) = v.data[k];
  return d;
}

Matrix diagonalOf(const Matrix& m) {
  Matrix d = Matrix::vector(std::min(m.rows, m.cols));
  for (int64_t k = 0; k < d.rows; ++k) d.data[k] = m.at(k, k);
  return d;
}

Matrix rowOf(const Matrix& m, int64_t row) {
  // The row comes back as an upright n by 1 vector; row counts from 0.
  Matrix r = Matrix::vector(m.cols);
  for (int64_t j = 0; j < m.cols; ++j) r.data[j] = m.at(row, j);
  return r;
}

Matrix columnOf(const Matrix& m, int64_t col) {
  Matrix c = Matrix::vector(m.rows);
  for (int64_t i = 0; i < m.rows; ++i) c.data[i] = m.at(i, col);
  return c;
}

namespace {

// A result shaped like `m`, each element f(element of m).
template <typename F>
Matrix mapped(const Matrix& m, F f) {
  Matrix out = m;
  for (double& x : out.data) x = f(x);
  return out;
}

// A result shaped like `a`, each element f(element of a, element of b).
template <typename F>
Matrix combined(const Matrix& a, const Matrix& b, F f) {
  // Copying a brings its shape and vector flag along. b is read at the same flat positions, so it
  // needs at least as many elements.
  Matrix out = a;
  for (size_t k = 0; k < out.data.size(); ++k) out.data[k] = f(a.data[k], b.data[k]);
  return out;
}

}  // namespace

Matrix addScaled(const Matrix& a, const Matrix& b, double sign) {
  return combined(a, b, [sign](double x, double y) { return x + sign * y; });
}

Matrix hadamard(const Matrix& a, const Matrix& b) {
  return combined(a, b, [](double x, double y) { return x * y; });
}

int64_t divideElements(const Matrix& a, const Matrix& b, Matrix& out) {
  // out is cleared before a and b are read, so it must not be the same object as either.
  out = Matrix::zeros(a.rows, a.cols);
  out.isVector = a.isVector;
  for (int64_t k = 0; k < a.size(); ++k) {
    // Returns the flat position of the first zero divisor, leaving the rest of out at 0: {4, 6, 8}
    // by {2, 0, 4} returns 1 with out {2, 0, 0}.
    if (b.data[k] == 0) return k;
    out.data[k] = a.data[k] / b.data[k];
  }
  return -1;
}

Matrix scaled(const Matrix& m, double k) {
  return mapped(m, [k](double x) { return k * x; });
}

Matrix powered(const Matrix& m, double p) {
  // Raises each element on its own, not the matrix as a whole; a negative element with a
  // fractional p becomes NaN.
  return mapped(m, [p](double x) { return std::pow(x, p); });
}

Matrix cross(const Matrix& a, const Matrix& b) {
  const std::vector<double>& u = a.data;
  const std::vector<double>& v = b.data;
  Matrix c = Matrix::vector(3);
  // Reads three elements from each operand, so both must have them.
  c.data = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  return c;
}

double dot(const Matrix& a, const Matrix& b) {
  double sum = 0;
  for (size_t k = 0; k < a.data.size(); ++k) sum += a.data[k] * b.data[k];
  return sum;
}

double trace(const Matrix& m) {
  double sum = 0;
  for (int64_t k = 0; k < std::min(m.rows, m.cols); ++k) sum += m.at(k, k);
  return sum;
}

double norm(const Matrix& m) {
  double squares = 0;
  for (double x : m.data) squares += x * x;
  return std::sqrt(squares);
}

double elementSum(const Matrix& m) {
  double sum = 0;
  for (double x : m.data) sum += x;
  return sum;
}

double elementProduct(const Matrix& m) {
  // An empty matrix gives 1 here, but 0 from elementSum and elementMean.
  double product = 1;
  for (double x : m.data) product *= x;
  return product;
}

double elementMean(const Matrix& m) {
  return m.data.empty() ? 0 : elementSum(m) / static_cast<double>(m.data.size());
}

// The first element is kept until a strictly smaller one comes (a NaN first
// element therefore stays).
double elementMin(const Matrix& m) {
  if (m.data.empty()) return 0;
  double best = m.data[0];
  for (double x : m.data)
    if (x < best) best = x;
  return best;
}

double elementMax(const Matrix& m) {
  if (m.data.empty()) return 0;
  double best = m.data[0];
  // A NaN after the first element never compares greater, so it is passed over.
  for (double x : m.data)
    if (x > best) best = x;
  return best;
}

bool nearlyEqual(const Matrix& a, const Matrix& b, double tolerance) {
  // Matching shapes also guarantee that the loop below reads b within its data.
  if (a.isVector != b.isVector || a.rows != b.rows || a.cols != b.cols) return false;
  for (size_t k = 0; k < a.data.size(); ++k) {
    // Written so that a NaN difference (or tolerance) counts as unequal.
    if (!(std::fabs(a.data[k] - b.data[k]) <= tolerance)) return false;
  }
  return true;
}

}  // namespace tarvik
