#include "exec/program_compiler.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "eval/expression_compiler.h"
#include "exec/executor.h"
#include "exec/handlers.h"
#include "runtime/interpreter.h"
#include "exec/procedures.h"
#include "exec/statement_walker.h"
#include "storage/text.h"

namespace tarvik {

namespace {

// ------------------------------------------------------------------ what each variable can hold

// One way the program stores into a scalar variable.
struct Write {
  enum Kind : uint8_t {
    Value,     // the value of an expression (assignment, argument, RETURN)
    Compound,  // x op= expression
    Anything,  // INPUT, READ, MID$ on the left, POP from a text list
    Exchange,  // SWAP of two variables: each takes the other's value
  };
  Kind kind;
  int32_t slot;
  const ExprNode* value = nullptr;
  int32_t other = -1;
};

// Collects the stores of a program, and the names that may become records
// or text variables while it runs (DIM AS).
class WriteCollector : public StatementWalker {
 public:
  WriteCollector(const ParsedProgram& program, const VariableTable& vars) : program_(program), vars_(vars) {}

  std::vector<Write> writes;
  std::vector<int32_t> retypedGroups;
  int32_t resultSlot = -1;  // the FUNCTION whose body is being walked, if any

 protected:
  void statement(Stmt& s) override;
  void expression(ExprNode* node) override {
    if (!node) return;
    if (node->kind == ExprKind::Call && node->binding == Binding::UserFunction)
      arguments(program_.procs[node->slot], node->args);
    expression(node->left.get());
    expression(node->right.get());
    for (ExprPtr& arg : node->args) expression(arg.get());
  }

 private:
  void arguments(const ProcDef& proc, const std::vector<ExprPtr>& args) {
    for (size_t i = 0; i < args.size() && i < proc.params.size(); ++i)
      writes.push_back(Write{Write::Value, proc.params[i].name.slot, args[i].get()});
  }
  void anything(const NameRef& ref) {
    if (ref.slot >= 0) writes.push_back(Write{Write::Anything, ref.slot});
  }

  const ParsedProgram& program_;
  const VariableTable& vars_;
};

void WriteCollector::statement(Stmt& s) {
  switch (s.kind) {
    case StmtKind::Assign: {
      auto& p = static_cast<AssignStmt&>(s);
      if (p.index1) break;
      if (p.compoundOp.empty()) writes.push_back(Write{Write::Value, p.target.slot, p.value.get()});
      else if (p.compoundOp == "&=") anything(p.target);
      else writes.push_back(Write{Write::Compound, p.target.slot, p.value.get()});
      break;
    }
    case StmtKind::Input:
      for (const NameRef& n : static_cast<InputStmt&>(s).names) anything(n);
      break;
    case StmtKind::Read:
      for (const ReadTarget& t : static_cast<ReadStmt&>(s).targets)
        if (!t.index1) anything(t.name);
      break;
    case StmtKind::MidAssign: anything(static_cast<MidAssignStmt&>(s).target); break;
    case StmtKind::ArrayOp: {
      auto& p = static_cast<ArrayOpStmt&>(s);
      if (p.op == 1 && !p.popTarget.name.empty() && endsInDollar(trimSpaces(p.array.name))) anything(p.popTarget);
      break;
    }
    case StmtKind::Swap: {
      auto& p = static_cast<SwapStmt&>(s);
      if (!p.firstIndex && !p.secondIndex && p.first.slot >= 0 && p.second.slot >= 0)
        writes.push_back(Write{Write::Exchange, p.first.slot, nullptr, p.second.slot});
      break;
    }
    case StmtKind::DimAs: {
      // A record, or a name that becomes a text variable.
      auto& p = static_cast<DimAsStmt&>(s);
      if (!p.isPrimitive || p.typeName == "string") retypedGroups.push_back(vars_.group(p.target.slot));
      break;
    }
    case StmtKind::Call: {
      auto& p = static_cast<CallStmt&>(s);
      if (p.procIndex >= 0) arguments(program_.procs[p.procIndex], p.args);
      break;
    }
    case StmtKind::Return: {
      auto& p = static_cast<ArgStmt&>(s);
      if (resultSlot >= 0 && p.arg) writes.push_back(Write{Write::Value, resultSlot, p.arg.get()});
      break;
    }
    default: break;
  }
}

// Starts from every variable that could hold only numbers and takes away
// each one a store can give anything else, until no store does.
void decideSlotFacts(Interpreter& in, ParsedProgram& program) {
  VariableTable& vars = in.vars;
  WriteCollector collector(program, vars);
  collector.walkBody(program.main);
  bool recordsExist = !program.types.empty();
  for (ProcDef& proc : program.procs) {
    collector.resultSlot = proc.isFunction ? proc.resultSlot : -1;
    collector.walkBody(proc.body);
    // A text argument naming a record makes the parameter a record.
    if (recordsExist)
      for (const ProcParam& param : proc.params) collector.retypedGroups.push_back(vars.group(param.name.slot));
  }
  collector.resultSlot = -1;
  for (ExprPtr& item : program.dataExprs) collector.walkExpression(item.get());

  size_t count = vars.count();
  std::unordered_set<int32_t> retypedGroups(collector.retypedGroups.begin(), collector.retypedGroups.end());
  std::vector<uint8_t> retyped(count, 0);
  for (size_t slot = 0; slot < count; ++slot) retyped[slot] = retypedGroups.count(vars.group(static_cast<int32_t>(slot)));

  std::vector<uint8_t> numbers(count, 0), plainTexts(count, 0);
  for (size_t slot = 0; slot < count; ++slot) {
    const std::string& name = vars.name(static_cast<int32_t>(slot));
    // A record field is copied from another record's, whatever it holds.
    bool field = name.find('.') != std::string::npos;
    if (endsInDollar(name)) plainTexts[slot] = !retyped[slot];
    else numbers[slot] = !retyped[slot] && !field;
  }

  VariableFacts facts{numbers, plainTexts};
  for (bool changed = true; changed;) {
    changed = false;
    for (const Write& w : collector.writes) {
      bool keeps = true;
      switch (w.kind) {
        case Write::Value:
        case Write::Compound: keeps = expressionType(w.value, program, facts) == ExprType::Number; break;
        case Write::Anything: keeps = false; break;
        case Write::Exchange: keeps = numbers[w.slot] && numbers[w.other]; break;
      }
      if (keeps) continue;
      for (int32_t slot : {w.slot, w.other}) {
        if (slot >= 0 && numbers[slot]) {
          numbers[slot] = 0;
          changed = true;
        }
      }
    }
  }
  vars.setSlotFacts(std::move(numbers), std::move(plainTexts));
}

// ------------------------------------------------------------------ expressions and statements

class Compiler : public StatementWalker {
 public:
  Compiler(Interpreter& in, ParsedProgram& program)
      : in_(in),
        program_(program),
        facts_{in.vars.numberSlots(), in.vars.plainTextSlots()} {}

