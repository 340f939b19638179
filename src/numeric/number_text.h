#pragma once
// The one place where the interpreter turns doubles into decimal text and
// decimal text into doubles. Everything else (PRINT, STR$, VAL, stored
// numbers, PRINT USING, file input) goes through these three functions, so
// every front end formats and reads numbers identically.
//
// Two implementations give bit-identical results: one on std::to_chars and
// std::from_chars (fast, and independent of the C locale), and one on
// snprintf and strtod for C++ libraries without floating-point <charconv>.
// The first is chosen whenever the library has it; the unit tests run both on
// the same inputs.
#include <charconv>
#include <string_view>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define TARVIK_FLOAT_CHARCONV 1
#else
#define TARVIK_FLOAT_CHARCONV 0
#endif

namespace tarvik {

// Room for any text the two format functions write (precision up to 17).
constexpr int kNumberTextCapacity = 32;

// printf's "%.<precision>g": at most `precision` significant digits, trailing
// zeros dropped, two exponent digits at least ("1e+16"), "inf", "-nan".
// Writes into out (kNumberTextCapacity bytes) and returns the length.
int formatGeneral(double x, int precision, char* out);
// printf's "%.<precision>e": one digit, the point, `precision` digits, exponent.
int formatScientific(double x, int precision, char* out);
// strtod: after leading white space, the longest prefix that forms a number
// (sign, decimal digits with point and exponent, "0x" hexadecimal digits with
// a "p" exponent, "inf", "infinity", "nan"); 0 when there is none. Too large
// gives an infinity, too small a zero. A NaN is always the plain quiet NaN
// with the sign written, whatever "nan(...)" holds.
double parseNumberPrefix(std::string_view text);

// Both implementations, so that tests can hold them to the same results.
namespace libc_number_text {
int formatGeneral(double x, int precision, char* out);
int formatScientific(double x, int precision, char* out);
double parseNumberPrefix(std::string_view text);
}  // namespace libc_number_text

#if TARVIK_FLOAT_CHARCONV
namespace charconv_number_text {
int formatGeneral(double x, int precision, char* out);
int formatScientific(double x, int precision, char* out);
double parseNumberPrefix(std::string_view text);
}  // namespace charconv_number_text
#endif

}  // namespace tarvik
