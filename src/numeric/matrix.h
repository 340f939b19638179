#pragma once
// Dense matrices and vectors of doubles, stored row by row, and the
// construction, reshaping, element-wise and reducing operations on them.
// These are plain computations: looking arrays up, checking what the script
// handed over and reporting failures is the built-in functions' business.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvik {

struct ArrayEntry;

// The largest element count a matrix operation will build; the same ceiling
// as the array store's, so a result that could never be stored is refused
// before its memory is taken.
constexpr int64_t kMaxMatrixElements = int64_t{1} << 27;

struct Matrix {
  int64_t rows = 0;
  int64_t cols = 0;
  bool isVector = false;     // one-dimensional: `rows` elements, cols is 1
  std::vector<double> data;  // row by row

  static Matrix zeros(int64_t rows, int64_t cols);
  static Matrix vector(int64_t n);

  int64_t size() const { return static_cast<int64_t>(data.size()); }
  double& at(int64_t i, int64_t j) { return data[static_cast<size_t>(i * cols + j)]; }
  double at(int64_t i, int64_t j) const { return data[static_cast<size_t>(i * cols + j)]; }
};

// True when a rows x cols result stays within kMaxMatrixElements.
bool fitsMatrix(int64_t rows, int64_t cols);

// A copy of a numeric array's elements and shape (the bounds are dropped).
Matrix matrixFromArray(const ArrayEntry& a);

// Reshaping.
Matrix transpose(const Matrix& m);
Matrix diagonalMatrix(const Matrix& v);  // the vector's elements on the diagonal
Matrix diagonalOf(const Matrix& m);      // the first min(rows, cols) diagonal elements
Matrix rowOf(const Matrix& m, int64_t row);     // 0-based; the caller checks the range
Matrix columnOf(const Matrix& m, int64_t col);  // 0-based; the caller checks the range

// Element by element; the operands have one shape (the caller checks it).
Matrix addScaled(const Matrix& a, const Matrix& b, double sign);  // a + sign * b
Matrix hadamard(const Matrix& a, const Matrix& b);
// Quotients in storage order into `out` (shaped like a, zeros to start). At a
// zero divisor it stops and answers that element's index; -1 when all went.
int64_t divideElements(const Matrix& a, const Matrix& b, Matrix& out);
Matrix scaled(const Matrix& m, double k);
Matrix powered(const Matrix& m, double p);
Matrix cross(const Matrix& a, const Matrix& b);  // two 3-element vectors

// Numbers from the elements, in storage order.
double dot(const Matrix& a, const Matrix& b);  // equal lengths
double trace(const Matrix& m);
double norm(const Matrix& m);
double elementSum(const Matrix& m);      // 0 when empty
double elementProduct(const Matrix& m);  // 1 when empty
double elementMean(const Matrix& m);     // 0 when empty
double elementMin(const Matrix& m);      // 0 when empty
double elementMax(const Matrix& m);      // 0 when empty
// Same dimensionality and shape, every pair within `tolerance` (NaN never is).
bool nearlyEqual(const Matrix& a, const Matrix& b, double tolerance);

}  // namespace tarvik
