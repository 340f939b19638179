#pragma once
// The named constants that have a value without parentheses.
#include <string_view>

#include "runtime/value.h"

namespace tarvik {

// The id of pi, tau, euler, epsilon, null, inf or nan (lower-cased), or -1.
int findConstant(std::string_view lowerName);
Value constantValue(int id);

}  // namespace tarvik
