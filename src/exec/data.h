#pragma once
// The DATA pool: every DATA item evaluated once before the run.
#include "parser/ast.h"

namespace tarvik {

class Interpreter;

void buildDataPool(Interpreter& in, ParsedProgram& program);

}  // namespace tarvik
