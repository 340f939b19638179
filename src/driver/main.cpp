// The program: the driver over this process's terminal, or the grader.
#include "devices/stop_request.h"
#include "devices/terminal_console.h"
#include "driver/driver.h"
#include "grader/grader.h"

int main(int argc, char** argv) {
  using namespace tarvik;
  std::vector<std::string> args(argv + 1, argv + argc);
  ProcessMode mode = processMode(args);
  if (mode == ProcessMode::Grade) return runGrader(args);
  std::unique_ptr<Console> console = makeTerminalConsole(mode == ProcessMode::PlainText);
  int status = 0;
  try {
    status = runDriver(args, *console);
  } catch (const RunStopped&) {
    // A termination signal noticed outside the run (in a key wait, say).
  }
  if (int signal = stopRequested()) endProcessAfterStop(signal);
  return status;
}
