// The MX functions, called the way the evaluator calls them. Each table row:
// the call, its result, its message line, and the destination it leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "builtin_test_support.h"
#include "numeric/random.h"
#include "numeric/matrix.h"
#include "numeric/matrix_algebra.h"

namespace tarvik {
namespace {

using testing::Arg;
using testing::BuiltinHarness;
using testing::describe;
using testing::N;

// An array's shape and elements as the store holds them.
struct Shape {
  int64_t dims = 0;
  int64_t rows = 0, cols = 0;
  std::vector<double> values;
  // Elements compare with plain ==, so results must match without any tolerance; 0 and -0 are
  // equal, and a NaN would equal nothing.
  bool operator==(const Shape&) const = default;
};

Shape matrix(int64_t rows, int64_t cols, std::vector<double> values) { return {2, rows, cols, std::move(values)}; }
Shape vec(std::vector<double> values) {
  int64_t n = static_cast<int64_t>(values.size());
  return {1, n, 1, std::move(values)};
}

std::ostream& operator<<(std::ostream& os, const Shape& s) {
  os << s.dims << "D " << s.rows << "x" << s.cols << " [";
  for (double x : s.values) os << " " << x;
  return os << " ]";
}

// Arrays every case starts from. Some have lower bounds other than 0, which
// element-order operations ignore and MXROW/MXCOL honour.
void makeArrays(ArrayStore& s) {
  // Bounds are inclusive, lower before upper for each dimension, and values run row by row. Their
  // count must match the bounds, as the assignment replaces the element vector without a check: M3
  // with rows 1..3 and columns 1..2 needs six.
  auto put = [&s](const char* name, int64_t dims, int64_t l1, int64_t u1, int64_t l2, int64_t u2,
                  std::vector<double> values) {
    ASSERT_TRUE(s.dimArray(-1, name, dims, l1, u1, l2, u2));
    s.find(name)->numbers = std::move(values);
  };
  put("A", 2, 1, 2, 1, 2, {1, 2, 3, 4});
  put("B", 2, 0, 1, 0, 1, {5, 6, 7, 8});
  put("C", 2, 0, 1, 0, 2, {1, 2, 3, 4, 5, 6});
  put("Z", 2, 0, 1, 0, 1, {1, 2, 0, 4});  // a zero in the third element
  put("M3", 2, 1, 3, 1, 2, {1, 2, 3, 4, 5, 6});
  put("V", 1, 1, 3, 0, 0, {1, 2, 3});
  put("W", 1, 0, 2, 0, 0, {4, 5, 6});
  put("V4", 1, 0, 3, 0, 0, {1, 2, 3, 4});
  put("E", 1, 1, 0, 0, 0, {});
  put("NEG", 1, 0, 3, 0, 0, {3, -1, 7, -1});
  put("SING", 2, 0, 1, 0, 1, {1, 2, 2, 4});
  put("DIAG", 2, 0, 1, 0, 1, {2, 0, 0, 4});
  put("INV", 2, 0, 1, 0, 1, {4, 7, 2, 6});
  put("SYS", 2, 0, 1, 0, 1, {2, 1, 1, 3});
  put("RHS", 1, 0, 1, 0, 0, {3, 5});
  put("SWAP", 2, 0, 1, 0, 1, {0, 1, 1, 0});
  // Both columns are (1, 2, 3), so nothing is left of the second once its part along the first is
  // removed.
  put("TWINS", 2, 0, 2, 0, 1, {1, 1, 2, 2, 3, 3});
  // The second pivot, 1e-13, is small enough to count as zero: the tests expect determinant 0 and
  // rank 1, although the exact determinant is 1e-13.
  put("TINY", 2, 0, 1, 0, 1, {1, 0, 0, 1e-13});
  put("I3", 2, 0, 2, 0, 2, {1, 0, 0, 0, 1, 0, 0, 0, 1});
  put("INFS", 2, 0, 1, 0, 1, {INFINITY, 1, 2, 3});
  // The first column is zero, so in a product with INFS the infinity in its first row is met by
  // zeros alone.
  put("ZR", 2, 0, 1, 0, 1, {0, 1, 0, 1});
  ASSERT_TRUE(s.dimArray(-1, "T$", 1, 0, 1, 0, 0));
}

struct Case {
  const char* name;
  std::vector<Arg> args;
  double want;
  const char* message = "";
  const char* dest = "";  // the array to inspect afterwards ("" for none)
  Shape shape = {};
};

void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(describe({c.name, c.args, N(c.want), c.message}));
    // Each case gets new arrays, so a row may overwrite A or C without changing what later rows
    // read.
    BuiltinHarness h;
    makeArrays(h.in.arrays);
    Value got = h.call(c.name, c.args);
    EXPECT_TRUE(got.isNumber());
    EXPECT_EQ(got.number, c.want);
    std::vector<std::string> expected;
    if (*c.message) expected.emplace_back(c.message);
    EXPECT_EQ(h.messages, expected);
    if (!*c.dest) continue;
    const ArrayEntry* d = h.in.arrays.find(c.dest);
    ASSERT_NE(d, nullptr) << c.dest;
    // Results start at 0 in both dimensions even if the sources do not: adding into A, first built
    // with bounds 1..2, leaves it with 0..1.
    EXPECT_EQ(d->lower1, 0);
    EXPECT_EQ(d->lower2, 0);
    // With a lower bound of 0 the row count is upper1 + 1. The outer parentheses keep the macro
    // from splitting the braced list at its commas.
    EXPECT_EQ((Shape{d->dims, d->upper1 + 1, d->columns(), d->numbers}), c.shape);
  }
}

