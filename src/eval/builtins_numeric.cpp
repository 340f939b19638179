// The number functions: sign and rounding, roots, powers and logarithms with
// their domain checks, trigonometric and hyperbolic functions, MIN and MAX,
// the random number generator and the clock.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>

#include "runtime/messages.h"
#include "eval/builtin_support.h"
#include "eval/builtins.h"
#include "runtime/interpreter.h"

namespace tarvik {

namespace {

Value num(double x) { return Value::ofNumber(x); }

// A one-argument function of the number; 0 when the argument is missing.
template <double (*F)(double)>
Value unary(Interpreter&, BuiltinArgs& args) {
  // F is a template argument, so each table entry gets its own wrapper with the common signature
  // around a plain double function.
  return args.count() < 1 ? num(0) : num(F(numberArg(args, 0)));
}

// A NaN counts as negative.
double sgn(double x) { return x > 0 ? 1 : x == 0 ? 0 : -1; }

// Cuts toward zero by flooring the magnitude and putting the sign back: -2.7 gives -1 *
// floor(2.7), which is -2.
double fix(double x) {
  if (std::fabs(x) >= 4503599627370496.0) return x;  // 2^52: already whole
  return sgn(x) * std::floor(std::fabs(x));
}

double absValue(double x) { return std::fabs(x); }
double floorValue(double x) { return std::floor(x); }
double ceilValue(double x) {
  // Steps up from the floor unless x is already whole: 2.1 has floor 2 and gives 3, while 2 stays
  // 2.
  double f = std::floor(x);
  return f < x ? f + 1 : f;
}
// The fraction keeps the sign of x: -2.75 minus -2 is -0.75.
double fracValue(double x) { return x - fix(x); }
double sinValue(double x) { return std::sin(x); }
double cosValue(double x) { return std::cos(x); }
double tanValue(double x) { return std::tan(x); }
double atanValue(double x) { return std::atan(x); }
double expValue(double x) { return std::exp(x); }
double sinhValue(double x) { return (std::exp(x) - std::exp(-x)) / 2; }
double coshValue(double x) { return (std::exp(x) + std::exp(-x)) / 2; }
double tanhValue(double x) {
  // Past 20 the result rounds to 1 in a double anyway. Without these two exits a large x would
  // overflow e2 to infinity, and infinity over infinity is NaN.
  if (x > 20) return 1;
  if (x < -20) return -1;
  double e2 = std::exp(2 * x);
  return (e2 - 1) / (e2 + 1);
}
double isnanValue(double x) { return std::isnan(x) ? 1 : 0; }
// Anything beyond the largest finite double, NaN included.
double isinfValue(double x) { return std::fabs(x) <= std::numeric_limits<double>::max() ? 0 : 1; }

double sqrValue(double x) {
  // Written as a negated test so that a NaN takes this branch too; x < 0 would let it through. The
  // result here is 0, not the NaN that the logarithms give.
  if (!(x >= 0)) {
    emitMessageLine("Domain error in SQR/SQRT (negative argument)");
    return 0;
  }
  return std::sqrt(x);
}

Value fnSqr(Interpreter&, BuiltinArgs& args) { return args.count() < 1 ? num(0) : num(sqrValue(numberArg(args, 0))); }

// The sign follows the dividend: REMAINDER(-7, 2) is -1.
Value fnRemainder(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 2) return num(0);
  double a = numberArg(args, 0), b = numberArg(args, 1);
  if (b == 0) {
    emitMessageLine("Division by zero in REMAINDER");
    return num(defaultNaN());
  }
  // For -7 and 2 the quotient -3.5 is cut to -3, and -7 - 2 * -3 leaves -1.
  return num(a - b * fix(a / b));
}

// Halves round away from zero; a negative count of decimals rounds to a
// whole number, not to tens.
Value fnRound(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 1) return num(0);
  double x = numberArg(args, 0);
  return num(roundHalfAway(x, args.has(1) ? wholeArg(args, 1) : 0));
}

// Shared failure path of ASIN, ACOS, LOG and LOG10: one message line, then NaN as the result so
// that it carries on through later arithmetic.
Value domainNaN(const char* message) {
  emitMessageLine(message);
  return num(defaultNaN());
}

Value fnAsin(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 1) return num(0);
  double x = numberArg(args, 0);
  // A NaN fails both comparisons, so it reaches std::asin and comes back as NaN without a message.
  if (x < -1 || x > 1) return domainNaN("Domain error in ASIN (must be between -1 and 1)");
  return num(std::asin(x));
}

Value fnAcos(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 1) return num(0);
  double x = numberArg(args, 0);
  if (x < -1 || x > 1) return domainNaN("Domain error in ACOS (must be between -1 and 1)");
  return num(std::acos(x));
}

Value fnAtan2(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 2) return num(0);
  // The first argument is y and the second is x, so ATAN2(1, 0) is a quarter turn, about 1.5708.
  return num(std::atan2(numberArg(args, 0), numberArg(args, 1)));
}

Value fnLog(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 1) return num(0);
  double x = numberArg(args, 0);
  // The negated test catches zero, negative numbers and NaN together.
  if (!(x > 0)) return domainNaN("Domain error in LOG/LN (argument must be > 0)");
  if (!args.has(1)) return num(std::log(x));
  double base = numberArg(args, 1);
  // Base 1 has logarithm 0 and would make the division below divide by zero.
  if (base <= 0 || base == 1) return domainNaN("Domain error in LOG base (must be > 0 and <> 1)");
  // Change of base: LOG(8, 2) is 2.079 / 0.693, about 3.
  return num(std::log(x) / std::log(base));
}

