// Assignments and procedure calls: every statement no other form took.
#include <memory>

#include "parser/parser.h"
#include "parser/parser_internal.h"

namespace tarvik {

namespace {

// Tokens after a name that make the statement an assignment rather than a call.
bool startsAssignment(const Token& t) {
  switch (t.kind) {
    case TokenKind::Equals:
    case TokenKind::CompoundAssign:
    case TokenKind::IncDec:
    // "name(" may open an array element or a call; parseAssignmentOrCall tells them apart with
    // findProc once the bracket is taken.
    case TokenKind::LParen:
      return true;
    case TokenKind::Operator:
      // Other operators leave the statement a call, so "foo -1" passes -1 as an argument, while
      // "p.x = 1" goes on as an assignment.
      return t.text == ".";
    default:
      return false;
  }
}

// After "name(": arguments up to the ")".
void parseParenthesisedArgs(Parser& p, std::vector<ExprPtr>& args) {
  // "()" returns here with args left empty, before parseArgumentList looks for a first expression.
  if (p.acceptKind(TokenKind::RParen)) return;
  parseArgumentList(p, args, 16);
  p.expect(TokenKind::RParen);
}

StmtPtr parseCall(Parser& p) {
  p.acceptWord("call");
  if (p.peek().kind != TokenKind::Identifier) {
    p.message("Expected SUB name");
    return nullptr;
  }
  auto stmt = std::make_unique<CallStmt>();
  stmt->procName = toLower(p.peek().text);
  p.advance();
  // Brackets reach this branch only after CALL; a bare "name(" goes through parseAssignmentOrCall,
  // where findProc must already know the name.
  if (p.acceptKind(TokenKind::LParen)) {
    parseParenthesisedArgs(p, stmt->args);
  } else if (!p.atStatementEnd()) {
    parseArgumentList(p, stmt->args, 16);
  }
  return stmt;
}

}  // namespace

StmtPtr parseAssignmentOrCall(Parser& p) {
  const Token& word = p.peek();
  bool reserved = isReserved(word.text);
  bool assignment = startsAssignment(p.peek(1));
  bool isLet = isWord(word, "let");
  // The token after LET is a name, not an assignment token, so "let x = 5" gets past this line
  // only because LET counts as reserved.
  if ((!reserved && !assignment) || isWord(word, "call")) return parseCall(p);
  // No message is given here, whereas "word = 5" with a reserved word goes on and is reported
  // below.
  if (reserved && !isLet && !assignment) return nullptr;

  if (isLet) {
    p.advance();
    if (p.peek().kind != TokenKind::Identifier) {
      p.message("Expected variable after LET");
      return nullptr;
    }
  }
  std::string target(p.peek().text);
  if (isReserved(target)) {
    p.message("Cannot use reserved word as variable: " + target);
    return nullptr;
  }
  p.advance();

  ExprPtr index1, index2;
  bool element = false;
  if (p.acceptKind(TokenKind::LParen)) {
    // A procedure defined earlier in the text is called with parentheses.
    if (p.out.findProc(target) >= 0) {
      auto call = std::make_unique<CallStmt>();
      call->procName = toLower(target);
      parseParenthesisedArgs(p, call->args);
      return call;
    }
    // Any name findProc does not find is an array here, so a bare "foo(1)" then fails at the
    // missing "=".
    element = true;
    index1 = parseExpression(p);
    if (p.acceptKind(TokenKind::Comma)) index2 = parseExpression(p);
    p.expect(TokenKind::RParen);
  }
  if (p.isOperator(".")) {
    p.advance();
    if (p.peek().kind != TokenKind::Identifier) {
      p.message(element ? std::string("Expected field name after array element")
                        : "Expected field name after '" + target + ".'");
      return nullptr;
    }
    // The field joins the name and the indexes stay apart: "a(3).x = 1" gives the target "a.x"
    // with index1 3. Case is kept as written, unlike procedure names.
    target += ".";
    target += p.peek().text;
    p.advance();
  }

  // Both forms take what they need from op before advancing past it.
  const Token& op = p.peek();
  if (op.kind == TokenKind::IncDec) {
    auto stmt = std::make_unique<IncDecStmt>();
    stmt->target.name = target;
    stmt->index1 = std::move(index1);
    stmt->index2 = std::move(index2);
    stmt->isDec = op.text == "--";
    p.advance();
    return stmt;
  }
  // index1 and index2 stay empty for a plain variable, and index2 alone for a single subscript.
  auto stmt = std::make_unique<AssignStmt>();
  if (op.kind == TokenKind::CompoundAssign) {
    stmt->compoundOp = op.text;
  } else if (op.kind != TokenKind::Equals) {
    p.message("Expected = in assignment");
    return nullptr;
  }
  p.advance();
  stmt->target.name = target;
  stmt->index1 = std::move(index1);
  stmt->index2 = std::move(index2);
  stmt->value = parseExpression(p);
  return stmt;
}

}  // namespace tarvik