// mxdim fails without a message where mxid, mxones and mxrnd report a bad size. The size 1e12 is
// valid as a number but asks for 1e24 elements, so that row fails for lack of memory and the
// message names the array.
TEST(MatrixBuiltins, Construction) {
  runCases({
      {"mxdim", {"X", 2, 3}, 1, "", "X", matrix(2, 3, {0, 0, 0, 0, 0, 0})},
      {"mxdim", {"A", 1, 2.9}, 1, "", "A", matrix(1, 2, {0, 0})},  // sizes round down; A is replaced
      {"mxdim", {"X", 0, 3}, 0},
      {"mxdim", {"X", 2}, 0},
      {"mxid", {"I", 3}, 1, "", "I", matrix(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1})},
      {"mxid", {"I", 0}, 0, "Invalid matrix size in MXID"},
      {"mxid", {"I"}, 0, "Invalid matrix size in MXID"},
      {"mxid", {}, 0},
      {"mxones", {"X", 1, 2}, 1, "", "X", matrix(1, 2, {1, 1})},
      {"mxones", {"X", 2}, 0, "Invalid matrix size in MXONES"},
      {"mxrnd", {"X", -3, 2}, 0, "Invalid matrix size in MXRND"},
      {"mxones", {"R$", 1, 1}, 0, "Invalid matrix destination: R$"},
      {"mxid", {"I", 1e12}, 0, "Out of memory for array: I"},
  });
}

// mxtrans with C as both source and destination works only if the source is read before the 3 by 2
// result replaces it. mxdiag goes both ways: three numbers become a 3 by 3 diagonal matrix, while
// the 2 by 3 array C yields its min(2, 3) = 2 diagonal elements, 1 and 5.
TEST(MatrixBuiltins, CopiesAndReshaping) {
  runCases({
      {"mxcopy", {"V", "X"}, 1, "", "X", vec({1, 2, 3})},
      {"mxcopy", {"A", "X"}, 1, "", "X", matrix(2, 2, {1, 2, 3, 4})},
      {"mxcopy", {"E", "X"}, 0},
      {"mxcopy", {"T$", "X"}, 0, "Invalid numeric vector/matrix in MXCOPY"},
      {"mxcopy", {"nope", "X"}, 0, "Invalid numeric vector/matrix in MXCOPY"},
      {"mxtrans", {"C", "C"}, 1, "", "C", matrix(3, 2, {1, 4, 2, 5, 3, 6})},
      {"mxtrans", {"V", "X"}, 0, "Invalid 2D numeric matrix in MXTRANS"},
      {"mxtrans", {"C"}, 0},
      {"mxdiag", {"V", "X"}, 1, "", "X", matrix(3, 3, {1, 0, 0, 0, 2, 0, 0, 0, 3})},
      {"mxdiag", {"C", "X"}, 1, "", "X", vec({1, 5})},
      {"mxdiag", {"E", "X"}, 0, "Type mismatch in MXDIAG destination"},
      {"mxdiag", {"T$", "X"}, 0, "Type mismatch: MXDIAG requires numeric array/matrix"},
      // M3 has rows 1..3 and columns 1..2: indices count from those bounds.
      {"mxrow", {"M3", 3, "X"}, 1, "", "X", vec({5, 6})},
      {"mxrow", {"M3", 5, "X"}, 0, "Row index out of range in MXROW"},
      {"mxrow", {"M3", 0, "X"}, 0, "Row index out of range in MXROW"},
      {"mxcol", {"M3", 1.7, "X"}, 1, "", "X", vec({1, 3, 5})},
      {"mxcol", {"M3", 3, "X"}, 0, "Column index out of range in MXCOL"},
      {"mxcol", {"V", 1, "X"}, 0, "Invalid numeric matrix"},
  });
}

