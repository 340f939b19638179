#pragma once
// ANSI terminal control sequences for the console's 16-colour palette
// (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey,
// 8..15 their bright forms).
#include <string>

namespace tarvik::ansi {

// SGR parameter for a palette colour as foreground or background.
int foregroundCode(int colour);
int backgroundCode(int colour);

// Sets foreground and background; either may be left out with -1 (not both).
std::string colours(int fg, int bg);
std::string moveTo(int row, int column);  // 1-based
inline constexpr const char* kClearAndHome = "\x1b[2J\x1b[H";
inline constexpr const char* kResetAttributes = "\x1b[0m";

}  // namespace tarvik::ansi
