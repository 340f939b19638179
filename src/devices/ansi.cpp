/*
 * Builds the escape sequences as strings and sends nothing itself; the colour functions yield SGR
 * numbers that graphics joins into one sequence.
 */
#include "devices/ansi.h"

namespace tarvik::ansi {
namespace {

// ANSI numbers its colours red-first (1 red, 4 blue); the palette is blue-first.
constexpr int kAnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kDefaultFgColour = 7;
constexpr int kDefaultBgColour = 0;

int paletteCode(int colour, int normalBase, int brightBase) {
  colour &= 15;
  // Foreground 12: 12 & 7 is 4, which maps to 1, so the bright base 90 gives 91.
  return (colour < 8 ? normalBase : brightBase) + kAnsiOrder[colour & 7];
}

}  // namespace

int foregroundCode(int fg, int bg) {
  // Both must match: 7 on 1 gives 37, not 39.
  if ((fg & 15) == kDefaultFgColour && (bg & 15) == kDefaultBgColour) return kDefaultForeground;
  return paletteCode(fg, 30, 90);
}

int backgroundCode(int bg) {
  if ((bg & 15) == kDefaultBgColour) return kDefaultBackground;
  return paletteCode(bg, 40, 100);
}

// Both left out would give ESC [ m, which resets all attributes.
std::string graphics(int fgCode, int bgCode) {
  std::string s = "\x1b[";
  if (fgCode >= 0) s += std::to_string(fgCode);
  if (fgCode >= 0 && bgCode >= 0) s += ';';
  if (bgCode >= 0) s += std::to_string(bgCode);
  s += 'm';
  return s;
}

std::string moveTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace tarvik::ansi
