// One left-to-right pass over the import-expanded source. The tokenizer never
// fails: every byte becomes part of a token, is skipped, or becomes a
// one-character operator that the parser can complain about.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "lexer/token.h"

namespace tarvik {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isWordChar(char c) { return isLetter(c) || isDigit(c) || c == '_'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

int hexDigitValue(char c) {
  if (isDigit(c)) return c - '0';
  char l = lower(c);
  if (l >= 'a' && l <= 'f') return l - 'a' + 10;
  return -1;
}

enum class Mode { Normal, String, LineComment, BlockComment };

class Scanner {
 public:
  // Dense code has about a token every two source bytes; reserving that
  // much up front spares most of the copies of a growing list, and the room
  // a sparser script leaves unused is address space whose pages are never
  // touched.
  explicit Scanner(std::string_view src) : src_(src) { tokens_.reserve(src.size() / 2 + 16); }

  TokenList run() {
    while (pos_ < src_.size()) {
      switch (mode_) {
        case Mode::Normal: normalStep(); break;
        case Mode::String: scanString(); break;
        case Mode::LineComment: lineCommentStep(); break;
        case Mode::BlockComment: blockCommentStep(); break;
      }
    }
    emitAt(src_.size(), TokenKind::EndOfInput, "");
    return std::move(tokens_);
  }

 private:
  std::string_view src_;
  size_t pos_ = 0;
  Mode mode_ = Mode::Normal;
  bool lineStart_ = true;
  TokenList tokens_;

  // The character at pos_ + offset, or '\0' past the end; callers that care
  // about a real NUL byte check has() first.
  char at(size_t offset = 0) const {
    size_t p = pos_ + offset;
    return p < src_.size() ? src_[p] : '\0';
  }
  bool has(size_t offset) const { return pos_ + offset < src_.size(); }

  // Where the token being scanned started, and the line count up to there.
  size_t start_ = 0;
  size_t counted_ = 0;     // line feeds before this offset are counted
  uint32_t line_ = 0;
  size_t lineBegin_ = 0;   // offset of the first byte of line_

  void countLinesUpTo(size_t at) {
    while (counted_ < at) {
      const void* found = std::memchr(src_.data() + counted_, '\n', at - counted_);
      if (!found) break;
      size_t feed = static_cast<size_t>(static_cast<const char*>(found) - src_.data());
      ++line_;
      lineBegin_ = feed + 1;
      counted_ = feed + 1;
    }
    if (counted_ < at) counted_ = at;
  }

  void emitAt(size_t at, TokenKind kind, std::string_view text) {
    countLinesUpTo(at);
    size_t column = std::min<size_t>(at - lineBegin_ + 1, Token::kMaxColumn);
    tokens_.add(Token{text, line_, kind, static_cast<uint32_t>(column)});
    lineStart_ = (kind == TokenKind::Newline);
  }
  void emit(TokenKind kind, std::string_view text) { emitAt(start_, kind, text); }
  // The text from where the token started up to pos_, as it stands in the source.
  std::string_view scanned() const { return src_.substr(start_, pos_ - start_); }
  // `at` is the offset of the line feed itself: the token belongs to the line it ends.
  void emitNewline(size_t at) { emitAt(at, TokenKind::Newline, "\\n"); }

  void normalStep() {
    start_ = pos_;
    char c = at();
    if (c == '\r' || c == ' ' || c == '\t') {
      ++pos_;
    } else if (c == '\n') {
      emitNewline(pos_++);
    } else if (c == '/' && has(1) && at(1) == '\'') {
      pos_ += 2;
      mode_ = Mode::BlockComment;
    } else if (c == '\'') {
      ++pos_;
      mode_ = Mode::LineComment;
    } else if (c == '"') {
      ++pos_;
      // A quote that is the very last character opens nothing.
      if (pos_ < src_.size()) mode_ = Mode::String;
    } else if (isDigit(c) || (c == '.' && has(1) && isDigit(at(1)))) {
      scanNumber();
    } else if (isLetter(c) || c == '_') {
      scanWord();
    } else {
      scanOperator();
    }
  }

  void lineCommentStep() {
    char c = at();
    ++pos_;
    if (c == '\n') {
      emitNewline(pos_ - 1);
      mode_ = Mode::Normal;
    }
  }

  void blockCommentStep() {
    char c = at();
    if (c == '\'' && has(1) && at(1) == '/') {
      pos_ += 2;
      mode_ = Mode::Normal;
      return;
    }
    ++pos_;
    // Line feeds survive so that statements after the comment keep their lines.
    if (c == '\n') emitNewline(pos_ - 1);
  }

  // Entered just after the opening quote; runs to the closing quote or the
  // end of the text, which both produce the string token. A string without
  // escapes or doubled quotes is its own source text; the others are decoded
  // into text the token list keeps.
  void scanString() {
    size_t begin = pos_;
    std::string decoded;
    bool rewritten = false;
    while (pos_ < src_.size()) {
      char c = at();
      bool doubledQuote = c == '"' && has(1) && at(1) == '"';
      if (c == '"' && !doubledQuote) break;
      bool escape = c == '\\' && has(1);
      if ((doubledQuote || escape) && !rewritten) {
        decoded.assign(src_.substr(begin, pos_ - begin));
        rewritten = true;
      }
      if (doubledQuote) {
        decoded.push_back('"');
        pos_ += 2;
      } else if (escape) {
        decoded.push_back(decodeEscape());
      } else {
        if (rewritten) decoded.push_back(c);
        ++pos_;
      }
    }
    std::string_view content = src_.substr(begin, pos_ - begin);
    if (pos_ < src_.size()) ++pos_;  // the closing quote
    emit(TokenKind::String, rewritten ? tokens_.keep(std::move(decoded)) : content);
    mode_ = Mode::Normal;
  }

