#pragma once
// Helpers shared by the statement and expression parsers.
#include <string>
#include <string_view>

#include "parser/parser.h"
#include "storage/text.h"

namespace tarvik {

// Thrown when the source nests deeper than the parser's limits; caught by
// parseStatement, which drops the statement (the error is already reported).
struct NestingTooDeep {};

// Reports a nesting limit once for the statement, counts it, skips the rest
// of the line (the line end stays) and throws NestingTooDeep.
[[noreturn]] void abandonTooDeep(Parser& p, std::string_view message);

inline bool isStatementEnd(const Token& t) {
  return t.kind == TokenKind::Colon || t.kind == TokenKind::Newline ||
         t.kind == TokenKind::EndOfInput;
}

inline char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// An identifier token equal to word, letter case ignored.
inline bool isWord(const Token& t, std::string_view word) {
  if (t.kind != TokenKind::Identifier || t.text.size() != word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (asciiLower(t.text[i]) != asciiLower(word[i])) return false;
  return true;
}

// Moves the cursor onto the next line end or the end of input (not past it).
void skipToLineEnd(Parser& p);
// Moves the cursor just past the next line end, or onto the end of input.
void skipPastLineEnd(Parser& p);

// Comma-separated expressions, at most `limit` stored; once the limit is
// reached a further expression is not parsed.
void parseArgumentList(Parser& p, std::vector<ExprPtr>& args, size_t limit);

// The individual statement forms, by family.
StmtPtr parseTypeBlock(Parser& p);
StmtPtr parseProcedureDefinition(Parser& p, bool isFunction);

}  // namespace tarvik
