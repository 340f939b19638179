// The program parse loop: labels, statements and recovery from failed lines.
#include <string>

#include "parser/parser.h"
#include "runtime/messages.h"
#include "parser/hints.h"
#include "parser/parser_internal.h"

namespace tarvik {

ParsedProgram parseProgram(const TokenList& tokens, Console& console, Diagnostics* diagnostics) {
  ParsedProgram out;
  Parser p(tokens, console, out, diagnostics);
  // A literal the number library refuses (a zero denominator) is reported
  // like the parser's own messages, pointing at its line.
  ScopedMessageSink literalMessages([&p](std::string_view line) { p.message(line); });
  const int64_t tokenCount = static_cast<int64_t>(tokens.size());
  while (p.position < tokenCount) {
    while (p.peek().kind == TokenKind::Newline || p.peek().kind == TokenKind::Colon) p.advance();
    if (p.position >= tokenCount || p.peek().kind == TokenKind::EndOfInput) break;

    const Token& t = p.peek();
    if (t.kind == TokenKind::Label || t.kind == TokenKind::Number) {
      // A label or line number names the next statement and the DATA read so far.
      std::string label = trimSpaces(t.text);
      if (t.kind == TokenKind::Label && !label.empty() && label.back() == ':') label.pop_back();
      p.currentLabels->set(label, std::to_string(out.main.stmts.size()));
      out.dataLabelIndex.set(toLower(label), std::to_string(out.dataExprs.size()));
      p.advance();
      continue;
    }
    const int64_t start = p.position;
    if (t.kind == TokenKind::Identifier) {
      StmtPtr stmt = parseStatement(p);
      if (stmt) {
        out.main.stmts.push_back(std::move(stmt));
      } else {
        p.messageAt("Syntax error near: '" + std::string(t.text) + "'", t);
        p.countError();
        if (p.position == start) p.advance();
        skipPastLineEnd(p);
      }
    } else {
      p.messageAt("Syntax error: unexpected token '" + std::string(t.text) + "'", t);
      p.countError();
      skipPastLineEnd(p);
    }
    if (p.hasNotes()) p.finishNotes(reservedVariableHint(p, start));
  }
  linkBlocks(out.main, out.labelIndex, p);
  return out;
}

}  // namespace tarvik