  // pos_ is at a backslash with at least one character after it.
  char decodeEscape() {
    char e = at(1);
    switch (e) {
      case 'n': pos_ += 2; return '\n';
      case 'r': pos_ += 2; return '\r';
      case 't': pos_ += 2; return '\t';
      case '0': pos_ += 2; return '\0';
      case 'x':
        if (has(3)) {
          // Hex digits are read from the first of the two until one is not a
          // hex digit, so "\xg1" is code 0 and "\x4g" is code 4.
          int value = 0;
          for (size_t i = 2; i <= 3; ++i) {
            int d = hexDigitValue(at(i));
            if (d < 0) break;
            value = value * 16 + d;
          }
          pos_ += 4;
          return static_cast<char>(value);
        }
        break;
      default: break;
    }
    // Quote, backslash and any unknown escape character stand for themselves.
    pos_ += 2;
    return e;
  }

  // A "/" belongs to a rational literal only when digits follow it and the
  // digit run ends in "r": "3/4r" is one number, "3/4" is three tokens.
  bool slashStartsRational() const {
    if (!has(1) || !isDigit(at(1))) return false;
    size_t i = 1;
    while (has(i) && isDigit(at(i))) ++i;
    return has(i) && lower(at(i)) == 'r';
  }

  // Every byte taken belongs to the number, so its text is the source's.
  void scanNumber() {
    bool dotSeen = false, expSeen = false, slashSeen = false;
    while (pos_ < src_.size()) {
      char c = at();
      char l = lower(c);
      if (isDigit(c)) {
        ++pos_;
      } else if (c == '.') {
        if (dotSeen || expSeen || slashSeen) break;
        dotSeen = true;
        ++pos_;
      } else if (l == 'e' && !expSeen && !slashSeen) {
        expSeen = true;
        ++pos_;
        if (has(0) && (at() == '+' || at() == '-')) {
          ++pos_;
        }
      } else if (c == '/' && !dotSeen && !expSeen && !slashSeen && slashStartsRational()) {
        slashSeen = true;
        ++pos_;
      } else if (l == 'r' || l == 'i' || l == 'j') {
        ++pos_;
        break;
      } else {
        break;
      }
    }
    emit(TokenKind::Number, scanned());
  }

  void scanWord() {
    size_t start = pos_;
    while (pos_ < src_.size() && isWordChar(at())) ++pos_;
    if (pos_ < src_.size() && at() == '$') ++pos_;
    std::string_view word = src_.substr(start, pos_ - start);

    if (word.size() == 3 && lower(word[0]) == 'r' && lower(word[1]) == 'e' &&
        lower(word[2]) == 'm') {
      mode_ = Mode::LineComment;  // the line-start flag is left as it was
      return;
    }
    if (lineStart_ && pos_ < src_.size() && at() == ':') {
      ++pos_;
      emit(TokenKind::Label, scanned());  // the word and its colon
      return;
    }
    emit(TokenKind::Identifier, word);
  }

  void op(TokenKind kind, size_t length) {
    emit(kind, src_.substr(pos_, length));
    pos_ += length;
  }

  void scanOperator() {
    char c = at();
    char next = has(1) ? at(1) : '\0';
    switch (c) {
      case '(': op(TokenKind::LParen, 1); return;
      case ')': op(TokenKind::RParen, 1); return;
      case '{': op(TokenKind::LBrace, 1); return;
      case '}': op(TokenKind::RBrace, 1); return;
      case ',': op(TokenKind::Comma, 1); return;
      case ';': op(TokenKind::Semicolon, 1); return;
      case ':': op(TokenKind::Colon, 1); return;
      case '#': op(TokenKind::Hash, 1); return;
      case '=': op(TokenKind::Equals, 1); return;
      case '+':
      case '-':
        if (next == c) op(TokenKind::IncDec, 2);
        else if (next == '=') op(TokenKind::CompoundAssign, 2);
        else op(TokenKind::Operator, 1);
        return;
      case '*':
        if (next == '*') op(TokenKind::Operator, 2);
        else if (next == '=') op(TokenKind::CompoundAssign, 2);
        else op(TokenKind::Operator, 1);
        return;
      case '/':
      case '\\':
      case '^':
      case '&':
        if (next == '=') op(TokenKind::CompoundAssign, 2);
        else op(TokenKind::Operator, 1);
        return;
      case '<':
        if (next == '>' || next == '=') op(TokenKind::Operator, 2);
        else op(TokenKind::Operator, 1);
        return;
      case '>':
        if (next == '=') op(TokenKind::Operator, 2);
        else op(TokenKind::Operator, 1);
        return;
      case '!':
        if (next == '=') {
          pos_ += 2;
          emit(TokenKind::Operator, "<>");
        } else if (next == '"') {
          ++pos_;  // a "!"-prefixed string is just the string
        } else {
          op(TokenKind::Operator, 1);
        }
        return;
      default:
        op(TokenKind::Operator, 1);  // "%", ".", and any stray byte
        return;
    }
  }
};

}  // namespace

TokenList tokenize(std::string_view source) { return Scanner(source).run(); }

}  // namespace tarvik
