#include "exec/executor.h"

#include "devices/stop_request.h"

#include "exec/handlers.h"
#include "exec/interpreter.h"

namespace tarvik {

bool executeStatement(Interpreter& in, const Stmt& s) {
  switch (s.kind) {
    case StmtKind::Print: return execPrint(in, static_cast<const PrintStmt&>(s));
    case StmtKind::Input: return execInput(in, static_cast<const InputStmt&>(s));
    case StmtKind::Assign: return execAssign(in, static_cast<const AssignStmt&>(s));
    case StmtKind::Goto: return execGoto(in, static_cast<const GotoStmt&>(s));
    case StmtKind::If: return execIf(in, static_cast<const IfStmt&>(s));
    case StmtKind::End: return execEnd(in);
    case StmtKind::Gosub: return execGosub(in, static_cast<const GotoStmt&>(s));
    case StmtKind::Return:
      if (!in.frames.empty()) return execProcReturn(in, static_cast<const ArgStmt&>(s));
      return execReturn(in, static_cast<const ArgStmt&>(s));
    case StmtKind::For: return execFor(in, static_cast<const ForStmt&>(s));
    case StmtKind::Next: return execNext(in);
    case StmtKind::While: return execWhile(in, static_cast<const WhileStmt&>(s));
    case StmtKind::Wend: return execWend(in, static_cast<const WendStmt&>(s));
    case StmtKind::ElseIf: return execElseIf(in, static_cast<const ElseIfStmt&>(s));
    case StmtKind::Else:
    case StmtKind::EndIf:
    case StmtKind::Nop: return false;
    case StmtKind::Inverse: return execInverse(in);
    case StmtKind::Normal: return execNormal(in);
    case StmtKind::Sleep: return execSleep(in, static_cast<const ArgStmt&>(s));
    case StmtKind::Dim: return execDim(in, static_cast<const DimStmt&>(s));
    case StmtKind::Erase: return execErase(in, static_cast<const EraseStmt&>(s));
    case StmtKind::Swap: return execSwap(in, static_cast<const SwapStmt&>(s));
    case StmtKind::ForIn: return execForIn(in, static_cast<const ForInStmt&>(s));
    case StmtKind::Break: return execBreak(in, static_cast<const LevelStmt&>(s));
    case StmtKind::StmtList: return execStmtList(in, static_cast<const StmtListStmt&>(s));
    case StmtKind::Continue: return execContinue(in, static_cast<const LevelStmt&>(s));
    case StmtKind::Alert: return execAlert(in, static_cast<const ArgStmt&>(s));
    case StmtKind::Do: return execDo(in, static_cast<const DoStmt&>(s));
    case StmtKind::Loop: return execLoop(in, static_cast<const LoopStmt&>(s));
    case StmtKind::Redim: return execRedim(in, static_cast<const RedimStmt&>(s));
    case StmtKind::ArrayOp: return execArrayOp(in, static_cast<const ArrayOpStmt&>(s));
    case StmtKind::IncDec: return execIncDec(in, static_cast<const IncDecStmt&>(s));
    case StmtKind::Split: return execSplit(in, static_cast<const SplitStmt&>(s));
    case StmtKind::Stop: return execStop(in);
    case StmtKind::System: return execSystem(in, static_cast<const ArgStmt&>(s));
    case StmtKind::Locate: return execLocate(in, static_cast<const TwoArgStmt&>(s));
    case StmtKind::Color: return execColor(in, static_cast<const TwoArgStmt&>(s));
    case StmtKind::Beep: return execBeep(in);
    case StmtKind::Sound: return execSound(in, static_cast<const TwoArgStmt&>(s));
    case StmtKind::SelectCase: return execSelectCase(in, static_cast<const SelectCaseStmt&>(s));
    case StmtKind::Case: return execCase(in, static_cast<const CaseStmt&>(s));
    case StmtKind::EndSelect: return execEndSelect(in);
    case StmtKind::PlaySound: return execPlaySound(in, static_cast<const TwoArgStmt&>(s));
    case StmtKind::MatPrint: return execMatPrint(in, static_cast<const MatPrintStmt&>(s));
    case StmtKind::DictOp: return execDictOp(in, static_cast<const DictOpStmt&>(s));
    case StmtKind::Open: return execOpen(in, static_cast<const OpenStmt&>(s));
    case StmtKind::Close: return execClose(in, static_cast<const CloseStmt&>(s));
    case StmtKind::FileOp: return execFileOp(in, static_cast<const TwoArgStmt&>(s));
    case StmtKind::MidAssign: return execMidAssign(in, static_cast<const MidAssignStmt&>(s));
    case StmtKind::Read: return execRead(in, static_cast<const ReadStmt&>(s));
    case StmtKind::Restore: return execRestore(in, static_cast<const RestoreStmt&>(s));
    case StmtKind::DimAs: return execDimAs(in, static_cast<const DimAsStmt&>(s));
    case StmtKind::Call: return execCall(in, static_cast<const CallStmt&>(s));
    case StmtKind::Local: return execLocal(in, static_cast<const LocalStmt&>(s));
    case StmtKind::ExitProc: return execExitProc(in);
    case StmtKind::Clear: return execClear(in);
    case StmtKind::Cls: return execCls(in);
  }
  return false;
}

void runBody(Interpreter& in, const Program& body) {
  const auto& stmts = body.stmts;
  const int64_t count = static_cast<int64_t>(stmts.size());
  while (in.pc >= 0 && in.pc < count) {
    bool jumped = executeStatement(in, *stmts[in.pc]);
    // A stop always wins, even over a jump the same statement made afterwards.
    if (in.leaveBody) return;
    // Ctrl+C and friends end the run between two statements.
    checkStopRequest();
    if (jumped) continue;
    // A branch body that runs into the next branch of its IF block leaves the block.
    in.pc = fallThroughTarget(body, in.pc + 1);
  }
}

int64_t fallThroughTarget(const Program& body, int64_t index) {
  if (index < 0 || index >= static_cast<int64_t>(body.stmts.size())) return index;
  const Stmt& next = *body.stmts[index];
  int64_t end = -1;
  if (next.kind == StmtKind::ElseIf) end = static_cast<const ElseIfStmt&>(next).endIfIndex;
  else if (next.kind == StmtKind::Else) end = static_cast<const ElseStmt&>(next).endIfIndex;
  return end >= 0 ? end : index;
}

void runProgram(Interpreter& in, const Program& program) {
  in.pc = 0;
  in.gosubStack.clear();
  in.loopStack.clear();
  in.forStack.clear();
  in.currentBody = &program;
  runBody(in, program);
}

}  // namespace tarvik
