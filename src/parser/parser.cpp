// The token cursor, the reserved words and small text helpers.
#include "parser/parser.h"

#include <algorithm>
#include <array>

#include "numeric/convert.h"
#include "parser/parser_internal.h"

namespace tarvik {

namespace {

// Kept sorted so lookups can use binary search.
constexpr std::array<std::string_view, 110> kReservedWords = [] {
  // The size is fixed by hand: a word removed without lowering 110 leaves an empty entry, which
  // sorts first and makes isReserved("") true.
  std::array<std::string_view, 110> words = {
      "pi", "tau", "euler", "epsilon", "null", "inf", "nan", "true", "false", "and", "or",
      "xor", "not", "mod", "div", "to", "step", "then", "else", "elseif", "endif", "end",
      "if", "for", "next", "while", "wend", "do", "loop", "until", "goto", "gosub",
      "return", "print", "input", "line", "let", "dim", "redim", "preserve", "erase",
      "swap", "inc", "dec", "break", "continue", "cycle", "select", "case", "is",
      "endselect", "endsel", "push", "append", "pop", "insert", "delete", "sort",
      "reverse", "split", "dict", "dset", "ddel", "keyremove", "dclear", "dkeys", "mat",
      "open", "close", "seek", "kill", "name", "as", "binary", "output", "random", "cls",
      "clear", "color", "colour", "locate", "at", "inverse", "normal", "beep", "bell",
      "alert", "sound", "playsound", "sleep", "wait", "pause", "nop", "stop", "system",
      "data", "read", "restore", "type", "endtype", "exit", "import", "sub", "endsub",
      "function", "endfunction", "local", "call", "byval", "byref"};
  std::sort(words.begin(), words.end());
  return words;
}();

// Static, so peek() can hand out a reference even when the token list is empty.
const Token& endToken() {
  static const Token token{"", 0, TokenKind::EndOfInput};
  return token;
}

}  // namespace

// Only references are kept, so the tokens, the console and the program must outlive the parser.
Parser::Parser(const TokenList& tokens, Console& console, ParsedProgram& out,
               Diagnostics* diagnostics)
    : tokens(tokens),
      console(console),
      out(out),
      currentLabels(&out.labelIndex),
      diagnostics(diagnostics) {}

const Token& Parser::peek(int64_t offset) const {
  if (tokens.empty()) return endToken();
  int64_t index = position + offset;
  if (index < 0) index = 0;
  // advance() has no upper bound, so the position can run past the list: with 5 tokens, position 7
  // still reads token 4.
  if (index >= static_cast<int64_t>(tokens.size())) index = static_cast<int64_t>(tokens.size()) - 1;
  return tokens[static_cast<size_t>(index)];
}

bool Parser::acceptWord(std::string_view word) {
  if (!isWord(peek(), word)) return false;
  advance();
  return true;
}

bool Parser::acceptKind(TokenKind kind) {
  if (peek().kind != kind) return false;
  advance();
  return true;
}

namespace {

// The punctuation `expect` is asked for, as the learner types it.
std::string_view punctuation(TokenKind kind) {
  switch (kind) {
    case TokenKind::LParen: return "(";
    case TokenKind::RParen: return ")";
    case TokenKind::Comma: return ",";
    case TokenKind::Semicolon: return ";";
    case TokenKind::Equals: return "=";
    case TokenKind::LBrace: return "{";
    case TokenKind::RBrace: return "}";
    default: return {};
  }
}

}  // namespace

Token Parser::expect(TokenKind kind) {
  Token current = peek();
  if (current.kind != kind) {
    // Reported before the advance below, because message() takes its location from the current
    // token.
    message("Expected token: " + signPadded(static_cast<long long>(kind)) + " (got '" +
            std::string(current.text) + "')");
    countError();
    // The message names the token by its kind number only.
    std::string_view wanted = punctuation(kind);
    // The first missing punctuation wins until finishNotes() clears it; a kind that punctuation()
    // does not list leaves the hint unset.
    if (missingHint_.empty() && !wanted.empty()) missingHint_ = "a \"" + std::string(wanted) + "\" is missing here";
  }
  advance();
  return current;
}

bool Parser::atStatementEnd() const { return isStatementEnd(peek()); }

bool Parser::isOperator(std::string_view text) const {
  const Token& t = peek();
  return t.kind == TokenKind::Operator && t.text == text;
}

void Parser::message(std::string_view line) { messageAt(line, peek()); }

// The console gets the line in any case; the note is kept only when there are diagnostics to
// receive it.
void Parser::messageAt(std::string_view line, const Token& at) {
  console.WriteText(line, true);
  noteSilently(line, at);
}

void Parser::noteSilently(std::string_view text, const Token& at) {
  if (diagnostics) notes_.push_back(SourceNote{std::string(text), at.line, at.column});
}

// Notes exist only when diagnostics is set, so the pointer needs no check here. The caller's hint
// takes precedence over the one from expect(). Both stores are emptied so that nothing carries
// over to the next statement.
void Parser::finishNotes(std::string_view hint) {
  if (!notes_.empty()) diagnostics->report(Severity::Error, notes_, hint.empty() ? missingHint_ : hint);
  notes_.clear();
  missingHint_.clear();
}

void Parser::countError() {
  if (out.syntaxErrors < 65535) ++out.syntaxErrors;
}

// The key is trimmed and lower-cased to match the table, so " Print " is found as "print".
bool isReserved(std::string_view text) {
  std::string key = toLower(trimSpaces(text));
  return std::binary_search(kReservedWords.begin(), kReservedWords.end(), std::string_view(key));
}

std::span<const std::string_view> reservedWords() { return kReservedWords; }

// Ends even without a line end, since peek() keeps giving the final EndOfInput token.
void skipToLineEnd(Parser& p) {
  while (p.peek().kind != TokenKind::Newline && p.peek().kind != TokenKind::EndOfInput)
    p.advance();
}

void skipPastLineEnd(Parser& p) {
  skipToLineEnd(p);
  p.acceptKind(TokenKind::Newline);
}

// The message comes before the skip so that it points at the token where the limit was hit. The
// throw unwinds the nested parse calls up to parseStatementForm, which returns nullptr.
void abandonTooDeep(Parser& p, std::string_view message) {
  p.message(message);
  p.countError();
  skipToLineEnd(p);
  throw NestingTooDeep{};
}

// Entries already in args count towards the limit. The comma after the last stored argument is
// consumed too: with limit 2, "a, b, c" stores a and b and leaves the cursor on c. A failed
// expression is stored as an empty pointer.
void parseArgumentList(Parser& p, std::vector<ExprPtr>& args, size_t limit) {
  while (args.size() < limit) {
    args.push_back(parseExpression(p));
    if (!p.acceptKind(TokenKind::Comma)) break;
  }
}

}  // namespace tarvik
