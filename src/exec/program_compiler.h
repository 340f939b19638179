#pragma once
// Prepares a resolved program for its run: finds the variables that can
// only ever hold a plain number, compiles every expression tree in place,
// and gives every statement its handler and the index where execution goes
// on after it.
#include "parser/ast.h"

namespace tarvik {

class Interpreter;

void compileProgram(Interpreter& in, ParsedProgram& program);

}  // namespace tarvik
