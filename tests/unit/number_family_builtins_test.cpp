// The rational and complex functions. Each table row: call, arguments,
// result, messages in order.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "builtin_test_support.h"

namespace tarvik {
namespace {

using testing::Arg;
using testing::BuiltinHarness;
using testing::describe;
using testing::N;

const double kInf = std::numeric_limits<double>::infinity();
const char* const kZeroDen = "Division by zero in rational number (denominator = 0)";
// Both clog and clog10 report this text for an argument of zero.
const char* const kClog0 = "Domain error in CLOG(0)";

Value R(int64_t n, int64_t d) { return Value::ofRational(n, d); }
Value C(double re, double im) { return Value::ofComplex(re, im); }

struct Case {
  const char* name;
  std::vector<Arg> args;
  Value want;
  std::vector<std::string> messages = {};
};

// Doubles agree to 12 digits (the complex functions round differently on
// different libraries); infinities and exact zeros must match exactly.
void expectClose(double got, double want) {
  // Infinity needs the exact test because inf - inf is NaN and would fail any tolerance. For other
  // values the tolerance grows with the size: 1e-12 up to 1, 1e-10 at 100.
  if (std::isinf(want) || want == 0) EXPECT_EQ(got, want);
  else EXPECT_NEAR(got, want, 1e-12 * std::max(1.0, std::fabs(want)));
}

void runCases(BuiltinHarness& h, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(describe({c.name, c.args, c.want, ""}));
    // The rows of a table share one harness, so messages left by the previous row must go first.
    h.messages.clear();
    Value got = h.call(c.name, c.args);
    // The kind is checked apart from the value: a plain 2 and the complex 2 + 0i would otherwise
    // pass for each other.
    EXPECT_EQ(got.kind(), c.want.kind());
    if (c.want.isRational()) {
      EXPECT_EQ(got.ratNum(), c.want.ratNum());
      EXPECT_EQ(got.ratDen(), c.want.ratDen());
    }
    expectClose(got.number, c.want.number);
    expectClose(got.imag(), c.want.imag());
    EXPECT_EQ(h.messages, c.messages);
  }
}

TEST(RationalBuiltins, BuildAndTakeApart) {
  BuiltinHarness h;
  runCases(h, {
      {"rat", {6, -8}, R(-3, 4)},
      {"rat", {2.5, 1}, R(2, 1)},  // halves round to even
      {"rat", {3.5, -1}, R(-4, 1)},
      {"rat", {0.75}, R(3, 4)},
      {"rat", {0.1}, R(1, 10)},
      {"rat", {-0.5}, R(-1, 2)},
      {"rat", {0}, R(0, 1)},
      {"rat", {R(1, 3000000007)}, R(1, 3000000007)},  // a fraction stays exact
      {"rat", {1, 0}, R(0, 1), {kZeroDen}},
      {"rat", {}, R(0, 1)},
      {"num", {7.9}, N(7)},
      {"num", {-7.9}, N(-7)},
      {"num", {R(-3, 4)}, N(-3)},
      {"den", {5}, N(1)},
      {"den", {R(-3, 4)}, N(4)},
      {"num", {}, N(0)},
      {"den", {}, N(0)},
      {"rinv", {R(-3, 4)}, R(-4, 3)},
      {"rinv", {-0.5}, R(-2, 1)},
      {"rinv", {0.4}, R(5, 2)},
      {"rinv", {0}, R(0, 1), {kZeroDen}},
      {"rinv", {R(0, 1)}, R(0, 1), {kZeroDen}},
      {"rinv", {}, R(0, 1)},
      {"rabs", {R(-3, 4)}, R(3, 4)},
      {"rabs", {-2.5}, N(2.5)},
      {"rabs", {}, N(0)},
  });
}

TEST(ComplexBuiltins, PartsAndForms) {
  BuiltinHarness h;
  // The double nearest to pi/2 has a cosine of about 6e-17, not 0, and expectClose takes an
  // expected 0 exactly; so the rect row computes that real part.
  const double pi = 3.141592653589793;
  runCases(h, {
      {"complex", {3, -2}, C(3, -2)},
      {"complex", {3}, C(3, 0)},
      {"complex", {}, C(0, 0)},
      {"real", {C(3, -2)}, N(3)},
      {"imag", {C(3, -2)}, N(-2)},
      {"imag", {5}, N(0)},
      {"cabs", {C(3, -4)}, N(5)},
      {"cabs", {-2}, N(2)},
      {"carg", {C(0, 1)}, N(pi / 2)},
      {"carg", {-1}, N(pi)},
      {"conj", {C(3, -2)}, C(3, 2)},
      {"rect", {2, 0}, C(2, 0)},
      {"rect", {2, pi / 2}, C(2 * std::cos(pi / 2), 2)},
      {"rect", {2}, C(0, 0)},
      {"real", {}, N(0)},
      {"cabs", {}, N(0)},
      {"conj", {}, C(0, 0)},
  });
}

TEST(ComplexBuiltins, ElementaryFunctions) {
  BuiltinHarness h;
  // The rows pass this same point to the builtins; the standard library supplies the expected
  // values.
  const std::complex<double> z(0.5, -1.25);
  auto same = [](std::complex<double> w) { return C(w.real(), w.imag()); };
  // Next to the negative real axis the sign of the imaginary part picks the root: for -4 - 1e-300i
  // the result has imaginary part -2 and real part 1e-300 / (2*2) = 2.5e-301.
  runCases(h, {
      {"csqrt", {-4}, C(0, 2)},
      {"csqrt", {C(-4, -0.0)}, C(0, 2)},  // -0 counts as not negative
      {"csqrt", {C(-4, -1e-300)}, C(2.5e-301, -2)},
      {"csqrt", {C(3, 4)}, C(2, 1)},
      {"clog", {0}, C(-kInf, 0), {kClog0}},
      {"clog10", {0}, C(-kInf, 0), {kClog0}},
      {"clog10", {100}, C(2, 0)},
      {"clog", {C(-1, 0)}, C(0, 3.141592653589793)},
      {"cexp", {C(1, 0)}, C(std::exp(1.0), 0)},
      {"cexp", {C(0.5, -1.25)}, same(std::exp(z))},
      {"csin", {C(0.5, -1.25)}, same(std::sin(z))},
      {"ccos", {C(0.5, -1.25)}, same(std::cos(z))},
      {"ctan", {C(0.5, -1.25)}, same(std::tan(z))},
      {"csinh", {C(0.5, -1.25)}, same(std::sinh(z))},
      {"ccosh", {C(0.5, -1.25)}, same(std::cosh(z))},
      {"ctanh", {C(0.5, -1.25)}, same(std::tanh(z))},
      {"casin", {C(0.5, -1.25)}, same(std::asin(z))},
      {"cacos", {C(0.5, -1.25)}, same(std::acos(z))},
      {"catan", {C(0.5, -1.25)}, same(std::atan(z))},
      {"casin", {2}, C(1.5707963267948966, -1.3169578969248166)},  // below the cut
      {"csin", {}, C(0, 0)},
      {"catan", {}, C(0, 0)},
  });
  // At z = i the quotient divides by zero and its logarithm is of zero.
  h.messages.clear();
  // Only the messages and their order are checked here; the returned value is ignored.
  h.call("catan", {C(0, 1)});
  EXPECT_EQ(h.messages,
            (std::vector<std::string>{"Division by zero in complex arithmetic", kClog0}));
}

}  // namespace
}  // namespace tarvik