// mxadd writes over its own operand A, so each sum must use the old element: 1 + 5 = 6. Add and
// subtract share their error texts, which is why a failing mxsub reports MXADD/MXSUB. In mxcross
// the first element is 2*6 - 3*5 = -3.
TEST(MatrixBuiltins, ElementWise) {
  runCases({
      {"mxadd", {"A", "B", "A"}, 1, "", "A", matrix(2, 2, {6, 8, 10, 12})},
      {"mxsub", {"A", "B", "X"}, 1, "", "X", matrix(2, 2, {-4, -4, -4, -4})},
      {"mxsub", {"A", "C", "X"}, 0, "Dimension mismatch in MXADD/MXSUB"},
      {"mxadd", {"A", "V", "X"}, 0, "Invalid 2D numeric matrix in MXADD/MXSUB"},
      {"mxadd", {"A", "B"}, 0},
      {"mxhadamard", {"A", "B", "X"}, 1, "", "X", matrix(2, 2, {5, 12, 21, 32})},
      {"mxhadamard", {"A", "C", "X"}, 0, "Dimension mismatch in MXHADAMARD"},
      {"mxdivel", {"B", "A", "X"}, 1, "", "X", matrix(2, 2, {5, 3, 7 / 3.0, 2})},
      // Stops at the zero: the first two quotients stay, the rest are zeros.
      {"mxdivel", {"B", "Z", "X"}, 0, "Division by zero in MXDIVEL", "X", matrix(2, 2, {5, 3, 0, 0})},
      {"mxdivel", {"B", "T$", "X"}, 0, "Invalid 2D numeric matrix in MXDIVEL"},
      {"mxscale", {"V", 2, "X"}, 1, "", "X", vec({2, 4, 6})},
      {"mxscale", {"T$", 2, "X"}, 0, "Invalid numeric vector/matrix"},
      {"mxpowel", {"A", 2, "X"}, 1, "", "X", matrix(2, 2, {1, 4, 9, 16})},
      {"mxpowel", {"V", 2, "X"}, 0, "Invalid 2D numeric matrix in MXPOWEL"},
      {"mxcross", {"V", "W", "X"}, 1, "", "X", vec({-3, 6, -3})},
      {"mxcross", {"V", "V4", "X"}, 0, "MXCROSS requires 3D vectors"},
      {"mxcross", {"V", "A", "X"}, 0, "Invalid numeric vectors in MXCROSS"},
  });
}

// mxdot gives 1*4 + 2*5 + 3*6 = 32, and mxtrace of the 2 by 3 array adds 1 and 5. An empty array
// gives the neutral value, 0 for a dot product and 1 for a product of elements. A and B differ by
// 4 in each element, so mxequal accepts a tolerance of 4, the limit included, and refuses 3.9.
TEST(MatrixBuiltins, NumbersFromArrays) {
  runCases({
      {"mxdot", {"V", "W"}, 32},
      {"mxdot", {"E", "E"}, 0},
      {"mxdot", {"V", "V4"}, 0, "Dimension mismatch in MXDOT"},
      {"mxdot", {"V", "A"}, 0, "Invalid numeric vectors in MXDOT"},
      {"mxtrace", {"C"}, 6},
      {"mxtrace", {"V"}, 0, "Invalid numeric matrix"},
      {"mxnorm", {"V4"}, std::sqrt(30.0)},
      {"mxnorm", {"T$"}, 0, "Invalid numeric vector/matrix"},
      {"mxisum", {"C"}, 21},
      {"mxiprod", {"C"}, 720},
      {"mxiprod", {"E"}, 1},
      {"mxmean", {"V4"}, 2.5},
      {"mxmean", {"E"}, 0},
      {"mxmin", {"NEG"}, -1},
      {"mxmax", {"NEG"}, 7},
      {"mxmax", {"nope"}, 0, "Invalid numeric vector/matrix"},
      {"mxrows", {"M3"}, 3},
      {"mxrows", {"T$"}, 2},
      {"mxrows", {"nope"}, 0},
      {"mxcols", {"V"}, 1},
      {"mxcolumns", {"C"}, 3},
      {"mxorder", {"M3"}, 0},
      {"mxorder", {"A"}, 2},
      {"mxequal", {"A", "V4"}, 0},  // same elements, different shape
      {"mxequal", {"A", "A"}, 1},
      {"mxequal", {"A", "B", 4}, 1},
      {"mxequal", {"A", "B", 3.9}, 0},
      {"mxequal", {"INFS", "INFS"}, 0},  // inf - inf is NaN
      {"mxequal", {"A", "nope"}, 0},
  });
}

