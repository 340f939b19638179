#include "devices/ansi.h"

namespace tarvik::ansi {
namespace {

// ANSI numbers its colours red-first (1 red, 4 blue); the palette is blue-first.
constexpr int kAnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

int foregroundCode(int colour) {
  colour &= 15;
  return (colour < 8 ? 30 : 90) + kAnsiOrder[colour & 7];
}

int backgroundCode(int colour) {
  colour &= 15;
  return (colour < 8 ? 40 : 100) + kAnsiOrder[colour & 7];
}

std::string colours(int fg, int bg) {
  std::string s = "\x1b[";
  if (fg >= 0) s += std::to_string(foregroundCode(fg));
  if (fg >= 0 && bg >= 0) s += ';';
  if (bg >= 0) s += std::to_string(backgroundCode(bg));
  s += 'm';
  return s;
}

std::string moveTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace tarvik::ansi
