#pragma once
// Comparing a script's transcript with the expected one, line by line.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarvik::grading {

struct CompareOptions {
  bool ignoreSpace = false;  // runs of spaces and tabs count as one space; trailing ones as none
  bool ignoreCase = false;   // ASCII letters compare without regard to case
};

// The first line where two transcripts part, as it is shown to the teacher:
// with --ignore-space the lines are shown with their spaces collapsed.
struct Difference {
  size_t line = 0;                      // 1-based
  std::optional<std::string> expected;  // none: the expected transcript ended before this line
  std::optional<std::string> actual;    // none: the script's output ended before this line
  size_t column = 0;                    // byte offset of the first differing character
};

// Nothing when the transcripts agree. Line ends may be LF or CR LF (a
// teacher's files may come from a Windows editor), and a missing line end
// after the last line does not count as a difference.
std::optional<Difference> firstDifference(std::string_view expected, std::string_view actual,
                                          const CompareOptions& options);

}  // namespace tarvik::grading
