/*
 * Ends a run in two ways: stop and runtimeError mark it stopped and return to their caller, while
 * halt and fatalError also throw RunEnded to unwind at once.
 */
#include "exec/interpreter.h"

namespace tarvik {

void Interpreter::message(std::string_view line) { console.WriteText(line, true); }

void Interpreter::runtimeError(std::string_view line) {
  message(line);
  runtimeErrorSeen = true;
  stop();
}

void Interpreter::stop() {
  pc = kStopPc;
  leaveBody = true;
}

void Interpreter::halt(int status) {
  exitCode = status;
  haltRequested = true;
  stop();
  throw RunEnded{};
}

void Interpreter::fatalError(std::string_view line) {
  runtimeError(line);
  throw RunEnded{};
}

}  // namespace tarvik
