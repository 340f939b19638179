// COMPLEX, REAL, IMAG, CABS, CARG, CONJ, RECT and the complex elementary
// functions. Any argument reads as (number, imag): a plain number is a
// complex number on the real axis, a text is 0.
#include <cmath>

#include "eval/builtin_support.h"
#include "eval/builtins.h"
#include "numeric/complex.h"

namespace tarvik {

namespace {

Complex complexArg(const BuiltinArgs& args, size_t i) {
  if (!args.has(i) || !args.values[i].isNumber()) return Complex{};
  return Complex{args.values[i].number, args.values[i].imag()};
}

Value ofComplex(Complex z) { return Value::ofComplex(z.re, z.im); }

// A complex-valued function of one complex argument; 0 + 0i without one.
template <Complex (*F)(Complex)>
Value complexUnary(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 1) return Value::ofComplex(0, 0);
  return ofComplex(F(complexArg(args, 0)));
}

// A real-valued function of one complex argument; 0 without one.
template <double (*F)(Complex)>
Value realUnary(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 1) return Value::ofNumber(0);
  return Value::ofNumber(F(complexArg(args, 0)));
}

double realPart(Complex z) { return z.re; }
double imagPart(Complex z) { return z.im; }
double argument(Complex z) { return std::atan2(z.im, z.re); }
Complex conjugate(Complex z) { return Complex{z.re, -z.im}; }

Value fnComplex(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 1) return Value::ofComplex(0, 0);
  return Value::ofComplex(numberArg(args, 0), numberArg(args, 1));
}

// Polar to rectangular: modulus r, angle t in radians.
Value fnRect(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 2) return Value::ofComplex(0, 0);
  double r = numberArg(args, 0), t = numberArg(args, 1);
  return Value::ofComplex(r * std::cos(t), r * std::sin(t));
}

}  // namespace

const std::vector<BuiltinEntry>& complexBuiltins() {
  static const std::vector<BuiltinEntry> list = {
      {"complex", fnComplex},
      {"real", realUnary<realPart>},
      {"imag", realUnary<imagPart>},
      {"cabs", realUnary<ComplexAbs>},
      {"carg", realUnary<argument>},
      {"conj", complexUnary<conjugate>},
      {"rect", fnRect},
      {"cexp", complexUnary<ComplexExp>},
      {"clog", complexUnary<ComplexLog>},
      {"clog10", complexUnary<ComplexLog10>},
      {"csqrt", complexUnary<ComplexSqrt>},
      {"csin", complexUnary<ComplexSin>},
      {"ccos", complexUnary<ComplexCos>},
      {"ctan", complexUnary<ComplexTan>},
      {"csinh", complexUnary<ComplexSinh>},
      {"ccosh", complexUnary<ComplexCosh>},
      {"ctanh", complexUnary<ComplexTanh>},
      {"casin", complexUnary<ComplexAsin>},
      {"cacos", complexUnary<ComplexAcos>},
      {"catan", complexUnary<ComplexAtan>},
  };
  return list;
}

}  // namespace tarvik
