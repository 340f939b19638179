// Minimal stand-ins for the assignment, collection, DATA and procedure
// statements until their full handlers land.
#include "eval/evaluator.h"
#include "exec/data.h"
#include "exec/handlers.h"
#include "exec/interpreter.h"
#include "exec/procedures.h"

namespace tarvik {

// The value is evaluated in full before the store, so x = x + 1 reads the old x: with x at 4 it
// stores 5. The target's slot is the one the resolver wrote into the tree. False tells the
// executor that in.pc was not set here, so the run goes on after this statement.
bool execAssign(Interpreter& in, const AssignStmt& s) {
  in.vars.store(s.target.slot, evaluate(in, s.value.get()));
  return false;
}
// From here to execDimAs the handlers evaluate none of their operands and return false, leaving
// in.pc and in.leaveBody as they were.
bool execIncDec(Interpreter&, const IncDecStmt&) { return false; }
bool execDim(Interpreter&, const DimStmt&) { return false; }
bool execRedim(Interpreter&, const RedimStmt&) { return false; }
bool execErase(Interpreter&, const EraseStmt&) { return false; }
bool execSwap(Interpreter&, const SwapStmt&) { return false; }
bool execArrayOp(Interpreter&, const ArrayOpStmt&) { return false; }
bool execSplit(Interpreter&, const SplitStmt&) { return false; }
bool execDictOp(Interpreter&, const DictOpStmt&) { return false; }
bool execMidAssign(Interpreter&, const MidAssignStmt&) { return false; }
bool execRead(Interpreter&, const ReadStmt&) { return false; }
bool execRestore(Interpreter&, const RestoreStmt&) { return false; }
bool execCall(Interpreter&, const CallStmt&) { return false; }
bool execProcReturn(Interpreter&, const ArgStmt&) { return false; }
bool execExitProc(Interpreter&) { return false; }
bool execLocal(Interpreter&, const LocalStmt&) { return false; }
bool execDimAs(Interpreter&, const DimAsStmt&) { return false; }
Value callProcedure(Interpreter&, int, std::vector<Value>&) { return Value::ofNumber(0); }
void buildDataPool(Interpreter&, ParsedProgram&) {}

}  // namespace tarvik
