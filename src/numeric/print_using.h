#pragma once
// PRINT USING: formats one value through a format text.
#include <string>
#include <string_view>

#include "eval/value.h"

namespace tarvik {

// The text one PRINT USING item writes: the literal text before the first
// field, the field holding the value, and the literal text after it.
std::string formatUsing(std::string_view format, const Value& v);
// The same for a number (MAT PRINT with a format).
std::string formatUsingNumber(std::string_view format, double x);

}  // namespace tarvik