Value fnLog10(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 1) return num(0);
  double x = numberArg(args, 0);
  if (!(x > 0)) return domainNaN("Domain error in LOG10 (argument must be > 0)");
  // Scales the natural logarithm to base 10: for 100 it is 4.605 * 0.4343, about 2.
  return num(std::log(x) * 0.4342944819032518);
}

// MIN and MAX share one walk: `keeps(running, next)` says whether the running
// value stays. Ties keep the earlier value; a NaN on either side replaces.
template <bool (*Keeps)(double, double)>
Value extreme(Interpreter& in, BuiltinArgs& args) {
  if (args.count() == 0) return num(0);
  // A single text argument is taken as the name of an array, and a missing, text or empty array
  // gives 0. With two or more arguments the values themselves are compared.
  if (args.count() == 1 && args.values[0].isText()) {
    const ArrayEntry* a = in.arrays.find(args.values[0].text());
    if (a == nullptr || a->isString) return num(0);
    // Limited by both the declared bounds and the numbers really held, so the walk can't read past
    // the vector.
    int64_t count = std::min<int64_t>(a->count(), static_cast<int64_t>(a->numbers.size()));
    if (count <= 0) return num(0);
    double running = a->numbers[0];
    for (int64_t i = 1; i < count; ++i)
      if (!Keeps(running, a->numbers[i])) running = a->numbers[i];
    return num(running);
  }
  double running = numberArg(args, 0);
  for (size_t i = 1; i < args.count(); ++i) {
    double next = numberArg(args, i);
    if (!Keeps(running, next)) running = next;
  }
  return num(running);
}

// Any comparison with NaN is false, so a NaN is taken up and then dropped at the next value:
// MIN(5, NaN, 3) is 3, but MIN(5, NaN) is NaN.
bool keepsForMin(double running, double next) { return running <= next; }
bool keepsForMax(double running, double next) { return next <= running; }

// RND(x < 0) reseeds first: -1 from the clock, any other value from the low
// 32 bits of its whole part. The argument never changes which number is drawn.
Value fnRnd(Interpreter& in, BuiltinArgs& args) {
  if (args.has(0)) {
    double x = numberArg(args, 0);
    if (x == -1) {
      in.rng.seed(Random::clockSeed(in.console.TimerSeconds()));
    } else if (x < 0) {
      // Going through uint64_t makes the wrap of a negative value well defined: -5 becomes 2^64 -
      // 5, whose low 32 bits are 4294967291.
      in.rng.seed(static_cast<uint32_t>(static_cast<uint64_t>(truncToInt64(x))));
    }
  }
  // The generator belongs to the interpreter, so a reseed affects every later draw from it, not
  // just this call.
  return num(in.rng.next());
}

std::tm localNow() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  // localtime_r fills the caller's own struct, where localtime would return a pointer to shared
  // static storage.
  localtime_r(&now, &parts);
  return parts;
}

Value fnDate(Interpreter&, BuiltinArgs&) {
  std::tm t = localNow();
  char buf[32];
  // tm_mon counts from 0 and tm_year from 1900, so a tm_mon of 2 prints as 03 and a tm_year of 124
  // as 2024.
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
  return Value::ofText(buf);
}

Value fnTime(Interpreter&, BuiltinArgs&) {
  std::tm t = localNow();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  return Value::ofText(buf);
}

Value fnTimer(Interpreter& in, BuiltinArgs&) { return num(in.console.TimerSeconds()); }

}  // namespace

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. Where an entry has a fourth field, it must be the same function that the entry's wrapper
// applies, or the two would give different results for one name.
const std::vector<BuiltinEntry>& numericBuiltins() {
  constexpr ExprType N = ExprType::Number, T = ExprType::Text;
  static const std::vector<BuiltinEntry> list = {
      {"rnd", fnRnd, N},
      {"abs", unary<absValue>, N, absValue},
      {"sgn", unary<sgn>, N, sgn},
      {"sqr", fnSqr, N, sqrValue},
      {"sqrt", fnSqr, N, sqrValue},
      {"int", unary<floorValue>, N, floorValue},
      {"floor", unary<floorValue>, N, floorValue},
      {"ceil", unary<ceilValue>, N, ceilValue},
      {"fix", unary<fix>, N, fix},
      {"frac", unary<fracValue>, N, fracValue},
      {"remainder", fnRemainder, N},
      {"round", fnRound, N},
      {"min", extreme<keepsForMin>, N},
      {"max", extreme<keepsForMax>, N},
      {"sin", unary<sinValue>, N, sinValue},
      {"cos", unary<cosValue>, N, cosValue},
      {"tan", unary<tanValue>, N, tanValue},
      {"asin", fnAsin, N},
      {"acos", fnAcos, N},
      {"atn", unary<atanValue>, N, atanValue},
      {"atan", unary<atanValue>, N, atanValue},
      {"atan2", fnAtan2, N},
      {"exp", unary<expValue>, N, expValue},
      {"log10", fnLog10, N},
      {"log", fnLog, N},
      {"ln", fnLog, N},
      {"sinh", unary<sinhValue>, N, sinhValue},
      {"cosh", unary<coshValue>, N, coshValue},
      {"tanh", unary<tanhValue>, N, tanhValue},
      {"isnan", unary<isnanValue>, N, isnanValue},
      {"isinf", unary<isinfValue>, N, isinfValue},
      {"date$", fnDate, T},
      {"time$", fnTime, T},
      {"timer", fnTimer, N},
  };
  return list;
}

}  // namespace tarvik
