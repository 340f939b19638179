#pragma once
// One lexical token; the kind numbers are fixed because the parser tests them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

enum class TokenKind : int64_t {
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

struct Token {
  std::string text;
  TokenKind kind;
  uint32_t line = 0;    // line of the source text where the token starts (0-based)
  uint32_t column = 0;  // byte column in that line (1-based)
};

// Turns the import-expanded source into tokens; the last one is always EndOfInput.
std::vector<Token> tokenize(std::string_view source);

}  // namespace tarvik
