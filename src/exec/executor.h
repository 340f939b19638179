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
// The general handler of a statement kind.
ExecFn handlerFor(StmtKind kind);
// Where execution goes on when it reaches `index` from the statement before:
// an ELSEIF or ELSE there ends the branch, so the IF block is left at its END IF.
int64_t fallThroughTarget(const Program& body, int64_t index);

}  // namespace tarvik
