/*
 * Finds the first line at which two transcripts part. Both are split into views of the caller's
 * text, and each pair of lines is then turned into a form to show and a key to compare. Collapsed
 * spaces appear in both forms, but lowered case only in the key, so the teacher still sees the
 * original letters.
 */
#include "grader/transcript.h"

#include <vector>

#include "storage/text.h"

namespace tarvik::grading {
namespace {

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // The CR is dropped only before a line feed; at the end of an unfinished last line it stays
    // and is compared.
    if (end < text.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // A final line feed opens no further line, so "a" and "a\n" both give one line, and empty text
    // gives none.
    start = end + 1;
  }
  return lines;
}

std::string collapseSpaces(std::string_view line) {
  std::string out;
  bool inSpace = false;
  for (char c : line) {
    if (c == ' ' || c == '\t') {
      inSpace = true;
      continue;
    }
    // A run of blanks is written only once another character follows, which drops trailing ones:
    // "a \t b  " becomes "a b". A leading run still leaves one space.
    if (inSpace) out.push_back(' ');
    inSpace = false;
    out.push_back(c);
  }
  return out;
}

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first differing byte, moved back to the start of its UTF-8 character so
// that the caret points at a whole character.
size_t firstDifferingColumn(std::string_view a, std::string_view b, std::string_view shown) {
  // é (C3 A9) and è (C3 A8) first differ at byte 1, which is moved back to 0. The offset comes
  // from the keys but is used in `shown`, so a key must keep every byte in its place.
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  while (i > 0 && i < shown.size() && isContinuationByte(shown[i])) --i;
  return i;
}

}  // namespace

std::optional<Difference> firstDifference(std::string_view expected, std::string_view actual,
                                          const CompareOptions& options) {
  std::vector<std::string_view> want = splitLines(expected);
  std::vector<std::string_view> got = splitLines(actual);
  auto shown = [&](std::string_view line) {
    return options.ignoreSpace ? collapseSpaces(line) : std::string(line);
  };
  auto key = [&](const std::string& line) { return options.ignoreCase ? toLower(line) : line; };

  for (size_t i = 0; i < want.size() || i < got.size(); ++i) {
    Difference d;
    d.line = i + 1;
    if (i < want.size()) d.expected = shown(want[i]);
    if (i < got.size()) d.actual = shown(got[i]);
    // An extra line counts as a difference even when it is empty, and `column` then stays 0.
    if (!d.expected || !d.actual) return d;
    std::string wantKey = key(*d.expected), gotKey = key(*d.actual);
    if (wantKey != gotKey) {
      d.column = firstDifferingColumn(wantKey, gotKey, *d.expected);
      return d;
    }
  }
  return std::nullopt;
}

}  // namespace tarvik::grading
