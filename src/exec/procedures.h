#pragma once
// SUB and FUNCTION calls, LOCAL, RETURN/EXIT inside procedures, DIM AS.
#include <span>

#include "runtime/value.h"
#include "parser/ast.h"

namespace tarvik {

class Interpreter;

// Runs one call; a FUNCTION gives its result, a SUB the number 0.
Value callProcedure(Interpreter& in, int procIndex, std::span<Value> args);

// The same call for a procedure that takes numbers (takesNumbers), given
// one number for each parameter: no value is built.
double callWithNumbers(Interpreter& in, int procIndex, const double* args);

// The handler of a CALL whose arguments are all numbers, to a SUB that
// takes only numbers; nullptr for any other CALL.
ExecFn callHandler(const Interpreter& in, const CallStmt& s);

}  // namespace tarvik
