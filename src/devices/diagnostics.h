#pragma once
// Where the script's messages point. The console line a message prints stays
// exactly as the language defines it; a front end given one of these shows,
// beside it, the place in the source it is about (a location line on
// standard error, or the file:line:column lines of a check).
//
// A place is a line of the import-expanded source (0-based, the count of line
// feeds before it); the front end knows which file and line it came from.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tarvik {

inline constexpr uint32_t kNoLine = UINT32_MAX;

enum class Severity : uint8_t { Error, Warning };

// One message line about a place in the source; column 0 when unknown.
struct SourceNote {
  std::string text;
  uint32_t line = kNoLine;
  uint32_t column = 0;
};

class Diagnostics {
 public:
  virtual ~Diagnostics() = default;
  // The message lines printed about one problem, in order, and a hint for
  // the learner (empty when there is none).
  virtual void report(Severity severity, std::span<const SourceNote> notes, std::string_view hint) = 0;

  void reportOne(Severity severity, std::string_view text, uint32_t line, std::string_view hint = {}) {
    SourceNote note{std::string(text), line, 0};
    report(severity, std::span<const SourceNote>(&note, 1), hint);
  }
};

}  // namespace tarvik
