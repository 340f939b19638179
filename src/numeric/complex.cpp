/*
 * Does complex arithmetic, text conversion and elementary functions on plain pairs of doubles,
 * keeping no state between calls. ComplexLog, ComplexSqrt and ComplexDiv handle the special cases,
 * and the power, inverse and tangent functions are composed from them, so a change there reaches
 * those results too. Dividing by zero or taking the logarithm of zero prints a message and still
 * returns a value, so the caller gets no failure flag.
 */
#include "numeric/complex.h"

#include <cmath>
#include <limits>

#include "runtime/messages.h"
#include "numeric/convert.h"

namespace tarvik {

namespace {

// Hyperbolic cosine and sine built from e^x and e^-x.
double coshOf(double x) { return (std::exp(x) + std::exp(-x)) / 2; }
double sinhOf(double x) { return (std::exp(x) - std::exp(-x)) / 2; }

}  // namespace

std::string ComplexToText(Complex z) {
  return "CPLX:" + numberToText(z.re) + "," + numberToText(z.im);
}

std::string ComplexDisplay(Complex z) {
  double re = std::fabs(z.re) < 1e-15 ? 0.0 : z.re;
  double im = z.im;
  // A NaN imaginary part is dropped just like a negligible one: {3, 1e-16} shows as "3".
  if (im == 0 || std::isnan(im) || std::fabs(im) < 1e-15) return numberToText(re);
  bool reZero = re == 0;
  std::string realText = numberToText(re);
  if (im == 1) return reZero ? "i" : realText + " + i";
  if (im == -1) return reZero ? "-i" : realText + " - i";
  if (im > 0) return reZero ? numberToText(im) + "i" : realText + " + " + numberToText(im) + "i";
  // Beside a real part the sign becomes the operator and the size prints as positive, {3, -2}
  // giving "3 - 2i"; alone, the number brings its own minus.
  return reZero ? numberToText(im) + "i" : realText + " - " + numberToText(-im) + "i";
}

bool ComplexFromText(std::string_view text, Complex& out) {
  if (text.substr(0, 5) != "CPLX:") return false;
  std::string_view rest = text.substr(5);
  size_t comma = rest.find(',');
  if (comma == std::string_view::npos) return false;
  // out is written only once prefix and comma are found; an empty part reads as 0.
  out.re = textToNumber(rest.substr(0, comma));
  out.im = textToNumber(rest.substr(comma + 1));
  return true;
}

Complex ComplexAdd(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
Complex ComplexSub(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }
Complex ComplexMul(Complex a, Complex b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// Smith's method: divide through by the larger part of the divisor so that
// the intermediate products neither overflow nor lose precision.
Complex ComplexDiv(Complex a, Complex b) {
  if (b.re == 0 && b.im == 0) {
    emitMessageLine("Division by zero in complex arithmetic");
    return {0, 0};
  }
  // With (1+2i)/(3+4i), r = 0.75 and e = 6.25, giving 0.44 + 0.08i.
  if (std::fabs(b.im) > std::fabs(b.re)) {
    double r = b.re / b.im, e = b.im + b.re * r;
    return {(a.re * r + a.im) / e, (a.im * r - a.re) / e};
  }
  double r = b.im / b.re, e = b.re + b.im * r;
  return {(a.re + a.im * r) / e, (a.im - a.re * r) / e};
}

Complex ComplexPow(Complex base, Complex exponent) {
  if (base.re == 0 && base.im == 0) {
    // Settled before ComplexLog, which would print a domain error for a zero base.
    return exponent.re == 0 && exponent.im == 0 ? Complex{1, 0} : Complex{0, 0};
  }
  Complex l = ComplexLog(base);
  // The result is e^(exponent * log base), with modulus m and angle t. For i squared, m = 1 and t
  // = pi.
  double m = std::exp(l.re * exponent.re - l.im * exponent.im);
  double t = l.im * exponent.re + l.re * exponent.im;
  return {m * std::cos(t), m * std::sin(t)};
}

// Scaled so that squaring large or tiny parts cannot overflow or underflow.
double ComplexAbs(Complex z) {
  double a = std::fabs(z.re), b = std::fabs(z.im);
  // These two returns also keep large non-zero for the division below.
  if (z.re == 0) return b;
  if (z.im == 0) return a;
  double large = a > b ? a : b, small = a > b ? b : a;
  double ratio = small / large;
  return large * std::sqrt(ratio * ratio + 1);
}

Complex ComplexLog(Complex z) {
  if (z.re == 0 && z.im == 0) {
    emitMessageLine("Domain error in CLOG(0)");
    return {-std::numeric_limits<double>::infinity(), 0};
  }
  return {std::log(ComplexAbs(z)), std::atan2(z.im, z.re)};
}

Complex ComplexSqrt(Complex z) {
  double m = ComplexAbs(z);
  if (m == 0) return {0, 0};
  // Each branch adds magnitudes under the root, so nothing cancels, and the real part never comes
  // out negative: -4 gives t = 2 and the root 2i.
  if (z.re < 0) {
    double t = std::sqrt((m - z.re) / 2);
    return {std::fabs(z.im) / (2 * t), z.im < 0 ? -t : t};
  }
  double t = std::sqrt((z.re + m) / 2);
  return {t, z.im / (2 * t)};
}

Complex ComplexExp(Complex z) {
  double m = std::exp(z.re);
  return {m * std::cos(z.im), m * std::sin(z.im)};
}

Complex ComplexLog10(Complex z) {
  constexpr double kLog10OfE = 0.4342944819032518;
  Complex l = ComplexLog(z);
  return {l.re * kLog10OfE, l.im * kLog10OfE};
}

Complex ComplexSin(Complex z) {
  return {std::sin(z.re) * coshOf(z.im), std::cos(z.re) * sinhOf(z.im)};
}

Complex ComplexCos(Complex z) {
  return {std::cos(z.re) * coshOf(z.im), -std::sin(z.re) * sinhOf(z.im)};
}

Complex ComplexTan(Complex z) { return ComplexDiv(ComplexSin(z), ComplexCos(z)); }

Complex ComplexSinh(Complex z) {
  return {sinhOf(z.re) * std::cos(z.im), coshOf(z.re) * std::sin(z.im)};
}

Complex ComplexCosh(Complex z) {
  return {coshOf(z.re) * std::cos(z.im), sinhOf(z.re) * std::sin(z.im)};
}

Complex ComplexTanh(Complex z) { return ComplexDiv(ComplexSinh(z), ComplexCosh(z)); }

// asin z = -i log(i z + sqrt(1 - z^2)).
Complex ComplexAsin(Complex z) {
  // c - di is 1 - z^2.
  double c = 1 - (z.re * z.re - z.im * z.im);
  double d = 2 * z.re * z.im;
  Complex root = ComplexSqrt({c, -d});
  Complex l = ComplexLog({root.re - z.im, root.im + z.re});
  return {l.im, -l.re};
}

Complex ComplexAcos(Complex z) {
  Complex s = ComplexAsin(z);
  return {1.5707963267948966 - s.re, -s.im};
}

// atan z = (i/2) log((1 - iz) / (1 + iz)), written with (1 + b - ia) / (1 - b + ia).
Complex ComplexAtan(Complex z) {
  Complex q = ComplexDiv({1 + z.im, -z.re}, {1 - z.im, z.re});
  Complex l = ComplexLog(q);
  // Multiplying by i/2 swaps the parts and negates one. For z = 1, q is -i, its log is -i pi/2,
  // and the result is pi/4.
  return {-l.im / 2, l.re / 2};
}

}  // namespace tarvik
