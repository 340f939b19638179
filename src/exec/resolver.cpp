#include "exec/resolver.h"

#include "eval/builtins.h"
#include "eval/constants.h"
#include "exec/interpreter.h"
#include "storage/text.h"

namespace tarvik {

namespace {

class Resolver {
 public:
  Resolver(Interpreter& in, const ParsedProgram& program, NameObserver* observer = nullptr)
      : in_(in), program_(program), observer_(observer) {}

  void expr(ExprNode* node) {
    if (!node) return;
    if (node->kind == ExprKind::Variable) bindVariable(*node);
    if (node->kind == ExprKind::Call) bindCall(*node);
    expr(node->left.get());
    expr(node->right.get());
    for (ExprPtr& arg : node->args) expr(arg.get());
  }

  void name(NameRef& ref) {
    if (ref.name.empty()) return;
    ref.slot = in_.vars.slotFor(ref.name);
    ref.arrayId = in_.arrays.idFor(ref.name);
  }
  // A name the statement uses as a scalar variable, or as an array.
  void scalar(NameRef& ref) {
    name(ref);
    if (observer_ && !ref.name.empty()) observer_->variable(ref.name, line_);
  }
  void collection(NameRef& ref) {
    name(ref);
    if (observer_ && !ref.name.empty()) observer_->collection(ref.name);
  }
  void target(NameRef& ref, bool indexed) { indexed ? collection(ref) : scalar(ref); }
  void setLine(uint32_t line) { line_ = line; }

  void body(Program& program) {
    for (StmtPtr& s : program.stmts) stmt(s.get());
  }

  void stmt(Stmt* s);

