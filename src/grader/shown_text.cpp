/*
 * Makes arbitrary bytes showable and then measures, cuts and escapes the result. visibleText comes
 * first: it checks each multibyte sequence and replaces what is malformed with escapes. The
 * counting and slicing functions do no such check and simply treat every byte that is not a
 * continuation byte as the start of a character, so they suit text that is already valid UTF-8.
 */
#include "grader/shown_text.h"

#include <cstdio>

namespace tarvik::grading {
namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 character at the start of `text`
// (not a surrogate, not past U+10FFFF, not overlong, not U+FFFE or U+FFFF),
// or 0.
size_t utf8Length(std::string_view text) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(0);
  // Leads 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only begin overlong forms,
  // so two-byte characters start at 0xC2. `text` must not be empty, as its first byte is read at
  // once.
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if (!isContinuation(byte(i))) return 0;
  }
  unsigned char second = byte(1);
  if (lead == 0xE0 && second < 0xA0) return 0;  // overlong
  if (lead == 0xED && second > 0x9F) return 0;  // surrogate
  if (lead == 0xF0 && second < 0x90) return 0;  // overlong
  if (lead == 0xF4 && second > 0x8F) return 0;  // past U+10FFFF
  if (lead == 0xEF && second == 0xBF && (byte(2) == 0xBE || byte(2) == 0xBF)) return 0;
  return length;
}

void appendEscape(std::string& out, unsigned char c) {
  char code[8];
  std::snprintf(code, sizeof code, "\\x%02x", c);
  out += code;
}

}  // namespace

std::string visibleText(std::string_view text, bool keepLayout) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
      ++i;
    } else if (c >= 0x80) {
      size_t length = utf8Length(text.substr(i));
      if (length > 0) out.append(text.substr(i, length));
      else appendEscape(out, c);
      // After a bad byte only that byte is skipped, so a good character right behind it is still
      // found: the bytes E2 41 come out as \xe2 and then A.
      i += length > 0 ? length : 1;
    } else {
      if (keepLayout && (c == '\t' || c == '\n')) out.push_back(static_cast<char>(c));
      else if (c == '\t') out += "\\t";
      else if (c == '\r') out += "\\r";
      else appendEscape(out, c);
      ++i;
    }
  }
  return out;
}

size_t characterCount(std::string_view text) {
  size_t count = 0;
  for (char c : text) count += isContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
  return count;
}

std::string_view characterSlice(std::string_view text, size_t first, size_t count) {
  // Steps over whole characters, each a first byte with its continuation bytes, and stops at the
  // end of the text. In "aéb", one character from character 1 covers bytes 1 and 2. If `first`
  // lies past the end, `begin` equals the size and the slice is empty.
  auto advance = [&](size_t from, size_t characters) {
    size_t i = from;
    while (i < text.size() && characters > 0) {
      ++i;
      while (i < text.size() && isContinuation(static_cast<unsigned char>(text[i]))) ++i;
      --characters;
    }
    return i;
  };
  size_t begin = advance(0, first);
  return text.substr(begin, advance(begin, count) - begin);
}

std::string xmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Going byte by byte cannot split a character, because every byte of a multibyte UTF-8 character
  // is 0x80 or higher and so matches none of these cases.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

}  // namespace tarvik::grading
