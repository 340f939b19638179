#pragma once
// Complex arithmetic on (real, imaginary) pairs of doubles.
#include <string>
#include <string_view>

namespace tarvik {

struct Complex {
  double re = 0;
  double im = 0;
};

std::string ComplexToText(Complex z);     // storage form "CPLX:3,-2"
std::string ComplexDisplay(Complex z);    // "3 - 2i", "i", "2.5i", "5"
// Reads the storage form; false when the text is not "CPLX:" followed by something with ",".
bool ComplexFromText(std::string_view text, Complex& out);
Complex ComplexAdd(Complex a, Complex b);
Complex ComplexSub(Complex a, Complex b);
Complex ComplexMul(Complex a, Complex b);
Complex ComplexDiv(Complex a, Complex b);   // prints "Division by zero in complex arithmetic"
Complex ComplexPow(Complex base, Complex exponent);
double ComplexAbs(Complex z);
Complex ComplexLog(Complex z);              // prints "Domain error in CLOG(0)"
Complex ComplexSqrt(Complex z);

// Elementary functions of a complex argument.
Complex ComplexExp(Complex z);
Complex ComplexLog10(Complex z);            // prints "Domain error in CLOG(0)" for 0
Complex ComplexSin(Complex z);
Complex ComplexCos(Complex z);
Complex ComplexTan(Complex z);
Complex ComplexSinh(Complex z);
Complex ComplexCosh(Complex z);
Complex ComplexTanh(Complex z);
Complex ComplexAsin(Complex z);
Complex ComplexAcos(Complex z);
Complex ComplexAtan(Complex z);

}  // namespace tarvik
