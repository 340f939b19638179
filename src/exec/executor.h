#pragma once
// The run loop and statement dispatch.
#include "parser/ast.h"

namespace tarvik {

class Interpreter;

// Runs the main program from its first statement with empty stacks.
void runProgram(Interpreter& in, const Program& program);
// Runs a statement list from in.pc until it leaves the list, a stop, a halt
// or a procedure return.
void runBody(Interpreter& in, const Program& body);
// Runs one statement; true when it has set in.pc itself.
bool executeStatement(Interpreter& in, const Stmt& stmt);

}  // namespace tarvik