TEST(MatrixBuiltins, ArrayNamesArriveAsTextOrAsPlainNames) {
  BuiltinHarness h;
  makeArrays(h.in.arrays);
  // The variable c holds 0, yet the call sums the array C: an argument written as a plain name
  // counts by its name, not its value.
  EXPECT_EQ(h.call("mxisum", {Arg::var("c", N(0))}).number, 21);
  EXPECT_EQ(h.call("mxisum", {"  c  "}).number, 21);
  EXPECT_TRUE(h.messages.empty());
}

TEST(MatrixBuiltins, RandomMatrixDrawsFromTheRndGenerator) {
  BuiltinHarness h;
  h.in.rng.seed(42);
  // A second generator with the same seed replays the draws, so the elements must come from the
  // harness's generator, one draw each and in stored order.
  Random same;
  same.seed(42);
  EXPECT_EQ(h.call("mxrnd", {"R", 2, 2}).number, 1);
  const ArrayEntry* r = h.in.arrays.find("r");
  ASSERT_NE(r, nullptr);
  for (double x : r->numbers) EXPECT_EQ(x, same.next());
}


TEST(MatrixBuiltins, LinearAlgebra) {
  runCases({
      {"mxprod", {"A", "C", "X"}, 1, "", "X", matrix(2, 3, {9, 12, 15, 19, 26, 33})},
      {"mxprod", {"A", "B", "A"}, 1, "", "A", matrix(2, 2, {19, 22, 43, 50})},
      // A zero facing an infinity adds nothing.
      {"mxprod", {"ZR", "INFS", "X"}, 1, "", "X", matrix(2, 2, {2, 3, 2, 3})},
      {"mxprod", {"C", "C", "X"}, 0, "Dimension mismatch in MXPROD (cols of A must equal rows of B)"},
      {"mxprod", {"C", "V", "X"}, 0, "Invalid 2D numeric matrix in MXPROD"},
      {"mxdet", {"A"}, -2},
      {"mxdet", {"SING"}, 0},
      {"mxdet", {"TINY"}, 0},
      {"mxdet", {"C"}, 0, "Matrix must be square for MXDET"},
      {"mxdet", {"V"}, 0, "Invalid 2D numeric matrix in MXDET"},
      {"mxdet", {}, 0},
      {"mxinv", {"DIAG", "X"}, 1, "", "X", matrix(2, 2, {0.5, 0, 0, 0.25})},
      {"mxinv", {"SING", "X"}, 0, "Singular matrix in MXINV"},
      {"mxinv", {"C", "X"}, 0, "Matrix must be square for MXINV"},
      {"mxsolve", {"SYS", "RHS", "X"}, 1, "", "X", vec({0.8, 1.4})},
      {"mxsolve", {"SING", "RHS", "X"}, 0, "Singular or inconsistent system in MXSOLVE"},
      {"mxsolve", {"C", "RHS", "X"}, 0, "MXSOLVE requires a square coefficient matrix A"},
      {"mxsolve", {"SYS", "V", "X"}, 0, "Dimension mismatch in MXSOLVE (size of b must match rows of A)"},
      {"mxsolve", {"SYS", "B", "X"}, 0, "Dimension mismatch in MXSOLVE (size of b must match rows of A)"},
      {"mxsolve", {"SYS", "T$", "X"}, 0, "Invalid vector/matrix in MXSOLVE"},
      {"mxlu", {"SWAP", "L", "U"}, 0, "Zero pivot encountered in MXLU"},
      {"mxlu", {"A", "L", "U"}, 1, "", "L", matrix(2, 2, {1, 0, 3, 1})},
      {"mxlu", {"A", "L", "U"}, 1, "", "U", matrix(2, 2, {1, 2, 0, -2})},
      {"mxqr", {"C", "Q", "R"}, 0, "MXQR requires rows >= columns"},
      {"mxqr", {"TWINS", "Q", "R"}, 0, "Linearly dependent columns in MXQR"},
      {"mxqr", {"V", "Q", "R"}, 0, "Invalid 2D numeric matrix in MXQR"},
      {"mxrank", {"SING"}, 1},
      {"mxrank", {"I3"}, 3},
      {"mxrank", {"TINY"}, 1},
      {"mxrank", {"C"}, 2},
      {"mxrank", {"V"}, 0, "Invalid 2D numeric matrix"},
  });
}

