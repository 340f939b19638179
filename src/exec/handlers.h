#pragma once
// The statement handlers behind the executor's dispatch. Each returns true
// when it has set in.pc itself (a jump or a stop).
#include "parser/ast.h"

namespace tarvik {

class Interpreter;

// Control flow.
bool execIf(Interpreter& in, const IfStmt& s);
bool execElseIf(Interpreter& in, const ElseIfStmt& s);
bool execStmtList(Interpreter& in, const StmtListStmt& s);
bool execGoto(Interpreter& in, const GotoStmt& s);
bool execGosub(Interpreter& in, const GotoStmt& s);
bool execReturn(Interpreter& in, const ArgStmt& s);
bool execFor(Interpreter& in, const ForStmt& s);
bool execNext(Interpreter& in);
bool execForIn(Interpreter& in, const ForInStmt& s);
bool execWhile(Interpreter& in, const WhileStmt& s);
bool execWend(Interpreter& in, const WendStmt& s);
bool execDo(Interpreter& in, const DoStmt& s);
bool execLoop(Interpreter& in, const LoopStmt& s);
bool execSelectCase(Interpreter& in, const SelectCaseStmt& s);
bool execCase(Interpreter& in, const CaseStmt& s);
bool execEndSelect(Interpreter& in);
bool execBreak(Interpreter& in, const LevelStmt& s);
bool execContinue(Interpreter& in, const LevelStmt& s);
bool execEnd(Interpreter& in);
bool execStop(Interpreter& in);
bool execSystem(Interpreter& in, const ArgStmt& s);
bool execClear(Interpreter& in);

// Console and sound.
bool execPrint(Interpreter& in, const PrintStmt& s);
bool execInput(Interpreter& in, const InputStmt& s);
bool execCls(Interpreter& in);
bool execColor(Interpreter& in, const TwoArgStmt& s);
bool execInverse(Interpreter& in);
bool execNormal(Interpreter& in);
bool execLocate(Interpreter& in, const TwoArgStmt& s);
bool execBeep(Interpreter& in);
bool execSound(Interpreter& in, const TwoArgStmt& s);
bool execSleep(Interpreter& in, const ArgStmt& s);
bool execAlert(Interpreter& in, const ArgStmt& s);
bool execPlaySound(Interpreter& in, const TwoArgStmt& s);
bool execMatPrint(Interpreter& in, const MatPrintStmt& s);

// Assignment and collections.
bool execAssign(Interpreter& in, const AssignStmt& s);
bool execIncDec(Interpreter& in, const IncDecStmt& s);
bool execDim(Interpreter& in, const DimStmt& s);
bool execRedim(Interpreter& in, const RedimStmt& s);
bool execErase(Interpreter& in, const EraseStmt& s);
bool execSwap(Interpreter& in, const SwapStmt& s);
bool execArrayOp(Interpreter& in, const ArrayOpStmt& s);
bool execSplit(Interpreter& in, const SplitStmt& s);
bool execDictOp(Interpreter& in, const DictOpStmt& s);
bool execMidAssign(Interpreter& in, const MidAssignStmt& s);

// The compiled forms of assignment, each for one shape the compiler has
// proven: a number into a variable that only holds numbers; a number into an
// element of a numeric array; a text into a text variable; a text appended
// to the text variable it was joined to (s$ = s$ + e); a text appended by
// "+=" or "&="; a number combined into a number variable by "+=", "-=",
// "*=", "/=", "\=" or "^=" (nullptr for any other operator).
bool execAssignNumber(Interpreter& in, const Stmt& s);
bool execAssignElement(Interpreter& in, const Stmt& s);
bool execAssignText(Interpreter& in, const Stmt& s);
bool execAppendJoin(Interpreter& in, const Stmt& s);
bool execAppendText(Interpreter& in, const Stmt& s);
ExecFn compoundNumberHandler(const std::string& op);
// s$ = s$ + e or s$ = s$ & e.
bool appendsToItself(const AssignStmt& s);

// DATA.
bool execRead(Interpreter& in, const ReadStmt& s);
bool execRestore(Interpreter& in, const RestoreStmt& s);

// Procedures and records.
bool execCall(Interpreter& in, const CallStmt& s);
bool execProcReturn(Interpreter& in, const ArgStmt& s);
bool execExitProc(Interpreter& in);
bool execLocal(Interpreter& in, const LocalStmt& s);
bool execDimAs(Interpreter& in, const DimAsStmt& s);

// Files.
bool execOpen(Interpreter& in, const OpenStmt& s);
bool execClose(Interpreter& in, const CloseStmt& s);
bool execFileOp(Interpreter& in, const TwoArgStmt& s);
bool execPrintToChannel(Interpreter& in, const PrintStmt& s);
bool execInputFromChannel(Interpreter& in, const InputStmt& s);

}  // namespace tarvik
