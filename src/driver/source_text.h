#pragma once
// The import-expanded source of a run and where each of its lines came from,
// so that a message can name the file and line the learner wrote.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

struct SourceText {
  struct Line {
    uint32_t file;    // index into files
    uint32_t number;  // 1-based line number in that file
    uint32_t offset;  // where the line starts in text
  };

  std::string text;                // every line ends in a line feed
  std::vector<std::string> files;  // as the user would open them; 0 is the script
  std::vector<Line> lines;         // one per line of text

  // Adds one line of `file` (without its line feed) to the text.
  void append(std::string_view line, uint32_t file, uint32_t number);

  // A line index past the end (the end of input) reads as the last line.
  bool empty() const { return lines.empty(); }
  const std::string& fileOf(uint32_t line) const { return files[at(line).file]; }
  uint32_t numberOf(uint32_t line) const { return at(line).number; }
  std::string_view textOf(uint32_t line) const;

 private:
  const Line& at(uint32_t line) const { return lines[line < lines.size() ? line : lines.size() - 1]; }
};

}  // namespace tarvik
