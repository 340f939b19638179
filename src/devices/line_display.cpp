/*
 * Keeps a model of the screen, one entry per character, and turns each new text into the bytes
 * that change only what differs. show() splits the text into characters, writes from the first
 * mismatch through put(), then places the cursor with moveTo(). Both helpers update at_ and
 * pendingWrap_ as they append, so the returned bytes must reach the terminal in order and in full.
 */
#include "devices/line_display.h"

#include <algorithm>

#include "devices/line_editor.h"

namespace tarvik {
namespace {

std::string csi(long long count, char command) {
  return "\x1b[" + std::to_string(count) + command;
}

}  // namespace

LineDisplay::LineDisplay(long long startColumn, int width)
    : start_(std::max(0LL, startColumn)), width_(std::max(1, width)) {
  // A prompt that ended in the last column leaves the cursor waiting there.
  pendingWrap_ = start_ > 0 && column(0) == 0;
}

void LineDisplay::resize(int width) {
  width_ = std::max(1, width);
  pendingWrap_ = false;
}

std::string LineDisplay::show(const std::string& text, size_t cursor) {
  std::vector<std::string> cells;
  size_t cursorCell = 0;
  for (size_t i = 0; i < text.size();) {
    size_t end = i + 1;
    while (end < text.size() && isContinuationByte(text[end])) ++end;
    // Ends as the number of characters that begin before the cursor, so an offset inside a
    // character lands after it.
    if (i < cursor) cursorCell = cells.size() + 1;
    cells.push_back(text.substr(i, end - i));
    i = end;
  }

  std::string out;
  size_t same = 0;
  while (same < cells.size() && same < shown_.size() && cells[same] == shown_[same]) ++same;
  if (same < cells.size() || same < shown_.size()) {
    moveTo(same, out);
    for (size_t i = same; i < cells.size(); ++i) put(cells[i], out);
    for (size_t i = cells.size(); i < shown_.size(); ++i) put(" ", out);  // blank the old tail
  }
  // Replaced only here: the blanking loop needs the old length, and the last moveTo() may repeat a
  // character from the new cells.
  shown_ = std::move(cells);
  moveTo(cursorCell, out);
  return out;
}

void LineDisplay::put(const std::string& character, std::string& out) {
  out += character;
  ++at_;
  written_ = std::max(written_, at_);
  pendingWrap_ = column(at_) == 0;
}

void LineDisplay::moveTo(size_t cell, std::string& out) {
  if (cell == at_) return;
  if (cell > 0 && cell >= written_ && column(cell) == 0) {
    // The start of a row nothing has been written on yet: a cursor move
    // cannot go there, so write the character before it again.
    moveTo(cell - 1, out);
    put(cell - 1 < shown_.size() ? shown_[cell - 1] : " ", out);
    return;
  }
  // While a wrap is pending, at_ already counts as the next row but the cursor sits at the end of
  // the row above: with start 0, width 10 and at_ 10, that is row 0, column 9.
  long long fromRow = row(at_) - (pendingWrap_ ? 1 : 0);
  int fromColumn = pendingWrap_ ? width_ - 1 : column(at_);
  long long toRow = row(cell);
  int toColumn = column(cell);
  if (toRow < fromRow) out += csi(fromRow - toRow, 'A');
  if (toRow > fromRow) out += csi(toRow - fromRow, 'B');
  if (toRow != fromRow || pendingWrap_) {
    out += csi(toColumn + 1, 'G');
  } else if (toColumn == fromColumn - 1) {
    out += '\b';
  } else if (toColumn < fromColumn) {
    out += csi(fromColumn - toColumn, 'D');
  } else if (toColumn > fromColumn) {
    out += csi(toColumn - fromColumn, 'C');
  }
  at_ = cell;
  pendingWrap_ = false;
}

}  // namespace tarvik
