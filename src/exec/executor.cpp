/*
 * Turns statement kinds into handler functions and runs a statement list by index. The run starts
 * with cleared stacks, then a loop calls the handler stored in each statement with the interpreter
 * and the node. A handler returns true when it has set in.pc itself; on false the loop moves on to
 * the statement's own `next`. The interpreter's pc and leaveBody are the state that loop and
 * handlers share.
 */
#include "exec/executor.h"

#include "devices/stop_request.h"

#include "exec/handlers.h"
#include "runtime/interpreter.h"
#include "runtime/checks.h"

namespace tarvik {

namespace {

// Handler is a template argument, not a runtime one, so each pair becomes a function of its own
// with the common handler signature.
template <class S, bool (*Handler)(Interpreter&, const S&)>
bool as(Interpreter& in, const Stmt& s) {
  // The cast is unchecked: S must be the node type that the parser builds for the kind, or the
  // handler reads foreign memory.
  return Handler(in, static_cast<const S&>(s));
}

template <bool (*Handler)(Interpreter&)>
bool plain(Interpreter& in, const Stmt&) {
  return Handler(in);
}

// Returning false is what lets the run go on at `next`.
bool nothing(Interpreter&, const Stmt&) { return false; }

// RETURN ends a procedure inside one, a GOSUB outside.
bool returnStatement(Interpreter& in, const Stmt& s) {
  if (!in.frames.empty()) return execProcReturn(in, static_cast<const ArgStmt&>(s));
  return execReturn(in, static_cast<const ArgStmt&>(s));
}

}  // namespace

// Each case pairs a kind with its node type and handler, and the two must agree. Several kinds
// share a node type, as GOTO and GOSUB do.
ExecFn handlerFor(StmtKind kind) {
  switch (kind) {
    case StmtKind::Print: return as<PrintStmt, execPrint>;
    case StmtKind::Input: return as<InputStmt, execInput>;
    case StmtKind::Assign: return as<AssignStmt, execAssign>;
    case StmtKind::Goto: return as<GotoStmt, execGoto>;
    case StmtKind::If: return as<IfStmt, execIf>;
    case StmtKind::End: return plain<execEnd>;
    case StmtKind::Gosub: return as<GotoStmt, execGosub>;
    case StmtKind::Return: return returnStatement;
    case StmtKind::For: return as<ForStmt, execFor>;
    case StmtKind::Next: return plain<execNext>;
    case StmtKind::While: return as<WhileStmt, execWhile>;
    case StmtKind::Wend: return as<WendStmt, execWend>;
    case StmtKind::ElseIf: return as<ElseIfStmt, execElseIf>;
    // These only mark places in a block; skipping a branch is done through `next` and the jumps of
    // other statements.
    case StmtKind::Else:
    case StmtKind::EndIf:
    case StmtKind::Nop: return nothing;
    case StmtKind::Inverse: return plain<execInverse>;
    case StmtKind::Normal: return plain<execNormal>;
    case StmtKind::Sleep: return as<ArgStmt, execSleep>;
    case StmtKind::Dim: return as<DimStmt, execDim>;
    case StmtKind::Erase: return as<EraseStmt, execErase>;
    case StmtKind::Swap: return as<SwapStmt, execSwap>;
    case StmtKind::ForIn: return as<ForInStmt, execForIn>;
    case StmtKind::Break: return as<LevelStmt, execBreak>;
    case StmtKind::StmtList: return as<StmtListStmt, execStmtList>;
    case StmtKind::Continue: return as<LevelStmt, execContinue>;
    case StmtKind::Alert: return as<ArgStmt, execAlert>;
    case StmtKind::Do: return as<DoStmt, execDo>;
    case StmtKind::Loop: return as<LoopStmt, execLoop>;
    case StmtKind::Redim: return as<RedimStmt, execRedim>;
    case StmtKind::ArrayOp: return as<ArrayOpStmt, execArrayOp>;
    case StmtKind::IncDec: return as<IncDecStmt, execIncDec>;
    case StmtKind::Split: return as<SplitStmt, execSplit>;
    case StmtKind::Stop: return plain<execStop>;
    case StmtKind::System: return as<ArgStmt, execSystem>;
    case StmtKind::Locate: return as<TwoArgStmt, execLocate>;
    case StmtKind::Color: return as<TwoArgStmt, execColor>;
    case StmtKind::Beep: return plain<execBeep>;
    case StmtKind::Sound: return as<TwoArgStmt, execSound>;
    case StmtKind::SelectCase: return as<SelectCaseStmt, execSelectCase>;
    case StmtKind::Case: return as<CaseStmt, execCase>;
    case StmtKind::EndSelect: return plain<execEndSelect>;
    case StmtKind::PlaySound: return as<TwoArgStmt, execPlaySound>;
    case StmtKind::MatPrint: return as<MatPrintStmt, execMatPrint>;
    case StmtKind::DictOp: return as<DictOpStmt, execDictOp>;
    case StmtKind::Open: return as<OpenStmt, execOpen>;
    case StmtKind::Close: return as<CloseStmt, execClose>;
    case StmtKind::FileOp: return as<TwoArgStmt, execFileOp>;
    case StmtKind::MidAssign: return as<MidAssignStmt, execMidAssign>;
    case StmtKind::Read: return as<ReadStmt, execRead>;
    case StmtKind::Restore: return as<RestoreStmt, execRestore>;
    case StmtKind::DimAs: return as<DimAsStmt, execDimAs>;
    case StmtKind::Call: return as<CallStmt, execCall>;
    case StmtKind::Local: return as<LocalStmt, execLocal>;
    case StmtKind::ExitProc: return plain<execExitProc>;
    case StmtKind::Clear: return plain<execClear>;
    case StmtKind::Cls: return plain<execCls>;
  }
  return nothing;
}

bool executeStatement(Interpreter& in, const Stmt& s) {
  // A statement without a stored handler is looked up by kind here, whereas runBody insists on a
  // stored one.
  return s.exec ? s.exec(in, s) : handlerFor(s.kind)(in, s);
}

void runBody(Interpreter& in, const Program& body) {
  // Pointer and count are taken once, so the list must not grow or shrink while it runs.
  const StmtPtr* stmts = body.stmts.data();
  // Unsigned, so that one comparison covers both ends: a pc of -1 becomes 2^64 - 1 and ends the
  // loop.
  const uint64_t count = body.stmts.size();
  // The stop value and a negative index are both past the end.
  while (static_cast<uint64_t>(in.pc) < count) {
    const Stmt& s = *stmts[in.pc];
    TARVIK_CHECK(s.exec && s.next >= 0);
    bool jumped = s.exec(in, s);
    // A stop always wins, even over a jump the same statement made afterwards.
    if (in.leaveBody) return;
    // Ctrl+C and friends end the run between two statements.
    checkStopRequest();
    // A branch body that runs into the next branch of its IF block leaves
    // the block: `next` is the END IF then.
    if (!jumped) in.pc = s.next;
  }
}

// With an ELSE at 4 whose END IF is at 9, index 4 gives 9; with a PRINT at 4 it stays 4.
int64_t fallThroughTarget(const Program& body, int64_t index) {
  // An index equal to the size means the end of the list and is passed through.
  if (index < 0 || index >= static_cast<int64_t>(body.stmts.size())) return index;
  const Stmt& next = *body.stmts[index];
  // Stays -1 for other kinds and for a branch with no END IF recorded; the index is then kept.
  int64_t end = -1;
  if (next.kind == StmtKind::ElseIf) end = static_cast<const ElseIfStmt&>(next).endIfIndex;
  else if (next.kind == StmtKind::Else) end = static_cast<const ElseStmt&>(next).endIfIndex;
  return end >= 0 ? end : index;
}

void runProgram(Interpreter& in, const Program& program) {
  // leaveBody is not reset here: if still set, it would end the run after the first statement.
  in.pc = 0;
  in.gosubStack.clear();
  in.loopStack.clear();
  in.forStack.clear();
  in.currentBody = &program;
  runBody(in, program);
}

}  // namespace tarvik
