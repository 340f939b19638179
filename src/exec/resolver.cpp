/*
 * Binds the names in a parsed program to variable slots, array ids, builtin ids and procedure
 * indexes, writing them into the tree in place. The walk covers the main body, then each
 * procedure's parameters and body, then the DATA expressions. An optional observer hears of
 * variables and collections as they are met. Compilation reads these bindings to work out types,
 * so resolving has to come first.
 */
#include "exec/resolver.h"

#include "eval/builtins.h"
#include "eval/constants.h"
#include "runtime/interpreter.h"
#include "exec/statement_walker.h"
#include "storage/text.h"

namespace tarvik {

namespace {

class Resolver : public StatementWalker {
 public:
  Resolver(Interpreter& in, const ParsedProgram& program, NameObserver* observer = nullptr)
      : in_(in), program_(program), observer_(observer) {}

  void expression(ExprNode* node) override {
    if (!node) return;
    if (node->kind == ExprKind::Variable) bindVariable(*node);
    if (node->kind == ExprKind::Call) bindCall(*node);
    expression(node->left.get());
    expression(node->right.get());
    for (ExprPtr& arg : node->args) expression(arg.get());
  }
  void scalar(NameRef& ref) override {
    name(ref);
    if (observer_ && !ref.name.empty()) observer_->variable(ref.name, line_);
  }
  void setLine(uint32_t line) { line_ = line; }

 protected:
  void statement(Stmt& s) override { line_ = s.line; }
  void collection(NameRef& ref) override {
    name(ref);
    if (observer_ && !ref.name.empty()) observer_->collection(ref.name);
  }
  void either(NameRef& ref) override { name(ref); }
  void dictionary(const std::string& name) override {
    if (observer_) observer_->collection(name);
  }
  // A negative index is not reported here; execCall reports the undefined SUB if the statement is
  // reached.
  void call(CallStmt& s) override { s.procIndex = program_.findProc(s.procName); }

 private:
  void name(NameRef& ref) {
    if (ref.name.empty()) return;
    ref.slot = in_.vars.slotFor(ref.name);
    ref.arrayId = in_.arrays.idFor(ref.name);
  }

  // The order decides: a name that matches a constant never reaches the variable table.
  void bindVariable(ExprNode& node) {
    std::string lower = toLower(node.text);
    int constant = findConstant(lower);
    if (constant >= 0) {
      node.binding = Binding::Constant;
      node.slot = constant;
      return;
    }
    // DATE$, TIME$, TIMER and RND have a value without parentheses.
    if (lower == "date$" || lower == "time$" || lower == "timer" || lower == "rnd") {
      int id = findBuiltin(lower);
      if (id >= 0) {
        node.binding = Binding::Builtin;
        node.slot = id;
        return;
      }
    }
    node.binding = Binding::Variable;
    node.slot = in_.vars.slotFor(node.text);
    if (observer_) observer_->variable(node.text, line_);
  }

  // Builtins win over FUNCTIONs, and whatever is left is taken as an array element. A SUB is not a
  // FUNCTION, so with SUB foo defined, foo(3) in an expression binds to array foo.
  void bindCall(ExprNode& node) {
    int id = findBuiltin(node.text);
    if (id >= 0) {
      node.binding = Binding::Builtin;
      node.slot = id;
      return;
    }
    int proc = program_.findProc(node.text);
    if (proc >= 0 && program_.procs[proc].isFunction) {
      node.binding = Binding::UserFunction;
      node.slot = proc;
      return;
    }
    node.binding = Binding::Array;
    node.slot = in_.arrays.idFor(node.text);
    if (observer_) observer_->collection(node.text);
  }

  Interpreter& in_;
  const ParsedProgram& program_;
  NameObserver* observer_;
  uint32_t line_ = kNoLine;  // the statement being resolved
};

}  // namespace

void resolveProgram(Interpreter& in, ParsedProgram& program, NameObserver* observer) {
  Resolver r(in, program, observer);
  r.walkBody(program.main);
  for (ProcDef& proc : program.procs) {
    // callProcedure makes this slot local for each FUNCTION call and reads the result back from
    // it.
    proc.resultSlot = in.vars.slotFor(proc.displayName);
    if (observer && proc.isFunction) observer->variable(proc.displayName, proc.line);
    // Parameters belong to no statement; without this they would be reported at the last line
    // walked before.
    r.setLine(proc.line);
    for (ProcParam& param : proc.params) r.scalar(param.name);
    r.walkBody(proc.body);
  }
  for (size_t i = 0; i < program.dataExprs.size(); ++i) {
    r.setLine(i < program.dataLines.size() ? program.dataLines[i] : kNoLine);
    r.expression(program.dataExprs[i].get());
  }
}

}  // namespace tarvik
