// SUB and FUNCTION calls, RETURN and EXIT inside procedures, LOCAL, and
// DIM AS (typed scalars and records).
#include "exec/procedures.h"

#include <string>
#include <utility>

#include "numeric/convert.h"
#include "eval/evaluator.h"
#include "eval/expression_compiler.h"
#include "exec/deep_stack.h"
#include "exec/executor.h"
#include "exec/handlers.h"
#include "runtime/interpreter.h"
#include "parser/hints.h"
#include "storage/text.h"

namespace tarvik {

namespace {

constexpr size_t kMaxCallDepth = 255;

// The value a name starts with when it is made local without an argument.
Value emptyValueFor(const std::string& name) {
  return endsInDollar(name) ? Value::ofText("") : Value::ofNumber(0);
}

// Saves the variable's value in the innermost frame (once per call) and sets it.
void makeLocal(Interpreter& in, int32_t slot, Value value) {
  in.vars.makeLocal(slot, static_cast<uint32_t>(in.frames.size()), std::move(value), in.savedLocals);
}

// A text argument that names a record variable makes the parameter a record
// of the same type holding copies of the fields.
void bindRecordParameter(Interpreter& in, const ProcParam& param, const std::string& argument) {
  std::string type = in.vars.typeNameOf(argument);
  if (type.empty()) return;
  int index = in.program->findType(type);
  in.vars.setTypeName(param.name.slot, type);
  if (index < 0) return;
  for (const TypeField& field : in.program->types[index].fields) {
    int32_t from = in.vars.slotFor(argument + "." + field.name);
    int32_t to = in.vars.slotFor(param.name.name + "." + field.name);
    makeLocal(in, to, in.vars.raw(from));
  }
}

// The FUNCTION result read from its result variable.
Value functionResult(Interpreter& in, const ProcDef& proc) {
  int32_t slot = proc.resultSlot;
  if (endsInDollar(proc.displayName)) return Value::ofText(in.vars.read(slot).sharedText());
  // A name declared AS STRING holds text; a result without "$" is read as a number.
  if (in.vars.isString(slot)) return textToValue(in.vars.read(slot).text());
  return in.vars.read(slot);
}

template <typename Entry>
void truncate(std::vector<Entry>& stack, size_t base) {
  if (stack.size() > base) stack.resize(base);
}

// Ends the call: its loop, FOR, SELECT and GOSUB entries are dropped however
// it ended, and the names it made local get their values back. A stop inside
// the procedure ends only the call; the caller's own stop (an error earlier
// in the statement that made the call) comes back.
void leaveCall(Interpreter& in, int64_t savedPc, const Program* savedBody, bool callerStopped) {
  CallFrame& frame = in.frames.back();
  truncate(in.forStack, frame.forBase);
  truncate(in.loopStack, frame.loopBase);
  truncate(in.selectStack, frame.selectBase);
  truncate(in.gosubStack, frame.gosubBase);
  in.pc = savedPc;
  in.currentBody = savedBody;
  in.leaveBody = callerStopped;
  while (in.savedLocals.size() > frame.savedBase) {
    in.vars.restore(in.savedLocals.back());
    in.savedLocals.pop_back();
  }
  in.frames.pop_back();
}

// Opens the call's frame. The machine stack can run short before the count
// does (a sanitizer build, or a run that could not get its large stack):
// same refusal. A runaway recursion ends the whole run: were only the
// innermost call to end, every caller would go on to recurse again, printing
// the message without end.
const ProcDef& enterCall(Interpreter& in, int procIndex) {
  if (in.frames.size() >= kMaxCallDepth || stackNearlyExhausted())
    in.fatalError("Runtime error: Stack overflow (max recursion depth 255)");
  CallFrame frame;
  frame.procIndex = procIndex;
  frame.forBase = in.forStack.size();
  frame.loopBase = in.loopStack.size();
  frame.selectBase = in.selectStack.size();
  frame.gosubBase = in.gosubStack.size();
  frame.savedBase = in.savedLocals.size();
  in.frames.push_back(frame);
  return in.program->procs[procIndex];
}

// Runs the body of the call just entered, then gives what `finish` reads
// (the result, before the caller's values come back) and leaves the call.
template <class Finish>
auto runCall(Interpreter& in, const ProcDef& proc, Finish finish) {
  int64_t savedPc = in.pc;
  const Program* savedBody = in.currentBody;
  bool callerStopped = in.leaveBody;
  in.pc = 0;
  in.currentBody = &proc.body;
  in.leaveBody = false;
  runBody(in, proc.body);
  auto result = finish();
  leaveCall(in, savedPc, savedBody, callerStopped);
  return result;
}

}  // namespace

Value callProcedure(Interpreter& in, int procIndex, std::span<Value> args) {
  const ProcDef& proc = enterCall(in, procIndex);
  if (proc.isFunction) makeLocal(in, proc.resultSlot, emptyValueFor(proc.displayName));
  bool recordsExist = !in.program->types.empty();
  for (size_t i = 0; i < proc.params.size(); ++i) {
    const ProcParam& param = proc.params[i];
    if (i >= args.size()) {
      makeLocal(in, param.name.slot, emptyValueFor(param.name.name));
      continue;
    }
    // Arguments are passed by value, BYREF or not.
    if (recordsExist && args[i].isText() && !args[i].text().empty())
      bindRecordParameter(in, param, std::string(args[i].text()));
    makeLocal(in, param.name.slot, args[i]);
  }
  return runCall(in, proc, [&] { return proc.isFunction ? functionResult(in, proc) : Value::ofNumber(0); });
}

double callWithNumbers(Interpreter& in, int procIndex, const double* args) {
  const ProcDef& proc = enterCall(in, procIndex);
  uint32_t depth = static_cast<uint32_t>(in.frames.size());
  if (proc.isFunction) in.vars.makeLocalNumber(proc.resultSlot, depth, 0, in.savedLocals);
  for (size_t i = 0; i < proc.params.size(); ++i)
    in.vars.makeLocalNumber(proc.params[i].name.slot, depth, args[i], in.savedLocals);
  return runCall(in, proc, [&] { return proc.isFunction ? in.vars.numberAt(proc.resultSlot) : 0.0; });
}

namespace {

// CALL of a SUB that takes only numbers, with numbers.
bool execCallNumbers(Interpreter& in, const Stmt& stmt) {
  const auto& s = static_cast<const CallStmt&>(stmt);
  double args[kMaxNumberArguments];
  for (size_t i = 0; i < s.args.size(); ++i) args[i] = evaluateNumber(in, s.args[i].get());
  callWithNumbers(in, s.procIndex, args);
  return in.leaveBody;
}

}  // namespace

ExecFn callHandler(const Interpreter& in, const CallStmt& s) {
  if (s.procIndex < 0) return nullptr;
  for (const ExprPtr& arg : s.args)
    if (!arg || arg->type != ExprType::Number) return nullptr;
  return takesNumbers(in, in.program->procs[s.procIndex], s.args.size()) ? execCallNumbers : nullptr;
}

bool execCall(Interpreter& in, const CallStmt& s) {
  if (s.procIndex < 0) {
    std::string hint = in.diagnostics && in.program ? undefinedSubHint(s.procName, *in.program) : "";
    in.runtimeError("Runtime error: Undefined SUB: " + s.procName, hint);
    return true;
  }
  const size_t base = in.argStack.size();
  for (const ExprPtr& arg : s.args) in.argStack.push_back(evaluate(in, arg.get()));
  callProcedure(in, s.procIndex, std::span<Value>(in.argStack.data() + base, s.args.size()));
  in.argStack.resize(base);
  return in.leaveBody;
}

bool execProcReturn(Interpreter& in, const ArgStmt& s) {
  const ProcDef& proc = in.program->procs[in.frames.back().procIndex];
  if (proc.isFunction && s.arg) {
    Value v = evaluate(in, s.arg.get());
    in.vars.store(proc.resultSlot, std::move(v));
  }
  in.leaveBody = true;
  return true;
}

bool execExitProc(Interpreter& in) {
  if (in.frames.empty()) {
    in.runtimeError("Runtime error: EXIT SUB/FUNCTION outside procedure");
    return true;
  }
  in.leaveBody = true;
  return true;
}

bool execLocal(Interpreter& in, const LocalStmt& s) {
  if (in.frames.empty()) {
    in.runtimeError("Runtime error: LOCAL can only be used inside SUB or FUNCTION");
    return true;
  }
  uint32_t depth = static_cast<uint32_t>(in.frames.size());
  for (const NameRef& name : s.names) {
    if (in.vars.isNumberSlot(name.slot)) in.vars.makeLocalNumber(name.slot, depth, 0, in.savedLocals);
    else makeLocal(in, name.slot, emptyValueFor(name.name));
  }
  return false;
}

bool execDimAs(Interpreter& in, const DimAsStmt& s) {
  const NameRef& target = s.target;
  if (s.isPrimitive) {
    if (s.typeName == "string") {
      in.vars.storeText(target.slot, "");
      in.vars.declareString(target.slot);
    } else {
      in.vars.store(target.slot, Value::ofNumber(0));
    }
    return false;
  }
  int index = in.program ? in.program->findType(s.typeName) : -1;
  if (index < 0) {
    in.runtimeError("Runtime error: Unknown TYPE: " + s.typeName);
    return true;
  }
  in.vars.setTypeName(target.slot, s.typeName);
  const TypeDef& type = in.program->types[index];
  if (!s.isArray) {
    for (const TypeField& field : type.fields) {
      int32_t slot = in.vars.slotFor(target.name + "." + field.name);
      if (field.isString)
        in.vars.storeText(slot, field.defaultText);
      else
        in.vars.store(slot, textToValue(field.defaultText));
    }
    return false;
  }
  int64_t low = s.low1 ? evaluateWhole(in, s.low1.get()) : 0;
  int64_t high = evaluateWhole(in, s.high1.get());
  // A failing creation reports itself and the other fields are still made.
  for (const TypeField& field : type.fields) {
    std::string name = target.name + "." + field.name;
    in.arrays.dimArray(in.arrays.idFor(name), name, 1, low, high, 0, 0);
  }
  return false;
}

}  // namespace tarvik