// The factorisations checked by what they promise, on inputs that need
// pivoting or have more rows than columns.
Matrix make(int64_t rows, int64_t cols, std::vector<double> values) {
  Matrix m = Matrix::zeros(rows, cols);
  m.data = std::move(values);
  return m;
}

// The shapes are asserted first because the loop indexes both data arrays up to got's size. A
// failed assertion leaves this helper only; the calling test goes on.
void expectNear(const Matrix& got, const Matrix& want, double tolerance = 1e-12) {
  ASSERT_EQ(got.rows, want.rows);
  ASSERT_EQ(got.cols, want.cols);
  for (int64_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got.data[k], want.data[k], tolerance) << "element " << k;
}

Matrix identity(int64_t n) {
  Matrix m = Matrix::zeros(n, n);
  for (int64_t k = 0; k < n; ++k) m.at(k, k) = 1;
  return m;
}

const Matrix kSquare = make(3, 3, {2, -1, 0, -1, 2, -1, 0, -1, 2});
// The zero in the top left corner makes the first elimination step impossible without a row
// exchange.
const Matrix kNeedsPivot = make(3, 3, {0, 2, 1, 1, 1, 1, 4, 0, 3});

TEST(MatrixAlgebra, InverseTimesInputIsIdentity) {
  for (const Matrix& m : {kSquare, kNeedsPivot}) {
    std::optional<Matrix> inv = inverse(m);
    ASSERT_TRUE(inv);
    expectNear(product(m, *inv), identity(3));
  }
  // The determinant is 4*6 - 7*2 = 10, so the inverse is 6, -7, -2, 4 divided by 10.
  std::optional<Matrix> inv = inverse(make(2, 2, {4, 7, 2, 6}));
  ASSERT_TRUE(inv);
  expectNear(*inv, make(2, 2, {0.6, -0.7, -0.2, 0.4}), 1e-15);
}

TEST(MatrixAlgebra, DeterminantNeedsPivoting) {
  EXPECT_NEAR(determinant(kSquare), 4, 1e-12);
  EXPECT_NEAR(determinant(kNeedsPivot), -2, 1e-12);  // 0(3) - 2(3 - 4) + 1(0 - 4)
  EXPECT_EQ(determinant(Matrix::zeros(0, 0)), 1);
}

TEST(MatrixAlgebra, SolveSatisfiesTheSystem) {
  Matrix b = Matrix::vector(3);
  b.data = {1, 2, 3};
  std::optional<Matrix> x = solve(kNeedsPivot, b);
  ASSERT_TRUE(x);
  // Clearing isVector turns the solution into an ordinary 3 by 1 matrix, ready to be the right
  // factor of a product.
  Matrix column = *x;
  column.isVector = false;
  expectNear(product(kNeedsPivot, column), make(3, 1, {1, 2, 3}));
}

TEST(MatrixAlgebra, LuReconstructsTheInput) {
  // kSquare suits a factorisation without row exchanges: its pivots are 2, 1.5 and 4/3, none of
  // them zero.
  std::optional<LuFactors> f = luDecompose(kSquare);
  ASSERT_TRUE(f);
  for (int64_t i = 0; i < 3; ++i) {
    EXPECT_EQ(f->l.at(i, i), 1);
    for (int64_t j = 0; j < i; ++j) EXPECT_EQ(f->u.at(i, j), 0);
    for (int64_t j = i + 1; j < 3; ++j) EXPECT_EQ(f->l.at(i, j), 0);
  }
  expectNear(product(f->l, f->u), kSquare);
}

TEST(MatrixAlgebra, QrReconstructsTheInput) {
  const Matrix tall = make(4, 3, {1, 2, 0, 0, 1, 1, 1, 0, 1, 2, 1, 3});
  std::optional<QrFactors> f = qrDecompose(tall);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->q.rows, 4);
  EXPECT_EQ(f->r.rows, 3);
  expectNear(product(f->q, f->r), tall);
  // The 4 by 3 Q has orthonormal columns, so its transpose times Q is the 3 by 3 identity. Q times
  // its transpose is 4 by 4 with rank 3 at most, so it could not be an identity.
  expectNear(product(transpose(f->q), f->q), identity(3));
  for (int64_t i = 0; i < 3; ++i)
    for (int64_t j = 0; j < i; ++j) EXPECT_EQ(f->r.at(i, j), 0);
}

}  // namespace
}  // namespace tarvik
