// The page's terminal takes the same escape codes and sends the same key
// bytes as a Linux terminal, so the terminal console serves it unchanged;
// only the wiring differs.
#include "browser/browser_console.h"

#include "browser/page_bridge.h"
#include "devices/sound.h"
#include "devices/terminal_console.h"

namespace tarvik {

std::unique_ptr<Console> makeBrowserConsole(bool onPageTerminal) {
  TerminalIo io;
  io.isOutputTerminal = onPageTerminal;
  io.isInputTerminal = onPageTerminal;
  // The page keeps the classic console size, so that a program's layout is
  // the same on every screen.
  io.width = 80;
  io.height = 25;
  io.write = [](std::string_view bytes) { tarvik_write(bytes.data(), bytes.size()); };
  io.readByte = [](int timeoutMs) { return tarvik_read_byte(timeoutMs); };
  return std::make_unique<TerminalConsole>(std::move(io), makeSoundDevice());
}

}  // namespace tarvik
