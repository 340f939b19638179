// RAT, NUM, DEN, RINV and RABS: building fractions and taking them apart.
// A rational argument is used as its fraction, any other as its number.
#include <cmath>
#include <cstdint>

#include "eval/builtin_support.h"
#include "eval/builtins.h"
#include "numeric/convert.h"
#include "numeric/rational.h"

namespace tarvik {

namespace {

// The fraction of an argument: a rational as it is, a plain number as the
// closest fraction (0 as 0/1); a number too large for one has none.
RationalResult fractionArg(const BuiltinArgs& args, size_t i) {
  const Value& v = args.values[i];
  if (v.isRational()) return RationalResult{RationalNormalize(v.ratNum(), v.ratDen()), true, 0};
  double x = numberArg(args, i);
  return x == 0 ? RationalResult{} : RationalFromDouble(x);
}

// RAT(x): the closest fraction; RAT(n, d): the fraction n/d of the two
// rounded whole numbers. A rational argument stays exactly what it is; a
// number too large for a fraction stays a plain number.
Value fnRat(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 1) return Value::ofRational(0, 1);
  if (args.count() == 1) return rationalValue(fractionArg(args, 0));
  return rationalValue(RationalFromParts(numberArg(args, 0), numberArg(args, 1)));
}

Value fnNum(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 1) return Value::ofNumber(0);
  const Value& v = args.values[0];
  if (v.isRational()) return Value::ofNumber(static_cast<double>(v.ratNum()));
  return Value::ofNumber(std::trunc(numberArg(args, 0)));
}

Value fnDen(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 1) return Value::ofNumber(0);
  const Value& v = args.values[0];
  return Value::ofNumber(v.isRational() ? static_cast<double>(v.ratDen()) : 1);
}

// The reciprocal; RINV(0) reports the zero denominator and gives 0/1. A
// number with no fraction gives its plain reciprocal.
Value fnRinv(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 1) return Value::ofRational(0, 1);
  RationalResult r = fractionArg(args, 0);
  if (!r.exact) return Value::ofNumber(1 / r.value);
  Rational flipped = RationalNormalize(r.fraction.den, r.fraction.num);
  return Value::ofRational(flipped.num, flipped.den);
}

// A rational stays rational; any other value becomes its plain absolute value.
Value fnRabs(Interpreter&, BuiltinArgs& args) {
  if (args.count() < 1) return Value::ofNumber(0);
  const Value& v = args.values[0];
  if (v.isRational()) {
    Rational r = RationalNormalize(v.ratNum(), v.ratDen());
    return Value::ofRational(r.num < 0 ? -r.num : r.num, r.den);
  }
  return Value::ofNumber(std::fabs(numberArg(args, 0)));
}

}  // namespace

const std::vector<BuiltinEntry>& rationalBuiltins() {
  static const std::vector<BuiltinEntry> list = {
      {"rat", fnRat},
      {"num", fnNum},
      {"den", fnDen},
      {"rinv", fnRinv},
      {"rabs", fnRabs},
  };
  return list;
}

}  // namespace tarvik
