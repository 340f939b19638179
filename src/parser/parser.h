#pragma once
// The token cursor, the reserved words and the entry points of the parser.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "devices/console.h"
#include "devices/diagnostics.h"
#include "lexer/token.h"
#include "parser/ast.h"
#include "storage/text.h"

namespace tarvik {

class Parser {
 public:
  Parser(const TokenList& tokens, Console& console, ParsedProgram& out,
         Diagnostics* diagnostics = nullptr);

  // Reads clamp: before the start gives token 0, past the end the last token
  // (always EndOfInput).
  const Token& peek(int64_t offset = 0) const;
  void advance() { ++position; }
  bool acceptWord(std::string_view word);  // an Identifier equal to word, any case
  bool acceptKind(TokenKind kind);
  // Prints "Expected token: " + sign-padded kind + " (got '" + text + "')" on a
  // mismatch and counts it; always consumes one token and returns it.
  Token expect(TokenKind kind);
  // A ":" , a line end or the end of input.
  bool atStatementEnd() const;
  bool isOperator(std::string_view text) const;  // current token is that Operator

  void message(std::string_view line);  // one console line, about the current token
  void messageAt(std::string_view line, const Token& at);
  void countError();                    // syntaxErrors + 1, stopping at 65535

  // The messages of the statement being parsed are gathered and handed to the
  // diagnostics once the statement is done, so that its location follows
  // them all. A failure the language counts without a line of its own is
  // noted too (the console gets nothing).
  void noteSilently(std::string_view text, const Token& at);
  bool hasNotes() const { return !notes_.empty(); }
  void finishNotes(std::string_view hint = {});

  const TokenList& tokens;
  Console& console;
  ParsedProgram& out;
  int64_t position = 0;
  StringMap* currentLabels;  // the program's labelIndex, or a procedure's own map

  // Guards against source text that would nest the recursive descent too deeply.
  int expressionDepth = 0;           // sub-expressions, NOTs and signs being parsed
  int64_t expressionOperators = 0;   // operator nodes in the current top-level expression
  int statementDepth = 0;            // statements nested through one-line IFs
  bool inProcedureBody = false;      // definitions do not nest
  Diagnostics* diagnostics;          // may be null: nobody wants locations

 private:
  std::vector<SourceNote> notes_;
  std::string missingHint_;  // which token `expect` wanted, in words
};

// Limits of the recursive descent; beyond them the statement is reported and dropped.
inline constexpr int kMaxExpressionDepth = 1000;
inline constexpr int64_t kMaxExpressionOperators = 4096;
inline constexpr int kMaxStatementDepth = 256;

// One of the 110 reserved words (trimmed, lower-cased).
bool isReserved(std::string_view text);
// All of them, lower-cased (for tools such as the editor grammars' test).
std::span<const std::string_view> reservedWords();

// Expression parser: the root of a new tree, or empty when the first primary fails.
ExprPtr parseExpression(Parser& p);

// Statement entry: selects the form by the first word. Empty when the form failed.
StmtPtr parseStatement(Parser& p);

// Statement forms that declare, assign, call, and work on collections and DATA.
// `keyword` is the lower-cased first word; each returns nullptr and sets
// handled=false when the keyword is not its own.
StmtPtr parseDeclarationForm(Parser& p, const std::string& keyword, bool& handled);
// The assignment and call forms: every statement no other form took.
StmtPtr parseAssignmentOrCall(Parser& p);

// Statement forms for control flow, input/output and commands.
StmtPtr parseControlForm(Parser& p, const std::string& keyword, bool& handled);

// The whole program: labels, statements, error recovery, then block linking.
// The diagnostics, when given, hear where each message points.
ParsedProgram parseProgram(const TokenList& tokens, Console& console,
                           Diagnostics* diagnostics = nullptr);
// Fills the jump fields of a statement list and reports unmatched blocks and
// undefined labels (each one line, each counted in p.out.syntaxErrors).
void linkBlocks(Program& program, const StringMap& labels, Parser& p);

}  // namespace tarvik
