#include "devices/terminal_console.h"

#include "devices/recording_console.h"

namespace tarvik {

// Placeholder until the terminal layer lands.
std::unique_ptr<Console> makeTerminalConsole() { return std::make_unique<RecordingConsole>(); }

}  // namespace tarvik
