// Weak stand-ins for pieces that are still being written; the real
// definitions replace them at link time. This file goes away once all land.
#include "eval/builtins.h"
#include "eval/random.h"
#include "numeric/complex.h"
#include "numeric/print_using.h"
#include "numeric/rational.h"
#include "parser/parser.h"

#define WEAK __attribute__((weak))

namespace tarvik {
WEAK Complex ComplexAdd(Complex a, Complex) { return a; }
WEAK std::string ComplexDisplay(Complex) { return ""; }
WEAK Complex ComplexDiv(Complex a, Complex) { return a; }
WEAK bool ComplexFromText(std::string_view, Complex&) { return false; }
WEAK Complex ComplexMul(Complex a, Complex) { return a; }
WEAK Complex ComplexPow(Complex a, Complex) { return a; }
WEAK Complex ComplexSub(Complex a, Complex) { return a; }
WEAK std::string ComplexToText(Complex) { return ""; }
WEAK int ParsedProgram::findProc(std::string_view) const { return -1; }
WEAK void Random::seed(uint32_t) {}
WEAK Rational RationalAdd(Rational a, Rational) { return a; }
WEAK std::string RationalDisplay(Rational) { return ""; }
WEAK Rational RationalDiv(Rational a, Rational) { return a; }
WEAK Rational RationalFromDouble(double) { return {}; }
WEAK bool RationalFromText(std::string_view, Rational&) { return false; }
WEAK Rational RationalMul(Rational a, Rational) { return a; }
WEAK Rational RationalPow(Rational a, int64_t) { return a; }
WEAK Rational RationalSub(Rational a, Rational) { return a; }
WEAK std::string RationalToText(Rational) { return ""; }
WEAK BuiltinFn builtinFunction(int) { return nullptr; }
WEAK int findBuiltin(std::string_view) { return -1; }
WEAK std::string formatUsingNumber(std::string_view, double) { return ""; }
WEAK std::string formatUsing(std::string_view, const Value&) { return ""; }
WEAK ParsedProgram parseProgram(const std::vector<Token>&, Console&) { return {}; }
WEAK int64_t roundHalfEvenToInt64(double) { return 0; }
}  // namespace tarvik
