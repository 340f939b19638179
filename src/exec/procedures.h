#pragma once
// SUB and FUNCTION calls, LOCAL, RETURN/EXIT inside procedures, DIM AS.
#include <span>

#include "runtime/value.h"
#include "parser/ast.h"

namespace tarvik {

class Interpreter;

// Runs one call; a FUNCTION gives its result, a SUB the number 0.
Value callProcedure(Interpreter& in, int procIndex, std::span<Value> args);

}  // namespace tarvik
