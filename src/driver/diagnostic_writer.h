#pragma once
// Writes where the script's messages point, on standard error: during a run,
// one location line after each message ("  at game.tvk line 12:  a(i + 1) = 5");
// for a check, one "file:line:column: error|warning: message" line per
// message, the form editors and CI tools read.
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "devices/console.h"
#include "devices/diagnostics.h"
#include "driver/source_text.h"

namespace tarvik {

class DiagnosticWriter : public Diagnostics {
 public:
  enum class Style { Locations, Check };

  // `console`, when given, is flushed before each write so that the two
  // streams interleave in the order things happened.
  DiagnosticWriter(const SourceText& source, Style style, Console* console, std::FILE* out = stderr);

  void report(Severity severity, std::span<const SourceNote> notes, std::string_view hint) override;
  // A message about a line the expanded text does not hold (an import line
  // that could not be followed).
  void reportAtLine(Severity severity, std::string_view message, std::string_view file, uint32_t number,
                    std::string_view lineText, std::string_view hint);
  // A script that could not be read at all, and why.
  void reportUnreadable(std::string_view message, std::string_view path, std::string_view reason);

  int errors() const { return errors_; }
  int warnings() const { return warnings_; }

 private:
  void locationLine(std::string_view file, uint32_t number, std::string_view lineText, std::string_view hint);
  void checkLine(Severity severity, std::string_view file, uint32_t number, uint32_t column,
                 std::string_view message, std::string_view hint);
  void write(const std::string& text);

  const SourceText& source_;
  Style style_;
  Console* console_;
  std::FILE* out_;
  bool colour_;
  int errors_ = 0;
  int warnings_ = 0;
};

}  // namespace tarvik
