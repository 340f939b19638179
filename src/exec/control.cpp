// IF, loops, SELECT CASE, jumps and program control.
#include <cmath>
#include <string>

#include "numeric/convert.h"
#include "eval/evaluator.h"
#include "exec/executor.h"
#include "exec/handlers.h"
#include "runtime/interpreter.h"
#include "parser/hints.h"
#include "storage/text.h"

namespace tarvik {

namespace {

bool jumpTo(Interpreter& in, int64_t index) {
  in.pc = index;
  return true;
}

// Continues after a loop, a skipped block or a GOSUB. When that is where the
// enclosing IF branch ends (its next ELSEIF or ELSE), the block is left at its
// END IF, just as when the branch body runs into the next branch.
bool continueAt(Interpreter& in, int64_t index) {
  return jumpTo(in, fallThroughTarget(*in.currentBody, index));
}

// GOTO and friends: labels were resolved before the run; an unknown one
// only reports and lets the program go on.
bool jumpToLabel(Interpreter& in, int64_t target, const std::string& label) {
  if (target >= 0) return jumpTo(in, target);
  std::string hint;
  if (in.diagnostics && in.program) {
    const StringMap& labels = in.frames.empty() ? in.program->labelIndex
                                                : in.program->procs[in.frames.back().procIndex].labels;
    hint = undefinedLabelHint(label, labels, *in.program, false);
  }
  in.errorMessage("Unknown label: " + label, hint);
  return false;
}

// Entries left behind by jumps out of loops and GOSUBs without RETURN pile
// up; past this many the run stops instead of eating all memory.
constexpr size_t kMaxStackEntries = 1000000;

bool stackFull(Interpreter& in, size_t depth, const char* what) {
  if (depth < kMaxStackEntries) return false;
  in.runtimeError(std::string("Runtime error: Stack overflow (max ") + what + " depth " +
                  std::to_string(kMaxStackEntries) + ")");
  return true;
}

bool loopStacksFull(Interpreter& in, bool withFor) {
  return stackFull(in, in.loopStack.size(), "loop") || (withFor && stackFull(in, in.forStack.size(), "loop"));
}

void popLoopEntry(Interpreter& in) {
  if (in.loopStack.size() > in.loopBase()) in.loopStack.pop_back();
}

// Ends the innermost FOR: its forStack entry and its loopStack entry.
void finishFor(Interpreter& in) {
  in.forStack.pop_back();
  popLoopEntry(in);
}

// Element `position` (0-based) of the array, stored into the loop variable.
void storeElement(Interpreter& in, int32_t varSlot, const ArrayEntry& array, int64_t position) {
  if (array.isString) in.vars.storeText(varSlot, array.texts[position]);
  else in.vars.store(varSlot, Value::ofNumber(array.numbers[position]));
}

// True when a counting loop whose variable now holds `value` has run out.
bool forFinished(double value, double step, double limit) {
  return step <= 0 ? value < limit : value > limit;
}

}  // namespace

bool execIf(Interpreter& in, const IfStmt& s) {
  bool truth = evaluateCondition(in, s.condition.get());
  // A condition that stopped the run decides nothing: neither branch runs.
  if (in.leaveBody) return true;
  if (s.thenList) {
    if (truth) return execStmtList(in, *s.thenList);
  } else if (!s.thenLabel.empty()) {
    if (truth) return jumpToLabel(in, s.thenTarget, s.thenLabel);
  } else {
    if (truth) return false;
    if (s.nextBranch >= 0) return jumpTo(in, s.nextBranch);
    return false;
  }
  if (s.elsePart) return executeStatement(in, *s.elsePart);
  return false;
}

bool execElseIf(Interpreter& in, const ElseIfStmt& s) {
  if (!evaluateCondition(in, s.condition.get()) && s.nextBranch >= 0) return jumpTo(in, s.nextBranch);
  return false;
}

bool execStmtList(Interpreter& in, const StmtListStmt& s) {
  for (const StmtPtr& inner : s.statements) {
    if (!inner) continue;
    if (executeStatement(in, *inner)) return true;
    if (in.leaveBody) return true;
  }
  return false;
}

bool execGoto(Interpreter& in, const GotoStmt& s) { return jumpToLabel(in, s.target, s.label); }

bool execGosub(Interpreter& in, const GotoStmt& s) {
  if (stackFull(in, in.gosubStack.size(), "GOSUB")) return true;
  in.gosubStack.push_back(GosubEntry{in.pc + 1, in.forStack.size(), in.loopStack.size()});
  return jumpToLabel(in, s.target, s.label);
}

bool execReturn(Interpreter& in, const ArgStmt&) {
  if (in.gosubStack.size() <= in.gosubBase()) {
    in.runtimeError("RETURN without GOSUB");
    return true;
  }
  GosubEntry entry = in.gosubStack.back();
  in.gosubStack.pop_back();
  // Loops entered since the GOSUB and not finished are abandoned.
  if (in.forStack.size() > entry.forDepth) in.forStack.resize(entry.forDepth);
  if (in.loopStack.size() > entry.loopDepth) in.loopStack.resize(entry.loopDepth);
  return continueAt(in, entry.returnIndex);
}

bool execFor(Interpreter& in, const ForStmt& s) {
  double start = evaluateNumber(in, s.start.get());
  double limit = evaluateNumber(in, s.limit.get());
  double step = evaluateNumber(in, s.step.get());
  in.vars.store(s.variable.slot, Value::ofNumber(start));
  // A range that is empty from the start runs no iteration.
  if (forFinished(start, step, limit)) return continueAt(in, s.nextIndex + 1);
  if (loopStacksFull(in, true)) return true;
  ForEntry entry;
  entry.varSlot = s.variable.slot;
  entry.numberVariable = in.vars.isNumberSlot(s.variable.slot);
  entry.limit = limit;
  entry.step = step;
  entry.bodyStart = in.pc + 1;
  in.forStack.push_back(entry);
  in.loopStack.push_back(LoopEntry{1, s.nextIndex});
  return false;
}

bool execNext(Interpreter& in) {
  if (in.forStack.size() <= in.forBase()) {
    in.runtimeError("NEXT without FOR");
    return true;
  }
  ForEntry& top = in.forStack.back();
  if (top.numberVariable) {
    double sum = in.vars.numberAt(top.varSlot) + top.step;
    in.vars.storeNumber(top.varSlot, sum);
    if (!forFinished(sum, top.step, top.limit)) return jumpTo(in, top.bodyStart);
    finishFor(in);
    return false;
  }
  if (!top.isForIn) {
    // The variable is read back from its stored text, so assignments in the
    // body count and every step is rounded to 16 digits.
    double sum = storedNumber(in.vars.raw(top.varSlot)) + top.step;
    in.vars.store(top.varSlot, Value::ofNumber(sum));
    if (!forFinished(sum, top.step, top.limit)) return jumpTo(in, top.bodyStart);
    finishFor(in);
    return false;
  }
  ++top.position;
  if (top.position <= static_cast<int64_t>(top.limit)) {
    const ArrayEntry* array = in.arrays.find(top.arrayId);
    // An array that lost elements during the loop ends it instead of being read past its end.
    if (array && array->dims == 1 && top.position < array->count()) {
      storeElement(in, top.varSlot, *array, top.position);
      return jumpTo(in, top.bodyStart);
    }
  }
  finishFor(in);
  return false;
}

bool execForIn(Interpreter& in, const ForInStmt& s) {
  const ArrayEntry* array = in.arrays.find(s.array.arrayId);
  if (!array) {
    in.runtimeError("Array not dimensioned in FOR IN: " + s.array.name);
    return true;
  }
  if (array->dims != 1) {
    in.runtimeError("FOR IN only supports 1D arrays: " + s.array.name);
    return true;
  }
  const std::string& var = s.variable.name;
  bool stringVariable = endsInDollar(var);
  if (stringVariable != array->isString) {
    in.runtimeError("Type mismatch in FOR IN: " + var + " and " + s.array.name);
    return true;
  }
  int64_t count = array->count();
  if (count <= 0) return continueAt(in, s.nextIndex + 1);
  if (loopStacksFull(in, true)) return true;
  storeElement(in, s.variable.slot, *array, 0);
  ForEntry entry;
  entry.isForIn = true;
  entry.varSlot = s.variable.slot;
  entry.arrayId = s.array.arrayId;
  entry.position = 0;
  entry.limit = static_cast<double>(count - 1);
  entry.bodyStart = in.pc + 1;
  in.forStack.push_back(entry);
  in.loopStack.push_back(LoopEntry{1, s.nextIndex});
  return false;
}

bool execWhile(Interpreter& in, const WhileStmt& s) {
  if (!evaluateCondition(in, s.condition.get())) return continueAt(in, s.wendIndex + 1);
  bool active = in.loopStack.size() > in.loopBase() && in.loopStack.back().exitIndex == s.wendIndex;
  if (!active) {
    if (loopStacksFull(in, false)) return true;
    in.loopStack.push_back(LoopEntry{0, s.wendIndex});
  }
  return false;
}

bool execWend(Interpreter& in, const WendStmt& s) {
  const auto& whileStmt = static_cast<const WhileStmt&>(*in.currentBody->stmts[s.whileIndex]);
  if (evaluateCondition(in, whileStmt.condition.get())) return jumpTo(in, s.whileIndex + 1);
  popLoopEntry(in);
  return false;
}

bool execDo(Interpreter& in, const DoStmt& s) {
  bool active = in.loopStack.size() > in.loopBase() && in.loopStack.back().kind == 0 &&
                in.loopStack.back().exitIndex == s.loopIndex;
  bool run = true;
  if (s.condForm == 1) run = evaluateCondition(in, s.condition.get());
  if (s.condForm == 2) run = !evaluateCondition(in, s.condition.get());
  if (!run) {
    if (active) in.loopStack.pop_back();
    return continueAt(in, s.loopIndex + 1);
  }
  if (!active) {
    if (loopStacksFull(in, false)) return true;
    in.loopStack.push_back(LoopEntry{0, s.loopIndex});
  }
  return false;
}

bool execLoop(Interpreter& in, const LoopStmt& s) {
  bool again = true;
  if (s.condForm == 1) again = evaluateCondition(in, s.condition.get());
  if (s.condForm == 2) again = !evaluateCondition(in, s.condition.get());
  if (again) return jumpTo(in, s.doIndex);
  popLoopEntry(in);
  return false;
}

bool execSelectCase(Interpreter& in, const SelectCaseStmt& s) {
  if (stackFull(in, in.selectStack.size(), "SELECT CASE")) return true;
  in.selectStack.push_back(SelectEntry{evaluate(in, s.selector.get()), false});
  return jumpTo(in, s.firstCase);
}

namespace {

bool compareByOp(const std::string& op, int cmp) {
  if (op == "=") return cmp == 0;
  if (op == "<>") return cmp != 0;
  if (op == "<") return cmp < 0;
  if (op == "<=") return cmp <= 0;
  if (op == ">") return cmp > 0;
  if (op == ">=") return cmp >= 0;
  return false;
}

bool compareNumbers(const std::string& op, double a, double b) {
  if (op == "=") return a == b;
  if (op == "<>") return !(a == b);
  if (op == "<") return a < b;
  if (op == "<=") return a <= b;
  if (op == ">") return a > b;
  if (op == ">=") return a >= b;
  return false;
}

bool caseItemMatches(Interpreter& in, const Value& sel, const CaseItem& item) {
  Value low = evaluate(in, item.low.get());
  if (item.form == 1) {
    Value high = evaluate(in, item.high.get());
    if (sel.isNumber() && low.isNumber() && high.isNumber())
      return low.number <= sel.number && sel.number <= high.number;
    if (!sel.isNumber() && !low.isNumber() && !high.isNumber())
      return compareText(low.text(), sel.text()) <= 0 && compareText(sel.text(), high.text()) <= 0;
    return false;
  }
  std::string op = item.form == 2 ? item.relOp : "=";
  if (sel.isNumber() && low.isNumber()) return compareNumbers(op, sel.number, low.number);
  if (!sel.isNumber() && !low.isNumber()) return compareByOp(op, compareText(sel.text(), low.text()));
  return false;
}

}  // namespace

bool execCase(Interpreter& in, const CaseStmt& s) {
  if (in.selectStack.size() <= in.selectBase()) {
    in.runtimeError("CASE without SELECT CASE");
    return true;
  }
  SelectEntry& top = in.selectStack.back();
  if (top.matched) return jumpTo(in, s.endSelectIndex);
  if (s.isElse) {
    top.matched = true;
    return false;
  }
  // The selector is copied once: a FUNCTION called by an item may use SELECT
  // itself and so move the stack's entries.
  const Value selector = top.selector;
  for (const CaseItem& item : s.items) {
    if (caseItemMatches(in, selector, item)) {
      in.selectStack.back().matched = true;
      return false;
    }
  }
  return jumpTo(in, s.nextCase);
}

bool execEndSelect(Interpreter& in) {
  if (in.selectStack.size() > in.selectBase()) in.selectStack.pop_back();
  return false;
}

namespace {

// The level of BREAK/CONTINUE: rounded down, 1 when absent; -1 after an error.
int64_t loopLevel(Interpreter& in, const LevelStmt& s, const char* word) {
  int64_t n = s.levels ? evaluateWhole(in, s.levels.get()) : 1;
  int64_t depth = static_cast<int64_t>(in.loopStack.size() - in.loopBase());
  if (n < 1) {
    in.runtimeError(std::string("Invalid ") + word + " level: " + signPadded(n));
    return -1;
  }
  if (n > depth) {
    in.runtimeError(std::string(word) + " " + signPadded(n) + " exceeds active loop depth (" + signPadded(depth) + ")");
    return -1;
  }
  return n;
}

// Pops one loop entry, and the FOR entry that belongs to a FOR loop.
LoopEntry popLoop(Interpreter& in) {
  LoopEntry entry = in.loopStack.back();
  in.loopStack.pop_back();
  if (entry.kind == 1 && in.forStack.size() > in.forBase()) in.forStack.pop_back();
  return entry;
}

}  // namespace

bool execBreak(Interpreter& in, const LevelStmt& s) {
  int64_t n = loopLevel(in, s, "BREAK");
  if (n < 0) return true;
  LoopEntry last;
  for (int64_t i = 0; i < n; ++i) last = popLoop(in);
  return continueAt(in, last.exitIndex + 1);
}

bool execContinue(Interpreter& in, const LevelStmt& s) {
  int64_t n = loopLevel(in, s, "CONTINUE");
  if (n < 0) return true;
  for (int64_t i = 0; i < n - 1; ++i) popLoop(in);
  return jumpTo(in, in.loopStack.back().exitIndex);
}

bool execEnd(Interpreter& in) {
  in.stop();
  return true;
}

bool execStop(Interpreter& in) {
  in.console.SetColors(12, 0, false, true);
  // Not an error, but the statement number alone does not say which line stopped.
  in.errorMessage("Break (STOP) at statement " + signPadded(in.pc));
  in.console.SetColors(7, 0, false, true);
  in.stop();
  return true;
}

namespace {

// An exit status outside 0..255 would wrap (256 to 0, -1 to 255) and could
// look like success; it is clamped to 1..255 instead (NaN gives 1).
int exitStatus(int64_t code) {
  if (code >= 0 && code <= 255) return static_cast<int>(code);
  return code < 0 ? 1 : 255;
}

}  // namespace

bool execSystem(Interpreter& in, const ArgStmt& s) {
  int status = s.arg ? exitStatus(evaluateWhole(in, s.arg.get())) : 0;
  in.systemExit = true;
  std::string failure;
  if (!in.channels.CloseAllChannels(failure)) {
    in.runtimeError(failure);
    if (status == 0) status = 1;  // data was lost: never a success
  }
  in.halt(status);
}

bool execClear(Interpreter& in) {
  in.vars.clear();
  in.arrays.clear();
  in.dicts.clear();
  std::string failure;
  if (!in.channels.CloseAllChannels(failure)) {
    in.runtimeError(failure);
    return true;
  }
  return false;
}

}  // namespace tarvik