 private:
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

void Resolver::stmt(Stmt* s) {
  if (!s) return;
  line_ = s->line;
  switch (s->kind) {
    case StmtKind::Print: {
      auto* p = static_cast<PrintStmt*>(s);
      for (PrintItem& item : p->items) {
        expr(item.value.get());
        expr(item.background.get());
      }
      expr(p->usingFormat.get());
      expr(p->channel.get());
      break;
    }
    case StmtKind::Input: {
      auto* p = static_cast<InputStmt*>(s);
      for (NameRef& n : p->names) scalar(n);
      expr(p->channel.get());
      break;
    }
    case StmtKind::If: {
      auto* p = static_cast<IfStmt*>(s);
      expr(p->condition.get());
      stmt(p->thenList.get());
      stmt(p->elsePart.get());
      break;
    }
    case StmtKind::StmtList:
      for (StmtPtr& inner : static_cast<StmtListStmt*>(s)->statements) stmt(inner.get());
      break;
    case StmtKind::ElseIf: expr(static_cast<ElseIfStmt*>(s)->condition.get()); break;
    case StmtKind::Return:
    case StmtKind::System:
    case StmtKind::Sleep:
    case StmtKind::Alert: expr(static_cast<ArgStmt*>(s)->arg.get()); break;
    case StmtKind::SelectCase: expr(static_cast<SelectCaseStmt*>(s)->selector.get()); break;
    case StmtKind::Case:
      for (CaseItem& item : static_cast<CaseStmt*>(s)->items) {
        expr(item.low.get());
        expr(item.high.get());
      }
      break;
    case StmtKind::For: {
      auto* p = static_cast<ForStmt*>(s);
      scalar(p->variable);
      expr(p->start.get());
      expr(p->limit.get());
      expr(p->step.get());
      break;
    }
    case StmtKind::ForIn: {
      auto* p = static_cast<ForInStmt*>(s);
      scalar(p->variable);
      collection(p->array);
      break;
    }
    case StmtKind::While: expr(static_cast<WhileStmt*>(s)->condition.get()); break;
    case StmtKind::Do: expr(static_cast<DoStmt*>(s)->condition.get()); break;
    case StmtKind::Loop: expr(static_cast<LoopStmt*>(s)->condition.get()); break;
    case StmtKind::Break:
    case StmtKind::Continue: expr(static_cast<LevelStmt*>(s)->levels.get()); break;
    case StmtKind::Open: {
      auto* p = static_cast<OpenStmt*>(s);
      expr(p->fileName.get());
      expr(p->channel.get());
      break;
    }
    case StmtKind::Close:
      for (ExprPtr& e : static_cast<CloseStmt*>(s)->channels) expr(e.get());
      break;
    case StmtKind::FileOp:
    case StmtKind::Locate:
    case StmtKind::Color:
    case StmtKind::Sound:
    case StmtKind::PlaySound: {
      auto* p = static_cast<TwoArgStmt*>(s);
      expr(p->arg1.get());
      expr(p->arg2.get());
      break;
    }
    case StmtKind::MatPrint: {
      auto* p = static_cast<MatPrintStmt*>(s);
      collection(p->array);
      expr(p->format.get());
      break;
    }
    case StmtKind::Assign: {
      auto* p = static_cast<AssignStmt*>(s);
      target(p->target, p->index1 != nullptr);
      expr(p->index1.get());
      expr(p->index2.get());
      expr(p->value.get());
      break;
    }
    case StmtKind::Dim:
      for (ArrayDecl& d : static_cast<DimStmt*>(s)->decls) {
        collection(d.name);
        expr(d.low1.get());
        expr(d.high1.get());
        expr(d.low2.get());
        expr(d.high2.get());
        for (ExprPtr& e : d.initValues) expr(e.get());
      }
      break;
    case StmtKind::Erase:
      for (NameRef& n : static_cast<EraseStmt*>(s)->names) collection(n);
      break;
    case StmtKind::Swap: {
      auto* p = static_cast<SwapStmt*>(s);
      name(p->first);
      name(p->second);
      expr(p->firstIndex.get());
      expr(p->secondIndex.get());
      break;
    }
    case StmtKind::Redim: {
      auto* p = static_cast<RedimStmt*>(s);
      collection(p->array);
      expr(p->size1.get());
      expr(p->size2.get());
      break;
    }
    case StmtKind::ArrayOp: {
      auto* p = static_cast<ArrayOpStmt*>(s);
      collection(p->array);
      scalar(p->popTarget);
      expr(p->arg1.get());
      expr(p->arg2.get());
      expr(p->arg3.get());
      break;
    }
    case StmtKind::IncDec: {
      auto* p = static_cast<IncDecStmt*>(s);
      target(p->target, p->index1 != nullptr);
      expr(p->index1.get());
      expr(p->index2.get());
      expr(p->amount.get());
      break;
    }
    case StmtKind::Split: {
      auto* p = static_cast<SplitStmt*>(s);
      collection(p->array);
      expr(p->source.get());
      expr(p->delimiter.get());
      break;
    }
    case StmtKind::DictOp: {
      auto* p = static_cast<DictOpStmt*>(s);
      if (observer_) observer_->collection(p->dictName);
      collection(p->dest);
      expr(p->key.get());
      expr(p->value.get());
      break;
    }
    case StmtKind::MidAssign: {
      auto* p = static_cast<MidAssignStmt*>(s);
      scalar(p->target);
      expr(p->arg1.get());
      expr(p->arg2.get());
      expr(p->value.get());
      break;
    }
    case StmtKind::Read:
      for (ReadTarget& t : static_cast<ReadStmt*>(s)->targets) {
        target(t.name, t.index1 != nullptr);
        expr(t.index1.get());
        expr(t.index2.get());
      }
      break;
    case StmtKind::DimAs: {
      auto* p = static_cast<DimAsStmt*>(s);
      target(p->target, p->isArray);
      expr(p->low1.get());
      expr(p->high1.get());
      break;
    }
    case StmtKind::Call: {
      auto* p = static_cast<CallStmt*>(s);
      p->procIndex = program_.findProc(p->procName);
      for (ExprPtr& e : p->args) expr(e.get());
      break;
    }
    case StmtKind::Local:
      for (NameRef& n : static_cast<LocalStmt*>(s)->names) scalar(n);
      break;
    default: break;
  }
}

}  // namespace

void resolveProgram(Interpreter& in, ParsedProgram& program, NameObserver* observer) {
  Resolver r(in, program, observer);
  r.body(program.main);
  for (ProcDef& proc : program.procs) {
    proc.resultSlot = in.vars.slotFor(proc.displayName);
    if (observer && proc.isFunction) observer->variable(proc.displayName, proc.line);
    r.setLine(proc.line);
    for (ProcParam& param : proc.params) r.scalar(param.name);
    r.body(proc.body);
  }
  for (size_t i = 0; i < program.dataExprs.size(); ++i) {
    r.setLine(i < program.dataLines.size() ? program.dataLines[i] : kNoLine);
    r.expr(program.dataExprs[i].get());
  }
}

void resolveExpression(Interpreter& in, const ParsedProgram& program, ExprNode* node) {
  Resolver(in, program).expr(node);
}

}  // namespace tarvik
