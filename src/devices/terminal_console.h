#pragma once
// The console of a Linux terminal: ANSI colours and cursor moves when stdout
// is a terminal, plain text otherwise; raw-mode termios keyboard.
#include <memory>

#include "devices/console.h"

namespace tarvik {

std::unique_ptr<Console> makeTerminalConsole();

}  // namespace tarvik
