// The program: the driver over this process's terminal, or the grader.
#include "devices/terminal_console.h"
#include "driver/driver.h"
#include "grader/grader.h"

int main(int argc, char** argv) {
  using namespace tarvik;
  std::vector<std::string> args(argv + 1, argv + argc);
  ProcessMode mode = processMode(args);
  if (mode == ProcessMode::Grade) return runGrader(args);
  std::unique_ptr<Console> console = makeTerminalConsole(mode == ProcessMode::PlainText);
  return runDriver(args, *console);
}
