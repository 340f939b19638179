#pragma once
// Shows a line being edited on a terminal and keeps the screen in step with
// the text, across every row the line wraps onto. Each change rewrites the
// characters from the first one that differs and blanks what is left over;
// the cursor moves relative to where it is, so the line may sit anywhere on
// the screen. Every character takes one column.
#include <string>
#include <vector>

namespace tarvik {

class LineDisplay {
 public:
  // `startColumn` is the column where the line begins, counted from the start
  // of the screen line without wrapping (a prompt wider than the window
  // still places it right); `width` is the window width.
  LineDisplay(long long startColumn, int width);

  // The bytes that bring the screen from what it shows to `text`, with the
  // cursor before byte `cursor` of it.
  std::string show(const std::string& text, size_t cursor);

  // The window is now `width` columns wide; the terminal reflows the line.
  void resize(int width);

  // The unwrapped column just after the line.
  long long endColumn() const { return start_ + static_cast<long long>(shown_.size()); }

 private:
  long long row(size_t cell) const { return (start_ + static_cast<long long>(cell)) / width_; }
  int column(size_t cell) const { return static_cast<int>((start_ + static_cast<long long>(cell)) % width_); }
  void put(const std::string& character, std::string& out);
  void moveTo(size_t cell, std::string& out);

  long long start_;
  int width_;
  std::vector<std::string> shown_;  // the characters on screen, one per cell
  size_t written_ = 0;              // cells written so far: their rows exist on screen
  size_t at_ = 0;                   // the cell the cursor stands for
  // After a character in the last column the terminal holds the cursor
  // there until the next character wraps it onto the next row.
  bool pendingWrap_;
};

}  // namespace tarvik
