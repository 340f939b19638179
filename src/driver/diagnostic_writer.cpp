#include "driver/diagnostic_writer.h"

#include <vector>

#include <unistd.h>

namespace tarvik {

namespace {

constexpr size_t kMaxShownLine = 200;  // a longer source line is cut, so it stays one screen line

// Each attribute is switched off on its own, so the colours a running script
// has set on the same terminal stay as they are.
const char* kDim = "\x1b[2m";
const char* kNormalIntensity = "\x1b[22m";
const char* kRed = "\x1b[31m";
const char* kYellow = "\x1b[33m";
const char* kDefaultForeground = "\x1b[39m";

// The source line as shown: without its indentation, control characters
// shown as "?" so they cannot steer the terminal, and a very long line cut
// (never inside a UTF-8 sequence).
std::string shownLine(std::string_view line) {
  size_t begin = line.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  size_t end = line.find_last_not_of(" \t\r");
  line = line.substr(begin, end - begin + 1);
  bool cut = line.size() > kMaxShownLine;
  if (cut) {
    size_t n = kMaxShownLine;
    while (n > 0 && (static_cast<unsigned char>(line[n]) & 0xC0) == 0x80) --n;
    line = line.substr(0, n);
  }
  std::string shown(line);
  for (char& c : shown)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f) c = '?';
  if (cut) shown += "...";
  return shown;
}

// 1-based column of the first character that is not indentation.
uint32_t firstColumn(std::string_view line) {
  size_t begin = line.find_first_not_of(" \t");
  return begin == std::string_view::npos ? 1 : static_cast<uint32_t>(begin + 1);
}

}  // namespace

DiagnosticWriter::DiagnosticWriter(const SourceText& source, Style style, Console* console, std::FILE* out)
    : source_(source), style_(style), console_(console), out_(out), colour_(::isatty(::fileno(out)) == 1) {}

void DiagnosticWriter::report(Severity severity, std::span<const SourceNote> notes, std::string_view hint) {
  if (notes.empty() || source_.empty()) return;
  if (style_ == Style::Locations) {
    // One location for the lot, at the first place that is known.
    for (const SourceNote& note : notes) {
      if (note.line == kNoLine) continue;
      locationLine(source_.fileOf(note.line), source_.numberOf(note.line), source_.textOf(note.line), hint);
      return;
    }
    return;
  }
  // A failed statement's "Syntax error near:" repeats what the line before it said.
  std::vector<const SourceNote*> shown;
  for (const SourceNote& note : notes) {
    bool repeat = !shown.empty() && note.text.starts_with("Syntax error near: ");
    if (note.line != kNoLine && !note.text.empty() && !repeat) shown.push_back(&note);
  }
  for (size_t i = 0; i < shown.size(); ++i) {
    const SourceNote& note = *shown[i];
    uint32_t column = note.column ? note.column : firstColumn(source_.textOf(note.line));
    checkLine(severity, source_.fileOf(note.line), source_.numberOf(note.line), column, note.text,
              i + 1 == shown.size() ? hint : std::string_view());
  }
}

void DiagnosticWriter::reportAtLine(Severity severity, std::string_view message, std::string_view file,
                                    uint32_t number, std::string_view lineText, std::string_view hint) {
  if (style_ == Style::Locations) locationLine(file, number, lineText, hint);
  else checkLine(severity, file, number, firstColumn(lineText), message, hint);
}

void DiagnosticWriter::reportUnreadable(std::string_view message, std::string_view path, std::string_view reason) {
  if (style_ == Style::Check) {
    checkLine(Severity::Error, path, 1, 1, message, reason);
    return;
  }
  write("  " + std::string(path) + ": " + std::string(reason) + "\n");
}

void DiagnosticWriter::locationLine(std::string_view file, uint32_t number, std::string_view lineText,
                                    std::string_view hint) {
  std::string place = "  at " + std::string(file) + " line " + std::to_string(number);
  std::string shown = shownLine(lineText);
  if (!shown.empty()) place += ":  " + shown;
  std::string line = colour_ ? kDim + place + kNormalIntensity : place;
  if (!hint.empty()) line += "  (" + std::string(hint) + ")";
  write(line + "\n");
}

void DiagnosticWriter::checkLine(Severity severity, std::string_view file, uint32_t number, uint32_t column,
                                 std::string_view message, std::string_view hint) {
  bool error = severity == Severity::Error;
  ++(error ? errors_ : warnings_);
  std::string word = error ? "error:" : "warning:";
  if (colour_) word = (error ? kRed : kYellow) + word + kDefaultForeground;
  std::string line = std::string(file) + ":" + std::to_string(number) + ":" + std::to_string(column) + ": " +
                     word + " " + std::string(message);
  if (!hint.empty()) line += " (" + std::string(hint) + ")";
  write(line + "\n");
}

void DiagnosticWriter::write(const std::string& text) {
  if (console_) console_->Flush();
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fflush(out_);
}

}  // namespace tarvik
