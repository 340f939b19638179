#pragma once
// Binds every name of a parsed program once, before the run: variables to
// slots, arrays to ids, calls to built-ins, FUNCTIONs or arrays, constants.
#include "parser/ast.h"

namespace tarvik {

class Interpreter;

void resolveProgram(Interpreter& in, ParsedProgram& program);
// Binds one expression tree (DATA items, or trees made after parsing).
void resolveExpression(Interpreter& in, const ParsedProgram& program, ExprNode* node);

}  // namespace tarvik