  void compileBody(Program& body) {
    walkBody(body);
    for (size_t i = 0; i < body.stmts.size(); ++i)
      body.stmts[i]->next = static_cast<int32_t>(fallThroughTarget(body, static_cast<int64_t>(i) + 1));
  }

 protected:
  void expression(ExprNode* node) override { compileExpression(in_, program_, facts_, node); }
  // Runs after the statement's parts are compiled: see walkStatement.
  void statement(Stmt& s) override { pending_.push_back(&s); }

 public:
  // Every statement's handler, once all trees are compiled (the forms depend
  // on their types).
  void chooseHandlers() {
    for (Stmt* s : pending_) s->exec = handler(*s);
    pending_.clear();
  }

 private:
  ExecFn handler(Stmt& s) {
    if (s.kind == StmtKind::Assign) {
      if (ExecFn special = assignment(static_cast<AssignStmt&>(s))) return special;
    }
    if (s.kind == StmtKind::Call) {
      if (ExecFn special = callHandler(in_, static_cast<CallStmt&>(s))) return special;
    }
    return handlerFor(s.kind);
  }

  ExecFn assignment(const AssignStmt& s) {
    if (!s.value) return nullptr;
    ExprType type = s.value->type;
    if (s.index1) {
      bool numericArray = !endsInDollar(trimSpaces(s.target.name));
      if (numericArray && s.compoundOp.empty() && type == ExprType::Number) return execAssignElement;
      return nullptr;
    }
    int32_t slot = s.target.slot;
    if (in_.vars.isNumberSlot(slot) && type == ExprType::Number)
      return s.compoundOp.empty() ? execAssignNumber : compoundNumberHandler(s.compoundOp);
    bool plainText = static_cast<size_t>(slot) < facts_.plainTextSlots.size() && facts_.plainTextSlots[slot];
    if (!plainText) return nullptr;
    if (s.compoundOp.empty()) {
      if (appendsToItself(s)) return execAppendJoin;
      return type == ExprType::Text ? execAssignText : nullptr;
    }
    if ((s.compoundOp == "+=" || s.compoundOp == "&=") && type == ExprType::Text) return execAppendText;
    return nullptr;
  }

  Interpreter& in_;
  ParsedProgram& program_;
  VariableFacts facts_;
  std::vector<Stmt*> pending_;
};

}  // namespace

void compileProgram(Interpreter& in, ParsedProgram& program) {
  decideSlotFacts(in, program);
  Compiler compiler(in, program);
  compiler.compileBody(program.main);
  for (ProcDef& proc : program.procs) compiler.compileBody(proc.body);
  for (ExprPtr& item : program.dataExprs) compiler.walkExpression(item.get());
  compiler.chooseHandlers();
}

}  // namespace tarvik
