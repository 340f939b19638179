#pragma once
// One lexical token; the kind numbers are fixed because the parser tests them.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

enum class TokenKind : uint8_t {
  Identifier = 0,
  Number = 1,
  String = 2,
  Operator = 3,
  LParen = 4,
  RParen = 5,
  Comma = 6,
  Semicolon = 7,
  Colon = 8,
  Equals = 9,
  Newline = 10,
  Label = 11,
  EndOfInput = 12,
  LBrace = 13,
  RBrace = 14,
  CompoundAssign = 15,
  IncDec = 16,
  Hash = 17,
};

// A large script has a token every 2-4 source bytes, and the whole list lives
// beside the syntax tree while it is built, so a token is kept to a view and
// one more word (24 bytes on 64-bit machines): its text is a view (into the
// source, or into text the token list keeps), and the kind shares a word with
// the column.
struct Token {
  static constexpr uint32_t kMaxColumn = (1u << 24) - 1;  // longer lines report this column

  std::string_view text;
  uint32_t line = 0;             // line of the source text where the token starts (0-based)
  TokenKind kind : 8;
  uint32_t column : 24 = 0;      // byte column in that line (1-based), saturated at kMaxColumn
};
static_assert(sizeof(Token) == sizeof(std::string_view) + 8, "a token is meant to stay a view and one word");

// The tokens of one source text. Most token texts view the source itself,
// which must outlive the list; the few the scanner rewrites (strings with
// escapes or doubled quotes) view texts kept here, whose storage never moves.
class TokenList {
 public:
  TokenList() = default;
  TokenList(TokenList&&) = default;
  TokenList& operator=(TokenList&&) = default;
  TokenList(const TokenList&) = delete;  // a copy's rewritten texts would view the original's
  TokenList& operator=(const TokenList&) = delete;

  size_t size() const { return tokens_.size(); }
  bool empty() const { return tokens_.empty(); }
  const Token& operator[](size_t i) const { return tokens_[i]; }
  std::vector<Token>::const_iterator begin() const { return tokens_.begin(); }
  std::vector<Token>::const_iterator end() const { return tokens_.end(); }

  // For the scanner: room for the tokens expected, one more token, and a
  // rewritten text kept for the list's lifetime.
  void reserve(size_t count) { tokens_.reserve(count); }
  void add(const Token& token) { tokens_.push_back(token); }
  std::string_view keep(std::string text) { return rewritten_.emplace_back(std::move(text)); }

 private:
  std::vector<Token> tokens_;
  std::deque<std::string> rewritten_;
};

// Turns the import-expanded source into tokens; the last one is always
// EndOfInput. The tokens view `source`: keep it alive while they are used.
TokenList tokenize(std::string_view source);

}  // namespace tarvik
