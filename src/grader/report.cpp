/*
 * Builds the grader's report as strings and leaves the printing to the caller. A case's report
 * joins its coloured verdict word, its name and the reason, then adds the two differing lines with
 * a caret. Widths are measured in characters after the text has been made visible, because escapes
 * such as \t take more room than the bytes they stand for. The reason and the difference block are
 * functions of their own, so that other reports can use them without the verdict line.
 */
#include "grader/report.h"

#include <algorithm>

#include "devices/ansi.h"
#include "grader/shown_text.h"

namespace tarvik::grading {
namespace {

constexpr size_t kWordWidth = 9;    // "TIMEOUT" and two spaces: names line up
constexpr size_t kShownChars = 60;  // characters of a differing line shown
constexpr size_t kLeadIn = 20;      // characters kept before the caret when a long line is cut

constexpr int kLightGreen = 10;
constexpr int kLightRed = 12;
constexpr int kYellow = 14;

// Counts characters rather than bytes, so names with accented letters still line up. A longer text
// is left whole and pushes the next column to the right.
std::string padded(std::string text, size_t width) {
  size_t shown = characterCount(text);
  if (shown < width) text.append(width - shown, ' ');
  return text;
}

std::string rightAligned(const std::string& text, size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string verdictColumn(Verdict verdict, bool colour) {
  const char* word = verdictWord(verdict);
  // The padding is measured on the plain word and added after the colour is reset, since the
  // escape codes would otherwise count towards the width.
  std::string column = padded(word, kWordWidth);
  if (!colour) return column;
  int fg = verdict == Verdict::Ok ? kLightGreen : verdict == Verdict::Timeout ? kYellow : kLightRed;
  return ansi::graphics(ansi::foregroundCode(fg, 0), -1) + word + ansi::kResetAttributes + column.substr(std::string(word).size());
}

}  // namespace

// Long lines are cut to a window around the difference.
std::string differenceBlock(const Difference& d, size_t indentWidth) {
  const std::string indent(indentWidth, ' ');
  // Both labels are ten characters wide, so one caret line serves both lines.
  const std::string expectedLabel = "expected: ", actualLabel = "actual:   ";
  if (!d.expected || !d.actual) {
    // One side has no more lines: no caret, and an empty line is said to be one.
    auto shown = [](const std::optional<std::string>& line, const char* missing) {
      return !line ? std::string(missing) : line->empty() ? "(empty line)" : visibleText(*line);
    };
    return indent + expectedLabel + shown(d.expected, "(nothing more)") + "\n" +
           indent + actualLabel + shown(d.actual, "(output ended)") + "\n";
  }
  std::string expected = visibleText(*d.expected);
  std::string actual = visibleText(*d.actual);
  // The column is a byte offset in the raw line, but the caret stands under the visible form, so
  // the part before it is converted and then measured. After a single leading tab, shown as \t,
  // column 1 gives caret 2.
  size_t caret = characterCount(visibleText(std::string_view(*d.expected).substr(0, d.column)));
  // A caret past 40 moves the window so that 20 characters stay before it. Caret 50 gives first
  // 30, and the caret then lands at 50 - 30 + 3 = 23, the 3 being the leading "...". Both lines
  // are cut at the same `first`, which keeps them comparable.
  size_t first = caret > kShownChars - kLeadIn ? caret - kLeadIn : 0;
  auto window = [&](const std::string& line) {
    std::string shown = first > 0 ? "..." : "";
    shown += characterSlice(line, first, kShownChars);
    if (characterCount(line) > first + kShownChars) shown += "...";
    return shown;
  };
  caret = caret - first + (first > 0 ? 3 : 0);
  return indent + expectedLabel + window(expected) + "\n" +
         indent + actualLabel + window(actual) + "\n" +
         indent + std::string(expectedLabel.size() + caret, ' ') + "^\n";
}

std::string whyNotPassed(const CaseResult& result) {
  std::string why = result.reason;
  if (result.difference) {
    if (!why.empty()) why += "; ";
    why += "line " + std::to_string(result.difference->line) + " differs";
  }
  return why;
}

std::string caseReport(const CaseResult& result, bool colour) {
  std::string why = whyNotPassed(result);
  std::string report = verdictColumn(result.verdict, colour) + result.caseName;
  if (!why.empty()) report += " (" + why + ")";
  report += "\n";
  if (result.difference) report += differenceBlock(*result.difference, kWordWidth);
  return report;
}

std::string tableHeader(size_t nameWidth) {
  return padded("script", nameWidth) + "  passed  failed  failed cases\n";
}

std::string tableRow(const ScriptResult& result, size_t nameWidth) {
  std::string notPassed;
  for (const CaseResult& c : result.cases) {
    if (c.verdict == Verdict::Ok) continue;
    if (!notPassed.empty()) notPassed += ", ";
    notPassed += c.caseName;
    // A FAIL is listed by name alone and other verdicts are spelled out, as in "a, b (TIMEOUT)".
    if (c.verdict != Verdict::Fail) notPassed += std::string(" (") + verdictWord(c.verdict) + ")";
  }
  // Six is the width of the headings "passed" and "failed", so the counts end under their last
  // letters.
  std::string row = padded(result.script, nameWidth) + "  " +
                    rightAligned(std::to_string(result.passed()), 6) + "  " +
                    rightAligned(std::to_string(result.failed()), 6);
  if (!notPassed.empty()) row += "  " + notPassed;
  return row + "\n";
}

std::string summaryLine(int passed, int failed) {
  return std::to_string(passed) + " passed, " + std::to_string(failed) + " failed\n";
}

}  // namespace tarvik::grading
