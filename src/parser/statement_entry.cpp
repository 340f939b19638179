// The statement entry: the first word picks the form.
#include "parser/parser.h"
#include "parser/parser_internal.h"

namespace tarvik {

namespace {

class StatementDepthGuard {
 public:
  explicit StatementDepthGuard(Parser& p) : p_(p) { ++p_.statementDepth; }
  ~StatementDepthGuard() { --p_.statementDepth; }
  StatementDepthGuard(const StatementDepthGuard&) = delete;
  StatementDepthGuard& operator=(const StatementDepthGuard&) = delete;

 private:
  Parser& p_;
};

StmtPtr parseStatementForm(Parser& p) {
  StatementDepthGuard guard(p);
  try {
    // One-line IFs nest statements inside statements.
    if (p.statementDepth > kMaxStatementDepth) abandonTooDeep(p, "Statements too deeply nested");
    std::string keyword = toLower(p.peek().text);
    bool handled = true;
    // The two families have disjoint keywords; a form that declines its
    // keyword (SELECT without CASE, MAT without PRINT, LEFT$ without "(")
    // falls through to the assignment and call forms.
    StmtPtr stmt = parseControlForm(p, keyword, handled);
    if (handled) return stmt;
    handled = true;
    stmt = parseDeclarationForm(p, keyword, handled);
    if (handled) return stmt;
    return parseAssignmentOrCall(p);
  } catch (const NestingTooDeep&) {
    return nullptr;
  }
}

}  // namespace

StmtPtr parseStatement(Parser& p) {
  if (p.peek().kind != TokenKind::Identifier) return nullptr;
  uint32_t line = p.peek().line;
  StmtPtr stmt = parseStatementForm(p);
  if (stmt) stmt->line = line;
  return stmt;
}

}  // namespace tarvik
