#pragma once
// Visits the parts of statements: every expression tree and every name, in
// the order the statement lists them, with nested statement lists (the THEN
// and ELSE parts of a one-line IF) visited in place. The passes that run
// before a program does (binding names, compiling) each take the parts they
// need.
#include "parser/ast.h"

namespace tarvik {

class StatementWalker {
 public:
  virtual ~StatementWalker() = default;
  void walk(Stmt* s);
  void walkBody(Program& body) {
    for (StmtPtr& s : body.stmts) walk(s.get());
  }
  void walkExpression(ExprNode* e) { expression(e); }

 protected:
  // Every statement, before its parts (nested statements too).
  virtual void statement(Stmt&) {}
  virtual void expression(ExprNode*) {}
  // A name the statement uses as a scalar variable.
  virtual void scalar(NameRef&) {}
  // A name the statement uses as an array.
  virtual void collection(NameRef&) {}
  // A SWAP side: an array or a variable, decided at run time.
  virtual void either(NameRef&) {}
  virtual void dictionary(const std::string&) {}
  virtual void call(CallStmt&) {}

 private:
  void target(NameRef& ref, bool indexed) { indexed ? collection(ref) : scalar(ref); }
};

}  // namespace tarvik
