#pragma once
// ANSI terminal control sequences for the console's 16-colour palette
// (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey,
// 8..15 their bright forms).
#include <string>

namespace tarvik::ansi {

// SGR parameters for the colour pair fg on bg. Background 0 is the
// terminal's own background, and the pair 7 on 0 (where every run starts,
// and what NORMAL returns to) its own default colours, so that a light or a
// dark theme keeps its look; every other colour is the palette's ANSI code.
int foregroundCode(int fg, int bg);
int backgroundCode(int bg);
inline constexpr int kDefaultForeground = 39;
inline constexpr int kDefaultBackground = 49;

// Sets SGR colour parameters; either may be left out with -1 (not both).
std::string graphics(int fgCode, int bgCode);
std::string moveTo(int row, int column);  // 1-based
inline constexpr const char* kClearAndHome = "\x1b[2J\x1b[H";
inline constexpr const char* kResetAttributes = "\x1b[0m";

}  // namespace tarvik::ansi
