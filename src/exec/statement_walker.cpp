/*
 * Takes one statement apart and hands its names and expression trees to virtual hooks that a pass
 * overrides. The node's kind picks the class for an unchecked static_cast, so kind and class must
 * agree for each node. Optional parts are passed on without a test, so an override of the
 * expression hook must accept null. Recursion happens only through IF parts and statement lists;
 * for loops and SELECT just the parts held by the header statement are visited. The walker stores
 * nothing itself, so whatever a pass gathers lives in its subclass.
 */
#include "exec/statement_walker.h"

namespace tarvik {

void StatementWalker::walk(Stmt* s) {
  // An IF without an ELSE arrives here with a null elsePart, which ends the recursion quietly.
  if (!s) return;
  // Runs before the switch so that a pass can note the statement, its line for example, before the
  // hooks for its parts fire.
  statement(*s);
  switch (s->kind) {
    case StmtKind::Print: {
      auto* p = static_cast<PrintStmt*>(s);
      for (PrintItem& item : p->items) {
        expression(item.value.get());
        expression(item.background.get());
      }
      expression(p->usingFormat.get());
      expression(p->channel.get());
      break;
    }
    case StmtKind::Input: {
      auto* p = static_cast<InputStmt*>(s);
      for (NameRef& n : p->names) scalar(n);
      expression(p->channel.get());
      break;
    }
    case StmtKind::If: {
      auto* p = static_cast<IfStmt*>(s);
      expression(p->condition.get());
      walk(p->thenList.get());
      walk(p->elsePart.get());
      break;
    }
    // The inner statements go through walk again, so each gets its own statement call after the
    // one for the list.
    case StmtKind::StmtList:
      for (StmtPtr& inner : static_cast<StmtListStmt*>(s)->statements) walk(inner.get());
      break;
    case StmtKind::ElseIf: expression(static_cast<ElseIfStmt*>(s)->condition.get()); break;
    // These four kinds share ArgStmt; a kind that needs a second argument has to leave this group,
    // or that argument is never visited.
    case StmtKind::Return:
    case StmtKind::System:
    case StmtKind::Sleep:
    case StmtKind::Alert: expression(static_cast<ArgStmt*>(s)->arg.get()); break;
    case StmtKind::SelectCase: expression(static_cast<SelectCaseStmt*>(s)->selector.get()); break;
    case StmtKind::Case:
      for (CaseItem& item : static_cast<CaseStmt*>(s)->items) {
        expression(item.low.get());
        expression(item.high.get());
      }
      break;
    case StmtKind::For: {
      auto* p = static_cast<ForStmt*>(s);
      // The loop variable comes before the bounds, so a pass that hands out slots on first sight
      // meets it first.
      scalar(p->variable);
      expression(p->start.get());
      expression(p->limit.get());
      expression(p->step.get());
      break;
    }
    case StmtKind::ForIn: {
      auto* p = static_cast<ForInStmt*>(s);
      scalar(p->variable);
      collection(p->array);
      break;
    }
    case StmtKind::While: expression(static_cast<WhileStmt*>(s)->condition.get()); break;
    case StmtKind::Do: expression(static_cast<DoStmt*>(s)->condition.get()); break;
    case StmtKind::Loop: expression(static_cast<LoopStmt*>(s)->condition.get()); break;
    case StmtKind::Break:
    case StmtKind::Continue: expression(static_cast<LevelStmt*>(s)->levels.get()); break;
    case StmtKind::Open: {
      auto* p = static_cast<OpenStmt*>(s);
      expression(p->fileName.get());
      expression(p->channel.get());
      break;
    }
    case StmtKind::Close:
      for (ExprPtr& e : static_cast<CloseStmt*>(s)->channels) expression(e.get());
      break;
    case StmtKind::FileOp:
    case StmtKind::Locate:
    case StmtKind::Color:
    case StmtKind::Sound:
    case StmtKind::PlaySound: {
      auto* p = static_cast<TwoArgStmt*>(s);
      expression(p->arg1.get());
      expression(p->arg2.get());
      break;
    }
    case StmtKind::MatPrint: {
      auto* p = static_cast<MatPrintStmt*>(s);
      collection(p->array);
      expression(p->format.get());
      break;
    }
    case StmtKind::Assign: {
      auto* p = static_cast<AssignStmt*>(s);
      // A first index makes the target an array element: A(2) = 5 gives collection, then the trees
      // 2, null and 5, while A = 5 gives scalar, then null, null and 5.
      target(p->target, p->index1 != nullptr);
      expression(p->index1.get());
      expression(p->index2.get());
      expression(p->value.get());
      break;
    }
    case StmtKind::Dim:
      for (ArrayDecl& d : static_cast<DimStmt*>(s)->decls) {
        collection(d.name);
        expression(d.low1.get());
        expression(d.high1.get());
        expression(d.low2.get());
        expression(d.high2.get());
        for (ExprPtr& e : d.initValues) expression(e.get());
      }
      break;
    case StmtKind::Erase:
      for (NameRef& n : static_cast<EraseStmt*>(s)->names) collection(n);
      break;
    case StmtKind::Swap: {
      // Both names are reported before either index, so an override cannot assume that the next
      // expression belongs to the name it just received.
      auto* p = static_cast<SwapStmt*>(s);
      either(p->first);
      either(p->second);
      expression(p->firstIndex.get());
      expression(p->secondIndex.get());
      break;
    }
    case StmtKind::Redim: {
      auto* p = static_cast<RedimStmt*>(s);
      collection(p->array);
      expression(p->size1.get());
      expression(p->size2.get());
      break;
    }
    case StmtKind::ArrayOp: {
      auto* p = static_cast<ArrayOpStmt*>(s);
      collection(p->array);
      // Passed whichever array operation this is, so the scalar hook must cope with a popTarget
      // that the operation does not use.
      scalar(p->popTarget);
      expression(p->arg1.get());
      expression(p->arg2.get());
      expression(p->arg3.get());
      break;
    }
    case StmtKind::IncDec: {
      auto* p = static_cast<IncDecStmt*>(s);
      target(p->target, p->index1 != nullptr);
      expression(p->index1.get());
      expression(p->index2.get());
      expression(p->amount.get());
      break;
    }
    case StmtKind::Split: {
      auto* p = static_cast<SplitStmt*>(s);
      collection(p->array);
      expression(p->source.get());
      expression(p->delimiter.get());
      break;
    }
    case StmtKind::DictOp: {
      auto* p = static_cast<DictOpStmt*>(s);
      // The dictionary hook gets a const string instead of a NameRef, so a pass cannot record a
      // binding through it as it can for the destination array.
      dictionary(p->dictName);
      collection(p->dest);
      expression(p->key.get());
      expression(p->value.get());
      break;
    }
    case StmtKind::MidAssign: {
      auto* p = static_cast<MidAssignStmt*>(s);
      scalar(p->target);
      expression(p->arg1.get());
      expression(p->arg2.get());
      expression(p->value.get());
      break;
    }
    case StmtKind::Read:
      // Each target is finished before the next: its name, then its two indexes, either of which
      // may be null.
      for (ReadTarget& t : static_cast<ReadStmt*>(s)->targets) {
        target(t.name, t.index1 != nullptr);
        expression(t.index1.get());
        expression(t.index2.get());
      }
      break;
    case StmtKind::DimAs: {
      auto* p = static_cast<DimAsStmt*>(s);
      // Here a flag tells array from scalar, not the presence of a bound, so the bounds play no
      // part in the choice.
      target(p->target, p->isArray);
      expression(p->low1.get());
      expression(p->high1.get());
      break;
    }
    case StmtKind::Call: {
      auto* p = static_cast<CallStmt*>(s);
      // The hook sees the whole statement before its arguments are visited, so it can settle what
      // is called first.
      call(*p);
      for (ExprPtr& e : p->args) expression(e.get());
      break;
    }
    case StmtKind::Local:
      for (NameRef& n : static_cast<LocalStmt*>(s)->names) scalar(n);
      break;
    // Kinds without names or expressions end here, after their statement call. A new kind that has
    // parts needs its own case: this default keeps the compiler from warning, and its names would
    // stay unvisited.
    default: break;
  }
}

}  // namespace tarvik
