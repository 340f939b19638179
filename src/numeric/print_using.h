#pragma once
// PRINT USING: formatting one value through a format text.
#include <string>
#include <string_view>

#include "runtime/value.h"

namespace tarvik {

// The text one PRINT USING value item writes: the literal text up to the
// value's field, the formatted field, and the literal text after the field up
// to the next field. Every call starts at the beginning of the format.
std::string formatUsing(std::string_view format, const Value& v);

// The same for a plain number (MAT PRINT with a format).
std::string formatUsingNumber(std::string_view format, double x);

}  // namespace tarvik
